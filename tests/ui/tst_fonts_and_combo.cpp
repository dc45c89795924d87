#include "ui/combo_style.h"
#include "ui/fonts.h"
#include "ui/palette.h"

#include <QComboBox>
#include <QGlyphRun>
#include <QTest>
#include <QTextLayout>

using namespace ostrafen;

namespace {

// Glyph indexes of `text` as laid out in `font`, fallback faces included;
// index 0 is the "missing glyph" box.
QList<quint32> glyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> out;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs)
        out += run.glyphIndexes();
    return out;
}

} // namespace

class TestFontsAndCombo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_are_pixels()
    {
        const QFont f = ui_font(17, true);
        QCOMPARE(f.pixelSize(), 17);
        QVERIFY(f.bold());
        QCOMPARE(f.families().first(), QStringLiteral("Segoe UI"));
        QVERIFY(!mono_font(10).bold());
        QCOMPARE(mono_font(10).families().first(), QStringLiteral("Cascadia Code"));
    }

    void missing_families_fall_back_to_the_same_kind()
    {
        // On a machine without Segoe UI / Cascadia Code the stand-in is a
        // proportional sans and a monospace face respectively.
        QVERIFY(QFontInfo(mono_font(10)).fixedPitch());
        QVERIFY(!QFontInfo(ui_font(10)).fixedPitch());
    }

    void every_symbol_has_a_glyph_data()
    {
        QTest::addColumn<QString>("symbol");
        const QString symbols = QStringLiteral("◉⚙⚡🛡◎▶■✕⟳ℹ✓✗⚠◈•ⓘ·");
        for (const uint cp : symbols.toUcs4())
            QTest::addRow("U+%04X", cp) << QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    }
    void every_symbol_has_a_glyph()
    {
        QFETCH(QString, symbol);
        for (const QFont& font : {ui_font(10), ui_font(11, true), mono_font(10, true)}) {
            const QList<quint32> g = glyphs(symbol, font);
            QVERIFY2(!g.isEmpty() && !g.contains(0u), qPrintable(font.family()));
        }
    }

    void drop_down_look()
    {
        QWidget window;
        window.resize(400, 60);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("Ana Mod  —  Önerilen"), QStringLiteral("Alternatif 1")});
        apply_combo_style(combo);
        combo->setGeometry(10, 10, 300, 30);
        window.show();
        combo->setFocus();
        QApplication::processEvents();

        const QImage img = combo->grab().toImage();
        QCOMPARE(img.pixelColor(0, 15), C::border2);
        QCOMPARE(img.pixelColor(3, 3), C::bg0);                     // field, no highlight with focus
        QCOMPARE(img.pixelColor(img.width() - 4, 3), C::bg3);        // arrow area
        bool cyan_arrow = false;
        for (int x = img.width() - 18; x < img.width(); ++x) {
            for (int y = 0; y < img.height(); ++y)
                cyan_arrow = cyan_arrow || img.pixelColor(x, y) == C::cyan;
        }
        QVERIFY(cyan_arrow);
        QCOMPARE(combo->palette().color(QPalette::Text), C::txt_hi);
    }
};

QTEST_MAIN(TestFontsAndCombo)
#include "tst_fonts_and_combo.moc"
