// The service state on screen and the permanent service: applying a state,
// the state queries, the permanent-service toggle and the three service
// procedures. Blocking work runs on detached jobs that hold only copies and
// the shared hand-off; `this` is reached only from inside a post.

#include "app/ostrafen_app.h"

#include "engine/handoff.h"
#include "engine/service_control.h"
#include "engine/service_lock.h"
#include "ui/card_texts.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/refusal_notice.h"
#include "ui/service_busy.h"
#include "ui/service_card.h"
#include "ui/status_card.h"

namespace ostrafen {

void OstrafenApp::_apply_status(const QString& durum)
{
    _apply_status(durum, durum == ServiceState::NOT_INSTALLED || durum == ServiceState::UNKNOWN ? CalisanMod{}
                                                                                                 : _calisan_mod);
}

void OstrafenApp::_apply_status(const QString& durum, const CalisanMod& mod)
{
    _service_status = durum;
    _calisan_mod = mod;
    // Label, lamp, detail line, in that order; then the running mode.
    _status_card->show_status(durum, _services.paths.ARCH);
    _status_card->show_mode(mod, durum);
    _service_card->render_button(durum == ServiceState::RUNNING);
    _service_card->show_service_mode(mod);
    // A procedure under way keeps its look until its own final state.
    _busy->reapply();
    _update_tek_btn();
    Q_EMIT status_applied(durum);
}

StatusFn OstrafenApp::status_sink() const
{
    OstrafenApp* self = const_cast<OstrafenApp*>(this);
    return [handoff = _handoff, self, okuyucu = CalisanModOkuyucu(_services.runner)](const QString& durum) {
        // Every state of an installed service is followed by the
        // configuration it stands for; a query that could not tell (unknown)
        // claims no mode either.
        const bool kurulu = durum == ServiceState::RUNNING || durum == ServiceState::STOPPED
            || durum == ServiceState::STARTING || durum == ServiceState::STOPPING;
        const CalisanMod mod = kurulu ? okuyucu.oku() : CalisanMod{};
        handoff->post([self, durum, mod] { self->_apply_status(durum, mod); });
    };
}

void OstrafenApp::_refuse(QWidget* at, const QString& reason, const QString& level)
{
    log->log(reason, level);
    if (at && _refusal)
        _refusal->show_under(at, reason);
}

std::function<void()> OstrafenApp::_busy_bitti(ServiceBusy::Islem islem)
{
    return [handoff = _handoff, self = this, islem] {
        handoff->post([self, islem] {
            self->_busy->end(islem);
            self->_apply_status(self->_service_status, self->_calisan_mod);
        });
    };
}

LogFn OstrafenApp::posted_log() const
{
    OstrafenApp* self = const_cast<OstrafenApp*>(this);
    return [handoff = _handoff, self](const QString& msg, const QString& tur) {
        handoff->post([self, msg, tur] { self->log->log(msg, tur); });
    };
}

void OstrafenApp::_status_refresh()
{
    _status_card->set_refreshing(true);
    detached_job([runner = _services.runner, durum = status_sink(), log = posted_log(), handoff = _handoff,
                  card = _status_card] {
        const QString s = servis_durumu_kontrol(runner);
        durum(s);
        log(texts::SERVIS_DURUMU_SATIRI.arg(s), LogLevel::BILGI);
        handoff->post([card] { card->set_refreshing(false); });
    });
}

void OstrafenApp::_periodic_refresh()
{
    detached_job([runner = _services.runner, durum = status_sink()] { durum(servis_durumu_kontrol(runner)); });
    // Not when the query ends: queries are not serialised.
    _periodic_timer.start();
}

void OstrafenApp::_kalici_toggle()
{
    if (_service_status == ServiceState::RUNNING)
        _kalici_durdur();
    else if (!_finder_busy(_service_card->_kalici_btn))
        _kalici_yukle();
}

void OstrafenApp::_kalici_desc_update()
{
    _service_card->_kalici_desc_update();
}

namespace {

ServisOrtami job_env(const AppServices& services, LogFn log, StatusFn durum)
{
    return ServisOrtami{services.runner, services.sleep, std::move(log), std::move(durum)};
}

LogFn ui_log(LogPanel* panel)
{
    return [panel](const QString& msg, const QString& tur) { panel->log(msg, tur); };
}

} // namespace

std::shared_ptr<const void> OstrafenApp::_servis_kilidi_al(QWidget* at)
{
    ServisIslemKilidi::Tutucu tutucu = ServisIslemKilidi::al(_servis_kilidi);
    if (!tutucu)
        _refuse(at, METIN_ISLEM_SURUYOR, LogLevel::UYARI);
    return tutucu;
}

// Each job holds the service lock until its last command and its final
// query have run; a second press meanwhile is refused. The pressed button
// stays busy until the job has handed in its final state.
void OstrafenApp::_kalici_yukle()
{
    ModernButton* at = _service_card->_kalici_btn;
    // A service pointing at a missing file would only fail to start.
    if (!_motor_hazir(at))
        return;
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al(at);
    if (!tutucu)
        return;
    // Read once: a later change of selection does not reach the job.
    const ModKaydi mod = _service_card->selected_mode();
    kalici_yukle_ilk_adim(mod, ui_log(log));
    _busy->begin(ServiceBusy::Islem::yukleme);
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), mod,
                  kopya = service_engine_copy(_services.paths), tutucu,
                  bitti = _busy_bitti(ServiceBusy::Islem::yukleme)]() mutable {
        kalici_yukle_isi(ortam, mod, kopya);
        tutucu.reset();
        bitti();
    });
}

void OstrafenApp::_kalici_durdur()
{
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al(_service_card->_kalici_btn);
    if (!tutucu)
        return;
    Q_EMIT service_stop_requested();
    kalici_durdur_ilk_adim(ui_log(log));
    _busy->begin(ServiceBusy::Islem::durdurma);
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), tutucu,
                  bitti = _busy_bitti(ServiceBusy::Islem::durdurma)]() mutable {
        kalici_durdur_isi(ortam);
        tutucu.reset();
        bitti();
    });
}

void OstrafenApp::_servisi_kaldir()
{
    ModernButton* at = _status_card->_remove_btn;
    // No question while the answer could not be acted on.
    if (_servis_kilidi->mesgul()) {
        _refuse(at, METIN_ISLEM_SURUYOR, LogLevel::UYARI);
        return;
    }
    if (!_services.ask_yes_no || !_services.ask_yes_no(_root, METIN_KALDIRMA_ONAY_BASLIGI, METIN_KALDIRMA_ONAY_SORUSU))
        return;
    // Something may have begun while the question was open.
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al(at);
    if (!tutucu)
        return;
    Q_EMIT service_stop_requested();
    servisi_kaldir_ilk_adim(ui_log(log));
    _busy->begin(ServiceBusy::Islem::kaldirma);
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), kok = _services.paths.KORUMALI_KOK,
                  panel = _services.paths.application_path, tutucu,
                  bitti = _busy_bitti(ServiceBusy::Islem::kaldirma)]() mutable {
        servisi_kaldir_isi(ortam, kok, panel);
        tutucu.reset();
        bitti();
    });
}

} // namespace ostrafen
