#include "engine/sc_runner.h"

#include "engine/service_texts.h"
#include "platform/codepage1254.h"
#include "platform/sc_program.h"

#include <QProcess>

#include <algorithm>
#include <exception>
#include <limits>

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

CommandResult run(const QStringList& arglar, std::chrono::milliseconds sure_siniri)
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
    const int limit = int(std::clamp<qint64>(sure_siniri.count(), 0, std::numeric_limits<int>::max()));
    if (!process.waitForFinished(limit) && process.state() != QProcess::NotRunning) {
        // A hung tool must not hold its job (and the watchdog behind it)
        // for ever: end it and say why.
        process.kill();
        process.waitForFinished(-1);
        return failure(METIN_SC_ZAMAN_ASIMI.arg(QString::number(double(sure_siniri.count()) / 1000.0)));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return failure(process.errorString());

    return CommandResult{process.exitCode(), decode(process.readAllStandardOutput()),
                         decode(process.readAllStandardError())};
}

} // namespace

CommandResult sc_komutu_calistir(const QStringList& arglar)
{
    return sure_sinirli_calistir(arglar, SC_SURE_SINIRI);
}

CommandResult sure_sinirli_calistir(const QStringList& arglar, std::chrono::milliseconds sure_siniri)
{
    try {
        return run(arglar, sure_siniri);
    } catch (const std::exception& e) {
        return failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failure(QStringLiteral("unknown error"));
    }
}

} // namespace ostrafen
