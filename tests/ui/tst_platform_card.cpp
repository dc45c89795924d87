/*
 * Drives PlatformCard, the panel that tests whether a list of servers can be reached, shows a
 * result per row and derives advice from the blocked ones. The Card fixture puts the card in a
 * visible window with a fake network; a test plans which hosts fail, starts a run and then waits
 * in the event loop until the button text or the running flag says the results are in. Runs are
 * numbered from 0, and a gated run stays open until it is released, which lets a test act on the
 * card in the middle of one. Expected texts are spelled out at the top or read from the program's
 * own tables. The last test uses real sockets, on the loopback interface only.
 */
#include "fake_net.h"
#include "ui_test_util.h"

#include "engine/collaborators.h"
#include "probe/advice.h"
#include "probe/reachability.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/list_scroll.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/platform_card.h"
#include "ui/platform_list.h"
#include "ui/test_summary_label.h"
#include "ui/kit/section.h"
#include "ui/kit/wrap_label.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTest>

#include "probe/platform_texts.h"
#include "ui/refusal_notice.h"

#include <memory>

using namespace ostrafen;
using namespace ostrafen::testing;

namespace {

const QString HINT = QStringLiteral("örn: sunucu.example.com veya sunucu.example.com:8080");
// Shown wherever there is no result or advice yet.
const QString DASH = QStringLiteral("—");
const QString TESTING = QStringLiteral("Test ediliyor…");
const QString OK = QStringLiteral("✓ Erişilebilir");
const QString BLOCKED = QStringLiteral("✗ Erişilemiyor");
const QString BTN_FIRST = QStringLiteral("▶  Platformları Test Et");
const QString BTN_RUNNING = QStringLiteral("⟳  Test Ediliyor…");
const QString BTN_AGAIN = QStringLiteral("▶  Tekrar Test Et");
const QString ALL_OK = QStringLiteral("Tüm platformlar erişilebilir — mevcut mod yeterli.");
// The order matters: rows, log lines and the names in the advice are all compared against it.
const QStringList DEFAULT_NAMES = {"Discord", "Roblox", "Epic Games", "Steam", "YouTube",
                                   "Twitch", "Twitter/X", "Reddit", "GitHub", "Spotify"};

using Logged = QList<QPair<QString, QString>>;

// The member order carries the lifetimes. The window is destroyed before the fake net and takes
// the card with it. The list of logged lines goes earlier than the window, so the card's log
// callback holds its own share of it.
struct Card {
    std::shared_ptr<FakeNet> net = FakeNet::create();
    QWidget parent;
    PlatformCard* card = nullptr;
    std::shared_ptr<Logged> logged = std::make_shared<Logged>();

    // Passing false gives the card an empty Connector, the case where no connection can be opened
    // at all.
    explicit Card(bool with_connector = true)
    {
        card = new PlatformCard(&parent, with_connector ? net->connector() : Connector(),
                                [log = logged](const QString& m, const QString& t) { log->append({m, t}); });
        stack_layout(&parent)->addWidget(card);
        parent.resize(700, 800);
        // As in the panel: the window, not the entry field, has the focus
        // when it first shows.
        parent.setFocus();
        parent.show();
        QApplication::processEvents();
    }
    // Jobs still waiting at a gate finish against the fake; they hold it.
    ~Card() { net->release_all(); }

