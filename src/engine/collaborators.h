#pragma once
// What background work is handed instead of reaching for globals: a command
// runner, a sleep, a log sink and a state callback. The UI passes the real
// ones; tests pass fakes and run the same code instantly.

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace ostrafen {

// Result of one operating-system command: exit code, trimmed standard output,
// trimmed standard error. An exit code of -1 means the command could not be
// run; the error then holds the reason.
struct CommandResult {
    int exit_code = -1;
    QString output;
    QString error;
};

using CommandRunner = std::function<CommandResult(const QStringList& arglar)>;
using SleepFn = std::function<void(std::chrono::milliseconds)>;
// Message and level (one of the LogLevel names, other texts are tolerated).
using LogFn = std::function<void(const QString& msg, const QString& tur)>;
// Receives a service state (one of the ServiceState names).
using StatusFn = std::function<void(const QString& durum)>;

namespace LogLevel {
inline const QString BILGI = QStringLiteral("bilgi");
inline const QString BASARI = QStringLiteral("basari");
inline const QString HATA = QStringLiteral("hata");
inline const QString UYARI = QStringLiteral("uyari");
inline const QString SISTEM = QStringLiteral("sistem");
} // namespace LogLevel

namespace ServiceState {
inline const QString RUNNING = QStringLiteral("running");
inline const QString STOPPED = QStringLiteral("stopped");
inline const QString STARTING = QStringLiteral("starting");
inline const QString STOPPING = QStringLiteral("stopping");
inline const QString UNKNOWN = QStringLiteral("unknown");
inline const QString NOT_INSTALLED = QStringLiteral("not_installed");
} // namespace ServiceState

} // namespace ostrafen
