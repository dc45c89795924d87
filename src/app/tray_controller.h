#pragma once
// The tray icon's behaviour: the lamp and tooltip following the window's
// state, a menu whose entries run the cards' own operations under the same
// labels, minimize-to-tray and restore on click, and the notices. It drives
// the window only through OstrafenApp's operations and the cards' public
// members; the tray itself is a seam (TraySurface).

#include "app/tray_notices.h"
#include "app/tray_surface.h"
#include "ui/tray_icon_painter.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace ostrafen {

class OstrafenApp;

class TrayController : public QObject {
    Q_OBJECT
public:
    enum class Entry { GosterGizle, Kalici, Tek, Platform, Antifailover, Rapor, Cikis };

    TrayController(OstrafenApp& app, std::unique_ptr<TraySurface> surface);
    ~TrayController() override;

    QMenu* menu() const { return _menu.get(); }
    QAction* action(Entry e) const;

    // For the automatic mode finder: its one-line summary as a notice.
    void notify_mode_search_finished(const QString& summary);

    // Redraws the lamp, the tooltip and the menu's labels from the window.
    void refresh();
    // The click on the icon: shows the window and brings it to the front.
    void restore_window();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_menu();
    void _notify(const TrayNotice& notice);
    void _on_status(const QString& durum);
    void _toggle_window();
    void _hide_if_minimized();
    bool _window_shown() const;

    OstrafenApp& _app;
    QWidget* _root;
    std::unique_ptr<TraySurface> _surface;
    std::unique_ptr<QMenu> _menu;
    QAction* _actions[7] = {};
    ServiceNotices _service_notices;
    bool _answered = false;
    std::optional<TrayLamp> _shown_lamp;
    QString _shown_tip;
};

} // namespace ostrafen
