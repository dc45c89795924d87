#pragma once
// The problem report: one UTF-8 text a user can hand to whoever helps, with
// the panel's version and build, the system, the engine check, the service
// and its configuration, the settings file, the last platform test and mode
// search, and the whole live log. Each section's text comes from a source
// of its own (a function), so the report is put together the same way with
// the real sources and with fakes. Nothing else from the machine goes in:
// the profile folder, wherever it appears, reads "%USERPROFILE%".

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace ostrafen {

namespace report_texts {
inline const QString BASLIK = QStringLiteral("Ostrafen sorun raporu");
// %1 date and time.
inline const QString OLUSTURULMA = QStringLiteral("Oluşturulma: %1");
inline const QString PANEL = QStringLiteral("Panel");
inline const QString SISTEM = QStringLiteral("Sistem");
inline const QString MOTOR = QStringLiteral("Motor");
inline const QString SERVIS = QStringLiteral("Servis");
inline const QString AYARLAR = QStringLiteral("Ayarlar (gui_config.json)");
inline const QString PLATFORM_TESTI = QStringLiteral("Son platform testi");
inline const QString MOD_ARAMASI = QStringLiteral("Son mod araması");
// %1 the number of lines.
inline const QString LOG = QStringLiteral("Canlı log (%1 satır)");
// A section heading: "== Panel ==".
inline const QString BOLUM = QStringLiteral("== %1 ==");
inline const QString PROFIL = QStringLiteral("%USERPROFILE%");

inline const QString SURUM = QStringLiteral("Sürüm: %1");
inline const QString DERLEME = QStringLiteral("Derleme: %1");
inline const QString QT_SURUMU = QStringLiteral("Qt: %1 (derlendiği: %2)");
inline const QString WINDOWS = QStringLiteral("Windows: %1");
inline const QString CEKIRDEK = QStringLiteral("Çekirdek: %1 %2");
inline const QString ISLEMCI = QStringLiteral("İşlemci mimarisi: %1");
inline const QString PANEL_MIMARISI = QStringLiteral("Panel mimarisi: %1");
inline const QString MOTOR_MIMARISI = QStringLiteral("Mimari: %1");
inline const QString MOTOR_KLASORU = QStringLiteral("Motor klasörü: %1");
inline const QString DOSYA_YOK = QStringLiteral("(dosya yok)");
inline const QString OKUNAMADI = QStringLiteral("(okunamadı: %1)");
inline const QString MOTOR_DOSYASI = QStringLiteral("%1: %2");
inline const QString VAR = QStringLiteral("var");
inline const QString YOK = QStringLiteral("yok");
inline const QString TEST_YOK = QStringLiteral("Bu oturumda platform testi yapılmadı.");
inline const QString ARAMA_YOK = QStringLiteral("Bu oturumda mod araması yapılmadı.");
} // namespace report_texts

// Where each section comes from. `service` blocks (it runs sc): the report
// calls it on a background job, the others on the UI thread.
struct ProblemReportSources {
    std::function<QString()> panel;
    std::function<QString()> system;
    std::function<QString()> engine;
    std::function<QString()> service;
    std::function<QString()> settings;
    std::function<QString()> platform_test;
    std::function<QString()> finder;
};

struct ReportSection {
    QString title;
    QString body;
};

class ProblemReport {
public:
    // `profile_folders`: the profile folder as the machine names it (the
    // home folder, %USERPROFILE%); roots and empty names are ignored.
    explicit ProblemReport(const QStringList& profile_folders);

    void add(const QString& title, const QString& body);
    const QList<ReportSection>& sections() const { return _sections; }

    // `text` with every profile folder, in either separator and any case,
    // replaced by "%USERPROFILE%".
    QString scrub(const QString& text) const;

    // The heading, every section, then the log's `lines` lines as `line(i)`
    // gives them, one at a time, all scrubbed; as UTF-8, "\n" ended.
    void write(QIODevice& out, const QDateTime& when, qsizetype lines,
               const std::function<QString(qsizetype)>& line) const;

    // This machine's profile folder names.
    static QStringList machine_profile_folders();

private:
    QList<ReportSection> _sections;
    QStringList _folders; // longest first
    QList<QRegularExpression> _patterns;
};

// The sections every report holds, in order, from `sources` and the text
// `service` already read on a background job.
ProblemReport problem_report_from(const ProblemReportSources& sources, const QString& service,
                                  const QStringList& profile_folders);

// The panel's version and build, and the system as Qt sees it (QSysInfo).
QString panel_section();
QString system_section();
// The settings file as it lies on disk.
QString settings_section(const QString& path);
// The engine build in use, its folder, and the engine file and the driver
// files that folder must hold, each present or missing.
QString engine_files_section(const QString& exe_path, const QString& arch);

} // namespace ostrafen
