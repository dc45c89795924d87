/*
 * Drives the real info page in a window and reads back its texts, looks, geometry, clicks and
 * scrolling. Each test builds its own Page, whose constructor shows the tab and runs events, so
 * layout is settled and the count of openings is 0 when the checks begin. Clicks reach the
 * callback handed to InfoTab, which only counts, and tests compare that count. Labels are found by
 * their exact text, so a reworded page fails here. The checks use the tab's underscore members
 * directly and depend on their names.
 */
#include "ui_test_util.h"

#include "ui/kit/frames.h"
#include "ui/info_tab.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/palette.h"
#include "ui/project.h"
#include "ui/kit/wheel_scroll.h"
#include "ui/kit/wrap_label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ostrafen;
using namespace ostrafen::testing;

namespace {

// The page in a view shorter than the page itself, unless told otherwise.
struct Page {
    QWidget window;
    InfoTab* tab = nullptr;
    int opened = 0;

    explicit Page(QSize size = QSize(1148, 400))
    {
        auto* l = new QVBoxLayout(&window);
        l->setContentsMargins(0, 0, 0, 0);
        // The tab is given a callback that points back at this Page, so the Page must stay at one
        // address while the tab lives. That holds because its QWidget member makes Page impossible
        // to copy.
        tab = new InfoTab(&window, [this] { ++opened; });
        l->addWidget(tab);
        window.resize(size);
        window.show();
        QApplication::processEvents();
    }

