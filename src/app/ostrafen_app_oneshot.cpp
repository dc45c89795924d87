// The one-shot engine session as the window drives it: start, stop, the
// toggle and its rendering. The launch job (engine/oneshot_session) runs on
// a detached thread holding the session handle, copies and the shared
// hand-off; everything it reports reaches the window through posts.

#include "app/ostrafen_app.h"

#include "engine/handoff.h"
#include "engine/oneshot_session.h"
#include "engine/oneshot_texts.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"

#include <algorithm>
#include <chrono>

namespace ostrafen {

bool OstrafenApp::_tek_running() const
{
    return tek_seferlik_proses && tek_seferlik_proses->running();
}

void OstrafenApp::_tek_desc_update()
{
    _oneshot_card->_tek_desc_update();
}

void OstrafenApp::_update_tek_btn()
{
    _oneshot_card->render_button(_tek_running());
    Q_EMIT tek_rendered(_tek_running());
}

void OstrafenApp::_tek_toggle()
{
    if (_tek_running())
        _tek_durdur();
    else
        _tek_baslat();
}

void OstrafenApp::_tek_baslat()
{
    // A launch under way counts as running: two quick presses must not
    // start two engines.
    ModernButton* at = _oneshot_card->_tek_toggle_btn;
    if (_tek_running() || _tek_launching) {
        _refuse(at, METIN_TEK_ZATEN_CALISIYOR, LogLevel::UYARI);
        return;
    }
    if (!_motor_hazir(at) || _finder_busy(at))
        return;
    // Two engines would fight over the same packets.
    if (_service_status == ServiceState::RUNNING || _service_status == ServiceState::STARTING) {
        _refuse(at, METIN_TEK_SERVIS_CALISIYOR, LogLevel::UYARI);
        return;
    }
    const ModKaydi mod = _oneshot_card->selected_mode();
    log->log(METIN_TEK_BASLATILIYOR.arg(mod.isim), LogLevel::SISTEM);

    auto proses = std::make_shared<TekSeferlikProses>();
    _tek_launching = proses;
    OstrafenApp* self = this;
    const std::shared_ptr<UiHandoff> handoff = _handoff;
    TekOturumBildirimleri bildir;
    bildir.basladi = [handoff, self, proses] { handoff->post([self, proses] { self->_tek_started(proses); }); };
    bildir.satir = [log = posted_log()](const QString& satir) { log(satir, LogLevel::BILGI); };
    bildir.bitti = [handoff, self] {
        handoff->post([self] {
            self->log->log(METIN_TEK_SONA_ERDI, LogLevel::UYARI);
            // Renders whichever session is current by now.
            self->_update_tek_btn();
        });
    };
    bildir.hata = [handoff, self, proses](const QString& hata) {
        handoff->post([self, proses, hata] { self->_tek_launch_failed(proses, hata); });
    };
    _tek_launch(proses, mod, std::move(bildir));
}

void OstrafenApp::_tek_launch(const std::shared_ptr<TekSeferlikProses>& proses, const ModKaydi& mod,
                              TekOturumBildirimleri bildir)
{
    std::erase_if(_tek_sessions, [](const std::weak_ptr<TekSeferlikProses>& w) { return w.expired(); });
    _tek_sessions.push_back(proses);
    // The engine runs from the protected folder, with the panel's
    // administrator token: the copy is made on this job when none is there.
    detached_job([proses, mod, yer = _motor_yeri, bildir = std::move(bildir)] {
        const MotorYeri::Hazirlik hazirlik = yer.hazirla();
        if (!hazirlik.hata.isEmpty()) {
            if (proses->_cancel_if_killed())
                return;
            proses->_launch_failed();
            bildir.hata(METIN_TEK_MOTOR_HAZIR_DEGIL.arg(hazirlik.hata));
            return;
        }
        tek_seferlik_isi(proses, TekBaslatma{tek_arguman_vektoru(mod, yer.motor()), yer.klasor()}, bildir);
    });
}

void OstrafenApp::_tek_started(const std::shared_ptr<TekSeferlikProses>& proses)
{
    if (_tek_launching == proses)
        _tek_launching.reset();
    tek_seferlik_proses = proses;
    log->log(METIN_TEK_CALISIYOR, LogLevel::BASARI);
    _update_tek_btn();
}

void OstrafenApp::_tek_launch_failed(const std::shared_ptr<TekSeferlikProses>& proses, const QString& hata)
{
    // The field keeps what it held; the button stays as it is.
    if (_tek_launching == proses)
        _tek_launching.reset();
    log->log(METIN_TEK_BASLATMA_HATASI.arg(hata), LogLevel::HATA);
}

void OstrafenApp::_tek_durdur()
{
    if (!_tek_running()) {
        log->log(METIN_TEK_BULUNAMADI, LogLevel::UYARI);
        return;
    }
    tek_seferlik_proses->kill();
    tek_seferlik_proses.reset();
    log->log(METIN_TEK_DURDURULDU, LogLevel::UYARI);
    _update_tek_btn();
}

void OstrafenApp::_tek_end_sessions()
{
    // An engine left running after the panel is gone would keep diverting
    // packets with nothing to stop it but the task manager. The kill runs
    // on each session's own thread; waiting until it is issued (not until
    // the engine is gone) keeps the close prompt.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(800);
    for (const auto& weak : _tek_sessions) {
        if (const auto proses = weak.lock())
            proses->kill();
    }
    for (const auto& weak : _tek_sessions) {
        if (const auto proses = weak.lock()) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
            proses->kill_and_wait(std::max(left, milliseconds(0)));
        }
    }
}

} // namespace ostrafen
