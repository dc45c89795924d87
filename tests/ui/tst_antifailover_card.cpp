/*
 * Drives the anti-failover card with real key and mouse events and checks its looks, its layout
 * and the commands it sends. Each test builds its own Fixture, whose three callbacks do nothing
 * but count, so a test acts on the card and then compares counters and the interval text. The
 * interval is checked in two stages: raw text while it is being edited, and the adjusted value
 * once the box loses the focus. Colours are read from palettes and, for the interval box, also
 * from drawn pixels.
 */
#include "ui/antifailover_card.h"
#include "ui/kit/frames.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/section.h"
#include "ui_test_util.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace ostrafen;
using namespace ostrafen::testing;

namespace {

// The card in a column of the left column's width, counting its commands.
struct Fixture {
    // Members are initialised in this order, and it matters: the section is built inside `column`,
    // and the card needs the section and the counters that its callbacks raise.
    QWidget column;
    Section section;
    int baslat = 0;
    int durdur = 0;
    int yazildi = 0;
    AntifailoverCard* card;

    Fixture()
        : section(make_section(&column, QStringLiteral("Anti-Failover Motoru"), QStringLiteral("🛡"), C::purple, 6))
        , card(new AntifailoverCard(section, {[this] { ++baslat; }, [this] { ++durdur; }, [this] { ++yazildi; }}))
    {
        // Geometry is only meaningful after the layout has run, so the column is shown and its
        // pending events are handled before a test measures anything.
        column.resize(450, 220);
        column.show();
        QApplication::processEvents();
    }

    IntervalBox* box() const { return card->_aralik_var; }
    QLineEdit* edit() const { return box()->findChild<QLineEdit*>(); }

    // A press and release on one of the box's arrows.
    void click_arrow(bool up)
    {
        IntervalBox* b = box();
        // Aims 4 px from the right edge and 3 px from the top or bottom, which must fall within
        // the arrows. A change to their size or place has to be followed here.
        const QPoint at(b->width() - 4, up ? 3 : b->height() - 3);
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
    }
};

// Types `text` key by key, any characters (QTest::keyClicks takes Latin-1 only).
void type_text(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // The key code is left unknown, so the widget can only go by the text. The loop walks
        // UTF-16 units: a character beyond 16 bits would arrive as two key presses.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

QRect in(QWidget* w, QWidget* ancestor)
{
    // mapTo requires `ancestor` to be a parent of `w`, directly or further up. QRect::right() and
    // bottom() give the last pixel inside, which is why the tests subtract 1 when they measure
    // gaps and edges.
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

} // namespace

class TestAntifailoverCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_at_the_right_end_of_the_header()
    {
        Fixture f;
        QLabel* badge = f.card->_af_badge;
        QCOMPARE(badge->parentWidget(), f.section.header);
        QCOMPARE(badge->text(), QStringLiteral("● KAPALI"));
        QCOMPARE(badge->font().pixelSize(), 9);
        QVERIFY(badge->font().bold());
        QCOMPARE(badge->palette().color(QPalette::Window), C::bg3);
        QCOMPARE(badge->palette().color(QPalette::WindowText), C::red);
        QCOMPARE(badge->contentsMargins().left(), 14);
        QCOMPARE(badge->contentsMargins().right(), 14);
        QCOMPARE(in(badge, f.section.header).right(), f.section.header->width() - 1);
        // Right of the title, on the title's line.
        QVERIFY(in(badge, f.section.header).left() > in(f.section.title, f.section.header).right());
        // A strip 1 px high at the badge's vertical centre must cross the title, which allows the
        // two to differ in height.
        QVERIFY(in(f.section.title, f.section.header).intersects(
            QRect(0, in(badge, f.section.header).center().y(), f.section.header->width(), 1)));
    }

    void badge_follows_the_state_data()
    {
        QTest::addColumn<bool>("aktif");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("on") << true << "● AKTİF" << C::green;
        QTest::newRow("off") << false << "● KAPALI" << C::red;
    }
    void badge_follows_the_state()
    {
        QFETCH(bool, aktif);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        Fixture f;
        // Setting the opposite state first makes the next call a real change in both rows,
        // whatever state the card starts in.
        f.card->set_aktif(!aktif);
        f.card->set_aktif(aktif);
        QCOMPARE(f.card->_af_badge->text(), text);
        QCOMPARE(f.card->_af_badge->palette().color(QPalette::WindowText), colour);
        QCOMPARE(f.card->_af_badge->palette().color(QPalette::Window), C::bg3);
        // Switching the state must not count as a write of the interval.
        QCOMPARE(f.yazildi, 0);
    }

    void interval_row()
    {
        Fixture f;
        QLabel* label = f.card->_aralik_label;
        QCOMPARE(label->text(), QStringLiteral("Kontrol aralığı (sn):"));
        QCOMPARE(label->font().pixelSize(), 10);
        QVERIFY(!label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), C::txt_mid);
        QCOMPARE(label->palette().color(QPalette::Window), C::bg2);

        IntervalBox* box = f.box();
        QCOMPARE(f.card->aralik_text(), QStringLiteral("5"));
        QCOMPARE(box->font().pixelSize(), 10);
        QCOMPARE(in(box, f.card).left() - in(label, f.card).right() - 1, 10);
        // Room for six characters of text, not for eight.
        const int zero = QFontMetrics(box->font()).horizontalAdvance(QLatin1Char('0'));
        // Widths are measured in digits of the box's own font, so the check holds for different
        // fonts; the message gives the actual width on failure.
        QVERIFY2(f.edit()->width() >= 6 * zero, qPrintable(QString::number(f.edit()->width())));
        QVERIFY(box->width() < 8 * zero + 20);

        // Drawn: the 1 px ring, the bg3 field with txt_hi text, bg4 arrows;
        // without the focus (which would show cyan on the ring).
        box->clearFocus();
        // grab() renders the box into an image, so the pixels do not depend on other windows
        // covering it.
        const QImage img = box->grab().toImage();
        const int mid = img.height() / 2;
        QCOMPARE(img.pixelColor(0, mid), C::border);
        QCOMPARE(img.pixelColor(img.width() - 1, mid), C::border);
        // Two pixels in from the corner is past the ring, so this samples the field; the matching
        // point on the right samples the up arrow.
        QCOMPARE(img.pixelColor(2, 2), C::bg3);
        QCOMPARE(img.pixelColor(img.width() - 3, 2), C::bg4);
        QCOMPARE(f.edit()->palette().color(QPalette::Text), C::txt_hi);
    }