    QScrollBar* bar() const { return tab->_info_canvas->verticalScrollBar(); }
    int value() const { return bar()->value(); }
    // A tenth of the visible height, the distance the wheel tests expect for one notch: a viewport
    // 400 px high gives 40. The value changes with the window's height.
    int unit() const { return tab->_info_canvas->viewport()->height() / 10; }
    // Finds labels at any depth. Children come in the order they were created, each followed by
    // its own descendants, which is what lets the page order test compare a plain list.
    QList<QLabel*> labels() const { return tab->_info_inner->findChildren<QLabel*>(); }
    QLabel* label(const QString& text) const
    {
        for (QLabel* l : labels())
            if (l->text() == text)
                return l;
        return nullptr;
    }
};

void wheel(QWidget* w, int delta)
{
    // The angle delta counts eighths of a degree, 120 to a notch, and is negative for scrolling
    // down. The event goes straight to `w` whatever lies under the pointer, and is handled before
    // the call returns.
    QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QColor fg(QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}
QColor bg(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// Used both as expected text and as the key for finding the label, so it must equal the page's
// string character for character.
const QString DESCRIPTION = QStringLiteral(
    "Ostrafen, Türkiye ISP altyapısı tarafından uygulanan DPI (Deep Packet Inspection) engellerini ve DNS "
    "sansürünü aşmak için tasarlanmış açık kaynaklı bir araçtır. Bu GUI, ostrafen.exe aracını kolayca "
    "yönetmenizi sağlar.");
const QString BANNER_TEXT =
    QStringLiteral("Projenin kaynak koduna erişebilir, sorunları bildirebilir ve katkı sağlayabilirsiniz.");
const QString LEGAL_TEXT = QStringLiteral(
    "Bu araç yalnızca eğitim ve araştırma amaçlıdır. Kullanımdan doğan sorumluluk tamamen kullanıcıya aittir. "
    "Lütfen bulunduğunuz ülkenin yasalarına uygun hareket edin.");

} // namespace

class TestInfoTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_text_in_page_order()
    {
        Page p;
        QStringList texts;
        for (QLabel* l : p.labels())
            texts << l->text();
        // The comparison covers the number of labels as well, so a label added anywhere on the
        // page needs an entry here, at its place in creation order.
        const QStringList expected = {
            "  Ostrafen  —  Türkiye Paketi",
            "  Gelistirici: vellumor  ",
            DESCRIPTION,
            "[GitHub]",
            "github.com/vellumor/ostrafen",
            BANNER_TEXT,
            " GitHub'a Git › ",
            InfoText::REPORT_TITLE,
            InfoText::REPORT_TEXT,
            InfoText::REPORT_BUTTON,
            "[MOD]  Modlar Hakkında",
            "Ana Mod",
            "-5 + TTL 5 + DNS Yandex. Çoğu ISP için en iyi başlangıç noktası. Discord, Roblox için önerilir.",
            "Alternatif 1",
            "--set-ttl 3. Sadece TTL manipülasyonu yapar. Manuel DNS gereklidir.",
            "Alternatif 2",
            "-5. Sadece SNI bypass. Manuel DNS gereklidir.",
            "Alternatif 3",
            "--set-ttl 3 + DNS Yandex. TTL + DNS kombinasyonu. Discord için etkili.",
            "Alternatif 4",
            "-5 + DNS Yandex. Epic Games ve Steam için önerilir.",
            "Alternatif 5",
            "-9 + DNS Yandex. TTNet/Türk Telekom kullanıcıları için. YouTube için etkili.",
            "Alternatif 6",
            "-9. Agresif bypass. Manuel DNS gerektirir.",
            "[INFO]  Özellikler",
            "Kalıcı Servis",
            "Windows servisi olarak yüklenir. Bilgisayar açıldığında otomatik başlar. SC komutu ile yönetilir.",
            "Tek Seferlik",
            "GUI açık kaldığı sürece çalışır. Servis yüklemez, doğrudan exe çalıştırır.",
            "Anti-Failover",
            "Servis çökerse otomatik yeniden başlatır ve alternatif modlara geçiş yapar.",
            "Platform Testi",
            "Discord, Steam, Epic, YouTube gibi platformlara erişim durumunu test eder ve mod önerisi sunar.",
            "Canlı Log",
            "Tüm işlemler zaman damgalı olarak gerçek zamanlı gösterilir.",
            "[ISP]  ISP Önerileri",
            "TTNet / Türk Telekom",
            "Alternatif 5 (-9 + DNS Yandex) veya Ana Mod.",
            "Superonline",
            "Alternatif 4 (-5 + DNS Yandex). DNS portu değişikliği gerekebilir.",
            "Vodafone",
            "Ana Mod veya Alternatif 3.",
            "Türkcell Fiber",
            "Ana Mod. Sorun yaşanırsa Alternatif 5 deneyin.",
            "⚠  Yasal Uyarı",
            LEGAL_TEXT,
        };
        QCOMPARE(texts, expected);
        // The boxes stand top to bottom in that order, with their gaps.
        QList<QWidget*> boxes = {p.tab->_title_box, p.tab->_banner, p.tab->_report_row};
        for (QFrame* s : p.tab->_sections)
            boxes << s;
        boxes << p.tab->_legal_notice;
        // Entry i - 1 is the space above box i. The three sections make seven boxes and six gaps;
        // another section needs another entry, or the lookup runs past the end of this list.
        const QList<int> gaps = {18, 12, 16, 12, 12, 12};
        // QRect::bottom() is the last row inside the box, hence the + 1: a box at y 16 and 50 px
        // high ends at 65, and with a gap of 18 the next starts at 84.
        for (int i = 1; i < boxes.size(); ++i)
            QCOMPARE(boxes.at(i)->y(), boxes.at(i - 1)->geometry().bottom() + 1 + gaps.at(i - 1));
    }

    void label_looks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("px");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("fg");
        QTest::addColumn<QColor>("bg");
        QTest::newRow("title") << "  Ostrafen  —  Türkiye Paketi" << 18 << true << C::txt_hi << C::cyan_dark;
        QTest::newRow("badge") << "  Gelistirici: vellumor  " << 10 << true << C::cyan << C::bg3;
        QTest::newRow("description") << DESCRIPTION << 10 << false << C::txt_mid << C::bg2;
        QTest::newRow("mark") << "[GitHub]" << 13 << true << C::cyan << C::bg3;
        QTest::newRow("address") << "github.com/vellumor/ostrafen" << 11 << true << C::txt_hi << C::bg3;
        QTest::newRow("banner text") << BANNER_TEXT << 9 << false << C::txt_lo << C::bg3;
        QTest::newRow("link") << " GitHub'a Git › " << 9 << true << C::cyan << C::cyan_dark;
        QTest::newRow("modes") << "[MOD]  Modlar Hakkında" << 10 << true << C::cyan << C::bg3;
        QTest::newRow("features") << "[INFO]  Özellikler" << 10 << true << C::purple << C::bg3;
        QTest::newRow("isp") << "[ISP]  ISP Önerileri" << 10 << true << C::amber << C::bg3;
        QTest::newRow("row label") << "Superonline" << 9 << true << C::txt_hi << C::bg2;
        QTest::newRow("row text") << "Ana Mod veya Alternatif 3." << 9 << false << C::txt_mid << C::bg2;
        QTest::newRow("legal title") << "⚠  Yasal Uyarı" << 10 << true << C::red << C::red_dark;
        QTest::newRow("legal text") << LEGAL_TEXT << 9 << false << C::txt_mid << C::red_dark;
    }
    void label_looks()
    {
        QFETCH(QString, text);
        QFETCH(int, px);
        QFETCH(bool, bold);
        QFETCH(QColor, fg);
        QFETCH(QColor, bg);
        Page p;
        QLabel* l = p.label(text);
        QVERIFY(l);
        QCOMPARE(l->font().pixelSize(), px);
        QCOMPARE(l->font().bold(), bold);
        // The fetched colours `fg` and `bg` hide the helper functions of the same name; `::`
        // reaches past them.
        QCOMPARE(::fg(l), fg);
        QCOMPARE(::bg(l), bg);
    }

