// sc — a stand-in for the Windows service-control tool on other systems.
//
// Emulates the service manager for any service name, with the exit codes and
// the output shapes of Windows' sc.exe (messages on standard output, CR LF
// line ends). Supported command lines:
//
//   sc query NAME          sc qc NAME
//   sc create NAME binPath= VALUE [start= TYPE] [other= VALUE ...]
//   sc description NAME TEXT
//   sc start NAME          sc stop NAME          sc delete NAME
//
// Each option key ("binPath=", "start=") is an argument of its own followed by
// its value; any other form is a usage error (exit 1639), as is a wrong
// number of arguments. Service names are case-sensitive here; a name with a
// path separator gives 123. Deleting a running service removes it at once.
//
// State lives in the folder named by OSTRAFEN_SC_STATE (created if missing;
// unset or empty: a message on stderr and exit 2):
//
//   services/NAME      one file per installed service, "key=value" lines:
//                      state=STOPPED|START_PENDING|STOP_PENDING|RUNNING,
//                      binPath=..., start=..., description=...
//                      Tests may write these to seed services.
//   commands.log       one line per invocation, appended before the command
//                      does anything: a JSON array of the arguments after the
//                      program name, e.g. ["query","Ostrafen"].
//
// Fault injection, read on every invocation so tests can change it between
// commands ("NAME"-specific files win over the general ones):
//
//   fail.CMD or fail.CMD.NAME   The command fails without touching any state.
//                      First line: the exit code in decimal, or "crash" to
//                      die by a signal. Like Windows' sc, it reports the
//                      failure on stdout ("[SC] OPERATION FAILED CODE:", a
//                      blank line, the system's message for the code when
//                      the simulator knows it). Every byte after the first LF
//                      goes to stderr verbatim (any bytes; may be empty).
//   stop_after.NAME    A decimal N. A RUNNING service shows RUNNING to N more
//                      queries; the query after those finds it STOPPED (and
//                      the file is removed). Non-running services leave the
//                      count alone.
//   hang.CMD or hang.CMD.NAME   While the file exists the command waits,
//                      checking every 20 ms, after it has been logged and
//                      before anything else; removing the file releases it.

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ERROR_INVALID_NAME = 123;
constexpr int ERROR_SERVICE_ALREADY_RUNNING = 1056;
constexpr int ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr int ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
constexpr int ERROR_SERVICE_NOT_ACTIVE = 1062;
constexpr int ERROR_SERVICE_EXISTS = 1073;
constexpr int ERROR_INVALID_COMMAND_LINE = 1639;

const char* const MSG_DOES_NOT_EXIST = "The specified service does not exist as an installed service.";

using Service = std::map<std::string, std::string>;

fs::path g_state;

// Windows tools end their lines with CR LF.
void out(const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::fwrite(crlf.data(), 1, crlf.size(), stdout);
}

int failed(const std::string& operation, int code, const std::string& message)
{
    out("[SC] " + operation + " FAILED " + std::to_string(code) + ":\n\n" + message + "\n\n");
    return code;
}

std::optional<std::string> read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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

void record(const std::vector<std::string>& args)
{
    std::string line = "[";
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? "," : "") + json_string(args[i]);
    line += "]\n";
    std::ofstream log(g_state / "commands.log", std::ios::binary | std::ios::app);
    log.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// The NAME-specific control file if present, else the general one.
std::optional<fs::path> control_file(const std::string& prefix, const std::string& cmd, const std::string& name)
{
    if (!name.empty() && fs::exists(g_state / (prefix + cmd + "." + name)))
        return g_state / (prefix + cmd + "." + name);
    if (fs::exists(g_state / (prefix + cmd)))
        return g_state / (prefix + cmd);
    return std::nullopt;
}

fs::path service_file(const std::string& name)
{
    return g_state / "services" / name;
}

std::optional<Service> load(const std::string& name)
{
    const auto text = read_file(service_file(name));
    if (!text)
        return std::nullopt;
    Service s;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            s[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return s;
}

// Written aside and renamed, so a concurrent query never reads half a file.
void save(const std::string& name, const Service& s)
{
    const fs::path target = service_file(name);
    const fs::path tmp = target.string() + ".tmp" + std::to_string(std::random_device{}());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        for (const auto& [k, v] : s)
            f << k << '=' << v << '\n';
    }
    fs::rename(tmp, target);
}

int state_code(const std::string& state)
{
    if (state == "STOPPED")
        return 1;
    if (state == "START_PENDING")
        return 2;
    if (state == "STOP_PENDING")
        return 3;
    if (state == "RUNNING")
        return 4;
    return 0;
}

