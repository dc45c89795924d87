#pragma once
// The hub the user sees: builds the window's frame (title bar, tabs, the
// two columns of the main panel, the information tab), has the cards built
// into it, owns the log panel and runs the start-up sequence. Each card is
// its own widget; this class only places and wires them.

#include "app/app_services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QFrame;
class QScrollArea;
class QWidget;

namespace ostrafen {

class InfoTab;
class LogPanel;
class PlatformCard;
class UiHandoff;
class TabBar;
class TitleBar;
class WheelScroller;

class OstrafenApp : public QObject {
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 1180;
    static constexpr int MIN_HEIGHT = 760;
    static constexpr int LEFT_COLUMN_WIDTH = 450;

    OstrafenApp(QWidget* root, AppServices services);
    ~OstrafenApp() override;

    QWidget* root() const { return _root; }
    const AppServices& services() const { return _services; }

    // Shows one tab's panel ("Ana Panel" or "Bilgi") and marks its tab.
    void _switch_tab(const QString& name);
    QString current_tab() const { return _current_tab; }

    // Takes a service state on any thread and hands it to _apply_status on
    // the UI thread; the only way a state found in the background reaches
    // the screen.
    void _on_status_update(const QString& durum);
    // Applies a state to the status card and both service buttons.
    void _apply_status(const QString& durum);

    // Writes the settings file; called at each change of a remembered value.
    void _config_save();
    // Reads the settings file once at start-up and applies it.
    void _config_load();

    // Posts work from background jobs to the UI thread; posts made after
    // the window is gone are dropped.
    std::shared_ptr<UiHandoff> _handoff;

    // The live log; every part of the window logs through it.
    LogPanel* log = nullptr;
    QString _service_status;

    // The window's frame, for the cards built into it.
    TitleBar* _title_bar = nullptr;
    TabBar* _tab_bar = nullptr;
    std::map<QString, QFrame*> _tab_frames;
    QScrollArea* _left_scroll = nullptr;
    QFrame* _left_content = nullptr;
    QFrame* _right_top = nullptr;
    WheelScroller* _left_wheel = nullptr;

    PlatformCard* _platform_card = nullptr;
    InfoTab* _info_tab = nullptr;

    // Left by the information tab once it is built: its content frame and
    // the operation that binds its wheel handling on a widget tree. Every
    // tab switch binds it again.
    QWidget* _info_inner = nullptr;
    std::function<void(QWidget*)> _bind_info_scroll;

private:
    void _build_ui();
    void _build_titlebar(QWidget* parent);
    void _build_main_panel(QWidget* parent);

    // Card builders, each adding its section to the frame it is given.
    // None of them may log: the log panel is created after them.
    void _build_status_card(QWidget* parent);
    void _build_service_card(QWidget* parent);
    void _build_oneshot_card(QWidget* parent);
    void _build_antifailover_card(QWidget* parent);
    void _build_platform_test_card(QWidget* parent);
    void _build_info_tab(QWidget* parent);

    void _open_project();

    QWidget* _root;
    AppServices _services;
    QString _current_tab;
};

} // namespace ostrafen
