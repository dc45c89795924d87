#include "engine/sc_runner.h"

#include "platform/codepage1254.h"
#include "platform/sc_program.h"

#include <QProcess>

#include <exception>

namespace ostrafen {

namespace {

const QString SC = QStringLiteral("sc");

QString decode(const QByteArray& bytes)
{
    return normalize_line_ends(cp1254_decode(bytes)).trimmed();
}

CommandResult failure(const QString& reason)
{
    return CommandResult{-1, QString(), reason};
}

CommandResult run(const QStringList& arglar)
{
    const QString program = arglar.value(0) == SC ? sc_program() : arglar.value(0);

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The tool inherits our standard input rather than reading a pipe that
    // nobody writes to.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // On Windows QProcess quotes each argument the way the C runtime splits
    // a command line, so the image path with its embedded quotes and the
    // description with its spaces each reach sc as one argument.
    process.start(program, arglar.mid(1));
    if (!process.waitForStarted(-1))
        return failure(process.errorString());
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return failure(process.errorString());

    return CommandResult{process.exitCode(), decode(process.readAllStandardOutput()),
                         decode(process.readAllStandardError())};
}

} // namespace

CommandResult sc_komutu_calistir(const QStringList& arglar)
{
    try {
        return run(arglar);
    } catch (const std::exception& e) {
        return failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failure(QStringLiteral("unknown error"));
    }
}

} // namespace ostrafen
