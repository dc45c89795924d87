#pragma once
// An engine for the one-shot tests: BASE/ARCH/ostrafen.exe written as a
// small shell script that notes each start, runs an optional prelude and
// then replaces itself with the engine stand-in (same process id) under the
// given switches (see tools/engine_standin.cpp). Each test gets the engine
// it needs without changing this process's environment, which jobs on
// other threads may be reading. Header-only so that tests of other folders
// can include it as "engine/engine_script.h".

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/types.h>
#include <signal.h>
#endif

namespace enginetest {

inline QString standin(const QString& arch = QStringLiteral("x86_64"))
{
    return QDir::cleanPath(QStringLiteral(OSTRAFEN_SIMBIN_DIR "/../bin/") + arch + QStringLiteral("/ostrafen.exe"));
}

inline QString quoted(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// `env` holds NAME=VALUE switches for the stand-in; OSTRAFEN_ENGINE_ARGS_FILE
// is always set to BASE/args.json. Returns the engine's path.
inline QString write_engine(const QString& base, const QString& arch, const QStringList& env,
                            const QString& prelude = {})
{
    const QString dir = base + QLatin1Char('/') + arch;
    QDir().mkpath(dir);
    QString script = QStringLiteral("#!/bin/sh\n");
    script += QStringLiteral("echo started >> %1\n").arg(quoted(base + QStringLiteral("/starts")));
    script += prelude + QLatin1Char('\n');
    script += QStringLiteral("export OSTRAFEN_ENGINE_ARGS_FILE=%1\n").arg(quoted(base + QStringLiteral("/args.json")));
    for (const QString& e : env) {
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        script += QStringLiteral("export %1=%2\n").arg(e.left(eq), quoted(e.mid(eq + 1)));
    }
    script += QStringLiteral("exec %1 \"$@\"\n").arg(quoted(standin(arch)));
    const QString path = dir + QStringLiteral("/ostrafen.exe");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(script.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// How many times the engine at `base` was started.
inline int starts(const QString& base)
{
    QFile f(base + QStringLiteral("/starts"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count('\n'));
}

// True while a process with this id exists (a zombie counts as gone only
// once reaped, which the session's reader does when it sees the end).
inline bool alive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
#else
    return pid > 0;
#endif
}

} // namespace enginetest
