#pragma once
// Test side of the sc simulator (tools/sc_simulator.cpp, on PATH as "sc").
// A ScSimulator gives the fixture a private state folder and points
// OSTRAFEN_SC_STATE at it for its lifetime. The folder holds:
//
//   services/NAME        "key=value" lines: state, binPath, start, description
//   commands.log         one JSON array per invocation (arguments after "sc")
//   fail.CMD[.NAME]      line 1: exit code or "crash"; the rest goes to stderr,
//                        and stdout gets Windows' "[SC] OP FAILED CODE:" message
//   stop_after.NAME      N: a RUNNING service shows RUNNING to N more queries,
//                        then STOPPED
//   hang.CMD[.NAME]      the command waits while this file exists
//
// All control files are read at each invocation, so a test may change them
// between commands. Header-only so that tests of other folders can include
// it as "engine/sc_simulator.h".

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace sctest {

// The exit code a caller sees when the simulator exits with a Windows error
// code: POSIX keeps only its low 8 bits (1060 arrives as 36). Injected codes
// must therefore not be multiples of 256 there, or a failure reads as 0.
inline int exit_code_of(int windows_code)
{
#ifdef Q_OS_WIN
    return windows_code;
#else
    return windows_code & 0xFF;
#endif
}

class ScSimulator {
public:
    ScSimulator()
        : _had_old(qEnvironmentVariableIsSet("OSTRAFEN_SC_STATE"))
        , _old(qgetenv("OSTRAFEN_SC_STATE"))
    {
        qputenv("OSTRAFEN_SC_STATE", QFile::encodeName(_dir.path()));
#ifdef OSTRAFEN_SIMBIN_DIR
        // CTest already puts the simulator first; this lets a test binary
        // run by hand find it too.
        const QByteArray simbin = QFile::encodeName(QStringLiteral(OSTRAFEN_SIMBIN_DIR));
        const QByteArray path = qgetenv("PATH");
        if (!path.startsWith(simbin + QDir::listSeparator().toLatin1()))
            qputenv("PATH", simbin + QDir::listSeparator().toLatin1() + path);
#endif
    }

    ~ScSimulator()
    {
        if (_had_old)
            qputenv("OSTRAFEN_SC_STATE", _old);
        else
            qunsetenv("OSTRAFEN_SC_STATE");
    }

    ScSimulator(const ScSimulator&) = delete;
    ScSimulator& operator=(const ScSimulator&) = delete;

    // The state folder exists and "sc" on PATH is the simulator, not some
    // other program of that name.
    bool is_valid() const
    {
        if (!_dir.isValid())
            return false;
#ifdef OSTRAFEN_SIMBIN_DIR
        const QString sc = QStandardPaths::findExecutable(QStringLiteral("sc"));
        return QFileInfo(sc).absolutePath() == QFileInfo(QStringLiteral(OSTRAFEN_SIMBIN_DIR)).absoluteFilePath();
#else
        return true;
#endif
    }
    QString path() const { return _dir.path(); }

    // Every command received so far, oldest first, without the program name.
    QList<QStringList> commands() const
    {
        QList<QStringList> out;
        QFile f(file(QStringLiteral("commands.log")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList args;
            for (const QJsonValue& v : QJsonDocument::fromJson(line).array())
                args << v.toString();
            out << args;
        }
        return out;
    }

    // Seeds an installed service; `state` is one of STOPPED, START_PENDING,
    // STOP_PENDING, RUNNING (anything else is shown as is).
    void install(const QString& name, const QString& state, const QString& bin_path = QStringLiteral("seeded"))
    {
        QDir().mkpath(file(QStringLiteral("services")));
        write(QStringLiteral("services/") + name,
              QStringLiteral("state=%1\nbinPath=%2\nstart=auto\n").arg(state, bin_path).toUtf8());
    }

    // The stored fields of a service; empty when it is not installed.
    QMap<QString, QString> service(const QString& name) const
    {
        QMap<QString, QString> fields;
        QFile f(file(QStringLiteral("services/") + name));
        if (!f.open(QIODevice::ReadOnly))
            return fields;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                fields.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        return fields;
    }

    // `command` (for `name` only, when given) fails with `code`, writing
    // `stderr_bytes` verbatim to stderr and Windows' failure message to stdout.
    void fail(const QString& command, int code, const QByteArray& stderr_bytes = {}, const QString& name = {})
    {
        write(control(QStringLiteral("fail."), command, name), QByteArray::number(code) + '\n' + stderr_bytes);
    }

    // `command` dies by a signal.
    void crash(const QString& command, const QString& name = {})
    {
        write(control(QStringLiteral("fail."), command, name), "crash\n");
    }

    void clear_fail(const QString& command, const QString& name = {})
    {
        QFile::remove(file(control(QStringLiteral("fail."), command, name)));
    }

    void stop_after(const QString& name, int queries)
    {
        write(QStringLiteral("stop_after.") + name, QByteArray::number(queries) + '\n');
    }

    void hang(const QString& command, const QString& name = {})
    {
        write(control(QStringLiteral("hang."), command, name), {});
    }

    void release(const QString& command, const QString& name = {})
    {
        QFile::remove(file(control(QStringLiteral("hang."), command, name)));
    }

private:
    static QString control(const QString& prefix, const QString& command, const QString& name)
    {
        return name.isEmpty() ? prefix + command : prefix + command + QLatin1Char('.') + name;
    }

    QString file(const QString& relative) const { return _dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& content) const
    {
        QFile f(file(relative));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }

    QTemporaryDir _dir;
    bool _had_old;
    QByteArray _old;
};

} // namespace sctest
