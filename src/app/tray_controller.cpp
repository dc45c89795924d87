#include "app/tray_controller.h"

#include "app/ostrafen_app.h"
#include "app/problem_reporter.h"
#include "app/tray_texts.h"
#include "engine/antifailover.h"
#include "engine/collaborators.h"
#include "engine/handoff.h"
#include "probe/mode_finder.h"
#include "ui/antifailover_card.h"
#include "ui/card_texts.h"
#include "ui/platform_card.h"
#include "ui/tray_icon_painter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ostrafen {

namespace T = tray_texts;

TrayController::TrayController(OstrafenApp& app, std::unique_ptr<TraySurface> surface)
    : _app(app)
    , _root(app.root())
    , _surface(std::move(surface))
{
    _build_menu();
    _surface->set_menu(_menu.get());
    _surface->on_click([this] { restore_window(); });

    connect(&_app, &OstrafenApp::status_applied, this, &TrayController::_on_status);
    connect(&_app, &OstrafenApp::tek_rendered, this, &TrayController::refresh);
    connect(&_app, &OstrafenApp::af_switched, this, &TrayController::refresh);
    connect(&_app, &OstrafenApp::service_stop_requested, this,
            [this] { _service_notices.user_stop_requested(); });
    connect(_app._platform_card, &PlatformCard::test_finished, this, [this](const ReachResults& results) {
        _notify(platform_test_notice(results));
        refresh();
    });
    if (_app._finder) {
        connect(_app._finder, &ModeFinder::finished, this,
                [this](const FinderSummary& summary) { notify_mode_search_finished(summary.text()); });
    }

    // The watchdog reports from its own thread; the notice is posted to
    // the UI thread through the window's hand-off, dropped once it is gone.
    _app.antifailover->set_failover_fn([handoff = _app._handoff, self = this](const ModKaydi& mod) {
        handoff->post([self, isim = mod.isim] { self->_notify(failover_notice(isim)); });
    });

    _root->installEventFilter(this);
    refresh();
}

TrayController::~TrayController()
{
    _root->removeEventFilter(this);
    _app.antifailover->set_failover_fn({});
    // The surface may hold the menu; it goes first.
    _surface.reset();
}

QAction* TrayController::action(Entry e) const
{
    return _actions[static_cast<int>(e)];
}

void TrayController::_build_menu()
{
    _menu = std::make_unique<QMenu>();
    _menu->setStyleSheet(tray_menu_style_sheet());
    const auto add = [this](Entry e, auto fn) {
        QAction* a = _menu->addAction(QString());
        connect(a, &QAction::triggered, this, fn);
        _actions[static_cast<int>(e)] = a;
    };
    add(Entry::GosterGizle, [this] { _toggle_window(); });
    _menu->addSeparator();
    add(Entry::Kalici, [this] { _app._kalici_toggle(); });
    add(Entry::Tek, [this] { _app._tek_toggle(); });
    add(Entry::Platform, [this] { _app._platform_card->_platform_test(); refresh(); });
    add(Entry::Antifailover, [this] {
        // The card's two buttons: switch on when off, off when on.
        if (_app.antifailover->aktif())
            _app._af_durdur();
        else
            _app._af_baslat();
    });
    _menu->addSeparator();
    add(Entry::Rapor, [this] { _app._reporter->start(); });
    _menu->addSeparator();
    // Closing a window that is hidden to the tray does not end the event
    // loop by itself (it is not the last visible window closing), so the
    // accepted close ends it here, as closing the shown window would.
    add(Entry::Cikis, [this] {
        if (_root->close())
            QCoreApplication::quit();
    });
    // Labels are read afresh each time the menu opens, so a change that
    // raised no signal (a platform test started from the card) shows too.
    connect(_menu.get(), &QMenu::aboutToShow, this, &TrayController::refresh);
}

void TrayController::refresh()
{
    const QString durum = _app._service_status;
    const bool tek = _app._tek_running();
    const bool af = _app.antifailover->aktif();

    // Every state query refreshes; the tray is only touched on a change.
    const TrayLamp lamp{_answered, durum, tek};
    const QColor color = tray_lamp_color(lamp);
    if (!_shown_lamp || _shown_lamp->answered != lamp.answered || _shown_lamp->tek_mark != lamp.tek_mark ||
        tray_lamp_color(*_shown_lamp) != color) {
        _surface->set_icon(tray_lamp_icon(lamp));
        _shown_lamp = lamp;
    }
    const QString tip = tray_tool_tip(_answered, durum, tek, af);
    if (tip != _shown_tip) {
        _surface->set_tool_tip(tip);
        _shown_tip = tip;
    }

    action(Entry::GosterGizle)->setText(_window_shown() ? T::MENU_GIZLE : T::MENU_GOSTER);
    // The same rules as the cards' buttons (ServiceCard::render_button,
    // OneshotCard::render_button).
    action(Entry::Kalici)->setText(durum == ServiceState::RUNNING ? texts::KALICI_DURDUR : texts::KALICI_YUKLE);
    action(Entry::Tek)->setText(T::MENU_TEK.arg(tek ? texts::TEK_DURDUR : texts::TEK_BASLAT));
    action(Entry::Platform)->setText(T::MENU_PLATFORM.arg(_app._platform_card->test_button_label()));
    action(Entry::Antifailover)->setText(T::MENU_AF.arg(af ? AF_DURDUR : AF_BASLAT));
    action(Entry::Rapor)->setText(T::MENU_RAPOR);
    action(Entry::Cikis)->setText(T::MENU_CIKIS);
}

void TrayController::_on_status(const QString& durum)
{
    _answered = true;
    if (const auto notice = _service_notices.state_applied(durum))
        _notify(*notice);
    refresh();
}

void TrayController::notify_mode_search_finished(const QString& summary)
{
    _notify(mode_search_notice(summary));
}

void TrayController::_notify(const TrayNotice& notice)
{
    _surface->show_message(notice.title, notice.text, notice.warning);
}

bool TrayController::_window_shown() const
{
    return _root->isVisible() && !_root->isMinimized();
}

void TrayController::_toggle_window()
{
    if (_window_shown()) {
        _root->hide();
        refresh();
    } else {
        restore_window();
    }
}

void TrayController::restore_window()
{
    // Keeps a maximized window maximized.
    _root->setWindowState((_root->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    _root->show();
    _root->raise();
    _root->activateWindow();
    refresh();
}

void TrayController::_hide_if_minimized()
{
    if (_root->isMinimized())
        _root->hide();
    refresh();
}

bool TrayController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _root && event->type() == QEvent::WindowStateChange && _root->isMinimized()) {
        // Not inside the state change itself: the window system is still
        // finishing it.
        QTimer::singleShot(0, this, &TrayController::_hide_if_minimized);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrafen
