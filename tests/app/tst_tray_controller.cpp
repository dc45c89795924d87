// The tray in the window, through a recording stand-in for the system tray:
// the menu's entries run the cards' operations under the cards' labels, the
// lamp and tooltip follow the state, minimizing hides to the tray and a
// click brings the window back, and notices come for the right events only.
#include "cards_fixture.h"

#include "app/tray_controller.h"
#include "engine/antifailover.h"
#include "engine/engine_script.h"
#include "engine/modes.h"
#include "engine/stepped_sleep.h"
#include "probe/mode_finder.h"
#include "ui/antifailover_card.h"
#include "ui/finder_panel.h"
#include "ui/log/log_panel.h"
#include "ui/oneshot_card.h"
#include "ui/kit/palette.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"
#include "ui/tray_icon_painter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;
using Entry = TrayController::Entry;

namespace {

// What the window asked of its tray; UI thread only.
struct TrayRecord {
    QIcon icon;
    QString tool_tip;
    // Not owned: it points at the menu the window handed over and is valid only while the window
    // lives.
    QMenu* menu = nullptr;
    QStringList messages; // "title|text|!" for warnings, "title|text|i" otherwise
    // The handler the window registered; a case calls it to play a click on the icon.
    std::function<void()> click;
    // True from the surface's construction to its destruction, so a case can see that the tray
    // went with the window.
    bool alive = false;
};

// Stands in for the system tray by writing what it is told into a shared TrayRecord. The window
// owns the surface and the case holds the record, which can therefore still be read after the
// surface is gone.
class FakeSurface : public TraySurface {
public:
    explicit FakeSurface(std::shared_ptr<TrayRecord> r)
        : _r(std::move(r))
    {
        _r->alive = true;
    }
    ~FakeSurface() override { _r->alive = false; }
    void set_icon(const QIcon& icon) override { _r->icon = icon; }
    void set_tool_tip(const QString& text) override { _r->tool_tip = text; }
    void set_menu(QMenu* menu) override { _r->menu = menu; }
    void show_message(const QString& title, const QString& text, bool warning) override
    {
        _r->messages << title + QLatin1Char('|') + text + (warning ? QStringLiteral("|!") : QStringLiteral("|i"));
    }
    void on_click(std::function<void()> handler) override { _r->click = std::move(handler); }

private:
    std::shared_ptr<TrayRecord> _r;
};

// Builds the function that adjusts the services before the window is made. It captures by value
// because it may run after its arguments are gone, and it calls more last, so that a case can
// replace whatever was set before. An empty more is skipped, as calling it would throw.
std::function<void(AppServices&)> with_tray(const std::shared_ptr<TrayRecord>& rec,
                                            const std::function<void(AppServices&)>& more = {})
{
    return [rec, more](AppServices& s) {
        s.tray = [rec] { return std::make_unique<FakeSurface>(rec); };
        if (more)
            more(s);
    };
}

// The cards' fixture with a recording tray, plus short ways to read its menu and icon.
struct TrayFixture : CardsFixture {
    std::shared_ptr<TrayRecord> tray;

    // The base is built first and gets its own share of rec through with_tray; only then is rec
    // moved into tray. Pass wait_for_startup as false when the case itself has to wait for, or
    // look at, the time before the first answer.
    explicit TrayFixture(std::shared_ptr<TrayRecord> rec = std::make_shared<TrayRecord>(),
                         const std::function<void(AppServices&)>& more = {}, bool wait_for_startup = true)
        : CardsFixture(wait_for_startup, with_tray(rec, more))
        , tray(std::move(rec))
    {
    }