void print_status(const std::string& name, const std::string& state, bool with_pid)
{
    const bool accepts_stop = state == "RUNNING" || state == "STOP_PENDING";
    std::string text = "\nSERVICE_NAME: " + name + " \n";
    text += "        TYPE               : 10  WIN32_OWN_PROCESS  \n";
    text += "        STATE              : " + std::to_string(state_code(state)) + "  " + state + " \n";
    text += accepts_stop ? "                                (STOPPABLE, NOT_PAUSABLE, ACCEPTS_SHUTDOWN)\n"
                         : "                                (NOT_STOPPABLE, NOT_PAUSABLE, IGNORES_SHUTDOWN)\n";
    text += "        WIN32_EXIT_CODE    : 0  (0x0)\n";
    text += "        SERVICE_EXIT_CODE  : 0  (0x0)\n";
    text += "        CHECKPOINT         : 0x0\n";
    text += with_pid ? "        WAIT_HINT          : 0x7d0\n" : "        WAIT_HINT          : 0x0\n";
    if (with_pid)
        text += "        PID                : 4242\n        FLAGS              : \n";
    out(text);
}

int usage()
{
    out("DESCRIPTION:\n        SC is a command line program used for communicating with the\n"
        "        Service Control Manager and services.\n"
        "USAGE:\n        sc <server> [command] [service name] <option1> <option2>...\n");
    return ERROR_INVALID_COMMAND_LINE;
}

