// The whole window by keyboard alone: Tab walks every control in reading
// order (title bar, tabs, the left column top to bottom, then the right
// one), each button runs its command on Space or Enter, and the tab keys
// switch the pages with the focus going along — never left on a control of
// the hidden page.
#include "cards_fixture.h"
#include "layout_check.h"

#include "app/app_texts.h"
#include "app/keyboard_nav.h"
#include "probe/mode_finder.h"
#include "ui/antifailover_card.h"
#include "ui/finder_panel.h"
#include "ui/info_tab.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/kit_button.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/platform_list.h"
#include "ui/kit/list_scroll.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"

#include "engine/antifailover.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

const QString ANA = texts::TAB_ANA_PANEL;
const QString BILGI = texts::TAB_BILGI;

// The links opened; a base of its own, so it exists before the window.
struct Opened {
    std::shared_ptr<QList<QUrl>> opened = std::make_shared<QList<QUrl>>();
};

// A window that is active, as a user's would be, recording opened links.
struct Window : Opened, CardsFixture {
    Window()
        : CardsFixture(false, [this](AppServices& s) {
            s.open_url = [o = opened](const QUrl& u) { *o << u; };
        })
    {
        wait_startup();
        QApplication::setActiveWindow(&root);
        [this] { QVERIFY(QTest::qWaitForWindowActive(&root)); }();
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = focus() ? focus() : &root;
        QTest::keyClick(target, Qt::Key(k), m);
    }
    TabButton* tab(const QString& name) const { return app->_tab_bar->_tab_btns.at(name); }

    // The controls in the order a reader meets them.
    QList<QWidget*> reading_order() const
    {
        QList<QWidget*> out{app->_title_bar->maker(), app->_title_bar->link_badge(), tab(ANA), tab(BILGI)};
        if (app->current_tab() == ANA) {
            out << app->_status_card->_refresh_btn << app->_status_card->_remove_btn
                << app->_service_card->_kalici_combo << app->_service_card->_kalici_btn
                << app->_oneshot_card->_tek_combo << app->_oneshot_card->_tek_toggle_btn
                << app->_af_card->_aralik_var << app->_af_card->_baslat_btn << app->_af_card->_durdur_btn;
            out << app->_platform_card->_platform_list << app->_platform_card->_custom_url_var << app->_platform_card->_custom_add_btn
                << app->_platform_card->_platform_test_btn << app->_finder_panel->_finder_btn
                << app->log->copy_button() << app->log->save_button() << app->log->clear_button()
                << app->log->text_view();
        } else {
            out << app->_info_tab->_maker_badge << app->_info_tab->_banner_link << app->_info_tab->_report_btn;
        }
        return out;
    }

    // Every control that can take the focus by Tab now, wherever it is.
    QList<QWidget*> focusable() const
    {
        QList<QWidget*> out;
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                out << w;
        }
        return out;
    }

    // Presses Tab (or Shift+Tab) until the focus comes back round.
    QList<QWidget*> walk(bool forward)
    {
        QList<QWidget*> seen;
        for (int i = 0; i < 100; ++i) {
            key(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* w = focus();
            if (!w || seen.contains(w))
                break;
            seen << w;
        }
        return seen;
    }
};