    TrayController* controller() const { return app->_tray.get(); }
    QAction* entry(Entry e) const { return controller()->action(e); }
    // Labels as the menu shows them when it opens.
    QString label(Entry e) const
    {
        // No menu is really opened here, so its signal is sent by hand; the text is read after the
        // controller has had its chance to refresh it.
        Q_EMIT tray->menu->aboutToShow();
        return entry(e)->text();
    }
    // Goes in the user's order, menu first and entry second, so an entry acts on what the menu
    // would have shown.
    void trigger(Entry e) const
    {
        Q_EMIT tray->menu->aboutToShow();
        entry(e)->trigger();
    }
    QColor lamp() const
    {
        // The centre of a 32 px icon lies inside the lamp. fromRgba keeps the alpha, so a half
        // transparent pixel would not equal a palette colour.
        const QImage img = tray->icon.pixmap(QSize(32, 32)).toImage();
        return QColor::fromRgba(img.pixel(16, 16));
    }
    // What the lamp shows where the one-shot mark goes.
    QColor mark_spot() const
    {
        // The position comes from the painter's own function, so the check follows the mark if it
        // is moved.
        const QImage img = tray->icon.pixmap(QSize(32, 32)).toImage();
        return QColor::fromRgba(img.pixel(tray_mark_centre(32).toPoint()));
    }
    void engine() { enginetest::write_engine(base(), QStringLiteral("x86_64"), {}); }
    // Needs a service that is not running, and writes the engine before starting it. A failed wait
    // returns from this helper only, so the case itself goes on.
    void start_oneshot()
    {
        engine();
        app->_tek_baslat();
        QTRY_VERIFY(app->_tek_running());
    }
    // Takes the length of the command list noted earlier and gives the verbs issued since. query
    // and qc are left out: they only read, and a periodic query can land at any moment and would
    // upset an exact comparison.
    QStringList verbs_after(qsizetype from) const
    {
        QStringList out;
        const QList<QStringList> all = sim.commands();
        for (qsizetype i = from; i < all.size(); ++i) {
            if (all[i].value(0) != QLatin1String("query") && all[i].value(0) != QLatin1String("qc"))
                out << all[i].value(0);
        }
        return out;
    }
};

} // namespace

