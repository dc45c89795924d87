// The status card, the permanent-service card and the one-shot card as
// widgets: what they show, how they are laid out, and what a user's pick in
// a drop-down does as opposed to a selection made by the program.
#include "engine/modes.h"
#include "ui/kit/fonts.h"
#include "ui/mode_row.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"
#include "ui/kit/palette.h"
#include "ui/kit/section.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/status_led.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ostrafen;

namespace {

// A 450 px column like the window's, holding one card.
struct Column {
    QWidget w;
    // The 450 px width is what the layout checks build on: a card inside ends up 450 - 2 - 32 =
    // 416 px wide, so changing it here breaks those figures.
    Column()
    {
        w.resize(450, 700);
        // Cards keep their height at the top, as in the window's column.
        stack_layout(&w)->setAlignment(Qt::AlignTop);
    }
    void show()
    {
        // Showing the window and running the event loop once lets pending layout work happen.
        // Positions and sizes read before that are not the laid-out ones.
        w.show();
        QApplication::processEvents();
    }
    Section section(const QColor& accent = C::cyan) { return make_section(&w, QStringLiteral("Kart"), {}, accent, 12); }
};

// One of the two mode cards, seen through what they have in common.
struct ModeCard {
    // The callbacks given to the card capture `this`, so a ModeCard must stay where it was built.
    // Moving it would leave them counting into the old object.
    std::unique_ptr<Column> column = std::make_unique<Column>();
    // Raised by the card's two callbacks: `toggles` by the button, `picks` by a user's choice in
    // the list. Tests read them to see which one fired and how often.
    int toggles = 0;
    int picks = 0;
    QComboBox* combo = nullptr;
    WrapLabel* desc = nullptr;
    ModernButton* button = nullptr;
    QFrame* card = nullptr;
    // The two card classes name these operations and members differently, so each is wrapped in a
    // function object. The tests can then run the same steps on either card.
    std::function<void()> desc_update;
    std::function<void(int)> set_index;
    std::function<void(bool)> render;
    // Points at the catalogue the card is expected to show; it is not owned here.
    const QList<ModKaydi>* modlar = nullptr;

    // True builds the permanent-service card, false the one-shot card. Whichever branch runs must
    // fill every pointer and function above, as the tests use them without checking for null.
    explicit ModeCard(bool kalici)
    {
        if (kalici) {
            auto* c = new ServiceCard(column->section(), {[this] { ++toggles; }, [this] { ++picks; }});
            combo = c->_kalici_combo;
            desc = c->_kalici_desc_lbl;
            button = c->_kalici_btn;
            desc_update = [c] { c->_kalici_desc_update(); };
            set_index = [c](int i) { c->set_selected_index(i); };
            render = [c](bool r) { c->render_button(r); };
            card = c;
            modlar = &KALICI_MODLAR;
        } else {
            auto* c = new OneshotCard(column->section(C::amber), {[this] { ++toggles; }, [this] { ++picks; }});
            combo = c->_tek_combo;
            desc = c->_tek_desc_lbl;
            button = c->_tek_toggle_btn;
            desc_update = [c] { c->_tek_desc_update(); };
            set_index = [c](int i) { c->set_selected_index(i); };
            render = [c](bool r) { c->render_button(r); };
            card = c;
            modlar = &TEK_SEFERLIK_MODLAR;
        }
        // Comes last, so that the layout pass it triggers already includes the finished card.
        column->show();
    }

