/*
 * Drives the anti-failover watchdog through a real window and checks what its switches do to the
 * engine, the badge, the interval box, the log and the number of config saves. A Fixture builds
 * the app with its command runner and sleep replaced, so the watchdog thread sleeps and queries
 * under the test's control. That thread runs beside the test, so a test waits for it to be asleep
 * before it reads the requested sleeps or closes the gate. QueryGate and the sleep object are
 * shared with the callbacks, because a loop can still be running after the window is gone.
 */
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/antifailover.h"
#include "engine/stepped_sleep.h"
#include "ui/antifailover_card.h"
#include "ui/kit/interval_box.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace ostrafen;
using namespace std::chrono_literals;

namespace {

// Holds the watchdog thread inside its state query while closed, so a test
// can act while a poll is under way. Only the thread that sleeps (the
// watchdog's) is held; the sc command answers "cannot run" (not_installed).
struct QueryGate {
    std::mutex m;
    std::condition_variable cv;
    // Empty until the first sleep. A default id matches no running thread, so until then run()
    // holds nobody.
    std::thread::id watchdog;
    bool closed = false;
    // Counts up and is not lowered on release, so wait_held() also succeeds when the query arrived
    // before the wait began.
    int held = 0;
    // Counts queries that were held and then let through; calls that find the gate open are not
    // counted.
    int queries_after_open = 0;

    // Has to run on the sleeping thread itself, since it records the caller's id. If two loops
    // sleep in turn, the later one is the one that can be held.
    void note_sleeper()
    {
        std::lock_guard<std::mutex> l(m);
        watchdog = std::this_thread::get_id();
    }
    CommandResult run(const QStringList&)
    {
        std::unique_lock<std::mutex> l(m);
        if (std::this_thread::get_id() == watchdog && closed) {
            ++held;
            cv.notify_all();
            // Waiting gives up the mutex, so set_closed() and runner calls from other threads
            // still get through while the watchdog is held.
            cv.wait(l, [this] { return !closed; });
            ++queries_after_open;
        }
        return CommandResult{-1, {}, QStringLiteral("sahte")};
    }
    // Gives up after 20 seconds and returns false, so a loop that never polls fails the test
    // instead of hanging it.
    bool wait_held()
    {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, 20s, [this] { return held > 0; });
    }
    void set_closed(bool c)
    {
        std::lock_guard<std::mutex> l(m);
        closed = c;
        cv.notify_all();
    }
};

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<SteppedSleep> uyku = std::make_shared<SteppedSleep>();
    std::shared_ptr<QueryGate> gate = std::make_shared<QueryGate>();
    // Lives as long as some copy of the runner does, the watchdog's included.
    std::shared_ptr<int> runner_token = std::make_shared<int>(0);
    int saves = 0;
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    std::unique_ptr<OstrafenApp> app;

    // Leaves the save count as construction made it, so a test can check that building the window
    // saves nothing. The log is emptied last, after the events of showing the window, so the first
    // logged() sees only what the test caused.
    Fixture()
    {
        AppServices s;
        s.paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        // The token t is captured but not used in the body: it ties the token's life to the copies
        // of this callback. Capturing shared pointers instead of the fixture keeps the gate valid
        // for a late loop.
        s.runner = [g = gate, t = runner_token](const QStringList& a) { return g->run(a); };
        s.sleep = [g = gate, u = uyku](std::chrono::milliseconds d) {
            g->note_sleeper();
            SteppedSleep::fn(u)(d);
        };
        s.open_url = [](const QUrl&) {};
        // Answers no at once, so no question box can block a test.
        s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
        // Uses the fixture itself, so the app must go before the counter does. The destructor
        // resets it first.
        s.on_config_save = [this] { ++saves; };
        root->resize(1340, 850);
        app = std::make_unique<OstrafenApp>(root.get(), s);
        root->show();
        QApplication::processEvents();
        app->log->queue()->take_all(); // the start-up lines
    }
    // Also cleans up after a check that failed midway and left the gate closed; without the
    // opening, the held loop would wait forever. The app can go first because its end does not
    // wait for the loop.
    ~Fixture()
    {
        app.reset(); // switches a running watchdog off
        gate->set_closed(false);
        uyku->open(); // so a loop still asleep wakes, sees it, and ends
    }

    AntifailoverCard* card() const { return app->_af_card; }
    AntifailoverMotoru& motor() const { return *app->antifailover; }
    // Takes the records out of the queue, so a call returns only what came since the previous one.
    // Tests also call it just to drop earlier lines.
    QList<LogRecord> logged() const
    {
        const std::deque<LogRecord> all = app->log->queue()->take_all();
        return QList<LogRecord>(all.begin(), all.end());
    }
    QColor badge_colour() const { return card()->_af_badge->palette().color(QPalette::WindowText); }
};