    void boxes_and_rings()
    {
        Page p;
        auto* title = qobject_cast<RingFrame*>(p.tab->_title_box);
        QVERIFY(title);
        QCOMPARE(title->ring(), C::cyan_dim);
        QCOMPARE(title->ring_width(), 2);
        QCOMPARE(p.tab->_banner->ring(), C::border2);
        QCOMPARE(p.tab->_banner->background(), C::bg3);
        const QList<QColor> accents = {C::cyan, C::purple, C::amber};
        // Checked first because the loop below reads three entries. QCOMPARE wants the same type
        // on both sides, hence std::size_t.
        QCOMPARE(p.tab->_sections.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(qobject_cast<RingFrame*>(p.tab->_sections.at(i))->ring(), accents.at(i));
        auto* legal = qobject_cast<RingFrame*>(p.tab->_legal_notice);
        QCOMPARE(legal->ring(), C::red_dim);
        QCOMPARE(legal->background(), C::red_dark);
        // Row labels are 18 characters of their font wide.
        QLabel* row_label = p.label(QStringLiteral("Vodafone"));
        // Measured in the label's own font, so the width follows the font in use: a digit 6 px
        // wide gives 108 px.
        QCOMPARE(row_label->width(), 18 * QFontMetrics(row_label->font()).horizontalAdvance(QLatin1Char('0')));
        // Page margins 20 x 16 inside the content frame.
        QCOMPARE(title->mapTo(p.tab->_info_inner, QPoint(0, 0)), QPoint(20, 16));
        QCOMPARE(title->width(), p.tab->_info_inner->width() - 40);
    }

    // The title keeps its inner padding of 24 x 16 around one line of its
    // font, so the band is that tall and the text sits 24 px in, centred.
    void title_band_keeps_its_padding()
    {
        Page p;
        QLabel* title = p.label(QStringLiteral("  Ostrafen  —  Türkiye Paketi"));
        QVERIFY(title);
        QWidget* band = title->parentWidget();
        QCOMPARE(band->palette().color(QPalette::Window), C::cyan_dark);
        const int line = QFontMetrics(title->font()).height();
        QCOMPARE(band->height(), line + 2 * 16);
        // The label fills the band from its top left corner, so the padding has to come from
        // inside the label, not from a layout around it.
        QCOMPARE(title->geometry(), QRect(0, 0, title->width(), band->height()));
        QCOMPARE(title->contentsRect().topLeft(), QPoint(24, 16));
        QCOMPARE(title->contentsRect().height(), line);
        // Drawn, not only laid out: the band's colour fills 16 px above the text.
        const QImage img = band->grab().toImage();
        for (int y = 0; y < 16; ++y)
            QCOMPARE(img.pixelColor(30, y), C::cyan_dark);
    }

    // However wide the page, the texts break their lines at 800, 700 and
    // 650 px; the boxes around them widen.
    void texts_wrap_at_their_lengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wrap");
        QTest::newRow("description") << DESCRIPTION << 800;
        QTest::newRow("banner") << BANNER_TEXT << 700;
        QTest::newRow("row") << "Discord, Steam, Epic, YouTube gibi platformlara erişim durumunu test eder ve mod önerisi sunar." << 650;
        QTest::newRow("legal") << LEGAL_TEXT << 800;
    }
    void texts_wrap_at_their_lengths()
    {
        QFETCH(QString, text);
        QFETCH(int, wrap);
        Page p(QSize(2400, 700));
        auto* l = qobject_cast<WrapLabel*>(p.label(text));
        QVERIFY(l);
        QCOMPARE(l->wrap_length(), wrap);
        // The label must be clearly wider than its limit; otherwise its own width, not
        // wrap_length(), could be what breaks the lines.
        QVERIFY(l->width() > wrap + 100);
        QCOMPARE(l->line_width(l->width()), wrap);
        // Works out the expected size independently through QFontMetrics. The height of 10000 is
        // only there so it does not limit the text. Sizes alone are compared, as this rectangle
        // starts at 0, 0 and not at the label's text position.
        const QRect lines = QFontMetrics(l->font()).boundingRect(QRect(0, 0, wrap, 10000), Qt::TextWordWrap, text);
        QCOMPARE(l->text_rect().size(), lines.size());
        QVERIFY(l->text_rect().width() <= wrap);
        // Left-justified.
        QCOMPARE(l->text_rect().left(), l->contentsRect().left());
    }

