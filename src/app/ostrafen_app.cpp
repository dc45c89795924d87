#include "app/ostrafen_app.h"

#include "app/app_texts.h"
#include "app/keyboard_nav.h"
#include "app/tray_controller.h"
#include "app/window_fit.h"
#include "engine/antifailover.h"
#include "engine/collaborators.h"
#include "engine/handoff.h"
#include "engine/oneshot_session.h"
#include "engine/service_control.h"
#include "engine/service_lock.h"
#include "probe/mode_finder.h"
#include "ui/kit/frames.h"
#include "ui/info_tab.h"
#include "ui/log/log_panel.h"
#include "ui/kit/palette.h"
#include "ui/project.h"
#include "ui/service_busy.h"
#include "ui/tab_bar.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QUrl>
#include <QWidget>

namespace ostrafen {

OstrafenApp::OstrafenApp(QWidget* root, AppServices services)
    : QObject(root)
    , _servis_kilidi(std::make_shared<ServisIslemKilidi>())
    , _handoff(UiHandoff::create(this))
    , _root(root)
    , _services(std::move(services))
{
    _root->setWindowTitle(texts::PENCERE_BASLIGI);
    set_bg(_root, C::bg0);
    apply_tooltip_look();
    _root->setMinimumSize(window_sizes(_services.screen_area ? _services.screen_area(_root) : QSize()).minimum);
    // Decoration only: a failure here must not stop the start-up.
    try {
        QApplication::setWindowIcon(QIcon());
        _root->setWindowIcon(QIcon());
    } catch (...) {
    }

    tek_seferlik_proses.reset();
    _service_status = ServiceState::UNKNOWN;
    _motor_yeri = engine_home(_services.paths);

    _build_ui();
    _build_reporter();

    // The watchdog's thread may report a state after the window is gone, so
    // its callback holds the shared hand-off rather than this object.
    antifailover = std::make_unique<AntifailoverMotoru>(log->sink(), status_sink(), _motor_yeri,
                                                        _services.runner, _services.sleep, _servis_kilidi);

    log->log(texts::GUI_BASLATILDI, LogLevel::SISTEM);
    log->log(texts::MIMARI_SATIRI.arg(_services.paths.ARCH, _services.paths.BASE_DIR), LogLevel::BILGI);
    _build_engine_check();

    _config_load();

    if (_services.tray) {
        if (auto surface = _services.tray())
            _tray = std::make_unique<TrayController>(*this, std::move(surface));
    }

    _periodic_timer.setSingleShot(true);
    _periodic_timer.setInterval(PERIODIC_REFRESH_MS);
    connect(&_periodic_timer, &QTimer::timeout, this, &OstrafenApp::_periodic_refresh);
    _status_refresh();
    _periodic_refresh();
}

OstrafenApp::~OstrafenApp()
{
    _handoff->detach();
    // A loop left on would poll on without an owner; it ends at its next check.
    if (antifailover && antifailover->aktif())
        antifailover->durdur();
    // Ends the finder's engine; the wait below covers it too.
    if (_finder)
        _finder->cancel(true);
    _tek_end_sessions();
}

void OstrafenApp::_on_status_update(const QString& durum)
{
    _handoff->post([this, durum] { _apply_status(durum); });
}

void OstrafenApp::_switch_tab(const QString& name)
{
    if (name == texts::TAB_BILGI && !_info_tab && !_info_inner) {
        _build_info_tab(_tab_frames.at(name));
        if (_keyboard)
            _keyboard->apply_tab_order();
    }
    // A control on the page that goes out of sight gives the focus to the
    // shown page; Qt would otherwise move it on as if Tab had been pressed.
    QWidget* focus = QApplication::focusWidget();
    bool focus_hidden = false;
    for (const auto& [tab, frame] : _tab_frames)
        focus_hidden = focus_hidden || (tab != name && focus && frame->isAncestorOf(focus));
    if (focus_hidden)
        _root->setFocus(Qt::OtherFocusReason);
    for (const auto& [tab, frame] : _tab_frames)
        frame->setVisible(tab == name);
    if (focus_hidden) {
        if (QWidget* first = KeyboardNav::first_control(_tab_frames.at(name)))
            first->setFocus(Qt::OtherFocusReason);
    }
    _current_tab = name;
    _tab_bar->show_selected(name);
    // Widgets of the information page made since the last switch get the
    // wheel too.
    if (_info_inner && _bind_info_scroll)
        _bind_info_scroll(_info_inner);
}

void OstrafenApp::_open_project()
{
    if (_services.open_url)
        _services.open_url(QUrl(PROJECT_URL));
}

} // namespace ostrafen