    void button_row()
    {
        Fixture f;
        ModernButton* on = f.card->_baslat_btn;
        ModernButton* off = f.card->_durdur_btn;
        QCOMPARE(on->text(), QStringLiteral("▶  Başlat"));
        QCOMPARE(on->bg_color(), C::purple_dark);
        QCOMPARE(on->fg_color(), C::purple);
        QCOMPARE(off->text(), QStringLiteral("■  Durdur"));
        QCOMPARE(off->bg_color(), C::bg2);
        QCOMPARE(off->fg_color(), C::txt_mid);

        // Two equal columns across the body, 3 px inside each.
        const QRect a = in(on, f.card);
        const QRect b = in(off, f.card);
        QCOMPARE(a.left(), 0);
        QCOMPARE(b.right(), f.card->width() - 1);
        QCOMPARE(b.left() - a.right() - 1, 6);
        // An odd width cannot be halved evenly, so the columns may differ by one pixel.
        QVERIFY(qAbs(a.width() - b.width()) <= 1);
        QCOMPARE(a.top(), b.top());
        // 8 px below the interval row.
        QCOMPARE(a.top() - in(f.card->_aralik_label->parentWidget(), f.card).bottom() - 1, 8);
    }

    void buttons_run_their_commands()
    {
        Fixture f;
        // Only a press is sent, without a release, so the command has to run on the press. It goes
        // to the inner label, where a real click would land.
        QTest::mousePress(f.card->_baslat_btn->label(), Qt::LeftButton);
        QCOMPARE(f.baslat, 1);
        QCOMPARE(f.durdur, 0);
        QTest::mousePress(f.card->_durdur_btn->label(), Qt::LeftButton);
        QCOMPARE(f.durdur, 1);
        QCOMPARE(f.baslat, 1);
        QCOMPARE(f.yazildi, 0);
    }

    void every_keystroke_is_a_write()
    {
        Fixture f;
        QCOMPARE(f.yazildi, 0); // the initial "5" is not one
        f.box()->setFocus();
        // With the "5" selected, the first key replaces it: the text goes "1", then "12", which
        // makes two writes, and the backspace is the third.
        f.box()->selectAll();
        QTest::keyClicks(f.box(), QStringLiteral("12"));
        QCOMPARE(f.card->aralik_text(), QStringLiteral("12"));
        QCOMPARE(f.yazildi, 2);
        QTest::keyClick(f.box(), Qt::Key_Backspace);
        QCOMPARE(f.card->aralik_text(), QStringLiteral("1"));
        QCOMPARE(f.yazildi, 3);
    }

