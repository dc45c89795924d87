/*
 * Checks a label that wraps its text at a set length: its line width, height, natural size and
 * painted colours. Expected heights come from lines_height, which measures with the label's own
 * font, so no pixel height is tied to one installed font; the tests add the padding themselves.
 */
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/wrap_label.h"

#include <QFontMetrics>
#include <QTest>

using namespace ostrafen;

namespace {
const QString LONG_TEXT = QStringLiteral("Discord bloklu. Öneri: Alternatif 3 (--set-ttl 3 + DNS Yandex).");

// Only the width limits the text; 10000 is just ample room for the lines to run down.
int lines_height(const QFont& f, int width, const QString& text)
{
    return QFontMetrics(f).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}
} // namespace

class TestWrapLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lines break at the wrap length on a wider label and at the label's
    // own inner width on a narrower one.
    void line_width_data()
    {
        QTest::addColumn<int>("label_width");
        QTest::addColumn<int>("lines_at");
        // The padding of 10 on both sides comes off first: 900 leaves 880, capped at 220, while
        // 150 leaves 130, which is below the cap.
        QTest::newRow("much wider") << 900 << 220;
        QTest::newRow("exactly wrap plus padding") << 240 << 220;
        QTest::newRow("narrower") << 150 << 130;
    }
    void line_width()
    {
        QFETCH(int, label_width);
        QFETCH(int, lines_at);
        WrapLabel l(nullptr, LONG_TEXT, ui_font(9), C::txt_lo, C::bg3, 220, 10, 3);
        QCOMPARE(l.line_width(label_width), lines_at);
        // The 6 is the vertical padding of 3, above and below.
        QCOMPARE(l.heightForWidth(label_width), lines_height(l.font(), lines_at, LONG_TEXT) + 6);
        l.resize(label_width, l.heightForWidth(label_width));
        QCOMPARE(l.text_rect().topLeft(), QPoint(10, 3));
        QVERIFY(l.text_rect().width() <= lines_at);
    }

    void natural_size()
    {
        WrapLabel long_label(nullptr, LONG_TEXT, ui_font(9), C::txt_lo, C::bg3, 220);
        // A precondition: a text that fitted into 220 on one line would not test wrapping.
        QVERIFY(QFontMetrics(long_label.font()).horizontalAdvance(LONG_TEXT) > 220);
        QVERIFY(long_label.sizeHint().width() <= 220);
        QVERIFY(long_label.sizeHint().width() > 150);
        QCOMPARE(long_label.sizeHint().height(), lines_height(long_label.font(), 220, LONG_TEXT));

        WrapLabel dash(nullptr, QStringLiteral("—"), ui_font(9), C::txt_lo, C::bg3, 220, 4, 2);
        const QFontMetrics fm(dash.font());
        // Padding of 4 and 2 counts on both sides, hence 8 and 4.
        QCOMPARE(dash.sizeHint(), QSize(fm.horizontalAdvance(QStringLiteral("—")) + 8,
                                        lines_height(dash.font(), 220, QStringLiteral("—")) + 4));
        // A new text asks for its own size.
        dash.setText(LONG_TEXT);
        QCOMPARE(dash.sizeHint().height(), lines_height(dash.font(), 220, LONG_TEXT) + 4);
    }

    void paints_its_colours()
    {
        WrapLabel l(nullptr, QStringLiteral("■■■■"), ui_font(20), C::amber, C::bg3, 220);
        l.resize(300, 40);
        const QImage img = l.grab().toImage();
        // Column 299 lies beyond the wrap length, so the background must fill the whole label.
        QCOMPARE(img.pixelColor(299, 1), C::bg3);
        bool text_drawn = false;
        // Where the glyphs fall depends on the font, so one pure amber pixel anywhere along the
        // middle row is enough.
        for (int x = 0; x < l.text_rect().right(); ++x)
            text_drawn |= img.pixelColor(x, l.text_rect().center().y()) == C::amber;
        QVERIFY(text_drawn);
    }
};

QTEST_MAIN(TestWrapLabel)
#include "tst_wrap_label.moc"
