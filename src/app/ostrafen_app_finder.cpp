// The automatic mode finder as the window wires it: its seams are today's
// reachability test over the card's list and a one-shot engine session
// (same executable, arguments and folder; its output folded into the line
// of a mode whose engine fails), its part of the card sits under the test
// button, and its result offers to install the best mode, which selects it
// in both drop-downs only when the user says yes. Here too: the test's
// results are marked as from before once an engine starts or stops.

#include "app/ostrafen_app.h"

#include "engine/handoff.h"
#include "engine/service_control.h"
#include "engine/oneshot_session.h"
#include "probe/finder_texts.h"
#include "probe/mode_finder.h"
#include "probe/reachability.h"
#include "engine/engine_change_watch.h"
#include "ui/finder_panel.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"
#include "ui/status_card.h"

#include <QTimer>

namespace ostrafen {

void OstrafenApp::_build_finder()
{
    // The finder's engine, if one runs: UI thread only.
    auto engine = std::make_shared<std::shared_ptr<TekSeferlikProses>>();
    FinderSeams seams;
    seams.run_test = [this](std::function<void(const ReachResults&)> done) {
        start_reachability_test(_platform_card->platforms(), _services.connect_platform,
                                [handoff = _handoff, done = std::move(done)](const ReachResults& results) {
                                    handoff->post([done, results] { done(results); });
                                });
    };
    seams.start_engine = [this, engine](int mode, FinderEngineEvents events) {
        auto proses = std::make_shared<TekSeferlikProses>();
        *engine = proses;
        const std::shared_ptr<UiHandoff> handoff = _handoff;
        // Seven engines' start-up chatter would bury the search's own
        // lines: only the last line is kept, for a mode whose engine ends.
        auto last_line = std::make_shared<QString>();
        TekOturumBildirimleri bildir;
        bildir.basladi = [] {};
        bildir.satir = [handoff, line = events.line, last_line](const QString& satir) {
            *last_line = satir; // the job's thread only, until bitti
            handoff->post(line);
        };
        bildir.bitti = [handoff, ended = events.ended, weak = std::weak_ptr<TekSeferlikProses>(proses), last_line] {
            const auto p = weak.lock();
            QString how;
            if (p && p->coktu())
                how = FinderText::ENGINE_CRASHED;
            else if (p)
                how = FinderText::ENGINE_EXITED.arg(p->cikis_kodu());
            if (!how.isEmpty() && !last_line->isEmpty())
                how += FinderText::ENGINE_LAST_LINE.arg(*last_line);
            handoff->post([ended, how] { ended(how); });
        };
        bildir.hata = [handoff, ended = events.ended](const QString& hata) {
            handoff->post([ended, hata] { ended(hata); });
        };
        _tek_launch(proses, TEK_SEFERLIK_MODLAR.at(mode), std::move(bildir));
    };
    // Its end is reported through `bitti` once the process is gone, or
    // through `hata` when the kill came before the process existed. The
    // handle stays: the finder asks it whether the process is gone.
    seams.stop_engine = [engine] {
        if (*engine)
            (*engine)->kill();
    };
    seams.engine_state = [engine] {
        const std::shared_ptr<TekSeferlikProses>& p = *engine;
        if (!p || p->sona_erdi())
            return FinderEngineState::gone;
        return p->running() ? FinderEngineState::running : FinderEngineState::starting;
    };
    seams.after = [this](std::chrono::milliseconds delay, std::function<void()> fn) {
        QTimer::singleShot(delay, _finder, std::move(fn));
    };
    seams.log = [this](const QString& msg, const QString& tur) { log->log(msg, tur); };

    _finder = new ModeFinder(TEK_SEFERLIK_MODLAR, std::move(seams), this);
    _finder_panel = new FinderPanel(_platform_card, [this] { _finder_toggle(); });
    // On a short window the search's result scrolls below its button.
    _platform_card->add_below_test_button(_finder_panel, _finder_panel->_finder_btn->sizeHint().height());
    connect(_finder, &ModeFinder::running_changed, _finder_panel, &FinderPanel::set_running);
    connect(_finder, &ModeFinder::running_changed, this, [this](bool running) {
        if (!running)
            _finder_kilidi.reset();
    });
    connect(_finder, &ModeFinder::progress, _finder_panel, &FinderPanel::show_progress);
    connect(_finder, &ModeFinder::step, _finder_panel, &FinderPanel::show_step);
    connect(_finder, &ModeFinder::finished, this, &OstrafenApp::_finder_done);
    // The user's own test would measure the finder's engine.
    _platform_card->set_test_guard(
        [this] { return _finder_busy(_platform_card->_platform_test_btn, FinderText::REFUSE_PLATFORM_TEST); });

    // A service or a one-shot engine that started or stopped makes the
    // shown results ones from before it.
    auto watch = std::make_shared<EngineChangeWatch>([this] { _platform_card->mark_results_stale(); });
    connect(this, &OstrafenApp::status_applied, _platform_card, [watch](const QString& durum) { watch->service(durum); });
    connect(this, &OstrafenApp::tek_rendered, _platform_card, [watch](bool running) { watch->tek(running); });
}

void OstrafenApp::_finder_toggle()
{
    if (_finder->running()) {
        _finder->cancel();
        return;
    }
    if (!_motor_hazir(_finder_panel->_finder_btn))
        return;
    const QString refusal =
        finder_refusal(_tek_running() || _tek_launching, _service_status, _platform_card->test_running(),
                       !_services.tls_ready || _services.tls_ready());
    if (!refusal.isEmpty()) {
        _refuse(_finder_panel->_finder_btn, refusal, LogLevel::UYARI);
        return;
    }
    // A failover that comes due meanwhile waits for the next poll. The last
    // known state may be stale (a failover starts the service and reports
    // no state), so the state is read afresh under the lock.
    std::shared_ptr<const void> kilit = _servis_kilidi_al(_finder_panel->_finder_btn);
    if (!kilit)
        return;
    detached_job([runner = _services.runner, handoff = _handoff, self = this, kilit] {
        const QString durum = servis_durumu_kontrol(runner);
        handoff->post([self, kilit, durum] { self->_finder_start_checked(kilit, durum); });
    });
}

void OstrafenApp::_finder_start_checked(const std::shared_ptr<const void>& kilit, const QString& durum)
{
    _apply_status(durum);
    QString refusal = finder_state_refusal(durum, status_label(durum).text);
    // A session or a test may have begun while the query ran.
    if (refusal.isEmpty())
        refusal = finder_refusal(_tek_running() || _tek_launching, durum, _platform_card->test_running(),
                                 !_services.tls_ready || _services.tls_ready());
    if (!refusal.isEmpty()) {
        _refuse(_finder_panel->_finder_btn, refusal, LogLevel::UYARI);
        return;
    }
    _finder_kilidi = kilit;
    _finder->start();
}

bool OstrafenApp::_finder_busy(QWidget* at)
{
    return _finder_busy(at, FinderText::BUSY);
}

bool OstrafenApp::_finder_busy(QWidget* at, const QString& refusal)
{
    if (!_finder || !_finder->running())
        return false;
    _refuse(at, refusal, LogLevel::UYARI);
    return true;
}

void OstrafenApp::_finder_done(const FinderSummary& summary)
{
    _finder_panel->show_result(summary);
    const bool ranked = summary.kind == FinderSummary::Kind::found || summary.kind == FinderSummary::Kind::none_opened
        || summary.kind == FinderSummary::Kind::not_confirmed;
    // Beside the rules' advice, which stays as it is.
    if (ranked)
        _platform_card->show_finder_result(summary.best >= 0 ? summary.modes.at(summary.best).isim : QString());
    if (summary.best < 0)
        return;
    const QString isim = KALICI_MODLAR.at(summary.best).isim;
    if (!_services.ask_yes_no || !_services.ask_yes_no(_root, FinderText::ASK_TITLE, FinderText::ASK_INSTALL.arg(isim)))
        return;
    // As a user's pick in each drop-down would: description, then settings.
    _service_card->set_selected_index(summary.best);
    _service_card->_kalici_desc_update();
    _oneshot_card->set_selected_index(summary.best);
    _oneshot_card->_tek_desc_update();
    _config_save();
    _kalici_yukle();
}

} // namespace ostrafen
