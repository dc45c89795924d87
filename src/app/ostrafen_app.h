#pragma once
// The hub the user sees: builds the window's frame (title bar, tabs, the
// two columns of the main panel, the information tab), has the cards built
// into it, owns the log panel and runs the start-up sequence. Each card is
// its own widget; this class only places and wires them.

#include "app/app_services.h"
#include "engine/collaborators.h"
#include "engine/engine_home.h"
#include "engine/running_mode.h"
#include "ui/service_busy.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFrame;
class QScrollArea;
class QWidget;

namespace ostrafen {

class AntifailoverCard;
class AntifailoverMotoru;
class FinderPanel;
struct FinderSummary;
class ModeFinder;
struct ModKaydi;
class InfoTab;
class KeyboardNav;
class EngineNotice;
struct MotorAktarimi;
class MotorGozcusu;
class ListScroll;
class LogPanel;
class OneshotCard;
class PlatformCard;
class ProblemReporter;
class RefusalNotice;
class ServiceCard;
class ServisIslemKilidi;
class StatusCard;
class TekSeferlikProses;
struct TekOturumBildirimleri;
class UiHandoff;
class TabBar;
class TitleBar;
class TrayController;
class WheelScroller;

class OstrafenApp : public QObject {
    Q_OBJECT
public:
    static constexpr int LEFT_COLUMN_WIDTH = 450;
    // The platform card's least height on a window too short for all of it.
    static constexpr int CARD_LEAST_HEIGHT = 140;
    static constexpr int PERIODIC_REFRESH_MS = 8000;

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
    // Applies a state to the status card and both service buttons; with the
    // mode the installed service holds, that too (without, the last one read
    // stays, unless the service is gone or its state unknown).
    void _apply_status(const QString& durum);
    void _apply_status(const QString& durum, const CalisanMod& mod);
    // What background work is handed instead of `this`: a state callback
    // and a log sink that post to the UI thread through the hand-off and
    // are dropped once the window is gone. Any thread may call them. The
    // state callback also reads, on the caller's thread, which mode the
    // installed service holds.
    StatusFn status_sink() const;
    LogFn posted_log() const;

    // Service state queries: with a log line (refresh button, start-up) and
    // without (every PERIODIC_REFRESH_MS, rescheduled by _periodic_timer).
    void _status_refresh();
    void _periodic_refresh();
    QTimer _periodic_timer;
    // Switches a watchdog that was on at the last run on again, once, shortly
    // after the settings load.
    QTimer _af_resume_timer;

    // The permanent service: toggle, description, and the three procedures.
    void _kalici_toggle();
    void _kalici_desc_update();
    void _kalici_yukle();
    void _kalici_yukle(const ModKaydi& mod);
    void _kalici_durdur();
    void _servisi_kaldir();
    // The status card's offer for a service running from an unprotected
    // folder: install it again, with the mode it holds, from the protected
    // engine.
    void _korumali_yeniden_kur();

    // The one-shot engine session.
    void _tek_desc_update();
    void _tek_toggle();
    void _tek_baslat();
    void _tek_durdur();
    void _update_tek_btn();
    // The running test: a session is held and its process has not ended.
    bool _tek_running() const;

    // Writes the settings file; called at each change of a remembered value.
    void _config_save();
    // Reads the settings file once at start-up and applies it.
    void _config_load();

    // The watchdog and its card. _af_baslat switches it on with the card's
    // interval and the selected permanent mode (refused while on);
    // _af_durdur switches it off, on or not. Both save the settings.
    std::unique_ptr<AntifailoverMotoru> antifailover;
    AntifailoverCard* _af_card = nullptr;
    void _af_baslat();
    void _af_durdur();
    // The index selected in the permanent-mode drop-down, where the
    // watchdog's rotation starts.
    int _kalici_index() const;

    // Where the engine runs from: the service, the one-shot session and
    // the finder's trials all ask it.
    MotorYeri _motor_yeri;

    // Held by a service procedure or a watchdog failover for as long as its
    // sc commands run: one such sequence at a time.
    std::shared_ptr<ServisIslemKilidi> _servis_kilidi;

    // Posts work from background jobs to the UI thread; posts made after
    // the window is gone are dropped.
    std::shared_ptr<UiHandoff> _handoff;

    // The live log; every part of the window logs through it.
    LogPanel* log = nullptr;
    QString _service_status;
    // The mode the installed service holds, as last read.
    CalisanMod _calisan_mod;
    // The busy look of a service procedure from its press to its end.
    std::unique_ptr<ServiceBusy> _busy;
    // Why a press was refused, shown under the pressed control.
    RefusalNotice* _refusal = nullptr;
    // Logs `reason` and shows it under `at` (when given).
    void _refuse(QWidget* at, const QString& reason, const QString& level);