// Short names of the controls, for a readable failure.
QString names(const QList<QWidget*>& ws)
{
    QStringList out;
    for (QWidget* w : ws) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        out << (b ? b->text().trimmed().right(12) : QString::fromLatin1(w->metaObject()->className()).right(12));
    }
    return out.join(QStringLiteral(","));
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tab_walks_every_control_in_reading_order_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("custom_server");
        QTest::newRow("main page") << ANA << false;
        QTest::newRow("main page with a custom server") << ANA << true;
        QTest::newRow("information page") << BILGI << false;
    }
    void tab_walks_every_control_in_reading_order()
    {
        QFETCH(QString, page);
        QFETCH(bool, custom_server);
        Window f;
        if (custom_server)
            f.app->_platform_card->set_custom_servers({QStringLiteral("ornek.test:8443")});
        f.app->_switch_tab(page);
        // New rows show at the next turn of the event loop.
        QApplication::processEvents();
        f.root.setFocus();

        QList<QWidget*> forward = f.walk(true);
        // From the window itself the walk starts at the first control.
        QCOMPARE(names(forward), names(f.reading_order()));
        QCOMPARE(forward, f.reading_order());
        // Nothing that takes the focus is left out of it.
        for (QWidget* w : f.focusable())
            QVERIFY2(forward.contains(w), qPrintable(names({w})));
        // The walk never lands on a hidden control.
        for (QWidget* w : forward)
            QVERIFY(w->isVisible());

        f.root.setFocus();
        QList<QWidget*> backward = f.walk(false);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, f.reading_order());
    }

    void a_button_reached_by_tab_shows_the_ring()
    {
        Window f;
        f.root.setFocus();
        f.key(Qt::Key_Tab);
        auto* maker = qobject_cast<KitButton*>(f.focus());
        QVERIFY(maker);
        QVERIFY(maker->focus_ring_shown());
        f.key(Qt::Key_Tab);
        QVERIFY(!maker->focus_ring_shown());
        QVERIFY(static_cast<KitButton*>(f.focus())->focus_ring_shown());
        // A click leaves the focus where it was: pointer use shows no ring.
        QTest::mousePress(f.app->_status_card->_refresh_btn, Qt::LeftButton);
        QVERIFY(!f.app->_status_card->_refresh_btn->hasFocus());
    }

    // Each button, reached by Tab and pressed by key, runs its command.
    void every_button_runs_by_key_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* b : {"refresh", "remove", "kalici", "tek", "af start", "af stop", "test", "finder", "add",
                              "copy", "clear", "maker", "github", "info tab", "info badge", "info link"}) {
            QTest::addRow("%s, space", b) << QString::fromLatin1(b) << int(Qt::Key_Space);
            QTest::addRow("%s, return", b) << QString::fromLatin1(b) << int(Qt::Key_Return);
        }
    }
    void every_button_runs_by_key()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        Window f;
        f.app->_platform_card->set_custom_servers({QStringLiteral("ornek.test:8443")});
        QApplication::processEvents();
        const int lines = int(f.log_lines().size());
        const int queries = cardtest::count_of(f.sim.commands(), QStringLiteral("query"));
        QSignalSpy tested(f.app->_platform_card, &PlatformCard::test_finished);
        PlatformCard* card = f.app->_platform_card;

        // What the button is and how its command shows it ran.
        QWidget* target = nullptr;
        std::function<bool()> ran;
        if (button == QLatin1String("refresh")) {
            target = f.app->_status_card->_refresh_btn;
            ran = [&] { return cardtest::count_of(f.sim.commands(), QStringLiteral("query")) > queries; };
        } else if (button == QLatin1String("remove")) {
            target = f.app->_status_card->_remove_btn;
            ran = [&] { return f.rec->questions.size() == 1; };
        } else if (button == QLatin1String("kalici")) {
            target = f.app->_service_card->_kalici_btn;
            ran = [&] { return cardtest::count_of(f.sim.commands(), QStringLiteral("create")) > 0; };
        } else if (button == QLatin1String("tek")) {
            target = f.app->_oneshot_card->_tek_toggle_btn;
            ran = [&] { return f.has_line(QStringLiteral("Tek seferlik başlatılıyor: "), true); };
        } else if (button == QLatin1String("af start")) {
            target = f.app->_af_card->_baslat_btn;
            ran = [&] { return f.app->antifailover->aktif(); };
        } else if (button == QLatin1String("af stop")) {
            f.app->_af_baslat();
            QVERIFY(f.app->antifailover->aktif());
            target = f.app->_af_card->_durdur_btn;
            ran = [&] { return !f.app->antifailover->aktif(); };
        } else if (button == QLatin1String("test")) {
            target = card->_platform_test_btn;
            ran = [&] { return tested.size() == 1; };
        } else if (button == QLatin1String("finder")) {
            target = f.app->_finder_panel->_finder_btn;
            ran = [&] { return f.log_lines().size() > lines; };
        } else if (button == QLatin1String("add")) {
            f.root.setFocus();
            card->_custom_url_var->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(card->_custom_url_var, QStringLiteral("baska.test"));
            target = card->_custom_add_btn;
            ran = [&] { return card->platforms().size() == DEFAULT_PLATFORMS.size() + 2; };
        } else if (button == QLatin1String("copy")) {
            QGuiApplication::clipboard()->clear();
            target = f.app->log->copy_button();
            ran = [&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Ostrafen GUI başlatıldı.")); };
        } else if (button == QLatin1String("clear")) {
            target = f.app->log->clear_button();
            ran = [&] { return f.log_lines() == QStringList{QStringLiteral("◈ Log temizlendi.")}; };
        } else if (button == QLatin1String("maker")) {
            target = f.app->_title_bar->maker();
            ran = [&] { return f.opened->size() == 1; };
        } else if (button == QLatin1String("github")) {
            target = f.app->_title_bar->link_badge();
            ran = [&] { return f.opened->size() == 1; };
        } else if (button == QLatin1String("info tab")) {
            target = f.tab(BILGI);
            ran = [&] { return f.app->current_tab() == BILGI; };
        } else {
            f.app->_switch_tab(BILGI);
            target = button == QLatin1String("info badge") ? static_cast<QWidget*>(f.app->_info_tab->_maker_badge)
                                                            : f.app->_info_tab->_banner_link;
            ran = [&] { return f.opened->size() == 1; };
        }
        QVERIFY(!ran());

        // Reached by Tab from the window, as a keyboard user would.
        f.root.setFocus();
        for (int i = 0; i < 60 && f.focus() != target; ++i)
            f.key(Qt::Key_Tab);
        QCOMPARE(f.focus(), target);
        f.key(key);
        QTRY_VERIFY(ran());
    }

    // The platform list is one stop of the Tab order; the arrow keys move
    // its current row, in one column or two, and scroll it into sight.
    void the_platform_list_by_keyboard_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current"); // -1: the last row
        const int down = Qt::Key_Down, up = Qt::Key_Up, right = Qt::Key_Right, left = Qt::Key_Left;
        const int end = Qt::Key_End, home = Qt::Key_Home;
        for (int columns : {1, 2}) {
            const auto row = [columns](const char* name) -> QTestData& { return QTest::addRow("%s, %d column(s)", name, columns); };
            row("down") << columns << QList<int>{down} << columns;
            row("down thrice, up") << columns << QList<int>{down, down, down, up} << 2 * columns;
            row("up at the top stays") << columns << QList<int>{up} << 0;
            row("end") << columns << QList<int>{end} << -1;
            row("down past the end stays") << columns << QList<int>{end, down} << -1;
            row("end, home") << columns << QList<int>{end, home} << 0;
            row("right") << columns << QList<int>{right} << 1;
            row("right then left") << columns << QList<int>{right, left} << 0;
        }
        QTest::newRow("down to the custom rows, 2 columns") << 2 << QList<int>{down, down, down, down, down} << 10;
        QTest::newRow("down to the last line, 2 columns") << 2 << QList<int>(8, down) << 16;
    }
    void the_platform_list_by_keyboard()
    {
        QFETCH(int, columns);
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        Window f;
        PlatformCard* card = f.app->_platform_card;
        // On a short window the rows go in two columns, and so many custom
        // rows scroll.
        QStringList servers{QStringLiteral("ornek.test")};
        if (columns == 2) {
            for (int i = 1; i < 30; ++i)
                servers << QStringLiteral("sunucu%1.test").arg(i);
            f.root.setMinimumSize(0, 0);
            f.root.resize(1340, 560);
        }
        card->set_custom_servers(servers);
        QTRY_COMPARE(card->_platform_list->columns(), columns);
        // The rows then scroll, with the card around them.
        if (columns == 2)
            QTRY_VERIFY(f.app->_card_scroll->verticalScrollBar()->maximum() > 0);
        if (current < 0)
            current = int(card->_rows.size()) - 1;

        f.root.setFocus();
        for (int i = 0; i < 60 && f.focus() != card->_platform_list; ++i)
            f.key(Qt::Key_Tab);
        QCOMPARE(f.focus(), static_cast<QWidget*>(card->_platform_list));
        for (int k : keys)
            f.key(k);
        QCOMPARE(card->_platform_list->current(), current);
        // The current row lies within the visible part of the list, of the
        // card and of the window.
        QWidget* row = card->_rows.at(std::size_t(current)).frame;
        QTRY_VERIFY2(layoutcheck::out_of_sight(row).isEmpty(), qPrintable(layoutcheck::out_of_sight(row)));
    }

    // Delete removes the current row where it is a custom one, and nothing
    // on a default row.
    void delete_removes_a_custom_row_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("custom row") << 11 << QStringList{QStringLiteral("ornek.test")};
        QTest::newRow("first custom row") << 10 << QStringList{QStringLiteral("baska.test")};
        QTest::newRow("default row") << 3 << QStringList{QStringLiteral("ornek.test"), QStringLiteral("baska.test")};
    }
    void delete_removes_a_custom_row()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        Window f;
        PlatformCard* card = f.app->_platform_card;
        card->set_custom_servers({QStringLiteral("ornek.test"), QStringLiteral("baska.test")});
        QSignalSpy changed(card, &PlatformCard::custom_servers_changed);
        card->_platform_list->setFocus(Qt::TabFocusReason);
        card->_platform_list->set_current(row);
        f.key(Qt::Key_Delete);
        QStringList names;
        for (const PlatformEntry& e : card->_extra_platforms)
            names << e.name;
        QCOMPARE(names, left);
        QCOMPARE(changed.size(), left.size() == 2 ? 0 : 1);
        // The focus stays on the list, on a row that is still there.
        QCOMPARE(f.focus(), static_cast<QWidget*>(card->_platform_list));
        QVERIFY(card->_platform_list->current() < int(card->_rows.size()));
    }

    // A pressed button made not pressable (a procedure under way) takes no
    // key either.
    void a_disabled_button_takes_no_key()
    {
        Window f;
        ModernButton* remove = f.app->_status_card->_remove_btn;
        f.root.setFocus();
        for (int i = 0; i < 60 && f.focus() != remove; ++i)
            f.key(Qt::Key_Tab);
        QCOMPARE(f.focus(), remove);
        remove->setEnabled(false);
        QTest::keyClick(remove, Qt::Key_Space);
        QTest::keyClick(remove, Qt::Key_Return);
        QVERIFY(f.rec->questions.isEmpty());
    }

    void tab_keys_switch_pages_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrl_shift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("ctrl+tab from main") << ANA << int(Qt::Key_Tab) << ctrl << BILGI;
        QTest::newRow("ctrl+tab from info, round") << BILGI << int(Qt::Key_Tab) << ctrl << ANA;
        QTest::newRow("ctrl+shift+tab from main, round") << ANA << int(Qt::Key_Backtab) << ctrl_shift << BILGI;
        QTest::newRow("ctrl+shift+tab from info") << BILGI << int(Qt::Key_Backtab) << ctrl_shift << ANA;
        QTest::newRow("ctrl+2") << ANA << int(Qt::Key_2) << ctrl << BILGI;
        QTest::newRow("ctrl+1") << BILGI << int(Qt::Key_1) << ctrl << ANA;
        QTest::newRow("ctrl+1 on main") << ANA << int(Qt::Key_1) << ctrl << ANA;
    }
    void tab_keys_switch_pages()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        Window f;
        f.app->_switch_tab(from);
        // The focus on a control of the page shown first: the combo there,
        // the badge on the information page.
        QWidget* start = from == ANA ? static_cast<QWidget*>(f.app->_service_card->_kalici_combo)
                                     : f.app->_info_tab->_maker_badge;
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.focus(), start);

        f.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.app->current_tab(), to);
        QVERIFY(f.app->_tab_frames.at(to)->isVisible());
        QVERIFY(f.tab(to)->isChecked());
        // The focus went to the shown page's first control, with its ring.
        QWidget* first = to == ANA ? static_cast<QWidget*>(f.app->_status_card->_refresh_btn)
                                   : f.app->_info_tab->_maker_badge;
        QCOMPARE(f.focus(), first);
        QVERIFY(f.focus()->isVisible());
        QVERIFY(static_cast<KitButton*>(first)->focus_ring_shown());
    }

    // A tab picked with the mouse while a control of the other page has the
    // focus: the focus goes to the shown page, without the keyboard's ring.
    void the_focus_never_stays_on_the_hidden_page()
    {
        Window f;
        QComboBox* combo = f.app->_service_card->_kalici_combo;
        combo->setFocus(Qt::TabFocusReason);
        QTest::mousePress(f.tab(BILGI), Qt::LeftButton);
        QCOMPARE(f.app->current_tab(), BILGI);
        QVERIFY(f.focus());
        QVERIFY(f.focus()->isVisible());
        QCOMPARE(f.focus(), f.app->_info_tab->_maker_badge);
        QVERIFY(!f.app->_info_tab->_maker_badge->focus_ring_shown());

        QTest::mousePress(f.tab(ANA), Qt::LeftButton);
        QVERIFY(f.focus()->isVisible());
        QVERIFY(!f.app->_info_tab->_maker_badge->hasFocus());
    }

    // Space on a tab that holds the focus shows its page and leaves the
    // focus on the tab, as a tab list does.
    void space_on_a_tab_keeps_the_focus_there()
    {
        Window f;
        f.tab(BILGI)->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Space);
        QCOMPARE(f.app->current_tab(), BILGI);
        QCOMPARE(f.focus(), f.tab(BILGI));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
