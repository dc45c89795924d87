/*
 * Implements the tray interface on top of QSystemTrayIcon: the setters forward to one icon object,
 * and its activation signal is narrowed to a single stored click handler. The factory returns null
 * on a system without a tray, so callers must test the result.
 */
#include "app/tray_surface.h"

#include <QSystemTrayIcon>

namespace ostrafen {

namespace {

class SystemTraySurface : public TraySurface {
public:
    SystemTraySurface()
    {
        // Double, middle and context activations are dropped here, and so is a click that arrives
        // before a handler is set.
        QObject::connect(&_icon, &QSystemTrayIcon::activated, &_icon, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger && _click)
                _click();
        });
    }
    void set_icon(const QIcon& icon) override
    {
        _icon.setIcon(icon);
        // Shown once it has something to show: an empty icon may be refused.
        if (!_icon.isVisible())
            _icon.show();
    }
    void set_tool_tip(const QString& text) override { _icon.setToolTip(text); }
    void set_menu(QMenu* menu) override { _icon.setContextMenu(menu); }
    void show_message(const QString& title, const QString& text, bool warning) override
    {
        _icon.showMessage(title, text, warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
    }
    void on_click(std::function<void()> handler) override { _click = std::move(handler); }

private:
    QSystemTrayIcon _icon;
    std::function<void()> _click;
};

} // namespace

std::unique_ptr<TraySurface> system_tray_surface()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return std::make_unique<SystemTraySurface>();
}

} // namespace ostrafen
