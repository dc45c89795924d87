/*
 * Drives the status lamp with service states and checks both the values it reports and the pixels
 * it draws. Each test that needs a lamp builds its own Fixture, because the blink phase outlives a
 * change of state and would carry over between tests. Steady states share check_steady. The
 * blinking tests read the phase right after set_status and call _blink by hand, so none of them
 * waits for the 600 ms timer.
 */
#include "engine/collaborators.h"
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"
#include "ui/kit/status_led.h"
#include "ui_test_util.h"

#include <QTest>

using namespace ostrafen;
using namespace ostrafen::testing;

namespace {

// A lamp on a bg2 parent, as on the status card.
struct Fixture {
    // Declared before led, so it is already constructed when the initialiser list passes it to the
    // lamp.
    QWidget parent;
    StatusLED* led;
    explicit Fixture(int size = 14)
        : led(new StatusLED(&parent, size))
    {
        set_bg(&parent, C::bg2);
    }
    QColor centre() { return pixel(led, QPoint(led->width() / 2, led->height() / 2)); }
    // On the default 20 px lamp this is (2, 10), 8 px left of the centre: bg2 while the glow is
    // unset, the state's colour once it is filled.
    QColor glow_edge() { return pixel(led, QPoint(2, led->height() / 2)); }
};

// A failed QCOMPARE returns from this helper only; the test that called it carries on with its
// next line.
void check_steady(StatusLED* led, const QColor& c)
{
    QCOMPARE(led->color(), c);
    QCOMPARE(led->oval().fill, c);
    QCOMPARE(led->glow().fill, c);
    QCOMPARE(led->glow().outline, c);
    QVERIFY(!led->blink_pending());
}

} // namespace

class TestStatusLed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void before_the_first_state()
    {
        Fixture f;
        // The widget is 6 px larger than the size asked for: 14 gives 20 here, and 16 gives 22 in
        // the next test.
        QCOMPARE(f.led->size(), QSize(20, 20));
        QCOMPARE(f.led->color(), C::txt_lo);
        QCOMPARE(f.led->oval().fill, C::txt_lo);
        // An invalid QColor means the glow is not painted, which is why the edge pixel below shows
        // the parent.
        QVERIFY(!f.led->glow().fill.isValid());
        QVERIFY(!f.led->glow().outline.isValid());
        QVERIFY(!f.led->blink_pending());
        QCOMPARE(f.led->focusPolicy(), Qt::NoFocus);
        // Only the inner disc shows: the glow ring area is the parent's bg2.
        QCOMPARE(f.centre(), C::txt_lo);
        QCOMPARE(f.glow_edge(), C::bg2);
    }

    void sixteen_px_lamp_is_a_22_px_square()
    {
        Fixture f(16);
        QCOMPARE(f.led->size(), QSize(22, 22));
    }

    void steady_states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("color");
        QTest::newRow("running") << ServiceState::RUNNING << C::green;
        QTest::newRow("stopped") << ServiceState::STOPPED << C::red;
        QTest::newRow("not_installed") << ServiceState::NOT_INSTALLED << C::txt_lo;
        QTest::newRow("unknown") << ServiceState::UNKNOWN << C::txt_lo;
        // Matching is exact: this upper-case word is not the value of ServiceState::RUNNING, so it
        // gets the same grey as an empty state.
        QTest::newRow("outside the vocabulary") << QStringLiteral("RUNNING") << C::txt_lo;
        QTest::newRow("empty") << QString() << C::txt_lo;
    }
    void steady_states()
    {
        QFETCH(QString, state);
        QFETCH(QColor, color);
        Fixture f;
        f.led->set_status(state);
        check_steady(f.led, color);
        // One disc the size of the glow.
        QCOMPARE(f.centre(), color);
        QCOMPARE(f.glow_edge(), color);
    }

    void first_blink_shows_dark_then_alternates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("starting") << ServiceState::STARTING;
        QTest::newRow("stopping") << ServiceState::STOPPING;
    }
    void first_blink_shows_dark_then_alternates()
    {
        QFETCH(QString, state);
        Fixture f;
        f.led->set_status(state);
        // color() keeps the state's amber through both phases; only the fills of the disc and the
        // glow change.
        QCOMPARE(f.led->color(), C::amber);
        QCOMPARE(f.led->blink_state(), false);
        QCOMPARE(f.led->oval().fill, C::bg2);
        QVERIFY(!f.led->glow().fill.isValid());
        QVERIFY(f.led->blink_pending());
        QCOMPARE(f.led->blink_interval(), 600);
        QCOMPARE(f.centre(), C::bg2); // on a bg2 parent the lamp disappears

        // Runs one blink step by hand. It flips the phase and must leave a timer pending, or the
        // lamp would freeze after one flip.
        f.led->_blink();
        QCOMPARE(f.led->blink_state(), true);
        QCOMPARE(f.led->oval().fill, C::amber);
        QCOMPARE(f.led->glow().outline, C::amber);
        QVERIFY(f.led->blink_pending());
        QCOMPARE(f.centre(), C::amber);

        f.led->_blink();
        QCOMPARE(f.led->blink_state(), false);
    }

    void starting_twice_flips_the_phase_each_time()
    {
        Fixture f;
        f.led->set_status(ServiceState::STARTING);
        QCOMPARE(f.led->blink_state(), false);
        // Repeating the state is not ignored: it takes a blink step of its own, from dark to lit.
        f.led->set_status(ServiceState::STARTING);
        QCOMPARE(f.led->blink_state(), true);
        QCOMPARE(f.led->oval().fill, C::amber);
        QVERIFY(f.led->blink_pending()); // one timer, restarted
    }

    void a_steady_state_stops_the_blinking_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("color");
        QTest::newRow("running") << ServiceState::RUNNING << C::green;
        QTest::newRow("outside the vocabulary") << QStringLiteral("garip") << C::txt_lo;
    }
    void a_steady_state_stops_the_blinking()
    {
        QFETCH(QString, state);
        QFETCH(QColor, color);
        Fixture f;
        f.led->set_status(ServiceState::STOPPING);
        QVERIFY(f.led->blink_pending());
        f.led->set_status(state);
        check_steady(f.led, color);
    }

    void the_phase_is_never_reset()
    {
        // A new blinking period begins with the opposite of the last phase
        // shown; steady states in between do not touch it.
        Fixture f;
        f.led->set_status(ServiceState::STARTING); // dark
        f.led->set_status(ServiceState::RUNNING);
        f.led->set_status(ServiceState::STOPPING);
        // STARTING left the phase false, RUNNING kept it although the lamp was lit green, and
        // STOPPING flips it to true, so this period opens amber.
        QCOMPARE(f.led->blink_state(), true);
        QCOMPARE(f.led->oval().fill, C::amber);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated moc code is included after it.
QTEST_MAIN(TestStatusLed)
#include "tst_status_led.moc"
