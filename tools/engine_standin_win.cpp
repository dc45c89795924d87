#include "engine_standin_win.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace standin {
namespace {

SERVICE_STATUS_HANDLE status_handle = nullptr;
HANDLE stop_event = nullptr;

std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the closing null: 0 is a failure and 1 an empty string. For two ASCII
    // letters n is 3, and the resize below drops the null.
    if (n <= 1)
        return {};
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}

void report(DWORD state, DWORD accepted)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = accepted;
    status.dwWin32ExitCode = NO_ERROR;
    // Pending states promise the next report within 3000 ms; settled states need no hint.
    status.dwWaitHint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : 3000;
    SetServiceStatus(status_handle, &status);
}

DWORD WINAPI control_handler(DWORD control, DWORD, LPVOID, LPVOID)
{
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        // Reported before the event is set; otherwise service_main could report STOPPED first and
        // this would overwrite it.
        report(SERVICE_STOP_PENDING, 0);
        SetEvent(stop_event);
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI service_main(DWORD argc, LPWSTR* argv)
{
    // An own-process service gets its name from the SCM, whatever the table says.
    status_handle = RegisterServiceCtrlHandlerExW(argc > 0 ? argv[0] : L"", control_handler, nullptr);
    if (!status_handle)
        return;
    // Manual reset and initially unset, so a stop that arrives before the wait begins is not lost.
    stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_START_PENDING, 0);
    log_line("service running: " + utf8(GetCommandLineW()));
    report(SERVICE_RUNNING, SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN);
    WaitForSingleObject(stop_event, INFINITE);
    // Logged before STOPPED is reported, because after that the dispatcher returns and the process
    // may end.
    log_line("service stopped");
    report(SERVICE_STOPPED, 0);
}

} // namespace

bool run_as_service()
{
    wchar_t empty_name[] = L"";
    // The null pair marks the end of the table.
    SERVICE_TABLE_ENTRYW table[] = {{empty_name, service_main}, {nullptr, nullptr}};
    if (StartServiceCtrlDispatcherW(table))
        return true;
    // Anything else than "not started by the SCM" is worth a line: the
    // service would then hang in START_PENDING with no clue.
    const DWORD error = GetLastError();
    if (error != ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
        log_line("service dispatcher failed: " + std::to_string(error));
    return false;
}

void log_line(const std::string& what)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut short.
    if (n == 0 || n >= MAX_PATH)
        return;
    std::wstring file(path, n);
    file = file.substr(0, file.find_last_of(L'\\') + 1) + L"ostrafen-standin.log";
    // Binary mode keeps the \r\n below as written. Opening and closing for each line leaves it in
    // the file even if the process is killed later.
    FILE* f = _wfopen(file.c_str(), L"ab");
    if (!f)
        return;
    SYSTEMTIME t;
    GetLocalTime(&t);
    std::fprintf(f, "%02d:%02d:%02d pid=%lu %s\r\n", t.wHour, t.wMinute, t.wSecond,
                 GetCurrentProcessId(), what.c_str());
    std::fclose(f);
}

std::string console_report()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::string kind = "none";
    if (out && out != INVALID_HANDLE_VALUE) {
        switch (GetFileType(out)) {
        case FILE_TYPE_PIPE: kind = "pipe"; break;
        case FILE_TYPE_CHAR: kind = "console"; break;
        case FILE_TYPE_DISK: kind = "file"; break;
        default: kind = "unknown"; break;
        }
    }
    HWND window = GetConsoleWindow();
    const bool shown = window && IsWindowVisible(window);
    // "none" also covers a console window that exists but is hidden.
    return "stdout=" + kind + " console-window=" + (shown ? "shown" : "none");
}

} // namespace standin
