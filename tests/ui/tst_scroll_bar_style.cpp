// The panel's scroll bars as they are drawn: the handle stands out from its
// trough by the non-text contrast of at least 3:1 (relative luminance as
// the web's accessibility guidelines define it), at rest and under the
// pointer, in both directions.
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace ostrafen;

namespace {

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestScrollBarStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The formula itself, on pairs whose ratios are known.
    void contrast_of_known_pairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x47, 0x55, 0x69) << QColor(0x47, 0x55, 0x69) << 1.0;
        QTest::newRow("grey 777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    }
    void contrast_of_known_pairs()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrast(a, b) - ratio) < 0.01, qPrintable(QString::number(contrast(a, b))));
    }

    void the_handle_stands_out_from_its_trough_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("active");
        QTest::newRow("vertical") << int(Qt::Vertical) << false;
        QTest::newRow("vertical, under the pointer") << int(Qt::Vertical) << true;
        QTest::newRow("horizontal") << int(Qt::Horizontal) << false;
        QTest::newRow("horizontal, under the pointer") << int(Qt::Horizontal) << true;
    }
    void the_handle_stands_out_from_its_trough()
    {
        QFETCH(int, orientation);
        QFETCH(bool, active);
        const bool vertical = orientation == Qt::Vertical;
        QScrollBar bar{Qt::Orientation(orientation)};
        style_scroll_bar(&bar);
        bar.setRange(0, 300);
        bar.setPageStep(100);
        bar.setValue(0);
        // Each direction in a place of its own, away from where the pointer
        // was left by the case before.
        bar.setGeometry(vertical ? QRect(300, 300, 12, 200) : QRect(600, 100, 200, 12));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(!bar.underMouse());
        if (active) {
            // The handle lies at the start; the pointer over it.
            QTest::mouseMove(&bar, vertical ? QPoint(6, 10) : QPoint(10, 6));
            QTRY_VERIFY(bar.underMouse());
        }
        const QImage shot = bar.grab().toImage();
        // The middle of the handle (a quarter of the bar long, at its start)
        // and of the trough near the far end.
        const QColor handle = shot.pixelColor(vertical ? QPoint(6, 25) : QPoint(25, 6));
        const QColor trough = shot.pixelColor(vertical ? QPoint(6, 190) : QPoint(190, 6));
        QCOMPARE(trough, SCROLL_BAR_COLORS.trough);
        QCOMPARE(handle, active ? SCROLL_BAR_COLORS.handle_active : SCROLL_BAR_COLORS.handle);
        QVERIFY2(contrast(handle, trough) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2: %3:1").arg(handle.name(), trough.name()).arg(contrast(handle, trough))));
    }

    // Every colour of the bars is one of the palette's.
    void the_colours_are_palette_names()
    {
        for (const QColor& c : {SCROLL_BAR_COLORS.trough, SCROLL_BAR_COLORS.handle, SCROLL_BAR_COLORS.handle_active}) {
            bool named = false;
            for (const C::Entry& e : C::ALL)
                named = named || e.color == c;
            QVERIFY2(named, qPrintable(c.name()));
        }
    }
};

QTEST_MAIN(TestScrollBarStyle)
#include "tst_scroll_bar_style.moc"