    // Replaces the field's content without any focus event, then calls the handler directly. The
    // hint is thus overwritten rather than cleared, and a test can submit the hint text itself.
    void add(const QString& typed)
    {
        card->_custom_url_var->setText(typed);
        card->_add_custom_platform();
    }
    QStringList names() const
    {
        QStringList out;
        for (const PlatformCard::Row& r : card->_rows)
            out << r.name->text();
        return out;
    }
    QStringList results() const
    {
        QStringList out;
        for (const PlatformCard::Row& r : card->_rows)
            out << r.result->text();
        return out;
    }
    // The pointer leads into the card's row container, which is rebuilt when a server is added or
    // removed, so fetch it again after either. An unknown name gives null; result() and
    // result_color() below do not check for that and need a listed name.
    const PlatformCard::Row* row(const QString& name) const
    {
        for (const PlatformCard::Row& r : card->_rows)
            if (r.name->text() == name)
                return &r;
        return nullptr;
    }
    QString result(const QString& name) const { return row(name)->result->text(); }
    QColor result_color(const QString& name) const { return row(name)->result->palette().color(QPalette::WindowText); }
    QString button() const { return card->_platform_test_btn->text(); }
    QString kalici() const { return card->_platform_suggest_kalici->text(); }
    QString tek() const { return card->_platform_suggest_tek->text(); }
    // Both advice labels should share one colour. If they differ, an invalid colour comes back,
    // which equals no palette colour, so a single comparison covers both labels.
    QColor advice_color() const
    {
        const QColor k = card->_platform_suggest_kalici->palette().color(QPalette::WindowText);
        return k == card->_platform_suggest_tek->palette().color(QPalette::WindowText) ? k : QColor();
    }
    QStringList log_texts() const
    {
        QStringList out;
        for (const auto& [m, t] : *logged)
            out << m;
        return out;
    }
    // Pressing the label rather than the button also covers the way a real click on the text
    // takes.
    void press_test() { QTest::mousePress(card->_platform_test_btn->label(), Qt::LeftButton); }
};

QColor fg(QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}
QColor bg(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// Hands the event straight to the widget, so the hint logic can be tested without depending on
// which window the system has activated.
void focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestPlatformCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void starts_with_the_ten_platforms()
    {
        Card c;
        // Without a name to look for, findChild returns the first label it meets, so this also
        // fails if another label is put before the title.
        QCOMPARE(c.card->findChild<QLabel*>()->text(), QStringLiteral("◎  Platform Erişim Testi"));
        QCOMPARE(c.names(), DEFAULT_NAMES);
        QCOMPARE(c.results(), QStringList(10, DASH));
        for (int i = 0; i < 10; ++i) {
            const PlatformCard::Row& r = c.card->_rows.at(i);
            QCOMPARE(bg(r.frame), i % 2 == 0 ? C::bg3 : C::bg2);
            QCOMPARE(fg(r.name), C::txt_hi);
            QCOMPARE(fg(r.result), C::txt_lo);
            // Default rows have no remove mark, so the pointer stays null; code that walks the
            // rows has to allow for that.
            QVERIFY(!r.remove);
        }
        QCOMPARE(c.kalici(), DASH);
        QCOMPARE(c.tek(), DASH);
        QCOMPARE(c.advice_color(), C::txt_lo);
        QCOMPARE(c.card->_platform_suggest_kalici->wrap_length(), 220);
        QCOMPARE(c.button(), BTN_FIRST);
        QCOMPARE(c.card->_platform_test_btn->current_style().bg, C::amber_dark);
        QCOMPARE(c.card->_custom_url_var->text(), HINT);
        QCOMPARE(c.card->entry_color(), C::txt_lo);
        // Building the card must not log anything, and must not start a test by itself.
        QVERIFY(c.logged->isEmpty());
    }

    void rows_are_drawn_as_a_striped_list()
    {
        Card c;
        c.add(QStringLiteral("a.example"));
        c.add(QStringLiteral("bir.cok.uzun.sunucu.adi.example.com"));
        c.add(QStringLiteral("c.example"));
        // Lets the layout place the new rows; their geometry is not final before that.
        QApplication::processEvents();
        // The stripes go on across the border between default and custom rows.
        const QImage list = c.card->_platform_list->grab().toImage();
        // Ten default rows and three added ones.
        for (int i = 0; i < 13; ++i) {
            const PlatformCard::Row& r = c.card->_rows.at(i);
            // Two pixels in from the left edge at mid-height, so that the sample hits the row's
            // background and not its text.
            QCOMPARE(list.pixelColor(r.frame->geometry().left() + 2, r.frame->geometry().center().y()),
                     i % 2 == 0 ? C::bg3 : C::bg2);
            QCOMPARE(fg(r.name), i < 10 ? C::txt_hi : C::cyan);
            QCOMPARE(r.remove != nullptr, i >= 10);
        }
        // The name column is 16 characters of its font; longer names are cut.
        const PlatformCard::Row* long_row = c.row(QStringLiteral("bir.cok.uzun.sunucu.adi.example.com"));
        // The width comes from the font and not from the text, plus 24 px. Short and long names
        // therefore get the same column, and the results line up.
        const int width = 16 * QFontMetrics(long_row->name->font()).horizontalAdvance(QLatin1Char('0')) + 24;
        QCOMPARE(long_row->name->width(), width);
        QCOMPARE(c.card->_rows.front().name->width(), width);
        // Result at the right, the remove mark right of it.
        QVERIFY(long_row->result->geometry().right() < long_row->remove->geometry().left());
        // QRect::right() is the last pixel inside the rectangle, hence the minus one: the mark
        // ends flush with its row.
        QCOMPARE(long_row->remove->geometry().right(), long_row->frame->width() - 1);
    }

    void remove_mark_look_and_press()
    {
        Card c;
        c.add(QStringLiteral("a.example"));
        c.add(QStringLiteral("b.example"));
        c.add(QStringLiteral("c.example"));
        KitButton* mark = c.row(QStringLiteral("b.example"))->remove;
        QCOMPARE(mark->text(), QStringLiteral("✕"));
        QCOMPARE(fg(mark->label()), C::red_dim);
        QCOMPARE(mark->cursor().shape(), Qt::PointingHandCursor);
        send_enter(mark);
        QCOMPARE(fg(mark->label()), C::red);
        send_leave(mark);
        QCOMPARE(fg(mark->label()), C::red_dim);

        // Drops the three lines logged by the additions, so the check further down sees only what
        // the removal logs, which is nothing.
        c.logged->clear();
        // Only the left button removes a row.
        QTest::mousePress(mark, Qt::RightButton);
        QCOMPARE(c.names().mid(10), (QStringList{"a.example", "b.example", "c.example"}));
        QTest::mousePress(mark, Qt::LeftButton);
        // The c entry moves up from index 12 to 11, from an even place to an odd one, so its
        // stripe has to change from bg3 to bg2.
        QCOMPARE(c.names(), DEFAULT_NAMES + QStringList({"a.example", "c.example"}));
        QCOMPARE(c.card->platforms().size(), 12);
        // The stripes follow the new order.
        QCOMPARE(bg(c.row(QStringLiteral("c.example"))->frame), C::bg2);
        QVERIFY(c.logged->isEmpty());
        // The pressed row goes once control is back in the event loop.
        QPointer<KitButton> gone = mark;
        // The mark is deleted from within its own press, so the deletion is only queued;
        // destroying it at once would pull the object away under its running handler. Queued
        // deletions are not run by processEvents, so they are asked for by type here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
    }

    // What the card does with a typed text: the rows it ends with, the field
    // afterwards and what it logs.
    void adding_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("custom_rows");
        // Empty after an accepted or duplicate entry; after a refusal it still holds exactly what
        // was typed.
        QTest::addColumn<QString>("field_after");
        QTest::addColumn<Logged>("logged");
        const QString S = LogLevel::SISTEM;
        const QString U = LogLevel::UYARI;
        const QString EMPTY = PlatformText::REFUSE_EMPTY;
        // The row's name leaves out the port when none was typed, while the log line shows the 443
        // that will be used.
        QTest::newRow("address with scheme and slash")
            << QStringList{"https://sunucu.example.com/"} << QStringList{"sunucu.example.com"} << QString()
            << Logged{{"Özel sunucu eklendi: sunucu.example.com:443", S}};
        QTest::newRow("host and port") << QStringList{"oyun.example.net:27015"} << QStringList{"oyun.example.net:27015"}
                                       << QString() << Logged{{"Özel sunucu eklendi: oyun.example.net:27015", S}};
        // A refused text stays in the field to be mended.
        QTest::newRow("port out of range") << QStringList{"a.example:99999"} << QStringList{} << "a.example:99999"
                                           << Logged{{PlatformText::REFUSE_PORT, U}};
        QTest::newRow("only a scheme") << QStringList{"http://"} << QStringList{} << "http://"
                                       << Logged{{PlatformText::REFUSE_SCHEME_ONLY, U}};
        QTest::newRow("a blank inside") << QStringList{"a b.test"} << QStringList{} << "a b.test"
                                        << Logged{{PlatformText::REFUSE_SPACE, U}};
        // The host is accepted although part of the input is dropped, so two lines are logged:
        // first the addition, then a note on what was cut off.
        QTest::newRow("a path dropped and told")
            << QStringList{"https://oyun.test/giris"} << QStringList{"oyun.test"} << QString()
            << Logged{{"Özel sunucu eklendi: oyun.test:443", S},
                      {"Adresin '/giris' kısmı atıldı: yalnızca sunucu ve port test edilir.", LogLevel::BILGI}};
        // Input is read as a host name and lower-cased, never matched against the display names,
        // so this is a new entry beside the default one.
        QTest::newRow("default name is a host name") << QStringList{"Discord"} << QStringList{"discord"} << QString()
                                                     << Logged{{"Özel sunucu eklendi: discord:443", S}};
        // Here the host and its port equal those of a default platform. It counts as a duplicate,
        // and unlike a refusal it clears the field.
        QTest::newRow("a default platform's host") << QStringList{"discord.com"} << QStringList{} << QString()
                                                   << Logged{{"'discord.com' zaten listede.", U}};
        QTest::newRow("same host, other port")
            << QStringList{"a.example:1", "a.example:2"} << QStringList{"a.example:1", "a.example:2"} << QString()
            << Logged{{"Özel sunucu eklendi: a.example:1", S}, {"Özel sunucu eklendi: a.example:2", S}};
        // An entry is identified by host and port together, and the host is compared without
        // regard to case: the row above keeps two ports of one host, this one rejects the second
        // spelling.
        QTest::newRow("same host and port twice")
            << QStringList{"a.example:1", "A.example:1"} << QStringList{"a.example:1"} << QString()
            << Logged{{"Özel sunucu eklendi: a.example:1", S}, {"'a.example:1' zaten listede.", U}};
        // A port with no host in front of it gets the same answer as an empty field.
        QTest::newRow("a port alone") << QStringList{":80"} << QStringList{} << ":80" << Logged{{EMPTY, U}};
        // The hint is ordinary text in the field, so submitting it has to be recognised and
        // treated as empty input.
        QTest::newRow("the hint") << QStringList{HINT} << QStringList{} << HINT << Logged{{EMPTY, U}};
        // Shares its first letters with the hint, so a test on the beginning alone would wrongly
        // throw it away.
        QTest::newRow("begins with örn") << QStringList{"örnek.com"} << QStringList{"örnek.com"} << QString()
                                         << Logged{{"Özel sunucu eklendi: örnek.com:443", S}};
        QTest::newRow("Turkish letters") << QStringList{"örnek-şğü.test"} << QStringList{"örnek-şğü.test"} << QString()
                                         << Logged{{"Özel sunucu eklendi: örnek-şğü.test:443", S}};
        QTest::newRow("blanks") << QStringList{"   "} << QStringList{} << "   " << Logged{{EMPTY, U}};
        QTest::newRow("empty") << QStringList{""} << QStringList{} << "" << Logged{{EMPTY, U}};
    }
    void adding()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, custom_rows);
        QFETCH(QString, field_after);
        QFETCH(Logged, logged);
        Card c;
        // Texts go in one after another; the field and the notice are checked only for the last
        // one.
        for (const QString& t : typed)
            c.add(t);
        QCOMPARE(c.names(), DEFAULT_NAMES + custom_rows);
        QCOMPARE(c.card->_extra_platforms.size(), custom_rows.size());
        QCOMPARE(c.card->_custom_url_var->text(), field_after);
        QCOMPARE(*c.logged, logged);
        // The labels are also kept by name in a map. Were two rows to share a name, this would
        // hold fewer than the rows.
        QCOMPARE(c.card->_platform_result_labels.size(), std::size_t(10 + custom_rows.size()));
        // A refusal stands by the field as well.
        const bool refused = !logged.isEmpty() && logged.last().second == LogLevel::UYARI
            && !logged.last().first.contains(QStringLiteral("zaten listede"));
        // The notice may not exist yet, so the pointer is tested before its visibility. A
        // duplicate is logged at the same warning level but puts up no notice, which is why that
        // text is left out of the condition above.
        QCOMPARE(c.card->field_notice() && c.card->field_notice()->isVisible(), refused);
        if (refused) {
            QCOMPARE(c.card->field_notice()->text(), logged.last().first);
            // The notice is tied to the entry field, so it appears next to the text that has to be
            // mended.
            QCOMPARE(c.card->field_notice()->anchor(), c.card->_custom_url_var);
        }
    }

    void ekle_and_return_add_keypad_enter_does_not()
    {
        Card c;
        // Clears the hint and switches to the typing colour, as a user's click into the field
        // would.
        focus(c.card->_custom_url_var, QEvent::FocusIn);
        c.card->_custom_url_var->setText(QStringLiteral("ekle.example"));
        QTest::mousePress(c.card->_custom_add_btn->label(), Qt::LeftButton);
        c.card->_custom_url_var->setText(QStringLiteral("enter.example"));
        // Enter on the keypad must leave both the text and the list alone; the next check reads
        // the text back unchanged.
        QTest::keyClick(c.card->_custom_url_var, Qt::Key_Enter);
        QCOMPARE(c.card->_custom_url_var->text(), QStringLiteral("enter.example"));
        c.card->_custom_url_var->setText(QStringLiteral("return.example"));
        QTest::keyClick(c.card->_custom_url_var, Qt::Key_Return);
        QCOMPARE(c.names().mid(10), (QStringList{"ekle.example", "return.example"}));
        QCOMPARE(c.card->_custom_url_var->text(), QString());
        // Emptying the field keeps its colour.
        QCOMPARE(c.card->entry_color(), C::txt_hi);
    }

    void hint_follows_the_focus()
    {
        Card c;
        QLineEdit* e = c.card->_custom_url_var;
        focus(e, QEvent::FocusIn);
        QCOMPARE(e->text(), QString());
        QCOMPARE(c.card->entry_color(), C::txt_hi);
        focus(e, QEvent::FocusOut);
        QCOMPARE(e->text(), HINT);
        QCOMPARE(c.card->entry_color(), C::txt_lo);

        // Blanks alone count as empty: the hint goes in front of them.
        focus(e, QEvent::FocusIn);
        e->setText(QStringLiteral("  "));
        focus(e, QEvent::FocusOut);
        // The hint is inserted in front and the blanks stay behind it. The following focus in must
        // therefore clear a text that is longer than the hint itself.
        QCOMPARE(e->text(), HINT + QStringLiteral("  "));
        focus(e, QEvent::FocusIn);
        QCOMPARE(e->text(), QString());

        // Typed text stays, through focus out and in.
        e->setText(QStringLiteral("a.example"));
        focus(e, QEvent::FocusOut);
        focus(e, QEvent::FocusIn);
        QCOMPARE(e->text(), QStringLiteral("a.example"));
        // The colour follows the content and not the focus: typed text keeps the bright one after
        // the field has lost the focus and got it back.
        QCOMPARE(c.card->entry_color(), C::txt_hi);
        // Only the hint goes at a focus in, not a typed name that begins
        // like it.
        e->setText(QStringLiteral("örnek.com"));
        focus(e, QEvent::FocusOut);
        QCOMPARE(e->text(), QStringLiteral("örnek.com"));
        focus(e, QEvent::FocusIn);
        QCOMPARE(e->text(), QStringLiteral("örnek.com"));
        QVERIFY(!c.card->showing_hint());
    }

    void button_texts_through_tests()
    {
        Card c;
        // No host fails, and the second argument closes the gate, so the running state can be
        // looked at before any result arrives.
        c.net->plan({}, true);
        c.press_test();
        QCOMPARE(c.button(), BTN_RUNNING);
        QCOMPARE(c.results(), QStringList(10, TESTING));
        QCOMPARE(c.result_color(QStringLiteral("Discord")), C::txt_lo);
        // The connector is opened a little later, not during the press, so the test waits in the
        // event loop until the fake has seen the run start.
        QTRY_COMPARE(c.net->started(), 1);
        c.net->release(0);
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        QCOMPARE(c.results(), QStringList(10, OK));
        c.press_test();
        QCOMPARE(c.button(), BTN_RUNNING);
        // A new run puts the advice back to the dash at once, so old advice never stands beside
        // rows that are being tested.
        QCOMPARE(c.kalici(), DASH);
        QCOMPARE(c.advice_color(), C::txt_lo);
        // Nothing was planned for this second run, so it has no gate and ends by itself.
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        QCOMPARE(c.net->calls(1).size(), 10);
    }

    void results_and_advice_data()
    {
        // The fake is told host names while the rows show display names, so the table carries
        // both.
        QTest::addColumn<QStringList>("blocked_hosts");
        QTest::addColumn<QStringList>("blocked_names");
        QTest::addColumn<QString>("kalici");
        QTest::addColumn<QString>("tek");
        QTest::addColumn<QColor>("color");
        QTest::newRow("nothing blocked") << QStringList{} << QStringList{} << ALL_OK << ALL_OK << C::cyan;
        // With Discord as the only blocked entry, the expected advice is the ready-made pair at
        // index 4 of the program's tables.
        QTest::newRow("Discord") << QStringList{"discord.com"} << QStringList{"Discord"} << KALICI_ONERILERI[4]
                                 << TEK_ONERILERI[4] << C::amber;
        // For this combination the sentence is put together from the blocked names in list order,
        // so the custom server comes after Steam.
        QTest::newRow("Steam and a custom server")
            << QStringList{"store.steampowered.com", "ozel.example"} << QStringList{"Steam", "ozel.example"}
            << QStringLiteral("Steam, ozel.example bloklu. Ana Mod ile başlayıp alternatifler deneyin.")
            << QStringLiteral("Steam, ozel.example bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin.")
            << C::amber;
        QTest::newRow("only the custom server") << QStringList{"ozel.example"} << QStringList{"ozel.example"}
                                                << QStringLiteral("ozel.example bloklu. Ana Mod ile başlayıp alternatifler deneyin.")
                                                << QStringLiteral("ozel.example bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin.")
                                                << C::amber;
    }
    void results_and_advice()
    {
        QFETCH(QStringList, blocked_hosts);
        QFETCH(QStringList, blocked_names);
        QFETCH(QString, kalici);
        QFETCH(QString, tek);
        QFETCH(QColor, color);
        Card c;
        c.add(QStringLiteral("ozel.example"));
        c.net->plan(QSet<QString>(blocked_hosts.begin(), blocked_hosts.end()));
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        for (const QString& name : c.names()) {
            const bool blocked = blocked_names.contains(name);
            QCOMPARE(c.result(name), blocked ? BLOCKED : OK);
            // Colour and text are checked together for each row, so a row keeping its grey
            // "testing" colour would be noticed.
            QCOMPARE(c.result_color(name), blocked ? C::red : C::green);
        }
        QCOMPARE(c.kalici(), kalici);
        QCOMPARE(c.tek(), tek);
        QCOMPARE(c.advice_color(), color);
    }

    // Without TLS an entry whose connection opened is neither green nor
    // red, and a list with nothing failed gets no "all reachable" advice.
    void results_without_tls_data()
    {
        QTest::addColumn<QStringList>("blocked_hosts");
        QTest::addColumn<QString>("kalici");
        QTest::addColumn<QColor>("advice_color");
        // The connections opened, but without TLS that proves too little, so all ten names are
        // listed as unverified and no advice is given.
        QTest::newRow("nothing failed")
            << QStringList{}
            << DEFAULT_NAMES.join(QStringLiteral(", "))
                   + QStringLiteral(" doğrulanamadı (TLS desteği yok). Öneri verilemez; paketi yeniden indirip açın.")
            << C::txt_mid;
        // One refused connection is a definite result, so the normal advice for that platform
        // comes back even though the other nine stay unverified.
        QTest::newRow("Discord refused") << QStringList{"discord.com"} << KALICI_ONERILERI[4] << C::amber;
    }
    void results_without_tls()
    {
        QFETCH(QStringList, blocked_hosts);
        QFETCH(QString, kalici);
        QFETCH(QColor, advice_color);
        Card c;
        c.net->lose_tls();
        c.net->plan(QSet<QString>(blocked_hosts.begin(), blocked_hosts.end()));
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        for (const QString& name : c.names()) {
            // Discord is the only host this table ever blocks, so the name alone decides.
            const bool blocked = name == QStringLiteral("Discord") && !blocked_hosts.isEmpty();
            QCOMPARE(c.result(name), blocked ? BLOCKED : QStringLiteral("? Doğrulanamadı"));
            QCOMPARE(c.result_color(name), blocked ? C::red : C::txt_mid);
        }
        QCOMPARE(c.kalici(), kalici);
        QCOMPARE(c.advice_color(), advice_color);
        // An unverified entry must not be logged as OK; its line says what was missing and how far
        // the connection got.
        QVERIFY(!c.log_texts().contains(QStringLiteral("Platform testi — Roblox: OK")));
        QVERIFY(c.log_texts().contains(QStringLiteral("Platform testi — Roblox: DOĞRULANAMADI "
                                                      "(TLS yok; yalnızca TCP bağlantısı açıldı)")));
    }

    void log_of_one_test_in_list_order()
    {
        Card c;
        // A port other than the default one, to show further down that the run uses the port that
        // was typed.
        c.add(QStringLiteral("ozel.example:8443"));
        c.logged->clear();
        c.net->plan({QStringLiteral("www.youtube.com"), QStringLiteral("ozel.example")});
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        // Eleven entry lines followed by two lines of advice. The whole list is compared at once,
        // so order, level and number are all fixed.
        Logged expected;
        for (const QString& name : DEFAULT_NAMES)
            expected.append(name == QLatin1String("YouTube")
                                ? qMakePair(QStringLiteral("Platform testi — YouTube: BLOKLU (bağlantı reddedildi)"), LogLevel::UYARI)
                                : qMakePair(QStringLiteral("Platform testi — %1: OK").arg(name), LogLevel::BILGI));
        expected.append({QStringLiteral("Platform testi — ozel.example:8443: BLOKLU (bağlantı reddedildi)"), LogLevel::UYARI});
        // The custom server is blocked too, yet the advice is the one at index 5, chosen for
        // YouTube. Compare Steam with a custom server, which gets a composed sentence.
        expected.append({QStringLiteral("Kalıcı öneri: ") + KALICI_ONERILERI[5], LogLevel::SISTEM});
        expected.append({QStringLiteral("Tek seferlik öneri: ") + TEK_ONERILERI[5], LogLevel::SISTEM});
        QCOMPARE(*c.logged, expected);
        // Every entry tested once, at its port, opened with the 4 s the
        // program uses.
        QCOMPARE(c.net->calls(0).size(), 11);
        QVERIFY(c.net->calls(0).contains(QStringLiteral("discord.com:443")));
        QVERIFY(c.net->calls(0).contains(QStringLiteral("ozel.example:8443")));
        // The fake notes one timeout for each run opened, so a single element also proves that the
        // whole list went through one run.
        QCOMPARE(c.net->timeouts(), QList<std::chrono::milliseconds>{std::chrono::milliseconds(4000)});
    }

    // Adding or removing a server draws the rows again; every other row
    // keeps its result, the new one shows "—", the advice stays.
    void redrawing_keeps_the_other_results_and_the_advice()
    {
        Card c;
        c.add(QStringLiteral("a.example"));
        c.net->plan({QStringLiteral("discord.com")});
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        QCOMPARE(c.result(QStringLiteral("Discord")), BLOCKED);
        // Eleven results: the ten defaults and the first custom server.
        const QStringList before = c.results();

        c.add(QStringLiteral("b.example"));
        // The new row is appended last, so the old results must be an unchanged prefix.
        QCOMPARE(c.results(), before + QStringList{DASH});
        QCOMPARE(c.result_color(QStringLiteral("Discord")), C::red);
        QCOMPARE(c.result_color(QStringLiteral("Roblox")), C::green);
        QCOMPARE(fg(c.row(QStringLiteral("b.example"))->result), C::txt_lo);
        QCOMPARE(c.kalici(), KALICI_ONERILERI[4]);
        QCOMPARE(c.advice_color(), C::amber);

        // No plan for this run, so everything is reachable. It also gives the b entry a result of
        // its own, which the removal below must not disturb.
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        const QStringList after = c.results();
        QTest::mousePress(c.row(QStringLiteral("a.example"))->remove, Qt::LeftButton);
        // The a entry sits at index 10, behind the ten defaults; the expected list is the old one
        // with just that place cut out.
        QCOMPARE(c.results(), after.mid(0, 10) + after.mid(11));
        QCOMPARE(c.result(QStringLiteral("b.example")), OK);
        QCOMPARE(c.kalici(), ALL_OK);
        QCOMPARE(c.button(), BTN_AGAIN);
    }

    void adding_and_removing_during_a_test()
    {
        Card c;
        c.add(QStringLiteral("eski.example"));
        c.logged->clear();
        c.net->plan({QStringLiteral("eski.example")}, true);
        c.press_test();
        // The run must have begun before the list changes, or the edits below would not happen
        // during a test.
        QTRY_COMPARE(c.net->started(), 1);

        // The rows under test keep saying so; the new one has no result.
        c.add(QStringLiteral("yeni.example"));
        // Ten defaults and the old custom entry are under test; the entry just added is not part
        // of this run.
        QCOMPARE(c.results(), QStringList(11, TESTING) + QStringList{DASH});
        QTest::mousePress(c.row(QStringLiteral("eski.example"))->remove, Qt::LeftButton);
        QCOMPARE(c.names(), DEFAULT_NAMES + QStringList{"yeni.example"});
        // Forgets the line logged for the addition, so the counts below cover only what the test
        // itself reports.
        c.logged->clear();

        c.net->release(0);
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        // The test kept its copy: the new entry was not tried and keeps "—";
        // the removed one still has its log line and its share in the advice.
        QCOMPARE(c.result(QStringLiteral("yeni.example")), DASH);
        QCOMPARE(c.result(QStringLiteral("Discord")), OK);
        QVERIFY(!c.net->calls(0).contains(QStringLiteral("yeni.example:443")));
        const QStringList lines = c.log_texts();
        // Eleven entries as they were at the start, including the removed one, plus two lines of
        // advice. The removed entry was last, at index 10.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.at(10), QStringLiteral("Platform testi — eski.example: BLOKLU (bağlantı reddedildi)"));
        QCOMPARE(lines.at(11), QStringLiteral("Kalıcı öneri: eski.example bloklu. Ana Mod ile başlayıp alternatifler deneyin."));
        QCOMPARE(c.kalici(), QStringLiteral("eski.example bloklu. Ana Mod ile başlayıp alternatifler deneyin."));
        // Added back, the removed entry does not bring its old result along.
        c.add(QStringLiteral("eski.example"));
        // Results are not remembered by name once the row is gone; a stale "blocked" would
        // otherwise reappear on an entry that was never tested again.
        QCOMPARE(c.result(QStringLiteral("eski.example")), DASH);
    }

    // A second press (the button, the tray) while a test runs is refused
    // with a line: no second run opens, and the card reads "running" until
    // the one run's last entry is in.
    void one_test_at_a_time()
    {
        Card c;
        c.net->plan({QStringLiteral("discord.com")}, true);
        c.press_test();
        QTRY_COMPARE(c.net->started(), 1);
        // Planned while the first run is still open, so it waits for the next one. If a refused
        // press opened a run after all, this plan would be used up and YouTube would turn up
        // blocked too early.
        c.net->plan({QStringLiteral("www.youtube.com")}, true);
        c.press_test();
        c.card->_platform_test(); // as the tray entry asks
        QCOMPARE(c.log_texts(), QStringList(2, QStringLiteral("Platform testi zaten sürüyor; bitmesini bekleyin.")));
        QCOMPARE(c.logged->last().second, QStringLiteral("uyari"));
        // One timeout noted means one run opened, in spite of three requests.
        QCOMPARE(c.net->timeouts().size(), 1); // no second run was opened
        QVERIFY(c.card->test_running());
        QCOMPARE(c.button(), BTN_RUNNING);

        c.net->release(0);
        QTRY_VERIFY(!c.card->test_running());
        QCOMPARE(c.button(), BTN_AGAIN);
        QCOMPARE(c.result(QStringLiteral("Discord")), BLOCKED);
        // Still reachable: the running test kept the plan it began with.
        QCOMPARE(c.result(QStringLiteral("YouTube")), OK);
        QCOMPARE(c.net->timeouts().size(), 1);
        // Once it is over, the next press runs (with the plan queued above).
        c.press_test();
        QVERIFY(c.card->test_running());
        // The second run that really opens has index 1; the refused requests did not use up a
        // number.
        c.net->release(1);
        QTRY_VERIFY(!c.card->test_running());
        QCOMPARE(c.result(QStringLiteral("YouTube")), BLOCKED);
    }

    // The summary line under the title, and the results marked as from
    // before once the engine started or stopped, until the next test.
    void summary_and_results_from_before()
    {
        Card c;
        QVERIFY(!c.card->_summary->isVisible());
        c.card->mark_results_stale(); // nothing shown yet: nothing to mark
        // With no results on show the call has no effect, and the button also keeps its first
        // text.
        QVERIFY(!c.card->results_stale());
        QCOMPARE(c.button(), BTN_FIRST);

        c.net->plan({QStringLiteral("discord.com"), QStringLiteral("www.youtube.com")});
        c.press_test();
        QTRY_VERIFY(!c.card->test_running());
        QVERIFY(c.card->_summary->isVisible());
        // Blocked over total, then the blocked names in list order.
        QCOMPARE(c.card->_summary->text(), QStringLiteral("2/10 engelli: Discord, YouTube"));
        QCOMPARE(fg(c.card->_summary), C::amber);
        // Above the list, so it is read before the rows.
        QTRY_VERIFY(c.card->_summary->geometry().bottom()
                    < c.card->_platform_scroll->mapTo(c.card->_summary->parentWidget(), QPoint(0, 0)).y());

        c.card->mark_results_stale();
        QVERIFY(c.card->results_stale());
        // The mark is added behind the result, whose text stays readable, while the colour drops
        // to grey so that it no longer looks current.
        QCOMPARE(c.result(QStringLiteral("Discord")), BLOCKED + QStringLiteral(" · önceki test"));
        QCOMPARE(c.result(QStringLiteral("GitHub")), OK + QStringLiteral(" · önceki test"));
        QCOMPARE(c.result_color(QStringLiteral("Discord")), C::txt_lo);
        QCOMPARE(c.card->_summary->text(), QStringLiteral("2/10 engelli: Discord, YouTube · önceki test"));
        QCOMPARE(fg(c.card->_summary), C::txt_lo);
        QCOMPARE(c.button(), QStringLiteral("▶  Yeniden test et"));
        // The same label without the icon, for places other than the button.
        QCOMPARE(c.card->test_button_label(), QStringLiteral("Yeniden test et"));
        c.card->mark_results_stale(); // marked once, not twice
        QCOMPARE(c.result(QStringLiteral("Discord")), BLOCKED + QStringLiteral(" · önceki test"));
        // A redraw of the rows keeps the mark.
        c.add(QStringLiteral("yeni.example"));
        QCOMPARE(c.result(QStringLiteral("Discord")), BLOCKED + QStringLiteral(" · önceki test"));

        c.net->plan({});
        c.press_test();
        QTRY_VERIFY(!c.card->test_running());
        QVERIFY(!c.card->results_stale());
        QCOMPARE(c.result(QStringLiteral("Discord")), OK);
        // The entry added above takes part in this run, so the total has grown from 10 to 11. With
        // none blocked the list of names is left out.
        QCOMPARE(c.card->_summary->text(), QStringLiteral("0/11 engelli"));
        QCOMPARE(fg(c.card->_summary), C::green);
        QCOMPARE(c.button(), BTN_AGAIN);
    }

    void results_after_the_card_is_gone_are_dropped()
    {
        // The fake and the log list live outside the inner block, because the job goes on after
        // the card has been destroyed and the log is read at the end.
        auto net = FakeNet::create();
        auto logged = std::make_shared<Logged>();
        {
            QWidget parent;
            auto* card = new PlatformCard(&parent, net->connector(),
                                          [logged](const QString& m, const QString& t) { logged->append({m, t}); });
            net->plan({}, true);
            card->_platform_test();
            // The gate holds the job open while the block ends, so the window and its card are
            // surely gone before the results are delivered.
            QTRY_COMPARE(net->started(), 1);
        }
        net->release(0);
        // The job ends by posting its results; let it and the event loop run.
        QTRY_COMPARE(net->calls(0).size(), 10);
        QApplication::processEvents();
        // A result that still reached the destroyed card would at best leave lines here, and at
        // worst use freed memory.
        QVERIFY(logged->isEmpty());
    }

    void without_a_connector_everything_is_blocked()
    {
        // No connection can be made, so each entry counts as blocked instead of the run hanging or
        // failing.
        Card c(false);
        c.press_test();
        QTRY_COMPARE(c.button(), BTN_AGAIN);
        QCOMPARE(c.results(), QStringList(10, BLOCKED));
        QCOMPARE(c.kalici(), KALICI_ONERILERI[0]);
        // The fixture's fake was never handed to the card, which shows that the results did not
        // come from it.
        QCOMPARE(c.net->started(), 0);
    }

    // The real connector, on this machine's loopback only: the default
    // platforms are taken out of the list first.
    void real_connections_on_loopback()
    {
        QTcpServer open_server;
        // No port is named, so the system picks a free one and tests running side by side do not
        // collide.
        QVERIFY(open_server.listen(QHostAddress::LocalHost));
        QTcpServer closed_server;
        QVERIFY(closed_server.listen(QHostAddress::LocalHost));
        // Read before closing, since a closed server reports port 0. Listening once and closing
        // again yields a port on which nothing answers, so the connection is refused.
        const quint16 closed_port = closed_server.serverPort();
        closed_server.close();

        QWidget parent;
        auto logged = std::make_shared<Logged>();
        auto* card = new PlatformCard(&parent, net_connector(),
                                      [logged](const QString& m, const QString& t) { logged->append({m, t}); });
        // Must come before the test starts, or the run would contact the real platforms. The
        // additions below then redraw the list without the default rows.
        card->_default_platforms.clear();
        card->_custom_url_var->setText(QStringLiteral("127.0.0.1:%1").arg(open_server.serverPort()));
        card->_add_custom_platform();
        card->_custom_url_var->setText(QStringLiteral("localhost:%1").arg(closed_port));
        card->_add_custom_platform();
        // Exactly the two loopback entries are left; this guards the run below against reaching
        // outside.
        QCOMPARE(card->_rows.size(), std::size_t(2));
        logged->clear();

        card->_platform_test();
        QTRY_COMPARE(card->_platform_test_btn->text(), BTN_AGAIN);
        const QString open_name = QStringLiteral("127.0.0.1:%1").arg(open_server.serverPort());
        const QString closed_name = QStringLiteral("localhost:%1").arg(closed_port);
        // Looked up by name, with the port as part of it, because the ports differ from one run of
        // the program to the next.
        QCOMPARE(card->_platform_result_labels.at(open_name)->text(), OK);
        QCOMPARE(card->_platform_result_labels.at(closed_name)->text(), BLOCKED);
        QCOMPARE(logged->at(0).first, QStringLiteral("Platform testi — %1: OK").arg(open_name));
        QCOMPARE(logged->at(1).first, QStringLiteral("Platform testi — %1: BLOKLU (bağlantı reddedildi)").arg(closed_name));
        QCOMPARE(card->_platform_suggest_kalici->text(),
                 QStringLiteral("%1 bloklu. Ana Mod ile başlayıp alternatifler deneyin.").arg(closed_name));
    }
};

// Widgets need a full QApplication, which this macro sets up before it runs the test methods.
QTEST_MAIN(TestPlatformCard)
#include "tst_platform_card.moc"
