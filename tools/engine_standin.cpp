// ostrafen.exe stand-in: prints lines the way the engine does and then runs
// until killed. The lines carry what the panel's reader must cope with:
// code page 1254 letters (0xDD İ, 0xFE ş, 0xF0 ğ, 0xFD ı), CR LF, lone CR,
// blank lines, and text padded with spaces and tabs.
//
// Environment:
//   OSTRAFEN_ENGINE_ARGS_FILE  write {"args":[argv[1]...],"cwd":"...","pid":N}
//                              there (one line of JSON) before anything else;
//                              the pid tells a reader whether it still runs
//   OSTRAFEN_ENGINE_LINES=N    print N lines (the script repeats as needed),
//                              then exit; 0 exits at once without output
//   OSTRAFEN_ENGINE_QUIET=1    print nothing
//   OSTRAFEN_ENGINE_EXIT_CODE  exit code when exiting by itself (default 0)
//
// On Windows the same program is also a service: started by the service
// control manager it reports running until stopped (engine_standin_win.cpp);
// either way it keeps a log beside itself, ostrafen-standin.log.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "engine_standin_win.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string json_string(const std::string& s)
{
    std::string j = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            j += '\\';
            j += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            j += buf;
        } else {
            j += static_cast<char>(c);
        }
    }
    return j + "\"";
}

// UTF-8 whatever the code page: on Windows path::string() fails for letters
// the ANSI code page lacks (ğ, ş, İ, ı under 1252).
std::string current_folder()
{
    std::error_code ec;
    const std::u8string u = std::filesystem::current_path(ec).u8string();
    return std::string(u.begin(), u.end());
}

void write_args(const char* file, int argc, char** argv)
{
    std::string json = "{\"args\":[";
    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on
    // a literal + std::string temporary.
    for (int i = 1; i < argc; ++i) {
        json += i > 1 ? "," : "";
        json += json_string(argv[i]);
    }
    json += "],\"cwd\":";
    json += json_string(current_folder());
    json += ",\"pid\":";
    json += std::to_string(static_cast<long long>(getpid()));
    json += "}\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
}

std::vector<std::string> script(int argc, char** argv)
{
    std::string args;
    for (int i = 1; i < argc; ++i) {
        args += i > 1 ? " " : "";
        args += argv[i];
    }
    return {
        "Ostrafen 4.0 paket motoru ba\xfelat\xfdl\xfdyor\r\n",
        "  \t  \n",
        "\r\n",
        "   Arg\xfcmanlar: " + args + "\t \n",
        "WinDivert s\xfcr\xfc" "c\xfcs\xfc a\xe7\xfdld\xfd\r",
        "\xddmza gizleme etkin\r",
        "Ba\xf0lant\xfd filtresi haz\xfdr\n",
        "Paketler i\xfeleniyor...\n",
    };
}

int env_int(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    if (standin::run_as_service())
        return 0;
    _setmode(_fileno(stdout), _O_BINARY);
    std::string report = "console ";
    report += standin::console_report();
    report += " cwd=";
    report += current_folder();
    report += " args:";
    for (int i = 1; i < argc; ++i) {
        report += ' ';
        report += argv[i];
    }
    standin::log_line(report);
#endif
    if (const char* file = std::getenv("OSTRAFEN_ENGINE_ARGS_FILE"); file && *file)
        write_args(file, argc, argv);

    const int limit = env_int("OSTRAFEN_ENGINE_LINES", -1);
    const char* quiet_env = std::getenv("OSTRAFEN_ENGINE_QUIET");
    const bool quiet = quiet_env && *quiet_env && std::string(quiet_env) != "0";
    const std::vector<std::string> lines = script(argc, argv);

    if (!quiet) {
        const int count = limit >= 0 ? limit : static_cast<int>(lines.size());
        int written = 0;
        for (int i = 0; i < count; ++i) {
            const std::string& line = lines[static_cast<size_t>(i) % lines.size()];
            const bool whole = std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
            if (std::fflush(stdout) == 0 && whole)
                ++written;
        }
#ifdef _WIN32
        standin::log_line("console wrote " + std::to_string(written) + " of " + std::to_string(count) + " lines");
#else
        (void)written;
#endif
    }
    if (limit >= 0)
        return env_int("OSTRAFEN_ENGINE_EXIT_CODE", 0);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