    void the_description_breaks_into_two_lines_at_800()
    {
        Page p(QSize(2400, 700));
        WrapLabel* d = p.tab->_description;
        const int line = QFontMetrics(d->font()).lineSpacing();
        // Without this the test would prove nothing: the text has to be too long for one line of
        // 800 px.
        QVERIFY(QFontMetrics(d->font()).horizontalAdvance(DESCRIPTION) > 800);
        // Together the two limits accept two lines, with a pixel to spare: a line spacing of 12 px
        // allows heights from 23 to 35.
        QVERIFY(d->text_rect().height() >= 2 * line - 1);
        QVERIFY(d->text_rect().height() < 3 * line);
    }

    void maker_badge_hover_and_link()
    {
        Page p;
        KitButton* badge = p.tab->_maker_badge;
        QLabel* label = badge->label();
        QCOMPARE(badge->look().ring, C::border2);
        QCOMPARE(fg(label), C::cyan);
        QCOMPARE(badge->cursor().shape(), Qt::PointingHandCursor);
        send_enter(badge);
        QCOMPARE(badge->look().ring, C::cyan);
        QCOMPARE(fg(label), C::txt_hi);
        QCOMPARE(pixel(badge, QPoint(0, 0)), C::cyan);
        send_leave(badge);
        QCOMPARE(badge->look().ring, C::border2);
        QCOMPARE(fg(label), C::cyan);

        QTest::mousePress(label, Qt::RightButton);
        QCOMPARE(p.opened, 0);
        QTest::mousePress(label, Qt::LeftButton);
        // The press at (0, 0) lands on the ring, outside the label. Two left presses must make
        // exactly two openings, so a press on the label may not be counted again by the badge
        // around it.
        QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(0, 0));
        QCOMPARE(p.opened, 2);
    }

    void every_part_of_the_banner_opens_the_page_once()
    {
        Page p;
        QCOMPARE(p.tab->_banner_parts.size(), std::size_t(7));
        int expected = 0;
        for (QWidget* part : p.tab->_banner_parts) {
            QCOMPARE(part->cursor().shape(), Qt::PointingHandCursor);
            QTest::mousePress(part, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseRelease(part, Qt::LeftButton, {}, QPoint(1, 1));
            // Compared after the release, so opening must happen once per click in total. A part
            // and its parent both reacting to one press would push the count too high.
            QCOMPARE(p.opened, ++expected);
            QTest::mousePress(part, Qt::RightButton, {}, QPoint(1, 1));
            QCOMPARE(p.opened, expected);
        }
        // Through the window, where the press lands on the widget under it.
        for (QWidget* target : {static_cast<QWidget*>(p.tab->_banner_link), static_cast<QWidget*>(p.label(BANNER_TEXT))}) {
            // The press goes to the native window, and Qt picks the widget from the position.
            // windowHandle() exists because Page has shown the window, and the targets have to lie
            // in the part visible without scrolling.
            const QPoint at = target->mapTo(&p.window, target->rect().center());
            QTest::mousePress(p.window.windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(p.window.windowHandle(), Qt::LeftButton, {}, at);
            QCOMPARE(p.opened, ++expected);
        }
    }

    void the_banner_has_no_hover_look()
    {
        Page p;
        // Enters are sent without leaves, so a hover look on any part would still be in place when
        // the colours are checked.
        for (QWidget* part : p.tab->_banner_parts)
            send_enter(part);
        QCOMPARE(p.tab->_banner->ring(), C::border2);
        QCOMPARE(fg(p.tab->_banner_link->label()), C::cyan);
        QCOMPARE(p.tab->_banner_link->look().bg, C::cyan_dark);
        QCOMPARE(fg(p.label(BANNER_TEXT)), C::txt_lo);
    }

    void the_rest_of_the_page_opens_nothing()
    {
        Page p;
        QList<QWidget*> targets = {p.tab->_title_box, p.tab->_description, p.tab->_legal_notice,
                                   p.label(QStringLiteral("  Ostrafen  —  Türkiye Paketi")),
                                   p.label(QStringLiteral("⚠  Yasal Uyarı")), p.label(LEGAL_TEXT),
                                   p.label(QStringLiteral("[MOD]  Modlar Hakkında")), p.label(QStringLiteral("Ana Mod"))};
        for (QFrame* s : p.tab->_sections)
            targets << s;
        for (QWidget* t : targets) {
            QVERIFY(t);
            QTest::mousePress(t, Qt::LeftButton, {}, QPoint(1, 1));
        }
        QCOMPARE(p.opened, 0);
    }

    void wheel_over_any_widget_of_the_page()
    {
        Page p;
        // Makes sure the steps below, which go as far as 4 units, do not run into the end of the
        // range.
        QVERIFY(p.bar()->maximum() > 4 * p.unit());
        QLabel* nested = p.label(QStringLiteral("Ana Mod veya Alternatif 3."));
        wheel(nested, -120);
        QCOMPARE(p.value(), p.unit());
        wheel(p.tab->_legal_notice, -360);
        QCOMPARE(p.value(), 4 * p.unit());
        // Neither 60 nor -119 makes a whole notch, and the position must stay at 4 units. Rounding
        // has to go towards zero: rounding -119 / 120 down would give -1 and scroll a step.
        wheel(p.tab->_maker_badge, 60); // smaller than a notch
        wheel(nested, -119);
        QCOMPARE(p.value(), 4 * p.unit());
        wheel(p.tab->_banner_link, 240);
        QCOMPARE(p.value(), 2 * p.unit());
        wheel(p.tab->_info_canvas->viewport(), -120);
        QCOMPARE(p.value(), 3 * p.unit());
        wheel(p.bar(), 120);
        QCOMPARE(p.value(), 2 * p.unit());
        // Never past either end.
        wheel(nested, 120 * 50);
        QCOMPARE(p.value(), 0);
        // Fifty notches are about five viewport heights, so this reaches the end only while the
        // page's range is at most 50 units.
        wheel(nested, -120 * 50);
        QCOMPARE(p.value(), p.bar()->maximum());
        // The view follows the bar.
        QCOMPARE(p.tab->_info_inner->y(), -p.bar()->maximum());
    }

    void a_page_that_fits_does_not_move()
    {
        // Tall enough for the whole page; a longer page needs more height here, or the range is no
        // longer 0.
        Page p(QSize(1148, 1400));
        QCOMPARE(p.bar()->maximum(), 0);
        wheel(p.label(QStringLiteral("Vodafone")), -360);
        QCOMPARE(p.value(), 0);
        QCOMPARE(p.tab->_info_inner->y(), 0);
    }

    void scroll_bar_beside_the_page()
    {
        Page p;
        QScrollBar* bar = p.bar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->height(), p.tab->_info_canvas->height());
        QCOMPARE(bar->mapTo(&p.window, QPoint(bar->width(), 0)).x(), p.window.width());
        // The handle at the top, the trough below it.
        const QImage img = bar->grab().toImage();
        // Two pixels in from either end avoids the edges. The trough shows at the bottom only
        // because the bar is at 0 and the page is longer than the view.
        QCOMPARE(img.pixelColor(bar->width() / 2, 2), SCROLL_BAR_COLORS.handle);
        QCOMPARE(img.pixelColor(bar->width() / 2, bar->height() - 2), SCROLL_BAR_COLORS.trough);
        bar->setValue(bar->maximum());
        QCOMPARE(p.tab->_info_inner->y(), -bar->maximum());
    }

    void the_page_spans_the_visible_width()
    {
        Page p;
        QCOMPARE(p.tab->_info_inner->width(), p.tab->_info_canvas->viewport()->width());
        p.window.resize(1800, 400);
        QApplication::processEvents();
        QCOMPARE(p.tab->_info_inner->width(), p.tab->_info_canvas->viewport()->width());
        QCOMPARE(p.tab->_info_canvas->viewport()->width(), 1800 - p.bar()->width());
    }

    void binding_again_covers_widgets_made_since()
    {
        Page p;
        auto* late = new QLabel(QStringLiteral("sonra"), p.tab->_sections.front());
        late->show();
        wheel(late, -120);
        QCOMPARE(p.value(), 0);
        // Bound twice so that repeated binding is covered: one notch must still scroll one unit,
        // so the second call may not make a widget react twice.
        p.tab->_bind_info_scroll(p.tab->_info_inner);
        p.tab->_bind_info_scroll(p.tab->_info_inner);
        wheel(late, -120);
        QCOMPARE(p.value(), p.unit());
    }
};

QTEST_MAIN(TestInfoTab)
#include "tst_info_tab.moc"
