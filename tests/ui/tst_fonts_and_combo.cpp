/*
 * Checks the UI kit's fonts and combo box style by what Qt really lays out and paints, not only by
 * the values set. The helpers feed two tests: one turns a symbol into glyph indexes, the others
 * score the contrast of a list row in a grabbed picture. Each test builds its own widgets, so
 * nothing carries over between them. The painting tests show their window and let events run
 * before they grab, since focus, hover and the popup take effect through events.
 */
#include "ui/kit/combo_style.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGlyphRun>
#include <QHash>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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
    // A run holds one face only, so a character taken from a fallback face comes in a run of its
    // own; joining the runs covers them all.
    for (const QGlyphRun& run : runs)
        out += run.glyphIndexes();
    return out;
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    // Undoes the sRGB transfer curve for one channel in 0 to 1: near black it is a straight line,
    // above that a power curve. 1.0 maps to 1.0, as (1 + 0.055) / 1.055 is 1.
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter. Black against white
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a row as drawn: its commonest colour is the background,
// the pixel that stands out most from it is the text.
double row_contrast(const QImage& img, const QRect& row)
{
    QHash<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb bg = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            bg = it.key();
        }
    }
    // 1.0 is a colour's contrast with itself, so a row painted in a single colour returns 1.0 and
    // fails the caller's limit.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(bg), QColor(it.key())));
    return best;
}

} // namespace

class TestFontsAndCombo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_are_pixels()
    {
        // A font sized in points reports a pixelSize() of -1, so this also fails if the helper
        // sets the wrong unit.
        const QFont f = ui_font(17, true);
        QCOMPARE(f.pixelSize(), 17);
        QVERIFY(f.bold());
        QVERIFY(!mono_font(10).bold());
    }

    // Only installed faces are named, in the design's order; the family is
    // kept when nothing of its list is installed.
    void fonts_name_the_installed_faces_data()
    {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("faces");
        // The first two rows list the installed faces in another order than this, so a result in
        // installed order would not pass.
        const QStringList wanted{"Segoe UI", "DejaVu Sans", "Noto Sans", "Symbola"};
        QTest::newRow("all there") << wanted << QStringList{"Symbola", "Noto Sans", "DejaVu Sans", "Segoe UI", "Arial"}
                                   << wanted;
        QTest::newRow("the design's face missing")
            << wanted << QStringList{"Symbola", "DejaVu Sans"} << QStringList{"DejaVu Sans", "Symbola"};
        QTest::newRow("names in another case") << wanted << QStringList{"segoe ui", "SYMBOLA"}
                                               << QStringList{"Segoe UI", "Symbola"};
        QTest::newRow("none there") << wanted << QStringList{"Arial"} << QStringList{"Segoe UI"};
        QTest::newRow("no font at all") << wanted << QStringList{} << QStringList{"Segoe UI"};
    }
    void fonts_name_the_installed_faces()
    {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, faces);
        QCOMPARE(installed_faces(wanted, installed), faces);
    }

    // QFontInfo describes the face Qt matched, while QFont repeats the request, so only the former
    // shows which substitute is in use.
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
        // Walked as UCS-4 because 🛡 (U+1F6E1) takes two UTF-16 units; stepping through QChars
        // would split it into halves without a glyph.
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

        // Grabbed while the combo has focus; the checks further down read this same picture after
        // the focus has moved on. In the 300 x 30 combo, (0, 15) is halfway down the left border.
        const QImage img = combo->grab().toImage();
        QCOMPARE(img.pixelColor(0, 15), C::cyan);                    // the focus shows on the border
        QCOMPARE(img.pixelColor(3, 3), C::bg0);                     // field, no highlight with focus
        window.setFocus();
        QApplication::processEvents();
        QCOMPARE(combo->grab().toImage().pixelColor(0, 15), C::border2);
        QCOMPARE(img.pixelColor(img.width() - 4, 3), C::bg3);        // arrow area
        bool cyan_arrow = false;
        for (int x = img.width() - 18; x < img.width(); ++x) {
            for (int y = 0; y < img.height(); ++y)
                cyan_arrow = cyan_arrow || img.pixelColor(x, y) == C::cyan;
        }
        QVERIFY(cyan_arrow);
        QCOMPARE(combo->palette().color(QPalette::Text), C::txt_hi);
    }

    // Every entry of the open list can be read: the current one, the one
    // under the pointer and all the others.
    void open_list_is_readable_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("hovered"); // -1: pointer elsewhere
        QTest::newRow("first current") << 0 << -1;
        QTest::newRow("middle current, pointer on another") << 3 << 5;
        QTest::newRow("pointer on the current") << 6 << 6;
    }
    void open_list_is_readable()
    {
        QFETCH(int, current);
        QFETCH(int, hovered);
        QWidget window;
        window.resize(500, 60);
        auto* combo = new QComboBox(&window);
        combo->setFont(ui_font(9));
        for (int i = 0; i < 7; ++i)
            combo->addItem(QStringLiteral("Alternatif %1  —  Yedek yöntem").arg(i));
        apply_combo_style(combo);
        combo->setGeometry(10, 10, 400, 30);
        combo->setCurrentIndex(current);
        window.show();
        QApplication::processEvents();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // -1 leaves the pointer alone; otherwise it moves to the middle of the entry, in viewport
        // coordinates, to bring up the hover look.
        if (hovered >= 0)
            QTest::mouseMove(view->viewport(), view->visualRect(combo->model()->index(hovered, 0)).center());
        QApplication::processEvents();

        const QImage img = view->viewport()->grab().toImage();
        for (int i = 0; i < combo->count(); ++i) {
            // Clipping keeps the pixel reads inside the picture. An entry scrolled out of sight
            // becomes empty and fails the next check, so all seven must be visible at once.
            const QRect row = view->visualRect(combo->model()->index(i, 0)).intersected(img.rect());
            QVERIFY(!row.isEmpty());
            const double ratio = row_contrast(img, row);
            // 4.5 : 1 is the WCAG AA minimum for text of normal size.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("entry %1: %2 : 1").arg(i).arg(ratio, 0, 'f', 2)));
        }
        combo->hidePopup();
    }
};

QTEST_MAIN(TestFontsAndCombo)
#include "tst_fonts_and_combo.moc"
