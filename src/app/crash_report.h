#pragma once
#include <QString>
#include <QStringList>

namespace ostrafen {

inline const QString CRASH_REPORT_FILE = QStringLiteral("gui_hata.txt");
inline const QString KRITIK_HATA_BASLIK = QStringLiteral("Kritik Hata");

// What went wrong at start-up: the steps that led to it, and the failure's
// kind and message.
struct StartupFailure {
    QStringList trace;
    QString kind;
    QString message;
};

// The report's text: the trace, then "kind: message", lines ended by CR LF.
QString crash_report_text(const StartupFailure& failure);

// Writes the report into `dir`, replacing an earlier one; UTF-8, no BOM.
// Returns false when it could not be written.
bool write_crash_report(const QString& dir, const StartupFailure& failure);

// The five lines of the "Kritik Hata" box.
QString crash_box_text(const QString& message);

} // namespace ostrafen
