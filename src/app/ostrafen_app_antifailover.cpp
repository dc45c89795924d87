// The anti-failover card's commands.

#include "app/ostrafen_app.h"

#include "engine/antifailover.h"
#include "ui/antifailover_card.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/service_card.h"

namespace ostrafen {

void OstrafenApp::_af_baslat()
{
    // A second press ends here, so the running watchdog keeps its interval and no settings are
    // saved.
    if (antifailover->aktif()) {
        _refuse(_af_card->_baslat_btn, METIN_AF_ZATEN_CALISIYOR, LogLevel::UYARI);
        return;
    }
    // The parsed number, not the typed text, goes to both the watchdog and the log line, so the
    // two agree.
    const std::int64_t aralik = aralik_coz(_af_card->aralik_text());
    // Only here, while the watchdog is off, may the interval change.
    antifailover->set_kontrol_araligi(aralik);
    antifailover->baslat(_kalici_index());
    _af_card->set_aktif(true);
    log->log(METIN_AF_AKTIF.arg(aralik), LogLevel::BASARI);
    _config_save();
    Q_EMIT af_switched(true);
}

// Has no check for an idle watchdog, so listeners may get af_switched(false) twice in a row.
void OstrafenApp::_af_durdur()
{
    antifailover->durdur();
    _af_card->set_aktif(false);
    _config_save();
    Q_EMIT af_switched(false);
}

int OstrafenApp::_kalici_index() const
{
    // The card pointer is null until _build_service_card has run; index 0 stands in until then.
    return _service_card ? _service_card->selected_index() : 0;
}

} // namespace ostrafen
