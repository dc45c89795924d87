// The engine folder as the window wires it: the check at start and before
// every action that needs the engine, the notice that shows its problems,
// and the import behind "Motor klasörünü seç…". The check and the import
// are core work (engine/engine_watch); this only shows and logs.

#include "app/ostrafen_app.h"

#include "engine/antifailover.h"
#include "engine/engine_watch.h"
#include "ui/engine_notice.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"

#include <QDir>
#include <QScopedValueRollback>

namespace ostrafen {

void OstrafenApp::_build_engine_check()
{
    _motor = new MotorGozcusu(_services.paths.BASE_DIR, _services.paths.ARCH, _services.check_engine, this);
    connect(_motor, &MotorGozcusu::degisti, this, [this](const MotorKontrolu& k) {
        _engine_notice->show_result(k);
        // A refused press says it once, as its refusal.
        if (!_motor_eylem)
            log->log(k.ozet(), k.hazir() ? LogLevel::BASARI : LogLevel::UYARI);
    });
    connect(_motor, &MotorGozcusu::aktarim_bitti, this, &OstrafenApp::_motor_aktarim_bitti);
    // A failover that would delete the service and find no engine to run
    // stops before it touches the service.
    antifailover->set_motor_sorunu_fn(_motor->sorun_fn());
    const MotorKontrolu& k = _motor->son();
    _engine_notice->show_result(k);
    if (!k.hazir())
        log->log(k.ozet(), LogLevel::UYARI);
}

bool OstrafenApp::_motor_hazir(QWidget* at)
{
    MotorKontrolu k;
    {
        const QScopedValueRollback<bool> eylem(_motor_eylem, true);
        k = _motor->kontrol_et();
    }
    if (k.hazir())
        return true;
    _refuse(at, k.ozet(), LogLevel::HATA);
    return false;
}

void OstrafenApp::_motor_klasoru_sec()
{
    if (_motor->aktariliyor() || !_services.choose_engine_folder)
        return;
    const QString folder = _services.choose_engine_folder(_root);
    if (folder.isEmpty())
        return;
    log->log(METIN_AKTARIM_BASLADI.arg(QDir::toNativeSeparators(folder)), LogLevel::SISTEM);
    _engine_notice->set_busy(true);
    _motor->ice_aktar(folder);
}

void OstrafenApp::_motor_aktarim_bitti(const MotorAktarimi& sonuc)
{
    _engine_notice->set_busy(false);
    if (!sonuc.basarili()) {
        _refuse(_engine_notice->_sec_btn, METIN_AKTARIM_REDDEDILDI.arg(sonuc.hata), LogLevel::HATA);
        return;
    }
    log->log(METIN_AKTARIM_TAMAM.arg(sonuc.alinanlar.join(QStringLiteral(", "))), LogLevel::BASARI);
    for (const QString& uyari : sonuc.uyarilar)
        log->log(uyari, LogLevel::UYARI);
}

} // namespace ostrafen
