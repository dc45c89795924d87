/*
 * Produces a problem report in two stages, with _busy set from one to the other. start() asks for
 * a path and runs the service query on a background job; the answer goes through the hand-off to
 * _write(), which gathers the sources and the log and saves the file. The remember functions keep
 * the latest test and search as text, which _write() uses where no other source was given.
 */
#include "app/problem_reporter.h"

#include "engine/collaborators.h"
#include "engine/handoff.h"
#include "probe/mode_finder.h"
#include "probe/reachability.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"

#include <QDateTime>
#include <QDir>
#include <QIODevice>

namespace ostrafen {

ProblemReporter::ProblemReporter(QObject* parent, Seams seams)
    : QObject(parent)
    , _seams(std::move(seams))
    , _handoff(UiHandoff::create(this))
{
}

ProblemReporter::~ProblemReporter()
{
    // A background job may still hold the hand-off and a raw pointer to this object; detaching
    // keeps its late post from calling _write() on a destroyed reporter.
    _handoff->detach();
}

void ProblemReporter::start()
{
    if (_busy) {
        _seams.log->log(RAPOR_ZATEN_HAZIRLANIYOR, LogLevel::UYARI);
        return;
    }
    if (!_seams.ask_path)
        return;
    const QString suggested = suggested_save_path(dated_file_name(RAPOR_DOSYA_ADI, QDateTime::currentDateTime()));
    const QString path = _seams.ask_path(_seams.parent, RAPOR_KAYDET_BASLIGI, suggested);
    if (path.isEmpty())
        return;
    // Stays set until _write() clears it, so a start() during the background job only logs a
    // warning.
    _busy = true;
    _seams.log->log(RAPOR_HAZIRLANIYOR, LogLevel::SISTEM);
    // The job gets its own copies of the service function and the hand-off, so it never reads
    // _seams from its thread; `self` is used only inside the posted call.
    detached_job([service = _seams.sources.service, handoff = _handoff, self = this, path] {
        const QString text = service ? service() : QString();
        handoff->post([self, path, text] { self->_write(path, text); });
    });
}

void ProblemReporter::_write(const QString& path, const QString& service)
{
    // Works on a copy, so the fallbacks below, which capture this object, never end up in _seams.
    ProblemReportSources sources = _seams.sources;
    if (!sources.platform_test)
        sources.platform_test = [this] { return _last_test; };
    if (!sources.finder)
        sources.finder = [this] { return _last_finder; };
    const ProblemReport report = problem_report_from(
        sources, service,
        _seams.profile_folders ? _seams.profile_folders() : ProblemReport::machine_profile_folders());
    // Whatever is queued for the log belongs in the report too.
    _seams.log->_flush();
    const LogView* view = _seams.log->text_view();
    QString error;
    const bool saved = save_text_file(path, [&](QIODevice& out) {
        report.write(out, QDateTime::currentDateTime(), view->line_count(),
                     [view](qsizetype i) { return view->line_text(i); });
    }, &error);
    // Cleared before finished() is emitted, so a slot may start the next report at once.
    _busy = false;
    const QString shown = QDir::toNativeSeparators(path);
    if (saved)
        _seams.log->log(RAPOR_KAYDEDILDI.arg(shown), LogLevel::BASARI);
    else
        _seams.log->log(RAPOR_KAYDEDILEMEDI.arg(shown, error), LogLevel::HATA);
    Q_EMIT finished(path, saved);
}

void ProblemReporter::remember_test(const ReachResults& results)
{
    // The same words as the test's own log lines.
    QStringList lines;
    log_test_results(results, advise(results, results.size()),
                     [&lines](const QString& msg, const QString&) { lines << msg; });
    _last_test = lines.join(QLatin1Char('\n'));
}

void ProblemReporter::remember_finder(const FinderSummary& summary)
{
    _last_finder = summary.report();
}

} // namespace ostrafen