int cmd_query(const std::string& name)
{
    auto s = load(name);
    if (!s)
        return failed("EnumQueryServicesStatus:OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    const fs::path countdown = g_state / ("stop_after." + name);
    if ((*s)["state"] == "RUNNING") {
        if (const auto n = read_file(countdown)) {
            const int left = std::atoi(n->c_str());
            if (left <= 0) {
                (*s)["state"] = "STOPPED";
                save(name, *s);
                fs::remove(countdown);
            } else {
                std::ofstream(countdown, std::ios::trunc) << (left - 1) << '\n';
            }
        }
    }
    print_status(name, (*s)["state"], false);
    return 0;
}

// Windows' layout: the success line, a blank line, then the fields with
// their names padded to one column.
int cmd_qc(const std::string& name)
{
    auto s = load(name);
    if (!s)
        return failed("OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    const std::string start = (*s)["start"];
    std::string start_type = "3   DEMAND_START";
    if (start == "auto")
        start_type = "2   AUTO_START";
    else if (start == "disabled")
        start_type = "4   DISABLED";
    else if (start == "boot")
        start_type = "0   BOOT_START";
    else if (start == "system")
        start_type = "1   SYSTEM_START";
    std::string text = "[SC] QueryServiceConfig SUCCESS\n\n";
    text += "SERVICE_NAME: " + name + "\n";
    text += "        TYPE               : 10  WIN32_OWN_PROCESS\n";
    text += "        START_TYPE         : " + start_type + "\n";
    text += "        ERROR_CONTROL      : 1   NORMAL\n";
    text += "        BINARY_PATH_NAME   : " + (*s)["binPath"] + "\n";
    text += "        LOAD_ORDER_GROUP   : \n";
    text += "        TAG                : 0\n";
    text += "        DISPLAY_NAME       : " + name + "\n";
    text += "        DEPENDENCIES       : \n";
    text += "        SERVICE_START_NAME : LocalSystem\n";
    out(text);
    return 0;
}

int cmd_create(const std::vector<std::string>& a)
{
    Service s{{"state", "STOPPED"}, {"start", "demand"}};
    bool has_bin = false;
    for (size_t i = 2; i < a.size(); i += 2) {
        const std::string& key = a[i];
        if (key.size() < 2 || key.back() != '=' || i + 1 >= a.size())
            return usage();
        std::string k = key.substr(0, key.size() - 1);
        for (char& c : k)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (k == "binpath") {
            s["binPath"] = a[i + 1];
            has_bin = true;
        } else {
            s[k] = a[i + 1];
        }
    }
    if (!has_bin)
        return usage();
    if (load(a[1]))
        return failed("CreateService", ERROR_SERVICE_EXISTS, "The specified service already exists.");
    save(a[1], s);
    out("[SC] CreateService SUCCESS\n");
    return 0;
}

int cmd_description(const std::string& name, const std::string& text)
{
    auto s = load(name);
    if (!s)
        return failed("OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    (*s)["description"] = text;
    save(name, *s);
    out("[SC] ChangeServiceConfig2 SUCCESS\n");
    return 0;
}

int cmd_start(const std::string& name)
{
    auto s = load(name);
    if (!s)
        return failed("StartService: OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    const std::string state = (*s)["state"];
    if (state == "RUNNING" || state == "START_PENDING")
        return failed("StartService", ERROR_SERVICE_ALREADY_RUNNING, "An instance of the service is already running.");
    if (state == "STOP_PENDING")
        return failed("StartService", ERROR_SERVICE_CANNOT_ACCEPT_CTRL,
                      "The service cannot accept control messages at this time.");
    (*s)["state"] = "RUNNING";
    save(name, *s);
    print_status(name, "START_PENDING", true);
    return 0;
}

int cmd_stop(const std::string& name)
{
    auto s = load(name);
    if (!s)
        return failed("OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    const std::string state = (*s)["state"];
    if (state == "STOPPED")
        return failed("ControlService", ERROR_SERVICE_NOT_ACTIVE, "The service has not been started.");
    if (state != "RUNNING")
        return failed("ControlService", ERROR_SERVICE_CANNOT_ACCEPT_CTRL,
                      "The service cannot accept control messages at this time.");
    (*s)["state"] = "STOPPED";
    save(name, *s);
    print_status(name, "STOP_PENDING", false);
    return 0;
}

int cmd_delete(const std::string& name)
{
    if (!load(name))
        return failed("OpenService", ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST);
    fs::remove(service_file(name));
    out("[SC] DeleteService SUCCESS\n");
    return 0;
}

// The operation whose failure Windows' sc names for each command.
std::string failed_operation(const std::string& cmd)
{
    if (cmd == "query")
        return "EnumQueryServicesStatus:OpenService";
    if (cmd == "qc")
        return "OpenService";
    if (cmd == "create")
        return "CreateService";
    if (cmd == "description")
        return "ChangeServiceConfig2";
    if (cmd == "start")
        return "StartService";
    if (cmd == "stop")
        return "ControlService";
    if (cmd == "delete")
        return "DeleteService";
    return "OpenSCManager";
}

// The system's message for the codes tests inject; empty for others.
std::string system_message(int code)
{
    static const std::map<int, std::string> messages = {
        {2, "The system cannot find the file specified."},
        {5, "Access is denied."},
        {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
        {1052, "The requested control is not valid for this service."},
        {1053, "The service did not respond to the start or control request in a timely fashion."},
        {ERROR_SERVICE_ALREADY_RUNNING, "An instance of the service is already running."},
        {1058, "The service cannot be started, either because it is disabled or because it has no enabled "
               "devices associated with it."},
        {ERROR_SERVICE_DOES_NOT_EXIST, MSG_DOES_NOT_EXIST},
        {ERROR_SERVICE_CANNOT_ACCEPT_CTRL, "The service cannot accept control messages at this time."},
        {ERROR_SERVICE_NOT_ACTIVE, "The service has not been started."},
        {1072, "The specified service has been marked for deletion."},
        {ERROR_SERVICE_EXISTS, "The specified service already exists."},
    };
    const auto it = messages.find(code);
    return it == messages.end() ? std::string() : it->second;
}

int injected_failure(const fs::path& file, const std::string& cmd)
{
    const std::string text = read_file(file).value_or("");
    const auto nl = text.find('\n');
    const std::string first = text.substr(0, nl);
    if (first.rfind("crash", 0) == 0) {
        std::fflush(stdout);
#ifdef SIGKILL
        std::raise(SIGKILL);
#endif
        std::abort();
    }
    const int code = std::atoi(first.c_str());
    failed(failed_operation(cmd), code, system_message(code));
    if (nl != std::string::npos)
        std::fwrite(text.data() + nl + 1, 1, text.size() - nl - 1, stderr);
    return code;
}

int run(const std::vector<std::string>& a)
{
    const std::string cmd = a.empty() ? "" : a[0];
    const std::string name = a.size() > 1 ? a[1] : "";

    while (control_file("hang.", cmd, name))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (const auto fail = control_file("fail.", cmd, name))
        return injected_failure(*fail, cmd);

    if (a.size() < 2)
        return usage();
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "."
        || name == "..")
        return failed("OpenService", ERROR_INVALID_NAME,
                      "The filename, directory name, or volume label syntax is incorrect.");
    if (cmd == "create")
        return cmd_create(a);
    if (cmd == "description")
        return a.size() == 3 ? cmd_description(name, a[2]) : usage();
    if (a.size() != 2)
        return usage();
    if (cmd == "query")
        return cmd_query(name);
    if (cmd == "qc")
        return cmd_qc(name);
    if (cmd == "start")
        return cmd_start(name);
    if (cmd == "stop")
        return cmd_stop(name);
    if (cmd == "delete")
        return cmd_delete(name);
    return usage();
}

} // namespace

int main(int argc, char** argv)
{
    const char* state = std::getenv("OSTRAFEN_SC_STATE");
    if (!state || !*state) {
        std::fprintf(stderr, "sc simulator: OSTRAFEN_SC_STATE is not set; it must name the folder "
                             "that holds the simulated services.\n");
        return 2;
    }
    try {
        g_state = state;
        fs::create_directories(g_state / "services");
        const std::vector<std::string> args(argv + 1, argv + argc);
        record(args);
        const int code = run(args);
        std::fflush(stdout);
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sc simulator: %s\n", e.what());
        return 3;
    }
}
