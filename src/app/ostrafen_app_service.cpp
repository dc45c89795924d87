// The service state on screen and the permanent service: applying a state,
// the state queries, the permanent-service toggle and the three service
// procedures. Blocking work runs on detached jobs that hold only copies and
// the shared hand-off; `this` is reached only from inside a post.

#include "app/ostrafen_app.h"

#include "engine/handoff.h"
#include "engine/service_control.h"
#include "engine/service_lock.h"
#include "ui/card_texts.h"
#include "ui/log_panel.h"
#include "ui/service_card.h"
#include "ui/status_card.h"

namespace ostrafen {

void OstrafenApp::_apply_status(const QString& durum)
{
    _service_status = durum;
    // Label, lamp, detail line, in that order.
    _status_card->show_status(durum, _services.paths.ARCH);
    _service_card->render_button(durum == ServiceState::RUNNING);
    _update_tek_btn();
    Q_EMIT status_applied(durum);
}

StatusFn OstrafenApp::status_sink() const
{
    OstrafenApp* self = const_cast<OstrafenApp*>(this);
    return [handoff = _handoff, self](const QString& durum) {
        handoff->post([self, durum] { self->_apply_status(durum); });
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
    detached_job([runner = _services.runner, durum = status_sink(), log = posted_log()] {
        const QString s = servis_durumu_kontrol(runner);
        durum(s);
        log(texts::SERVIS_DURUMU_SATIRI.arg(s), LogLevel::BILGI);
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
    else if (!_finder_busy())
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

std::shared_ptr<const void> OstrafenApp::_servis_kilidi_al()
{
    ServisIslemKilidi::Tutucu tutucu = ServisIslemKilidi::al(_servis_kilidi);
    if (!tutucu)
        log->log(METIN_ISLEM_SURUYOR, LogLevel::UYARI);
    return tutucu;
}

bool OstrafenApp::_motor_hazir()
{
    if (motor_dosyasi_var(_services.paths.EXE_PATH))
        return true;
    log->log(METIN_MOTOR_YOK.arg(_services.paths.EXE_PATH), LogLevel::HATA);
    return false;
}

// Each job holds the service lock until its last command and its final
// query have run; a second press meanwhile is refused.
void OstrafenApp::_kalici_yukle()
{
    // A service pointing at a missing file would only fail to start.
    if (!_motor_hazir())
        return;
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al();
    if (!tutucu)
        return;
    // Read once: a later change of selection does not reach the job.
    const ModKaydi mod = _service_card->selected_mode();
    kalici_yukle_ilk_adim(mod, ui_log(log));
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), mod,
                  kopya = service_engine_copy(_services.paths), tutucu] { kalici_yukle_isi(ortam, mod, kopya); });
}

void OstrafenApp::_kalici_durdur()
{
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al();
    if (!tutucu)
        return;
    Q_EMIT service_stop_requested();
    kalici_durdur_ilk_adim(ui_log(log));
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), tutucu] { kalici_durdur_isi(ortam); });
}

void OstrafenApp::_servisi_kaldir()
{
    // No question while the answer could not be acted on.
    if (_servis_kilidi->mesgul()) {
        log->log(METIN_ISLEM_SURUYOR, LogLevel::UYARI);
        return;
    }
    if (!_services.ask_yes_no || !_services.ask_yes_no(_root, METIN_KALDIRMA_ONAY_BASLIGI, METIN_KALDIRMA_ONAY_SORUSU))
        return;
    // Something may have begun while the question was open.
    ServisIslemKilidi::Tutucu tutucu = _servis_kilidi_al();
    if (!tutucu)
        return;
    Q_EMIT service_stop_requested();
    servisi_kaldir_ilk_adim(ui_log(log));
    detached_job([ortam = job_env(_services, posted_log(), status_sink()), kok = _services.paths.KORUMALI_KOK,
                  panel = _services.paths.application_path, tutucu] { servisi_kaldir_isi(ortam, kok, panel); });
}

} // namespace ostrafen
