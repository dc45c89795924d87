// What a screen reader is told about the window, through Qt's own
// accessibility interfaces: every control is an item with a role and a
// Turkish name (buttons without their icon glyph), the lamp says the state
// in words, each platform row is one item with its verdict, the tabs are a
// tab list, the fields are named by their labels and the live log's text
// can be read and selected as text.
#include "cards_fixture.h"

#include "app/app_texts.h"
#include "engine/collaborators.h"
#include "ui/kit/palette.h"
#include "ui/accessibility.h"
#include "ui/antifailover_card.h"
#include "ui/finder_panel.h"
#include "ui/info_tab.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/kit_button.h"
#include "ui/log/log_view.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/platform_list.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/status_led.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

QAccessibleInterface* iface(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString name_of(QObject* o)
{
    return iface(o)->text(QAccessible::Name);
}

// The interfaces under `root`, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        if (!c)
            continue;
        out << c;
        collect(c, out);
    }
}

// The texts of the labels that name `o` through a label relation.
QStringList labelled_by(QObject* o)
{
    QStringList out;
    for (const auto& [other, relation] : iface(o)->relations(QAccessible::Label))
        out << other->text(QAccessible::Name);
    return out;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controls_have_roles_and_names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        const int button = QAccessible::Button;
        const int link = QAccessible::Link;
        QTest::newRow("refresh") << "refresh" << button << "Servis durumunu yenile";
        QTest::newRow("remove") << "remove" << button << "Servisi ve Sürücüyü Kaldır";
        QTest::newRow("permanent toggle") << "kalici" << button << "Servisi Yükle ve Başlat";
        // Both read "Başlat" on screen; their names say which.
        QTest::newRow("one-shot toggle") << "tek" << button << "Tek seferlik oturumu başlat";
        QTest::newRow("watchdog on") << "af start" << button << "Anti-Failover'ı başlat";
        QTest::newRow("watchdog off") << "af stop" << button << "Anti-Failover'ı durdur";
        QTest::newRow("test") << "test" << button << "Platformları Test Et";
        QTest::newRow("finder") << "finder" << button << "Otomatik Mod Bul";
        QTest::newRow("add") << "add" << button << "Ekle";
        QTest::newRow("clear") << "clear" << button << "Temizle";
        QTest::newRow("copy") << "copy" << button << "Kopyala";
        QTest::newRow("save") << "save" << button << "Kaydet…";
        QTest::newRow("problem report") << "report" << button << "Sorun raporu…";
        QTest::newRow("maker") << "maker" << link << "vellumor";
        QTest::newRow("github") << "github" << link << "GitHub";
        QTest::newRow("info badge") << "info badge" << link << "Gelistirici: vellumor";
        QTest::newRow("info link") << "info link" << link << "GitHub'a Git";
        QTest::newRow("main tab") << "tab main" << int(QAccessible::PageTab) << "Ana Panel";
        QTest::newRow("info tab") << "tab info" << int(QAccessible::PageTab) << "Bilgi";
        QTest::newRow("interval") << "interval" << int(QAccessible::SpinBox) << "Kontrol aralığı (sn):";
        QTest::newRow("server field") << "server" << int(QAccessible::EditableText) << "+ Özel Sunucu:";
        QTest::newRow("log") << "log" << int(QAccessible::EditableText) << "Canlı log";
    }
    void controls_have_roles_and_names()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        CardsFixture f;
        f.app->_switch_tab(texts::TAB_BILGI);
        const std::map<QString, QWidget*> controls = {
            {QStringLiteral("refresh"), f.app->_status_card->_refresh_btn},
            {QStringLiteral("remove"), f.app->_status_card->_remove_btn},
            {QStringLiteral("kalici"), f.app->_service_card->_kalici_btn},
            {QStringLiteral("tek"), f.app->_oneshot_card->_tek_toggle_btn},
            {QStringLiteral("af start"), f.app->_af_card->_baslat_btn},
            {QStringLiteral("af stop"), f.app->_af_card->_durdur_btn},
            {QStringLiteral("test"), f.app->_platform_card->_platform_test_btn},
            {QStringLiteral("finder"), f.app->_finder_panel->_finder_btn},
            {QStringLiteral("add"), f.app->_platform_card->_custom_add_btn},
            {QStringLiteral("clear"), f.app->log->clear_button()},
            {QStringLiteral("copy"), f.app->log->copy_button()},
            {QStringLiteral("save"), f.app->log->save_button()},
            {QStringLiteral("report"), f.app->_info_tab->_report_btn},
            {QStringLiteral("maker"), f.app->_title_bar->maker()},
            {QStringLiteral("github"), f.app->_title_bar->link_badge()},
            {QStringLiteral("info badge"), f.app->_info_tab->_maker_badge},
            {QStringLiteral("info link"), f.app->_info_tab->_banner_link},
            {QStringLiteral("tab main"), f.app->_tab_bar->_tab_btns.at(texts::TAB_ANA_PANEL)},
            {QStringLiteral("tab info"), f.app->_tab_bar->_tab_btns.at(texts::TAB_BILGI)},
            {QStringLiteral("interval"), f.app->_af_card->_aralik_var},
            {QStringLiteral("server"), f.app->_platform_card->_custom_url_var},
            {QStringLiteral("log"), f.app->log->text_view()},
        };
        QWidget* w = controls.at(control);
        QAccessibleInterface* a = iface(w);
        QVERIFY(a);
        QCOMPARE(int(a->role()), role);
        QCOMPARE(a->text(QAccessible::Name), name);
        // Buttons, links and tabs are pressed through their action, and are
        // one item each: their label is not read a second time.
        if (qobject_cast<KitButton*>(w)) {
            QVERIFY(a->actionInterface());
            QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            QCOMPARE(a->childCount(), 0);
        }
        // Reachable from the window's own interface, as a screen reader walks it.
        QList<QAccessibleInterface*> all;
        collect(iface(&f.root), all);
        QVERIFY(all.contains(a));
    }

    // Walked as a screen reader walks it, on both tabs: every item that is
    // shown and has no children of its own says something, so a reader
    // never stops at a silent filler; the title's blinking dot is passed over.
    void no_shown_item_is_silent()
    {
        CardsFixture f;
        QVERIFY(iface(f.app->_title_bar->_title_dot)->state().invisible);
        for (const QString& tab : {texts::TAB_ANA_PANEL, texts::TAB_BILGI}) {
            f.app->_switch_tab(tab);
            QList<QAccessibleInterface*> all;
            collect(iface(&f.root), all);
            QStringList silent;
            for (QAccessibleInterface* a : all) {
                if (a->state().invisible || a->childCount() > 0)
                    continue;
                if (a->text(QAccessible::Name).trimmed().isEmpty() && a->text(QAccessible::Value).trimmed().isEmpty())
                    silent << QStringLiteral("%1 (role %2)").arg(QString::fromLatin1(a->object()->metaObject()->className()))
                                  .arg(int(a->role()));
            }
            QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
        }
    }

    void mode_lists_are_labelled_by_their_label_data()
    {
        QTest::addColumn<bool>("permanent");
        QTest::newRow("permanent") << true;
        QTest::newRow("one-shot") << false;
    }
    void mode_lists_are_labelled_by_their_label()
    {
        QFETCH(bool, permanent);
        CardsFixture f;
        QComboBox* combo = permanent ? f.app->_service_card->_kalici_combo : f.app->_oneshot_card->_tek_combo;
        QCOMPARE(int(iface(combo)->role()), int(QAccessible::ComboBox));
        QCOMPARE(labelled_by(combo), QStringList{QStringLiteral("Mod:")});
        // The fields too carry the relation, besides their name.
        QCOMPARE(labelled_by(f.app->_af_card->_aralik_var), QStringList{QStringLiteral("Kontrol aralığı (sn):")});
        QCOMPARE(labelled_by(f.app->_platform_card->_custom_url_var), QStringList{QStringLiteral("+ Özel Sunucu:")});
    }

    void the_lamp_says_the_state_in_words_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("running") << "running" << "Servis durumu: Çalışıyor";
        QTest::newRow("stopped") << "stopped" << "Servis durumu: Durduruldu";
        QTest::newRow("starting") << "starting" << "Servis durumu: Başlatılıyor…";
        QTest::newRow("stopping") << "stopping" << "Servis durumu: Durduruluyor…";
        QTest::newRow("not installed") << "not_installed" << "Servis durumu: Kurulu değil";
        QTest::newRow("unknown") << "unknown" << "Servis durumu: Bilinmiyor";
        QTest::newRow("outside the vocabulary") << "weird" << "Servis durumu: Bilinmiyor";
    }
    void the_lamp_says_the_state_in_words()
    {
        QFETCH(QString, state);
        QFETCH(QString, name);
        CardsFixture f;
        StatusLED* led = f.app->_status_card->_led;
        QCOMPARE(name_of(led), QStringLiteral("Servis durumu: Kurulu değil")); // the start-up query's
        f.app->_apply_status(state);
        QCOMPARE(name_of(led), name);
        QCOMPARE(int(iface(led)->role()), int(QAccessible::Indicator));
    }

    void a_lamp_before_its_first_state()
    {
        QWidget w;
        StatusLED led(&w, 16);
        describe_lamp(&led);
        QCOMPARE(name_of(&led), QStringLiteral("Servis durumu: Kontrol ediliyor…"));
    }

    void each_platform_row_is_one_item_data()
    {
        QTest::addColumn<int>("failure"); // -1: no test yet
        QTest::addColumn<bool>("without_tls");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("before a test") << -1 << false << "sonuç yok";
        QTest::newRow("reachable") << int(ReachFailure::None) << false << "Erişilebilir";
        QTest::newRow("blocked") << int(ReachFailure::Reset) << false << "Erişilemiyor";
        QTest::newRow("unverified") << int(ReachFailure::None) << true << "Doğrulanamadı";
    }
    void each_platform_row_is_one_item()
    {
        QFETCH(int, failure);
        QFETCH(bool, without_tls);
        QFETCH(QString, verdict);
        CardsFixture f;
        PlatformCard* card = f.app->_platform_card;
        card->set_custom_servers({QStringLiteral("ornek.test:8443")});
        // The rows drawn before go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failure >= 0) {
            ReachResults results;
            for (const PlatformEntry& e : card->platforms())
                results << ReachOutcome{e.name, ReachFailure(failure), without_tls, false};
            card->_update(results);
        }
        QAccessibleInterface* list = iface(card->_platform_list);
        QCOMPARE(int(list->role()), int(QAccessible::List));
        QCOMPARE(list->childCount(), int(card->_rows.size()));
        for (int i = 0; i < list->childCount(); ++i) {
            const PlatformCard::Row& row = card->_rows.at(std::size_t(i));
            QAccessibleInterface* item = list->child(i);
            QCOMPARE(item->object(), row.frame);
            QCOMPARE(int(item->role()), int(QAccessible::ListItem));
            QCOMPARE(item->text(QAccessible::Name), row.name->text() + QStringLiteral(": ") + verdict);
            // Its labels are not items of their own; a custom row's remove
            // button is, named after the server.
            QCOMPARE(item->childCount(), row.remove ? 1 : 0);
            if (row.remove) {
                QCOMPARE(item->child(0)->text(QAccessible::Name), QStringLiteral("ornek.test:8443 sunucusunu kaldır"));
                QCOMPARE(item->indexOfChild(item->child(0)), 0);
            }
        }
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Discord: ") + verdict);
    }

    // Moving through the platform list by keyboard, the focused row is the
    // one a screen reader reads, with its name and verdict.
    void the_focused_row_is_told_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("the list reached") << QList<int>{} << "Discord: Erişilemiyor";
        QTest::newRow("down") << QList<int>{int(Qt::Key_Down)} << "Roblox: Erişilebilir";
        QTest::newRow("end, the custom row") << QList<int>{int(Qt::Key_End)} << "ornek.test: sonuç yok";
    }
    void the_focused_row_is_told()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, name);
        CardsFixture f;
        PlatformCard* card = f.app->_platform_card;
        ReachResults results;
        for (const PlatformEntry& e : card->platforms())
            results << ReachOutcome{e.name, e.name == QLatin1String("Discord") ? ReachFailure::Reset : ReachFailure::None,
                                    false, false};
        card->_update(results);
        card->set_custom_servers({QStringLiteral("ornek.test")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        card->_platform_list->setFocus(Qt::TabFocusReason);
        for (int k : keys)
            QTest::keyClick(card->_platform_list, Qt::Key(k));
        // The list names its focused row, which says it has the focus.
        QAccessibleInterface* focused = iface(card->_platform_list)->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), name);
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().focusable);
        // A row that is not current is not focused.
        QVERIFY(!iface(card->_rows.at(card->_platform_list->current() == 0 ? 1 : 0).frame)->state().focused);
    }

    void the_tabs_are_a_tab_list()
    {
        CardsFixture f;
        QAccessibleInterface* bar = iface(f.app->_tab_bar);
        QCOMPARE(int(bar->role()), int(QAccessible::PageTabList));
        QCOMPARE(bar->childCount(), 2);
        QAccessibleInterface* ana = iface(f.app->_tab_bar->_tab_btns.at(texts::TAB_ANA_PANEL));
        QAccessibleInterface* bilgi = iface(f.app->_tab_bar->_tab_btns.at(texts::TAB_BILGI));
        QVERIFY(bar->indexOfChild(ana) >= 0);
        QVERIFY(bar->indexOfChild(bilgi) >= 0);
        QVERIFY(ana->state().selected);
        QVERIFY(!bilgi->state().selected);
        // Pressed through its action, a tab shows its page.
        bilgi->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.app->current_tab(), texts::TAB_BILGI);
        QVERIFY(bilgi->state().selected);
        QVERIFY(!ana->state().selected);
        // Pressing the shown tab again leaves it shown.
        bilgi->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(bilgi->state().selected);
    }

    // No two buttons of a page share a name, so a screen reader's list of
    // buttons tells them apart; the texts on screen stay as they were.
    void button_names_say_which()
    {
        CardsFixture f;
        QCOMPARE(f.app->_oneshot_card->_tek_toggle_btn->text(), QStringLiteral("▶  Başlat"));
        QCOMPARE(f.app->_af_card->_baslat_btn->text(), QStringLiteral("▶  Başlat"));
        QCOMPARE(f.app->_af_card->_durdur_btn->text(), QStringLiteral("■  Durdur"));
        for (const QString& tab : {texts::TAB_ANA_PANEL, texts::TAB_BILGI}) {
            f.app->_switch_tab(tab);
            QList<QAccessibleInterface*> all;
            collect(iface(&f.root), all);
            QStringList names;
            for (QAccessibleInterface* a : all) {
                if (a->role() != QAccessible::Button || a->state().invisible)
                    continue;
                const QString n = a->text(QAccessible::Name);
                QVERIFY2(!names.contains(n), qPrintable(n));
                names << n;
            }
        }
        // The one-shot toggle's name follows what it does.
        KitButton* tek = f.app->_oneshot_card->_tek_toggle_btn;
        f.app->_oneshot_card->render_button(true);
        QCOMPARE(tek->text(), QStringLiteral("■  Çalışıyor — Durdur"));
        QCOMPARE(name_of(tek), QStringLiteral("Tek seferlik oturumu durdur"));
        f.app->_oneshot_card->render_button(false);
        QCOMPARE(name_of(tek), QStringLiteral("Tek seferlik oturumu başlat"));
    }

    // A control that shows only a glyph or a code says what it is in a
    // tooltip, and the same to a screen reader as its description.
    void icon_only_controls_explain_themselves_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("refresh") << "⟳" << "Servis durumunu yenile" << "Servisin durumunu şimdi yeniden sorgular.";
        QTest::newRow("architecture badge")
            << "x86_64" << "Motor mimarisi: x86_64" << "Bu bilgisayar için kullanılan ostrafen.exe derlemesi (x86_64 klasörü).";
        QTest::newRow("permanent advice") << "⚙" << "Kalıcı servis önerisi"
                                          << "Platform testine göre Kalıcı Servis için önerilen mod.";
        QTest::newRow("one-shot advice") << "⚡" << "Tek seferlik öneri"
                                         << "Platform testine göre Tek Seferlik için önerilen mod.";
        QTest::newRow("remove a server") << "✕" << "ornek.test sunucusunu kaldır" << "ornek.test sunucusunu kaldır";
    }
    void icon_only_controls_explain_themselves()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, tip);
        CardsFixture f;
        f.app->_platform_card->set_custom_servers({QStringLiteral("ornek.test")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Found by what it shows, wherever it is.
        QWidget* w = nullptr;
        for (QWidget* c : f.root.findChildren<QWidget*>()) {
            auto* button = qobject_cast<KitButton*>(c);
            // A button's own label only draws its text.
            auto* label = qobject_cast<KitButton*>(c->parentWidget()) ? nullptr : qobject_cast<QLabel*>(c);
            const QString shown = label ? label->text() : button ? button->text() : QString();
            if (shown.trimmed() == control) {
                QVERIFY2(!w, "shown twice");
                w = c;
            }
        }
        QVERIFY(w);
        QCOMPARE(w->toolTip(), tip);
        QCOMPARE(iface(w)->text(QAccessible::Description), tip);
        QCOMPARE(name_of(w), name);
    }

    // A tooltip shows in the panel's dark colours, not the toolkit's light box.
    void tooltips_are_dark()
    {
        CardsFixture f;
        QWidget* refresh = f.app->_status_card->_refresh_btn;
        QToolTip::showText(refresh->mapToGlobal(QPoint(4, 4)), refresh->toolTip(), refresh);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (QLatin1String(w->metaObject()->className()) == QLatin1String("QTipLabel") && w->isVisible())
                    return w;
            }
            return static_cast<QWidget*>(nullptr);
        }()));
        const QImage picture = tip->grab().toImage();
        // Inside its border, off the text.
        QCOMPARE(picture.pixelColor(3, 3), C::bg3);
        QCOMPARE(tip->palette().color(QPalette::ToolTipText), C::txt_hi);
        QToolTip::hideText();
    }

    // The refresh button keeps its name while it reads "…" during a query.
    void the_refresh_button_keeps_its_name()
    {
        CardsFixture f;
        f.app->_status_card->set_refreshing(true);
        QCOMPARE(f.app->_status_card->_refresh_btn->text(), QStringLiteral("…"));
        QCOMPARE(name_of(f.app->_status_card->_refresh_btn), QStringLiteral("Servis durumunu yenile"));
    }

    void the_log_is_readable_as_text()
    {
        CardsFixture f;
        LogView* view = f.app->log->text_view();
        f.app->log->log(QStringLiteral("iki\nsatır"));
        f.app->log->_flush();
        QAccessibleInterface* a = iface(view);
        QAccessibleTextInterface* t = a->textInterface();
        QVERIFY(t);
        QVERIFY(a->state().readOnly);
        QVERIFY(a->state().multiLine);
        QStringList lines;
        for (qsizetype i = 0; i < view->line_count(); ++i)
            lines << view->line_text(i);
        const QString all = lines.join(QLatin1Char('\n'));
        QCOMPARE(t->characterCount(), int(all.size()));
        QCOMPARE(t->text(0, t->characterCount()), all);
        QVERIFY(all.contains(QStringLiteral("Ostrafen GUI başlatıldı.")));
        QVERIFY(all.endsWith(QStringLiteral("iki\nsatır")));

        // A selection made through the interface is the view's selection,
        // and the other way round.
        const int from = int(all.indexOf(QStringLiteral("GUI")));
        const int to = int(all.lastIndexOf(QStringLiteral("iki"))) + 3;
        t->setSelection(0, from, to);
        QCOMPARE(view->selected_text(), all.mid(from, to - from));
        QCOMPARE(t->selectionCount(), 1);
        int s = -1, e = -1;
        t->selection(0, &s, &e);
        QCOMPARE(s, from);
        QCOMPARE(e, to);
        view->select_all();
        t->selection(0, &s, &e);
        QCOMPARE(t->text(s, e), all);
        t->removeSelection(0);
        QCOMPARE(t->selectionCount(), 0);
        QVERIFY(view->selected_text().isEmpty());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
