/*
 * Checks how wheel turns become scroll positions, first in the plain functions wheel_steps and
 * wheel_scroll_value, then through a WheelScroller bound to a real scroll area. The Fixture builds
 * nested content, binds the scroller and shows the area; the tests send wheel events straight to a
 * chosen widget and read the vertical scroll bar. A notch of 120 moves the view by a tenth of its
 * visible height, and a positive delta moves it up.
 */
#include "ui/kit/wheel_scroll.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ostrafen;

namespace {

// A 300 px high view over 2000 px of nested content.
struct Fixture {
    QScrollArea area;
    // Has no parent until setWidget passes it to the scroll area, which then owns it together with
    // the widgets below it.
    QWidget* content = new QWidget;
    QWidget* inner = nullptr;
    QLabel* deep = nullptr;
    QSpinBox* spin = nullptr;
    WheelScroller* scroller = nullptr;

    explicit Fixture(int content_height = 2000)
    {
        // Without a frame or a horizontal bar the viewport keeps the full 300 px of height, so one
        // notch is exactly 30. The vertical bar is hidden as well but still holds the value and
        // range.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidgetResizable(true);
        auto* l = new QVBoxLayout(content);
        l->setContentsMargins(0, 0, 0, 0);
        inner = new QWidget(content);
        auto* il = new QVBoxLayout(inner);
        deep = new QLabel(QStringLiteral("derin"), inner);
        spin = new QSpinBox(inner);
        spin->setRange(0, 100);
        spin->setValue(50);
        il->addWidget(deep);
        il->addWidget(spin);
        l->addWidget(inner);
        l->addStretch(1);
        // A resizable area would otherwise fit the content to the viewport. A minimum of 2000
        // leaves 1700 px to scroll; a minimum of 100 leaves none.
        content->setMinimumHeight(content_height);
        area.setWidget(content);
        area.resize(450, 300);
        scroller = new WheelScroller(&area);
        scroller->bind(content);
        // Showing the area makes Qt lay it out, which gives the scroll bar its range.
        area.show();
    }

    int value() const { return area.verticalScrollBar()->value(); }

    // sendEvent delivers before it returns, so a test can read the new value on its next line.
    static void wheel(QWidget* w, int delta)
    {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
};

} // namespace

class TestWheelScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("steps");
        QTest::newRow("one notch away") << 120 << -1;
        QTest::newRow("one notch toward") << -120 << 1;
        QTest::newRow("-360") << -360 << 3;
        QTest::newRow("240") << 240 << -2;
        QTest::newRow("60 touchpad") << 60 << 0;
        QTest::newRow("-60 touchpad") << -60 << 0;
        QTest::newRow("119") << 119 << 0;
        // -239 / 120 is cut toward zero to -1 and the sign is turned, giving 1; rounding down
        // would give 2.
        QTest::newRow("-239 truncates") << -239 << 1;
        QTest::newRow("250 truncates") << 250 << -2;
        QTest::newRow("zero") << 0 << 0;
    }
    void steps()
    {
        QFETCH(int, delta);
        QFETCH(int, steps);
        QCOMPARE(wheel_steps(delta), steps);
    }

    void value_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("expected");
        // A tenth of 400 is 40, and -360 is three steps down: 500 + 3 * 40 = 620.
        QTest::newRow("down 3 units of 40") << 500 << -360 << 400 << 2000 << 620;
        QTest::newRow("up one unit") << 500 << 120 << 400 << 2000 << 460;
        QTest::newRow("small delta stays") << 500 << 60 << 400 << 2000 << 500;
        // Two steps up would give 20 - 80 = -60, which is held at the minimum, 0.
        QTest::newRow("clamped at top") << 20 << 240 << 400 << 2000 << 0;
        QTest::newRow("clamped at bottom") << 1990 << -120 << 400 << 2000 << 2000;
        QTest::newRow("content fits") << 0 << -360 << 400 << 0 << 0;
        // A tenth of 305 is 30.5; the expected position is 30, not 31.
        QTest::newRow("fractional unit") << 0 << -120 << 305 << 2000 << 30;
    }
    void value()
    {
        QFETCH(int, value);
        QFETCH(int, delta);
        QFETCH(int, visible);
        QFETCH(int, maximum);
        QFETCH(int, expected);
        QCOMPARE(wheel_scroll_value(value, delta, visible, 0, maximum), expected);
    }

    void wheel_over_any_widget_scrolls_the_area()
    {
        Fixture f;
        QCOMPARE(f.value(), 0);
        Fixture::wheel(f.deep, -120);
        QCOMPARE(f.value(), 30); // a tenth of 300
        Fixture::wheel(f.inner, -360);
        QCOMPARE(f.value(), 120);
        // The viewport is the parent of content, so it lies outside the tree given to bind, yet it
        // has to scroll too.
        Fixture::wheel(f.area.viewport(), 120);
        QCOMPARE(f.value(), 90);
        Fixture::wheel(f.content, 60);
        QCOMPARE(f.value(), 90);
    }

    void the_wheel_is_taken_from_the_widget_under_it()
    {
        // A spin box in the column must not change its value while the
        // column scrolls.
        Fixture f;
        Fixture::wheel(f.spin, -120);
        QCOMPARE(f.value(), 30);
        // Left to itself, the spin box would have stepped down to 49.
        QCOMPARE(f.spin->value(), 50);
    }

    void stops_at_both_ends()
    {
        Fixture f;
        Fixture::wheel(f.deep, 120);
        QCOMPARE(f.value(), 0);
        const int bottom = f.area.verticalScrollBar()->maximum();
        // With nothing to scroll, the last comparison would hold trivially as 0 == 0.
        QVERIFY(bottom > 0);
        // 100 turns of 90 px ask for 9000, far beyond the range.
        for (int i = 0; i < 100; ++i)
            Fixture::wheel(f.deep, -360);
        QCOMPARE(f.value(), bottom);
    }

    void content_that_fits_does_not_move()
    {
        Fixture f(100);
        Fixture::wheel(f.deep, -360);
        QCOMPARE(f.value(), 0);
    }

    void widgets_added_later_are_covered_after_binding_again()
    {
        Fixture f;
        auto* late = new QLabel(QStringLiteral("sonra"), f.inner);
        f.inner->layout()->addWidget(late);
        f.scroller->bind(f.content);
        f.scroller->bind(f.content); // binding twice scrolls once per event
        Fixture::wheel(late, -120);
        // Handling the event twice would give 60.
        QCOMPARE(f.value(), 30);
    }
};

QTEST_MAIN(TestWheelScroll)
#include "tst_wheel_scroll.moc"