    // The engine folder's check and the notice that shows its problems;
    // "Motor klasörünü seç…" takes a release in.
    MotorGozcusu* _motor = nullptr;
    EngineNotice* _engine_notice = nullptr;
    bool _motor_eylem = false; // a check made for a pressed action
    void _motor_klasoru_sec();

    // The cards of the left column.
    StatusCard* _status_card = nullptr;
    ServiceCard* _service_card = nullptr;
    OneshotCard* _oneshot_card = nullptr;

    // The current or last one-shot session; cleared by a stop.
    std::shared_ptr<TekSeferlikProses> tek_seferlik_proses;
    // A session whose process is being created: no second start until it
    // exists or its launch failed.
    std::shared_ptr<TekSeferlikProses> _tek_launching;
    // Every session started, so that closing the window can end those
    // still running.
    std::vector<std::weak_ptr<TekSeferlikProses>> _tek_sessions;

    // The window's frame, for the cards built into it.
    TitleBar* _title_bar = nullptr;
    TabBar* _tab_bar = nullptr;
    std::map<QString, QFrame*> _tab_frames;
    QScrollArea* _left_scroll = nullptr;
    QFrame* _left_content = nullptr;
    QFrame* _right_top = nullptr;
    ListScroll* _card_scroll = nullptr;
    WheelScroller* _left_wheel = nullptr;

    PlatformCard* _platform_card = nullptr;
    // The information page, built on the first switch to "Bilgi".
    InfoTab* _info_tab = nullptr;

    // The automatic mode finder and its part of the platform card. Its
    // finished signal carries the summary for anyone who wants to tell of it.
    ModeFinder* _finder = nullptr;
    FinderPanel* _finder_panel = nullptr;
    // Held while a search runs: its engines and a service the watchdog or a
    // card would start must never run at once.
    std::shared_ptr<const void> _finder_kilidi;
    // The finder's button: cancels a running search, else starts one unless
    // something refuses it (with one log line saying what).
    void _finder_toggle();

    // Left by the information tab once it is built: its content frame and
    // the operation that binds its wheel handling on a widget tree. Every
    // tab switch binds it again.
    QWidget* _info_inner = nullptr;
    std::function<void(QWidget*)> _bind_info_scroll;

    // The Tab order and the keys that switch the tabs.
    KeyboardNav* _keyboard = nullptr;

    // "Sorun raporu…" of the information tab and the tray menu.
    ProblemReporter* _reporter = nullptr;

    // The tray icon, when the system offers a tray.
    std::unique_ptr<TrayController> _tray;

Q_SIGNALS:
    // For the tray: a state was applied; the one-shot button was rendered;
    // the watchdog was switched; the user started a stop or a removal.
    void status_applied(const QString& durum);
    void tek_rendered(bool running);
    void af_switched(bool aktif);
    void service_stop_requested();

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
    void _build_finder();
    void _finder_done(const FinderSummary& summary);
    // With the service lock held and the state just read: starts the search
    // unless that state or something begun meanwhile refuses it.
    void _finder_start_checked(const std::shared_ptr<const void>& kilit, const QString& durum);
    // True, refusing the press at `at` (by default with the finder's "busy"
    // line), while the finder has an engine of its own.
    bool _finder_busy(QWidget* at);
    bool _finder_busy(QWidget* at, const QString& refusal);
    void _build_info_tab(QWidget* parent);
    void _build_reporter();

    void _open_project();
    // The lock for a service procedure pressed now (at `at`), or an empty
    // holder after refusing the press because another operation is under way.
    std::shared_ptr<const void> _servis_kilidi_al(QWidget* at);
    // Checks the engine folder again; false, after refusing the press at
    // `at` with what is missing, when it holds no engine that can run.
    bool _motor_hazir(QWidget* at);
    void _build_engine_check();
    void _motor_aktarim_bitti(const MotorAktarimi& sonuc);
    // Called on a procedure's job thread when it has ended: the busy look
    // goes and the last state is shown again.
    std::function<void()> _busy_bitti(ServiceBusy::Islem islem);
    // Runs `proses` with `mod`'s arguments in the engine's folder, among the
    // sessions that closing the window ends; `bildir` is called on the
    // session's job thread.
    void _tek_launch(const std::shared_ptr<TekSeferlikProses>& proses, const ModKaydi& mod,
                     TekOturumBildirimleri bildir);
    void _tek_started(const std::shared_ptr<TekSeferlikProses>& proses);
    void _tek_launch_failed(const std::shared_ptr<TekSeferlikProses>& proses, const QString& hata);
    void _tek_end_sessions();

    QWidget* _root;
    AppServices _services;
    QString _current_tab;
};

} // namespace ostrafen
