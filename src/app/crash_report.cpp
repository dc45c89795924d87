/*
 * Builds the start-up failure report and writes it to disk in one go. The writer takes its bytes
 * from the text builder, so both give the same report.
 */
#include "app/crash_report.h"

#include <QDir>
#include <QFile>

namespace ostrafen {

QString crash_report_text(const StartupFailure& failure)
{
    QStringList lines;
    lines << QStringLiteral("Traceback (most recent call last):");
    for (const QString& step : failure.trace)
        lines << QStringLiteral("  ") + step;
    // A message may span lines; each keeps the CR LF ending.
    const QString last = failure.kind + QStringLiteral(": ") + failure.message;
    lines << last.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        // A message with CR LF inside, such as "a\r\nb", splits into "a\r" and "b"; without this
        // the join would write "\r\r\n".
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool write_crash_report(const QString& dir, const StartupFailure& failure)
{
    QFile f(QDir(QDir::fromNativeSeparators(dir)).filePath(CRASH_REPORT_FILE));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = crash_report_text(failure).toUtf8();
    // QFile buffers writes, so a full disk may show only at flush().
    return f.write(bytes) == bytes.size() && f.flush();
}

// The file name is spelled out here, so a change to CRASH_REPORT_FILE has to be repeated.
QString crash_box_text(const QString& message)
{
    return QStringLiteral("GUI başlatılamadı:\n\n") + message + QStringLiteral("\n\nDetaylar: gui_hata.txt");
}

} // namespace ostrafen