class TestTrayController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void without_a_tray_minimizing_keeps_the_window()
    {
        // The plain fixture sets no tray, so the window has no controller and minimizing must not
        // hide it: there would be no icon to bring it back.
        CardsFixture f;
        QVERIFY(!f.app->_tray);
        f.root.showMinimized();
        QApplication::processEvents();
        QVERIFY(f.root.isVisible());
    }

    // States × entries: what each entry reads. Every entry stays enabled,
    // as the cards' buttons do.
    void labels_follow_the_cards_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("tek");
        QTest::addColumn<bool>("af");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("tip");
        // Takes what differs between the rows and fills in the rest. The list keeps the order in
        // which the test walks the entries: show or hide, service, one-shot, platform,
        // anti-failover, quit.
        const auto row = [](const char* name, const char* state, bool tek, bool af, bool hidden,
                            const char* show, const char* kalici, const char* tek_text, const char* tip) {
            QTest::newRow(name) << QString::fromUtf8(state) << tek << af << hidden
                                << QStringList{QString::fromUtf8(show), QString::fromUtf8(kalici),
                                               QString::fromUtf8(tek_text),
                                               QStringLiteral("Platform Testi: Platformları Test Et"),
                                               QString::fromUtf8(af ? "Anti-Failover: Durdur" : "Anti-Failover: Başlat"),
                                               QStringLiteral("Çıkış")}
                                << QString::fromUtf8(tip);
        };
        row("running", "running", false, false, false, "Paneli Gizle", "Servisi Durdur", "Tek Seferlik: Başlat",
            "Ostrafen — ÇALIŞIYOR");
        row("stopped", "stopped", false, false, false, "Paneli Gizle", "Servisi Yükle ve Başlat",
            "Tek Seferlik: Başlat", "Ostrafen — DURDURULDU");
        // Only the running state offers to stop the service. While it is starting or stopping, or
        // when its state is unknown, the entry reads as it does for a stopped one.
        row("starting", "starting", false, false, false, "Paneli Gizle", "Servisi Yükle ve Başlat",
            "Tek Seferlik: Başlat", "Ostrafen — BAŞLATILIYOR…");
        row("stopping", "stopping", false, false, false, "Paneli Gizle", "Servisi Yükle ve Başlat",
            "Tek Seferlik: Başlat", "Ostrafen — DURDURULUYOR…");
        row("unknown", "unknown", false, false, false, "Paneli Gizle", "Servisi Yükle ve Başlat",
            "Tek Seferlik: Başlat", "Ostrafen — BİLİNMİYOR");
        row("not installed, hidden", "not_installed", false, false, true, "Paneli Göster",
            "Servisi Yükle ve Başlat", "Tek Seferlik: Başlat", "Ostrafen — KURULU DEĞİL");
        // The tooltip's second line names what else is active, joined by a dot when both are; the
        // next row shows one alone, without the dot.
        row("running, one-shot and watchdog on", "running", true, true, false, "Paneli Gizle", "Servisi Durdur",
            "Tek Seferlik: Çalışıyor — Durdur",
            "Ostrafen — ÇALIŞIYOR\nTek Seferlik çalışıyor  ·  Anti-Failover aktif");
        row("stopped, one-shot on", "stopped", true, false, false, "Paneli Gizle", "Servisi Yükle ve Başlat",
            "Tek Seferlik: Çalışıyor — Durdur", "Ostrafen — DURDURULDU\nTek Seferlik çalışıyor");
    }
    void labels_follow_the_cards()
    {
        QFETCH(QString, state);
        QFETCH(bool, tek);
        QFETCH(bool, af);
        QFETCH(bool, hidden);
        QFETCH(QStringList, labels);
        QFETCH(QString, tip);
        // The watchdog's sleeps are held, so it stays switched on without
        // polling; the sc commands are hung so no state query lands
        // between the state set here and the check.
        auto uyku = std::make_shared<SteppedSleep>();
        // The lambda keeps its own share of the held sleep, so it stays valid for as long as the
        // services use it.
        TrayFixture f(std::make_shared<TrayRecord>(), [uyku](AppServices& s) { s.sleep = SteppedSleep::fn(uyku); });
        if (tek)
            f.start_oneshot();
        if (af)
            f.app->_af_baslat();
        f.sim.hang(QStringLiteral("query"));
        // Set after the one-shot was started, because a session starts only beside a service that
        // does not run, and two rows want both at once.
        f.app->_apply_status(state);
        if (hidden)
            f.root.hide();
        QStringList got;
        for (Entry e : {Entry::GosterGizle, Entry::Kalici, Entry::Tek, Entry::Platform, Entry::Antifailover,
                        Entry::Cikis}) {
            got << f.label(e);
            QVERIFY(f.entry(e)->isEnabled());
        }
        QCOMPARE(got, labels);
        QCOMPARE(f.tray->tool_tip, tip);
        // The cards read the same.
        QCOMPARE(f.app->_service_card->_kalici_btn->text().endsWith(labels[1]), true);
        // mid(14) drops the 14 characters of "Tek Seferlik: " and leaves the part that the card's
        // button shows, behind a sign of its own.
        QCOMPARE(f.app->_oneshot_card->_tek_toggle_btn->text().endsWith(labels[2].mid(14)), true);
        if (af)
            f.app->_af_durdur();
        // The hung queries and the held sleeps are let go before the fixture is torn down, so
        // nothing is left waiting on them.
        f.sim.release(QStringLiteral("query"));
        uyku->open();
    }

    void lamp_follows_the_state_data()
    {
        QTest::addColumn<QString>("state");
        // What the simulated sc answers for the same state. It is empty where no service is to be
        // installed.
        QTest::addColumn<QString>("sc_state");
        QTest::addColumn<QColor>("color");
        QTest::newRow("running") << "running" << "RUNNING" << C::green;
        QTest::newRow("stopped") << "stopped" << "STOPPED" << C::red;
        QTest::newRow("starting") << "starting" << "START_PENDING" << C::amber;
        QTest::newRow("not_installed") << "not_installed" << QString() << C::txt_lo;
    }
    void lamp_follows_the_state()
    {
        QFETCH(QString, state);
        QFETCH(QString, sc_state);
        QFETCH(QColor, color);
        TrayFixture f;
        // A query still under way from the start, or a periodic one, answers
        // the same state (on a slow machine one can land mid-test).
        if (!sc_state.isEmpty())
            f.sim.install(QStringLiteral("Ostrafen"), sc_state);
        f.app->_apply_status(state);
        QCOMPARE(f.lamp(), color);
        // The amber mark comes with a one-shot session and goes with it,
        // the lamp's colour unchanged. A session starts only beside a
        // service that does not run; the state comes after.
        QVERIFY(f.mark_spot() != C::amber);
        f.app->_apply_status(ServiceState::STOPPED);
        f.start_oneshot();
        f.app->_apply_status(state);
        QCOMPARE(f.mark_spot(), C::amber);
        QCOMPARE(f.lamp(), color);
        // The mark is gone as soon as the stop returns: the checks that follow do not wait.
        f.app->_tek_durdur();
        QVERIFY(f.mark_spot() != C::amber);
        QCOMPARE(f.lamp(), color);
    }

    void before_the_first_answer()
    {
        auto rec = std::make_shared<TrayRecord>();
        // Built without waiting for start-up, so the tray still shows what it shows before any
        // state is known. The query is then held to keep it that way.
        CardsFixture f(false, with_tray(rec));
        f.sim.hang(QStringLiteral("query"));
        QCOMPARE(rec->tool_tip, QStringLiteral("Ostrafen — Kontrol ediliyor…"));
        const QImage img = rec->icon.pixmap(QSize(32, 32)).toImage();
        QCOMPARE(QColor::fromRgba(img.pixel(16, 16)), C::txt_lo);
        // (16, 3) is near the top edge, outside the lamp itself; alpha 0 means nothing is painted
        // there.
        QCOMPARE(qAlpha(img.pixel(16, 3)), 0); // no glow yet
        f.sim.release(QStringLiteral("query"));
        // The start-up is allowed to finish before the fixture goes.
        f.wait_startup();
    }

    // The service entry is the card's toggle: stop while running, install
    // with the card's selected mode otherwise.
    void service_entry_runs_the_toggle_data()
    {
        QTest::addColumn<QString>("seeded");
        QTest::addColumn<QStringList>("verbs");
        QTest::newRow("running: stop") << "RUNNING" << QStringList{QStringLiteral("stop")};
        // Installing replaces the service: the old one is stopped and deleted before the new one
        // is created, described and started.
        QTest::newRow("stopped: install") << "STOPPED"
                                          << QStringList{QStringLiteral("stop"), QStringLiteral("delete"),
                                                         QStringLiteral("create"), QStringLiteral("description"),
                                                         QStringLiteral("start")};
    }
    void service_entry_runs_the_toggle()
    {
        QFETCH(QString, seeded);
        QFETCH(QStringList, verbs);
        TrayFixture f;
        f.sim.install(QStringLiteral("Ostrafen"), seeded);
        f.app->_status_refresh();
        // The refresh answers later, and the toggle picks stop or install by this status, so it
        // has to be in place first. The window keeps the states in lower case, hence RUNNING is
        // awaited as running.
        QTRY_COMPARE(f.app->_service_status, seeded.toLower());
        // Picks one particular mode, so that the command line checked below proves the card's
        // selection was used.
        f.app->_service_card->_kalici_combo->setCurrentIndex(3);
        // Noted once the status has settled, which leaves out the commands of the start-up.
        const qsizetype from = f.sim.commands().size();
        f.trigger(Entry::Kalici);
        QTRY_COMPARE(f.verbs_after(from), verbs);
        if (verbs.contains(QStringLiteral("create"))) {
            // The engine's path differs from run to run, so only the end is compared: the mode's
            // arguments joined by blanks.
            const QString bin = f.sim.service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath"));
            QVERIFY2(bin.endsWith(KALICI_MODLAR.at(3).argumanlar.join(QLatin1Char(' '))), qPrintable(bin));
        }
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu"), true));
    }

    void oneshot_entry_runs_the_toggle()
    {
        TrayFixture f;
        // The entry starts a real process, so the engine has to be in place before it is
        // triggered.
        f.engine();
        f.app->_oneshot_card->_tek_combo->setCurrentIndex(2);
        f.trigger(Entry::Tek);
        QTRY_VERIFY(f.app->_tek_running());
        QTRY_COMPARE(f.label(Entry::Tek), QStringLiteral("Tek Seferlik: Çalışıyor — Durdur"));
        QVERIFY(f.tray->tool_tip.endsWith(QStringLiteral("\nTek Seferlik çalışıyor")));
        QTRY_VERIFY(f.has_line(QStringLiteral("Tek seferlik başlatılıyor: ") + TEK_SEFERLIK_MODLAR.at(2).isim, true));
        f.trigger(Entry::Tek);
        // Stopping takes effect before trigger returns, unlike starting, which has to be waited
        // for above.
        QVERIFY(!f.app->_tek_running());
        QCOMPARE(f.label(Entry::Tek), QStringLiteral("Tek Seferlik: Başlat"));
        QVERIFY(!f.tray->tool_tip.contains(QLatin1Char('\n')));
    }

    void watchdog_entry_switches_it()
    {
        // Never stepped in this case, so the watchdog stays in its sleep and cannot poll or fail
        // over between the checks.
        auto uyku = std::make_shared<SteppedSleep>();
        TrayFixture f(std::make_shared<TrayRecord>(), [uyku](AppServices& s) { s.sleep = SteppedSleep::fn(uyku); });
        // Chosen before the switch-on, because the watchdog takes over the card's index when it
        // starts.
        f.app->_service_card->_kalici_combo->setCurrentIndex(2);
        f.trigger(Entry::Antifailover);
        QVERIFY(f.app->antifailover->aktif());
        QCOMPARE(f.app->antifailover->mevcut_mod_index(), 2); // the card's mode
        QCOMPARE(f.app->_af_card->_af_badge->text(), QStringLiteral("● AKTİF"));
        QCOMPARE(f.label(Entry::Antifailover), QStringLiteral("Anti-Failover: Durdur"));
        QVERIFY(f.tray->tool_tip.endsWith(QStringLiteral("\nAnti-Failover aktif")));
        f.trigger(Entry::Antifailover);
        QVERIFY(!f.app->antifailover->aktif());
        QCOMPARE(f.app->_af_card->_af_badge->text(), QStringLiteral("● KAPALI"));
        QCOMPARE(f.label(Entry::Antifailover), QStringLiteral("Anti-Failover: Başlat"));
        // Lets any sleeper still waiting run out before the fixture is torn down.
        uyku->open();
    }

    void platform_entry_runs_the_test_and_tells_the_summary()
    {
        // Two of the ten platforms are to fail, which gives the 8/10 of the summary.
        const QStringList blocked{QStringLiteral("discord.com"), QStringLiteral("www.youtube.com")};
        TrayFixture f(std::make_shared<TrayRecord>(), [blocked](AppServices& s) {
            // Answers by host name without using the network. The list is captured by value, so
            // the connector does not depend on the case's own variable.
            s.connect_platform = make_connector([blocked](const ProbeTarget& t, std::chrono::milliseconds) {
                return ProbeOutcome{blocked.contains(t.host) ? ReachFailure::Refused : ReachFailure::None};
            });
        });
        f.trigger(Entry::Platform);
        QTRY_COMPARE(f.label(Entry::Platform), QStringLiteral("Platform Testi: Tekrar Test Et"));
        QCOMPARE(f.tray->messages.size(), 1);
        // Only the start, up to the first blocked name, is compared; YouTube is looked for
        // separately, which leaves the text between the two names open.
        QVERIFY2(f.tray->messages.first().startsWith(
                     QStringLiteral("Ostrafen|Platform testi bitti: 8/10 erişilebilir — bloklu: Discord")),
                 qPrintable(f.tray->messages.first()));
        QVERIFY(f.tray->messages.first().contains(QStringLiteral("YouTube")));
        // The card shows the same test.
        QCOMPARE(f.app->_platform_card->_platform_test_btn->text(), QStringLiteral("▶  Tekrar Test Et"));
    }

    // During a mode search the entry is refused as the card's button is:
    // the user's test would measure the finder's engine.
    void platform_entry_refused_during_a_search()
    {
        // One platform has to be blocked here: with all of them reachable the search would end at
        // its basic test and there would be nothing to be refused for.
        TrayFixture f(std::make_shared<TrayRecord>(), [](AppServices& s) {
            s.connect_platform = make_connector([](const ProbeTarget& t, std::chrono::milliseconds) {
                return ProbeOutcome{t.host == QLatin1String("discord.com") ? ReachFailure::HandshakeCut
                                                                            : ReachFailure::None};
            });
        });
        enginetest::write_engine(f.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.app->_finder_toggle();
        // Waits until the search has started its engine once, the situation in which a platform
        // test would measure the wrong thing.
        QTRY_VERIFY(enginetest::starts(f.base()) == 1);
        QVERIFY(f.app->_finder->running());
        f.trigger(Entry::Platform);
        // Refused at once, without a test having begun, so there is nothing to wait for.
        QVERIFY(!f.app->_platform_card->test_running());
        f.app->log->_flush();
        // mid(2) drops the sign and the blank in front of the line. The flush before it brings the
        // pending lines into the log.
        QCOMPARE(f.log_lines().last().mid(2),
                 QStringLiteral("Platform testi yapılamaz: otomatik mod arama sürüyor. Bitmesini bekleyin veya iptal edin."));
        QCOMPARE(f.label(Entry::Platform), QStringLiteral("Platform Testi: Platformları Test Et"));
        // The same call that started the search ends it, and running() is false straight
        // afterwards.
        f.app->_finder_toggle(); // cancel
        QVERIFY(!f.app->_finder->running());
    }

    void show_hide_entry()
    {
        TrayFixture f;
        // The first trigger hides the window and the second shows it; the label is read after
        // each, as it names the next action and not the present state.
        f.trigger(Entry::GosterGizle);
        QVERIFY(!f.root.isVisible());
        QCOMPARE(f.label(Entry::GosterGizle), QStringLiteral("Paneli Göster"));
        f.trigger(Entry::GosterGizle);
        QVERIFY(f.root.isVisible());
        QCOMPARE(f.label(Entry::GosterGizle), QStringLiteral("Paneli Gizle"));
    }

    // As closing the window, also when it was hidden to the tray (that this
    // ends the event loop is shown against the real tray, tst_tray_xvfb).
    void quit_entry_closes_the_window_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window shown") << false;
        QTest::newRow("window hidden to the tray") << true;
    }
    void quit_entry_closes_the_window()
    {
        QFETCH(bool, hidden);
        TrayFixture f;
        if (hidden)
            f.trigger(Entry::GosterGizle);
        bool closed = false;
        // Notes that the window was really asked to close, which being hidden would not prove,
        // above all in the row where it is hidden from the start.
        struct CloseSpy : QObject {
            bool* flag;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Close)
                    *flag = true;
                // Returning false passes the event on; true would swallow it and the window would
                // never close.
                return false;
            }
        } spy;
        spy.flag = &closed;
        f.root.installEventFilter(&spy);
        f.trigger(Entry::Cikis);
        QVERIFY(closed);
        QVERIFY(!f.root.isVisible());
        // Taken off while both the window and the spy still exist.
        f.root.removeEventFilter(&spy);
    }

    void minimize_hides_and_click_restores_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal window") << false;
        QTest::newRow("maximized window stays maximized") << true;
    }
    void minimize_hides_and_click_restores()
    {
        QFETCH(bool, maximized);
        TrayFixture f;
        // Maximized before it is minimized, so that the state to come back to is set when the
        // window goes to the tray.
        if (maximized)
            f.root.showMaximized();
        f.root.showMinimized();
        // Hiding follows the change of window state and may need a turn of the event loop, hence
        // the wait.
        QTRY_VERIFY(!f.root.isVisible());
        QCOMPARE(f.label(Entry::GosterGizle), QStringLiteral("Paneli Göster"));
        // Calls the handler the window registered, as a click on the icon would.
        f.tray->click();
        QVERIFY(f.root.isVisible());
        QVERIFY(!f.root.isMinimized());
        QCOMPARE(f.root.isMaximized(), maximized);
        QCOMPARE(f.label(Entry::GosterGizle), QStringLiteral("Paneli Gizle"));
    }

    // Service notices in the window: the card's stop and the tray's stop
    // both count as the user's, a stop nobody asked for does not.
    void service_notices_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unasked stop") << "none"
                                      << QStringList{QStringLiteral(
                                             "Ostrafen|Servis kendiliğinden durdu: DURDURULDU|!")};
        QTest::newRow("card's stop button") << "card" << QStringList{};
        QTest::newRow("tray's stop entry") << "tray" << QStringList{};
    }
    void service_notices()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, messages);
        TrayFixture f;
        // The service must first be seen running: a notice tells of a change, and a window that
        // never saw it run has none to tell.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        f.app->_status_refresh();
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        if (how == QLatin1String("card")) {
            CardsFixture::press(f.app->_service_card->_kalici_btn);
        } else if (how == QLatin1String("tray")) {
            f.trigger(Entry::Kalici);
        } else {
            // Changes the service behind the window's back, so the refresh finds it stopped
            // without any stop having been asked for.
            f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
            f.app->_status_refresh();
        }
        // The stop procedure reports the state it ends with.
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("stopped"));
        QCOMPARE(f.tray->messages, messages);
        if (how != QLatin1String("none")) {
            // The stop runs as a job; its closing line is awaited so that the fixture is not torn
            // down in the middle of it.
            QTRY_VERIFY(f.has_line(QStringLiteral("Servis durduruldu.")));
            return;
        }
        // Back to running after an unasked stop is told too.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        f.app->_status_refresh();
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        // The list grows: the warning about the stop stays first and the plain notice about the
        // return comes second.
        QCOMPARE(f.tray->messages,
                 messages + QStringList{QStringLiteral("Ostrafen|Servis yeniden çalışıyor.|i")});
    }

    void failover_notice_names_the_new_mode()
    {
        // Every query finds the service stopped (not healthy), every other
        // command succeeds, and the watchdog's sleeps are stepped.
        auto uyku = std::make_shared<SteppedSleep>();
        auto rec = std::make_shared<TrayRecord>();
        TrayFixture f(rec, [uyku](AppServices& s) {
            s.sleep = SteppedSleep::fn(uyku);
            // Replaces the simulated sc altogether. Here the verb stands at index 1, while the
            // lists from sim.commands() have it at index 0.
            s.runner = [](const QStringList& a) {
                if (a.value(1) == QLatin1String("query"))
                    return CommandResult{0, QStringLiteral("STATE              : 1  STOPPED"), {}};
                return CommandResult{0, {}, {}};
            };
        }, false);
        // The constructor was told not to wait for start-up, so the case waits for the first
        // reported state itself.
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: "), true));
        // The failover moves on to the next mode: index 4 is selected here, so the notice has to
        // name index 5.
        f.app->_service_card->_kalici_combo->setCurrentIndex(4);
        f.app->_af_baslat();
        // A step is only of use to a sleeper that is already there, so the watchdog has to reach
        // its first sleep before the loop.
        QVERIFY(uyku->wait_for_sleepers(1));
        // Three failed polls, then the failover's waits for the stop and
        // after the delete.
        for (int i = 0; i < 5; ++i)
            QVERIFY(uyku->step());
        const QString want = QStringLiteral("Ostrafen|Anti-Failover servisi %1 moduyla yeniden kurdu.|!")
                                 .arg(KALICI_MODLAR.at(5).isim);
        // The notice comes from work that goes on beside the test, so it is waited for and not
        // expected right after the last step.
        QTRY_VERIFY(rec->messages.contains(want));
        QCOMPARE(rec->messages.filter(QStringLiteral("Anti-Failover")).size(), 1);
        // Switched off before the sleeps are opened; the other way round the watchdog could run on
        // and poll again.
        f.app->_af_durdur();
        uyku->open();
    }

    void mode_search_notice()
    {
        TrayFixture f;
        // Called directly, without a search: this case covers only the wording and that the notice
        // is no warning.
        f.controller()->notify_mode_search_finished(QStringLiteral("Alternatif 3 ile Discord açıldı."));
        QCOMPARE(f.tray->messages,
                 QStringList{QStringLiteral("Ostrafen|Mod arama bitti: Alternatif 3 ile Discord açıldı.|i")});
    }

    // A search started from the card tells its end through the tray, for a
    // user who keeps the window there.
    void a_finished_search_is_told()
    {
        TrayFixture f(std::make_shared<TrayRecord>(), [](AppServices& s) {
            // Every platform is reachable, so the search has nothing to solve and ends at its
            // basic test without trying a mode.
            s.connect_platform = make_connector(
                [](const ProbeTarget&, std::chrono::milliseconds) { return ProbeOutcome{ReachFailure::None, false}; });
        });
        CardsFixture::press(f.app->_finder_panel->_finder_btn);
        // It starts after a fresh state query, and ends at its first test.
        QTRY_VERIFY(f.has_line(QStringLiteral("Otomatik mod arama başladı.")));
        // Meaningful only after the line above has appeared: before the search starts it is not
        // running either, and the check would pass too early.
        QTRY_VERIFY(!f.app->_finder->running());
        QCOMPARE(f.tray->messages,
                 QStringList{QStringLiteral(
                     "Ostrafen|Mod arama bitti: Temel testte engelli platform yok; mod aramaya gerek yok.|i")});
    }

    void closing_leaves_no_tray_behind()
    {
        // Held outside the inner scope, so the record can still be read once the window and its
        // tray surface are gone.
        auto rec = std::make_shared<TrayRecord>();
        {
            TrayFixture f(rec);
            QVERIFY(rec->alive);
        }
        QVERIFY(!rec->alive);
    }
};

// Provides the QApplication that the windows, menus and icons of the cases need.
QTEST_MAIN(TestTrayController)
#include "tst_tray_controller.moc"
