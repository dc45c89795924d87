// The settings file: written whole at each change of a remembered value,
// read once at start-up.

#include "app/ostrafen_app.h"

#include "engine/antifailover.h"
#include "settings/settings_file.h"
#include "ui/antifailover_card.h"
#include "ui/kit/interval_box.h"
#include "ui/log/log_panel.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"

#include <QTimer>

namespace ostrafen {

void OstrafenApp::_config_save()
{
    if (_services.on_config_save)
        _services.on_config_save();
    Settings s;
    s.kalici_mod_index = _service_card->selected_index();
    s.tek_mod_index = _oneshot_card->selected_index();
    // While a watchdog that was on waits to be switched on again it counts
    // as on, so a save (or a close) in that gap does not lose the setting.
    s.antifailover_aktif = (antifailover && antifailover->aktif()) || _af_resume_timer.isActive();
    // The interval in use, never a half-typed or unusable text.
    s.antifailover_aralik = IntervalBox::kullanilan(_af_card->aralik_text());
    s.ozel_sunucular = _platform_card->custom_server_texts();
    // A failed write is ignored: the old file stays whole and the next
    // change tries again.
    save_settings_file(_services.paths.CONFIG_DOSYASI, s);
}

void OstrafenApp::_config_load()
{
    const LoadPlan plan = load_settings_file(_services.paths.CONFIG_DOSYASI);
    if (plan.ozel_sunucular)
        _platform_card->set_custom_servers(*plan.ozel_sunucular);
    // Selecting from the program raises no pick event, so these save nothing.
    if (plan.kalici) {
        _service_card->set_selected_index(*plan.kalici);
        _service_card->_kalici_desc_update();
    }
    if (plan.tek) {
        _oneshot_card->set_selected_index(*plan.tek);
        _oneshot_card->_tek_desc_update();
    }
    // Armed before the interval is written, whose save must already see the
    // watchdog as coming back on.
    if (plan.start_watchdog) {
        _af_resume_timer.setSingleShot(true);
        _af_resume_timer.setInterval(WATCHDOG_RESUME_DELAY);
        connect(&_af_resume_timer, &QTimer::timeout, this, &OstrafenApp::_af_baslat, Qt::UniqueConnection);
        _af_resume_timer.start();
    }
    // Like every write of the interval, this one saves the file.
    if (plan.aralik)
        _af_card->set_aralik_text(IntervalBox::kullanilan(*plan.aralik));
    if (plan.log_loaded)
        log->log(CONFIG_LOADED_MSG, LogLevel::SISTEM);
}

} // namespace ostrafen
