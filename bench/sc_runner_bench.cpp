// The sc runner's cost per command against a minimal harness that spawns the
// same program directly (posix_spawnp, both streams read through pipes,
// waitpid). Both run "sc query <name>" against the sc simulator, which the
// bench puts first on PATH with a state folder of its own; the rounds
// alternate so that both meet the same machine load.
// Run: build/bench/sc_runner_bench [commands=200]
#include "engine/sc_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace ostrafen;

namespace {

// Spawns `argv`, reads both pipes to their end, returns the exit status.
int spawn_and_read(char* const argv[])
{
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, err[0]);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        return -1;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_fds = 2;
    char buf[4096];
    while (open_fds > 0 && poll(fds, 2, -1) > 0) {
        for (pollfd& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP)))
                continue;
            if (read(f.fd, buf, sizeof buf) <= 0) {
                close(f.fd);
                f.fd = -1;
                --open_fds;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int commands = argc >= 2 ? std::max(10, std::atoi(argv[1])) : 200;

    QTemporaryDir state;
    const QString simbin = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../simbin")));
    qputenv("PATH", (simbin + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    qputenv("OSTRAFEN_SC_STATE", state.path().toLocal8Bit());

    const QStringList args{QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")};
    char sc[] = "sc";
    char query[] = "query";
    char name[] = "Ostrafen";
    char* const raw[] = {sc, query, name, nullptr};

    const CommandResult probe = sc_komutu_calistir(args);
    if (probe.exit_code == -1) {
        std::fprintf(stderr, "sc_runner_bench: the simulator did not start: %s\n", qPrintable(probe.error));
        return 1;
    }

    std::vector<double> runner_ms;
    std::vector<double> direct_ms;
    QElapsedTimer t;
    for (int i = 0; i < commands; ++i) {
        t.start();
        sc_komutu_calistir(args);
        runner_ms.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        spawn_and_read(raw);
        direct_ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("== sc runner: %d commands each, %d cores\n", commands, QThread::idealThreadCount());
    std::printf("runner per command: median %6.2f ms\n", median(runner_ms));
    std::printf("direct per command: median %6.2f ms\n", median(direct_ms));
    std::printf("runner/direct ratio: %.2f (runner costs %+.2f ms per command)\n",
                median(runner_ms) / median(direct_ms), median(runner_ms) - median(direct_ms));
    return 0;
}