QStringList lines(const QList<LogRecord>& records)
{
    QStringList out;
    for (const LogRecord& r : records)
        out << r.tur + QStringLiteral(": ") + r.msg;
    return out;
}

} // namespace

class TestAppAntifailover : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void building_the_window_saves_nothing()
    {
        Fixture f;
        QCOMPARE(f.saves, 0);
        QCOMPARE(f.card()->aralik_text(), QStringLiteral("5"));
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● KAPALI"));
        QVERIFY(!f.motor().aktif());
    }

    // Whole numbers under 3 are raised to 3, and text that is no whole number gives 5, so "7.5"
    // becomes 5 and not 7. There is no cap at the arrows' limit: 500 stays 500.
    void switch_on_takes_the_interval_from_the_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("below 3") << "2" << 3;
        QTest::newRow("negative") << "-8" << 3;
        QTest::newRow("letters") << "abc" << 5;
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("fraction") << "7.5" << 5;
        QTest::newRow("blanks and sign") << " +7 " << 7;
        QTest::newRow("beyond the arrows") << "500" << 500;
        QTest::newRow("initial") << "5" << 5;
    }
    void switch_on_takes_the_interval_from_the_text()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        Fixture f;
        f.card()->set_aralik_text(text);
        QCOMPARE(f.saves, 1);

        f.app->_af_baslat();
        QVERIFY(f.motor().aktif());
        QCOMPARE(f.motor().kontrol_araligi(), seconds);
        QCOMPARE(f.motor().mevcut_mod_index(), f.app->_kalici_index());
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● AKTİF"));
        QCOMPARE(f.badge_colour(), C::green);
        // The box now shows the interval in use; when that changed its text
        // it was one more write.
        QCOMPARE(f.card()->aralik_text(), QString::number(seconds));
        // One save for the typed text, one for switching on, and one more if the box was
        // rewritten. "500" stays as typed and gives 2; "2" becomes "3" and " +7 " becomes "7",
        // giving 3.
        QCOMPARE(f.saves, text == QString::number(seconds) ? 2 : 3);
        QCOMPARE(lines(f.logged()),
                 (QStringList{QStringLiteral("sistem: Anti-failover motoru başlatıldı."),
                              QStringLiteral("basari: Anti-failover aktif. Kontrol aralığı: %1 sn").arg(seconds)}));
        // The loop sleeps that long before its first poll.
        QVERIFY(f.uyku->wait_for_sleepers(1));
        QCOMPARE(f.uyku->requested().first(), std::chrono::milliseconds(seconds * 1000));
        // The box shows the interval in use.
        QCOMPARE(f.card()->aralik_text(), QString::number(seconds));
    }

    void the_start_button_switches_on()
    {
        Fixture f;
        // Only a press is sent, with no release, and it goes to the label inside the button, so
        // the button must act on the press there.
        QTest::mousePress(f.card()->_baslat_btn->label(), Qt::LeftButton);
        QVERIFY(f.motor().aktif());
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● AKTİF"));
        QTest::mousePress(f.card()->_durdur_btn->label(), Qt::LeftButton);
        QVERIFY(!f.motor().aktif());
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● KAPALI"));
        // One save for each switch. The box already read "5", so switching on did not rewrite it.
        QCOMPARE(f.saves, 2);
    }

    void switch_on_while_on_is_refused()
    {
        Fixture f;
        f.card()->set_aralik_text(QStringLiteral("4"));
        f.app->_af_baslat();
        QVERIFY(f.uyku->wait_for_sleepers(1));
        f.card()->set_aralik_text(QStringLiteral("50"));
        f.logged();
        // Read after the text change, so a save made by that change is not blamed on the refused
        // switch-on.
        const int saves = f.saves;

        f.app->_af_baslat();
        QCOMPARE(lines(f.logged()), QStringList{QStringLiteral("uyari: Anti-failover zaten çalışıyor.")});
        QCOMPARE(f.saves, saves);
        QVERIFY(f.motor().aktif());
        QCOMPARE(f.motor().kontrol_araligi(), 4);
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● AKTİF"));
        // A second switch-on that got through would have started another loop beside the first.
        QCOMPARE(f.motor().yasayan_dongu_sayisi(), 1);
    }

    void switch_off_while_off_still_logs_shows_and_saves()
    {
        Fixture f;
        f.app->_af_durdur();
        QVERIFY(!f.motor().aktif());
        QCOMPARE(lines(f.logged()), QStringList{QStringLiteral("sistem: Anti-failover motoru durduruldu.")});
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● KAPALI"));
        QCOMPARE(f.badge_colour(), C::red);
        QCOMPARE(f.saves, 1);
    }

    void switch_off_while_on()
    {
        Fixture f;
        f.app->_af_baslat();
        f.logged();
        f.app->_af_durdur();
        QVERIFY(!f.motor().aktif());
        QCOMPARE(lines(f.logged()), QStringList{QStringLiteral("sistem: Anti-failover motoru durduruldu.")});
        QCOMPARE(f.card()->_af_badge->text(), QStringLiteral("● KAPALI"));
        QCOMPARE(f.badge_colour(), C::red);
        QCOMPARE(f.saves, 2);
    }

    void a_new_interval_waits_for_the_next_switch_on()
    {
        Fixture f;
        f.card()->set_aralik_text(QStringLiteral("4"));
        f.app->_af_baslat();
        QVERIFY(f.uyku->wait_for_sleepers(1));

        // While on the box takes no edits: it keeps showing the interval in
        // use; a new one is typed once the watchdog is off.
        QVERIFY(!f.card()->_aralik_var->isEnabled());
        QCOMPARE(f.card()->aralik_text(), QStringLiteral("4"));
        QCOMPARE(f.saves, 1 + 1);
        QVERIFY(f.uyku->step()); // one poll, then the next sleep
        // The second 4s was requested after a poll, so the loop keeps its interval from one round
        // to the next.
        QCOMPARE(f.uyku->requested(), (QList<std::chrono::milliseconds>{4s, 4s}));
        QCOMPARE(f.motor().kontrol_araligi(), 4);

        f.app->_af_durdur();
        QVERIFY(f.card()->_aralik_var->isEnabled());
        f.card()->set_aralik_text(QStringLiteral("12"));
        f.app->_af_baslat();
        QCOMPARE(f.motor().kontrol_araligi(), 12);
        // Switching off does not wake a sleeping loop, so the old one still counts as a sleeper.
        QVERIFY(f.uyku->wait_for_sleepers(2)); // the retired loop still asleep, and the new one
        QVERIFY(f.uyku->requested().contains(12s));
    }

    void the_arrows_save_and_stay_in_range()
    {
        Fixture f;
        IntervalBox* box = f.card()->_aralik_var;
        // Points near the right edge, close to the top and the bottom, where the two arrows lie.
        const QPoint up(box->width() - 4, 3);
        const QPoint down(box->width() - 4, box->height() - 3);
        QTest::mouseClick(box, Qt::LeftButton, {}, up);
        QCOMPARE(f.card()->aralik_text(), QStringLiteral("6"));
        QCOMPARE(f.saves, 1);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(box, Qt::LeftButton, {}, down);
        QCOMPARE(f.card()->aralik_text(), QStringLiteral("3"));
        // One click up gives 6, then five down give 5, 4, 3, 3, 3. The saves are 1 + 5 = 6, so the
        // clicks at the lower limit save too.
        QCOMPARE(f.saves, 6);
    }

    void the_wheel_over_the_box_scrolls_the_column_not_the_box()
    {
        Fixture f;
        IntervalBox* box = f.card()->_aralik_var;
        // The inner line edit covers part of the box and can receive the wheel itself, so both are
        // tried.
        const QList<QWidget*> layers{box, box->findChild<QLineEdit*>()};
        for (QWidget* w : layers) {
            QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        }
        QCOMPARE(f.card()->aralik_text(), QStringLiteral("5"));
        QCOMPARE(f.saves, 0);
    }

    // The order matters: the loop must be asleep, so its id is known, before the gate closes, and
    // the gate must be closed before the sleep is released, or the poll could slip through.
    void the_state_callback_outlives_the_window()
    {
        Fixture f;
        f.card()->set_aralik_text(QStringLiteral("3"));
        f.app->_af_baslat();
        QVERIFY(f.uyku->wait_for_sleepers(1));

        // Let the loop into its poll and hold it there.
        f.gate->set_closed(true);
        f.uyku->release(1);
        QVERIFY(f.gate->wait_held());

        // The window goes while the poll is under way...
        std::weak_ptr<int> token = f.runner_token;
        // With the fixture's own reference dropped and the app gone, only callback copies still
        // held by the loop keep the token alive, so its expiry shows that they were let go.
        f.runner_token.reset();
        f.app.reset();
        f.root.reset();

        // ...and the poll ends by reporting its state to the gone window.
        f.gate->set_closed(false);
        QTRY_VERIFY(token.expired()); // the loop has ended and let go of everything
        // Delivers whatever the loop had queued for the main thread; a call into the destroyed
        // window would show up here.
        QApplication::processEvents();
        std::lock_guard<std::mutex> l(f.gate->m);
        QCOMPARE(f.gate->queries_after_open, 1);
    }
};

// Supplies the application object that the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAppAntifailover)
#include "tst_app_antifailover.moc"