    // Bottom of `upper` to top of `lower`, in the card's coordinates.
    int gap(QWidget* upper, QWidget* lower) const
    {
        // Both points are mapped to the card because the widgets may have different parents. With
        // the upper widget ending at y = 60 and the lower one starting at 66, the result is 6; an
        // overlap gives a negative number.
        return lower->mapTo(card, QPoint(0, 0)).y() - upper->mapTo(card, QPoint(0, upper->height())).y();
    }
};

// Width of one "0", the unit for sizes given in characters. If "0" is 6 px wide, a label of 5
// characters must be 30 px.
int zero_width(const QFont& f)
{
    return QFontMetrics(f).horizontalAdvance(QLatin1Char('0'));
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in `_data` is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TestCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void status_card_as_built()
    {
        Column col;
        int refreshes = 0, removals = 0;
        auto* card = new StatusCard(col.section(), {[&refreshes] { ++refreshes; }, [&removals] { ++removals; }, {}});
        col.show();

        // No status has been set yet, so these are the texts and colours the card starts with.
        QCOMPARE(card->_status_lbl->text(), QStringLiteral("Kontrol ediliyor…"));
        QCOMPARE(card->_status_lbl->font().pixelSize(), 13);
        QVERIFY(card->_status_lbl->font().bold());
        QCOMPARE(card->_status_lbl->palette().color(QPalette::WindowText), C::txt_hi);
        QCOMPARE(card->_service_detail->text(), QStringLiteral("—"));
        QCOMPARE(card->_service_detail->font().pixelSize(), 9);
        QVERIFY(!card->_service_detail->font().bold());
        QCOMPARE(card->_service_detail->palette().color(QPalette::WindowText), C::txt_lo);
        QCOMPARE(card->_led->lamp_size(), 16);
        QCOMPARE(card->_led->size(), QSize(22, 22));
        QCOMPARE(card->_led->color(), C::txt_lo);

        QCOMPARE(card->_refresh_btn->text(), QStringLiteral("⟳"));
        QCOMPARE(card->_refresh_btn->bg_color(), C::bg2);
        QCOMPARE(card->_remove_btn->text(), QStringLiteral("✕  Servisi ve Sürücüyü Kaldır"));
        QCOMPARE(card->_remove_btn->bg_color(), C::red_dark);

        // Lamp at the left, the words 12 px to its right, the refresh button
        // at the right end; the remove button across the width, 8 + 8 px
        // under the row.
        const auto x = [card](QWidget* w) { return w->mapTo(card, QPoint(0, 0)).x(); };
        QCOMPARE(x(card->_led), 0);
        // The lamp widget is 22 px wide, so the words start at x = 22 + 12 = 34. The widget's
        // width counts here, not the 16 px lamp drawn in it.
        QCOMPARE(x(card->_status_lbl), card->_led->width() + 12);
        QCOMPARE(x(card->_service_detail), x(card->_status_lbl));
        QCOMPARE(x(card->_refresh_btn) + card->_refresh_btn->width(), card->width());
        QCOMPARE(card->_remove_btn->width(), card->width());
        QWidget* row = card->_led->parentWidget();
        // y() is relative to a widget's parent, so this difference is a true distance only while
        // the row and the button share the same parent.
        QCOMPARE(card->_remove_btn->y() - (row->y() + row->height()), 16);
        QCOMPARE(card->width(), 450 - 2 - 32);

        // Only a press is sent, with no release, and it goes to the label inside the button. The
        // callback therefore has to fire on the press itself, and only once.
        QTest::mousePress(card->_refresh_btn->label(), Qt::LeftButton);
        QTest::mousePress(card->_remove_btn->label(), Qt::LeftButton);
        QCOMPARE(refreshes, 1);
        QCOMPARE(removals, 1);
    }

    void status_labels_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Qt Test stores a plain string literal as a QString, so these cells match the QString
        // columns. Other cell types must match their column exactly.
        QTest::newRow("running") << "running" << "ÇALIŞIYOR" << C::green;
        QTest::newRow("stopped") << "stopped" << "DURDURULDU" << C::red;
        QTest::newRow("starting") << "starting" << "BAŞLATILIYOR…" << C::amber;
        QTest::newRow("stopping") << "stopping" << "DURDURULUYOR…" << C::amber;
        QTest::newRow("not_installed") << "not_installed" << "KURULU DEĞİL" << C::txt_lo;
        QTest::newRow("unknown") << "unknown" << "BİLİNMİYOR" << C::txt_lo;
        // Unrecognised input falls back to "?", which is not the same as the state "unknown": that
        // one is recognised and has a text of its own.
        QTest::newRow("empty text") << "" << "?" << C::txt_lo;
        QTest::newRow("display text is not a state") << "ÇALIŞIYOR" << "?" << C::txt_lo;
    }
    void status_labels()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(status_label(state).text, text);
        QCOMPARE(status_label(state).color, color);
    }

    void mode_card_as_built_data()
    {
        QTest::addColumn<bool>("kalici");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("button_bg");
        QTest::newRow("permanent") << true << "▶  Servisi Yükle ve Başlat" << C::green_dark;
        QTest::newRow("one-shot") << false << "▶  Başlat" << C::cyan_dark;
    }
    void mode_card_as_built()
    {
        QFETCH(bool, kalici);
        QFETCH(QString, button);
        QFETCH(QColor, button_bg);
        ModeCard m(kalici);

        // Seven is fixed here and in the loops and index checks of other tests. Adding a mode to a
        // catalogue means updating them together.
        QCOMPARE(m.combo->count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(m.combo->itemText(i), m.modlar->at(i).isim + QStringLiteral("  —  ") + m.modlar->at(i).aciklama);
        // The loop above takes its expected texts from the same catalogue, so it would accept any
        // wording. This literal pins down the first entry independently.
        QCOMPARE(m.combo->itemText(0), kalici ? QStringLiteral("Ana Mod  —  Önerilen  —  Çoğu engeli aşar. Discord, "
                                                               "Roblox için idealdir. Otomatik DNS kullanır.")
                                              : QStringLiteral("Ana Mod  —  Önerilen  —  Çoğu engeli aşar. Otomatik "
                                                               "DNS ile çalışır. Discord/Roblox için ideal."));
        QCOMPARE(m.combo->currentIndex(), 0);
        QVERIFY(!m.combo->isEditable());
        QCOMPARE(m.desc->text(), m.modlar->at(0).aciklama);
        QCOMPARE(m.button->text(), button);
        QCOMPARE(m.button->bg_color(), button_bg);

        // "Mod:" 5 characters wide in FONT 9 bold, the list 46 characters of
        // FONT 9 (plus its frame and arrow) 6 px to its right.
        QLabel* mod = nullptr;
        // ModeCard holds no pointer to this label, so it is looked up by its text.
        for (QLabel* l : m.card->findChildren<QLabel*>()) {
            if (l->text() == QLatin1String("Mod:"))
                mod = l;
        }
        // A failed QVERIFY returns from the test, which keeps the lines below from using a null
        // pointer.
        QVERIFY(mod);
        QCOMPARE(mod->font().pixelSize(), 9);
        QVERIFY(mod->font().bold());
        QCOMPARE(mod->palette().color(QPalette::WindowText), C::txt_mid);
        QCOMPARE(mod->width(), 5 * zero_width(mod->font()));
        QCOMPARE(m.combo->font().pixelSize(), 9);
        // A range rather than an exact width, because the frame and arrow depend on the style in
        // use; up to 40 px is allowed for them.
        QVERIFY(m.combo->width() >= 46 * zero_width(m.combo->font()));
        QVERIFY(m.combo->width() <= 46 * zero_width(m.combo->font()) + 40);
        QCOMPARE(m.combo->mapTo(m.card, QPoint(0, 0)).x(), mod->width() + 6);
        QCOMPARE(m.combo->height(), m.combo->sizeHint().height() + 6);

        QCOMPARE(m.desc->font().pixelSize(), 9);
        QCOMPARE(m.desc->palette().color(QPalette::WindowText), C::txt_mid);
        QCOMPARE(m.desc->mapTo(m.card, QPoint(0, 0)).x(), 0);
        // Measured from the row that holds the list, not from the list itself, so the gap stays
        // right if the row is taller than the list.
        QCOMPARE(m.gap(m.combo->parentWidget(), m.desc), 6);
        QCOMPARE(m.gap(m.desc, m.button), 8);
        QCOMPARE(m.button->width(), m.card->width());
        QCOMPARE(m.toggles, 0);
        QTest::mousePress(m.button->label(), Qt::LeftButton);
        QCOMPARE(m.toggles, 1);
    }

    void user_pick_updates_and_saves_data()
    {
        QTest::addColumn<bool>("kalici");
        QTest::addColumn<QString>("desc");
        QTest::newRow("permanent, a mode that needs manual DNS")
            << true
            << QStringLiteral("Yalnızca paket süresi ayarlar. DNS'i kendiniz değiştirmeniz gerekir.  ⚠ Manuel DNS gerekli");
        QTest::newRow("one-shot") << false << QStringLiteral("Yalnızca paket süresi ayarlar. Hafif ve hızlı.");
    }
    void user_pick_updates_and_saves()
    {
        QFETCH(bool, kalici);
        QFETCH(QString, desc);
        ModeCard m(kalici);
        // The user moves the selection with the keyboard: one entry down.
        m.combo->setFocus();
        // The key press makes the list emit `activated`, which a selection set by the program does
        // not do.
        QTest::keyClick(m.combo, Qt::Key_Down);
        QCOMPARE(m.combo->currentIndex(), 1);
        // The test never calls `desc_update` here, so the card must have refreshed the description
        // itself in response to the pick.
        QCOMPARE(m.desc->text(), desc);
        QCOMPARE(m.picks, 1);
        // Picking the same entry again is a pick too.
        Q_EMIT m.combo->activated(1);
        // The index was 1 already, so a handler tied to index changes would miss this one. The
        // count reaches 2 only if the card listens to `activated`.
        QCOMPARE(m.picks, 2);
        QCOMPARE(m.toggles, 0);
    }

    void program_selection_raises_no_pick_data()
    {
        QTest::addColumn<bool>("kalici");
        QTest::newRow("permanent") << true;
        QTest::newRow("one-shot") << false;
    }
    void program_selection_raises_no_pick()
    {
        QFETCH(bool, kalici);
        ModeCard m(kalici);
        m.set_index(6);
        QCOMPARE(m.combo->currentIndex(), 6);
        QCOMPARE(m.picks, 0);
        QCOMPARE(m.desc->text(), m.modlar->at(0).aciklama); // until the caller updates it
        m.desc_update();
        // Only the beginning is compared, because the permanent card adds a DNS remark to mode 6
        // and the one-shot card does not.
        QVERIFY(m.desc->text().startsWith(m.modlar->at(6).aciklama));
        // Indexes outside the catalogue are ignored.
        m.set_index(7);
        // Valid indexes are 0 to 6. A plain QComboBox would clear its selection on -1, so the card
        // has to drop such values before they reach the list.
        m.set_index(-1);
        QCOMPARE(m.combo->currentIndex(), 6);
        QCOMPARE(m.picks, 0);
    }

    void descriptions_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 7; ++i)
            QTest::addRow("mode %d", i) << i;
    }
    void descriptions()
    {
        QFETCH(int, index);
        ModeCard kalici(true);
        kalici.set_index(index);
        // Needed because `set_index` leaves the description alone; without it the text of mode 0
        // would still be showing.
        kalici.desc_update();
        const ModKaydi& k = KALICI_MODLAR.at(index);
        // Written out instead of read from the catalogue, so a changed flag there is noticed.
        // Index 6 expects the remark after its text, index 3 the bare text.
        const bool dns = index == 1 || index == 2 || index == 6;
        QCOMPARE(k.dns_gerekli, dns);
        QCOMPARE(kalici.desc->text(), dns ? k.aciklama + QStringLiteral("  ⚠ Manuel DNS gerekli") : k.aciklama);

        // One-shot modes carry no DNS remark, whatever their index.
        ModeCard tek(false);
        tek.set_index(index);
        tek.desc_update();
        QCOMPARE(tek.desc->text(), TEK_SEFERLIK_MODLAR.at(index).aciklama);
    }

    void toggle_looks_data()
    {
        QTest::addColumn<bool>("kalici");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::newRow("permanent, running") << true << true << "■  Servisi Durdur" << "danger";
        QTest::newRow("permanent, not running") << true << false << "▶  Servisi Yükle ve Başlat" << "success";
        QTest::newRow("one-shot, running") << false << true << "■  Çalışıyor — Durdur" << "danger";
        QTest::newRow("one-shot, not running") << false << false << "▶  Başlat" << "primary";
    }
    void toggle_looks()
    {
        QFETCH(bool, kalici);
        QFETCH(bool, running);
        QFETCH(QString, text);
        QFETCH(QString, style);
        ModeCard m(kalici);
        // Rendering the opposite state first makes the second call a real change. A new button
        // already looks "not running", so without this step those rows would pass even if `render`
        // did nothing.
        m.render(!running);
        m.render(running);
        // The expected colours come from the button's own style table, so retuning a style keeps
        // this test passing while choosing the wrong style fails it.
        const ModernButton::Style& s = ModernButton::style_row(style);
        QCOMPARE(m.button->text(), text);
        QCOMPARE(m.button->ring_color(), s.border);
        QCOMPARE(m.button->bg_color(), s.bg);
        QCOMPARE(m.button->fg_color(), s.fg);
        QCOMPARE(m.button->hover_border(), s.hover_border);
    }

    void description_wraps_at_400_px()
    {
        ModeCard m(true);
        m.set_index(1);
        m.desc_update();
        const QFontMetrics fm(m.desc->font());
        // Guards the test itself: if the text were shortened to fit on one line, the wrapping
        // checks below would prove nothing.
        QVERIFY(fm.horizontalAdvance(m.desc->text()) > 400); // long enough to wrap
        // Its lines break at 400 px at most, however wide the label is laid out.
        QTRY_VERIFY(m.desc->width() > 300);
        QVERIFY(m.desc->line_width(m.desc->width()) <= 400);
        QVERIFY(m.desc->text_rect().width() <= 400);
        // Every line it wraps into is shown, and the button moved down for it.
        QTRY_VERIFY(m.desc->height() >= 2 * fm.lineSpacing());
        QCOMPARE(m.desc->height(), m.desc->heightForWidth(m.desc->width()));
        QCOMPARE(m.gap(m.desc, m.button), 8);

        // A short text keeps its own width.
        m.set_index(3);
        m.desc_update();
        // The label must shrink again after having been tall, not just grow when a long text
        // arrives.
        QTRY_VERIFY(m.desc->height() < 2 * fm.lineSpacing());
        // A text area at least as wide as the text on one line means that it was not broken.
        QVERIFY(m.desc->text_rect().width() >= fm.horizontalAdvance(m.desc->text()));
        QCOMPARE(m.gap(m.desc, m.button), 8);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCards)
#include "tst_cards.moc"
