#pragma once
// The tray as the controller sees it: an icon with a tooltip and a menu that
// shows notices and reports clicks. The program's one is QSystemTrayIcon;
// tests put a recording fake in its place.

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace ostrafen {

class TraySurface {
public:
    virtual ~TraySurface() = default;
    virtual void set_icon(const QIcon& icon) = 0;
    virtual void set_tool_tip(const QString& text) = 0;
    // The menu stays owned by the caller and outlives the surface.
    virtual void set_menu(QMenu* menu) = 0;
    virtual void show_message(const QString& title, const QString& text, bool warning) = 0;
    // `on_click` runs on a plain (left) click on the icon.
    virtual void on_click(std::function<void()> handler) = 0;
};

// The system's tray, or none when the system offers no tray.
std::unique_ptr<TraySurface> system_tray_surface();

} // namespace ostrafen
