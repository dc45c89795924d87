#pragma once
// A private X display for the tests that need a real one: Xvfb on a free
// display number, made the process's DISPLAY, ended by the destructor.
// Sanitizer builds leave it out: the display stack (the xcb platform, libxcb,
// fontconfig) is not instrumented, and its own reports would not be about
// our code.

#include "sanitized.h"

#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xdisplay {

inline pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

inline void end(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

struct PrivateDisplay {
    QString why_not; // empty when the display runs
    std::string display;
    pid_t xvfb = -1;

    // `tools` must be on PATH besides Xvfb; `screen` is WxHxDEPTH.
    PrivateDisplay(const std::string& screen, const std::vector<const char*>& tools)
    {
#ifdef OSTRAFEN_SANITIZED
        why_not = QStringLiteral("sanitizer build (the display stack is not instrumented)");
        return;
#endif
        std::vector<const char*> needed{"Xvfb"};
        needed.insert(needed.end(), tools.begin(), tools.end());
        for (const char* tool : needed) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                why_not = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why_not = QStringLiteral("no pipe");
            return;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        // Xvfb picks a free display and writes its number to the pipe.
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"});
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (xvfb > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            why_not = QStringLiteral("Xvfb did not start");
            return;
        }
        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    }

    ~PrivateDisplay() { end(xvfb); }

    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
};

} // namespace xdisplay