    // Only digits are taken; everything else typed is dropped at the key.
    void only_digits_can_be_typed()
    {
        Fixture f;
        f.box()->setFocus();
        f.box()->selectAll();
        // The digits in here are 1, 2, 5 and 7, so four writes are expected: dropped characters
        // cause none, and neither does finishing the edit, since 1257 needs no adjusting.
        const QString text = QStringLiteral("çok uzun bir aralık, 12.5 saniye -7");
        type_text(f.box(), text);
        QTest::keyClick(f.box(), Qt::Key_Return);
        f.box()->clearFocus();
        QApplication::processEvents();
        QCOMPARE(f.card->aralik_text(), QStringLiteral("1257"));
        QCOMPARE(f.yazildi, 4);
    }

    // Once an edit is done the box shows the interval in use.
    void a_finished_edit_shows_the_interval_in_use_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Empty text falls back to 5, and values under 3 are raised to 3. There is no upper limit
        // on this path: 500 stays, although the arrows stop at 120.
        QTest::newRow("nothing") << "" << "5";
        QTest::newRow("zero") << "0" << "3";
        QTest::newRow("two") << "2" << "3";
        QTest::newRow("leading zeros") << "0042" << "42";
        QTest::newRow("beyond the arrows") << "500" << "500";
    }
    void a_finished_edit_shows_the_interval_in_use()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        f.box()->setFocus();
        f.box()->selectAll();
        // Clears the selected "5" first, so that the row which types nothing really ends with an
        // empty box.
        QTest::keyClick(f.box(), Qt::Key_Delete);
        type_text(f.box(), typed);
        // Nothing is adjusted during the edit; the correction comes only when the focus is lost.
        QCOMPARE(f.card->aralik_text(), typed);
        f.box()->clearFocus();
        QApplication::processEvents();
        QCOMPARE(f.card->aralik_text(), shown);
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        QTest::newRow("5 up") << "5" << true << "6";
        QTest::newRow("5 down") << "5" << false << "4";
        QTest::newRow("bottom stays") << "3" << false << "3";
        QTest::newRow("top stays") << "120" << true << "120";
        QTest::newRow("119 up") << "119" << true << "120";
        // The start is first brought into 3 to 120 and then stepped: 2 becomes 3 and goes up to 4,
        // and 500 becomes 120 and goes down to 119.
        QTest::newRow("below the range up") << "2" << true << "4";
        QTest::newRow("below the range down") << "-40" << false << "3";
        QTest::newRow("above the range down") << "500" << false << "119";
        QTest::newRow("above the range up") << "500" << true << "120";
        // Text that is not a whole number steps from 5, so "abc" gives 6 or 4, and "7.5" gives 6
        // rather than 8.
        QTest::newRow("letters up") << "abc" << true << "6";
        QTest::newRow("letters down") << "abc" << false << "4";
        QTest::newRow("empty up") << "" << true << "6";
        QTest::newRow("fraction up") << "7.5" << true << "6";
        // Surrounding blanks and a plus sign are accepted: this reads as 7 and steps to 8.
        QTest::newRow("blanks and sign") << " +7 " << true << "8";
    }
    void arrows()
    {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, after);
        Fixture f;
        f.card->set_aralik_text(start);
        // Setting the start text is itself a write, so the count is taken after it.
        const int before = f.yazildi;
        f.click_arrow(up);
        QCOMPARE(f.card->aralik_text(), after);
        // Every click is a write, also one that leaves the text as it was.
        QCOMPARE(f.yazildi, before + 1);
    }

    // From 5 the keys give 6, 5 and 4, one write for each.
    void arrow_keys_step_like_the_arrows()
    {
        Fixture f;
        f.box()->setFocus();
        QTest::keyClick(f.box(), Qt::Key_Up);
        QCOMPARE(f.card->aralik_text(), QStringLiteral("6"));
        QTest::keyClick(f.box(), Qt::Key_Down);
        QTest::keyClick(f.box(), Qt::Key_Down);
        QCOMPARE(f.card->aralik_text(), QStringLiteral("4"));
        QCOMPARE(f.yazildi, 3);
    }

    void programmatic_write_is_a_write_even_when_unchanged()
    {
        Fixture f;
        f.card->set_aralik_text(QStringLiteral("5"));
        QCOMPARE(f.yazildi, 1);
        f.card->set_aralik_text(QStringLiteral("10"));
        QCOMPARE(f.card->aralik_text(), QStringLiteral("10"));
        QCOMPARE(f.yazildi, 2);
        // Text set from code skips the digit filter and the adjustment, so even an empty interval
        // stays as given.
        f.card->set_aralik_text(QString());
        QCOMPARE(f.card->aralik_text(), QString());
        QCOMPARE(f.yazildi, 3);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestAntifailoverCard)
#include "tst_antifailover_card.moc"
