#pragma once
// "Sorun raporu…": asks where to save, reads the service on a background
// job (sc blocks), then writes the problem report there from the window's
// sources and the whole live log, and says in the log how it went. It also
// keeps the last platform test and the last mode search of the session as
// text, for the report.

#include "app/problem_report.h"
#include "ui/save_text.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace ostrafen {

class LogPanel;
class UiHandoff;
struct FinderSummary;
struct ReachOutcome;
using ReachResults = QList<ReachOutcome>;

inline const QString RAPOR_KAYDET_BASLIGI = QStringLiteral("Sorun Raporunu Kaydet");
inline const QString RAPOR_DOSYA_ADI = QStringLiteral("ostrafen-sorun-raporu");
inline const QString RAPOR_HAZIRLANIYOR = QStringLiteral("Sorun raporu hazırlanıyor…");
inline const QString RAPOR_ZATEN_HAZIRLANIYOR = QStringLiteral("Sorun raporu zaten hazırlanıyor.");
// %1 the file's path; %2 why it could not be written.
inline const QString RAPOR_KAYDEDILDI = QStringLiteral("Sorun raporu kaydedildi: %1");
inline const QString RAPOR_KAYDEDILEMEDI = QStringLiteral("Sorun raporu kaydedilemedi: %1 — %2");

class ProblemReporter : public QObject {
    Q_OBJECT
public:
    struct Seams {
        // The window the question is asked over.
        QWidget* parent = nullptr;
        AskSavePath ask_path;
        // Every section but the last test and search, which this keeps;
        // `service` runs on a background job.
        ProblemReportSources sources;
        LogPanel* log = nullptr;
        // The profile folder's names; this machine's when unset.
        std::function<QStringList()> profile_folders;
    };

    ProblemReporter(QObject* parent, Seams seams);
    ~ProblemReporter() override;

    // The command of the buttons: refused (with a log line) while a report
    // is being made.
    void start();
    bool busy() const { return _busy; }
    void set_profile_folders(std::function<QStringList()> folders) { _seams.profile_folders = std::move(folders); }

    // What the report says of the last test and the last search.
    void remember_test(const ReachResults& results);
    void remember_finder(const FinderSummary& summary);
    const QString& last_test() const { return _last_test; }
    const QString& last_finder() const { return _last_finder; }

Q_SIGNALS:
    // After each attempt to write: where, and whether it was saved.
    void finished(const QString& path, bool saved);

private:
    void _write(const QString& path, const QString& service);

    Seams _seams;
    std::shared_ptr<UiHandoff> _handoff;
    bool _busy = false;
    QString _last_test;
    QString _last_finder;
};

} // namespace ostrafen
