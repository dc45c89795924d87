// The platform card and the information page inside the window: the
// connector and browser seams of the services, the log through the log
// panel, and the page's wheel across tab switches.
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "ui/info_tab.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/modern_button.h"
#include "ui/platform_card.h"
#include "ui/project.h"
#include "ui/tab_bar.h"
#include "ui/kit/wrap_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <mutex>

using namespace ostrafen;

namespace {

// What the connector saw, written from inside the probe and read by the test, so both sides take
// the mutex. The lambdas hold it through a shared_ptr and may therefore outlive the Fixture.
struct Tried {
    std::mutex m;
    QStringList hosts;
    QList<std::chrono::milliseconds> runs; // time-out of each opened run
};

// A shown window whose outside effects are replaced by recorders and fixed answers. The window
// object is built on root and its services point back into this struct, so it has to go first; the
// destructor resets it before any other member is destroyed.
struct Fixture {
    QTemporaryDir dir;
    QList<QUrl> opened;
    std::shared_ptr<Tried> tried = std::make_shared<Tried>();
    QWidget root;
    std::unique_ptr<OstrafenApp> app;

    explicit Fixture(QSize size = QSize(1340, 850))
    {
        AppServices s;
        s.paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        s.runner = [](const QStringList&) { return CommandResult{-1, {}, QStringLiteral("sahte")}; };
        s.sleep = [](std::chrono::milliseconds) {};
        // The engine counts as there: its notice would take the panel's height.
        s.check_engine = [](const QString& klasor, const QString& arch) { return MotorKontrolu{klasor, arch, {}}; };
        // Holds a bare this, unlike the connector below, which copies its shared_ptr: opened has
        // to stay alive as long as app does.
        s.open_url = [this](const QUrl& u) { opened << u; };
        s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
        // Two levels: the outer call happens once for a run and notes its time-out, the returned
        // Probe is called once for each target and notes the host. That is why a whole test leaves
        // one entry in runs but ten in hosts.
        s.connect_platform = [tried = tried](std::chrono::milliseconds timeout) {
            {
                std::lock_guard<std::mutex> lock(tried->m);
                tried->runs << timeout;
            }
            return Probe([tried](const ProbeTarget& t) {
                std::lock_guard<std::mutex> lock(tried->m);
                tried->hosts << t.host;
                // One host fails and the others succeed, so a run gives exactly one blocked line
                // and the suggestions that follow from it.
                return ProbeOutcome{t.host == QLatin1String("discord.com") ? ReachFailure::HandshakeCut
                                                                           : ReachFailure::None,
                                    false};
            });
        };
        root.resize(size);
        app = std::make_unique<OstrafenApp>(&root, s);
        root.show();
        QApplication::processEvents();
        // The start-up state query logs its line from the background; wait
        // for it so that it cannot land among a test's own lines.
        QTRY_VERIFY(startup_logged());
    }
    ~Fixture() { app.reset(); }

    bool startup_logged() const
    {
        app->log->_flush();
        return log_lines().join(QLatin1Char('\n')).contains(QStringLiteral("Servis durumu: "));
    }

    // Cuts the width of a "[00:00:00] " stamp, 11 characters, off each line so that comparisons do
    // not depend on the clock. It reads the view as it stands; callers flush the panel first.
    QStringList log_lines() const
    {
        QStringList out;
        const LogView* view = app->log->text_view();
        for (qsizetype i = 0; i < view->line_count(); ++i)
            out << view->line_text(i).mid(QStringLiteral("[00:00:00] ").size());
        return out;
    }
    void press_tab(const QString& name) { QTest::mousePress(app->_tab_bar->_tab_btns.at(name), Qt::LeftButton); }
};

// Delivers the event straight to w and returns when it has been handled, so the scroll bar can be
// read on the next line. The delta is an angle: 120 is one notch, and a negative value turns the
// wheel towards the user.
void wheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestAppPlatformInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void the_entry_field_keeps_its_hint_when_the_window_shows()
    {
        Fixture f;
        // A widget has no focus while its window is inactive, so without this wait the focus check
        // below would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&f.root));
        QLineEdit* e = f.app->_platform_card->_custom_url_var;
        QVERIFY(!e->hasFocus());
        // The hint is the field's own text, not a placeholder, which is why text() returns it.
        QCOMPARE(e->text(), QStringLiteral("örn: sunucu.example.com veya sunucu.example.com:8080"));
    }

    void a_test_goes_through_the_connector_and_into_the_log()
    {
        Fixture f;
        f.app->log->_flush();
        const int before = f.log_lines().size();
        PlatformCard* card = f.app->_platform_card;
        QTest::mousePress(card->_platform_test_btn->label(), Qt::LeftButton);
        // The button's new caption is the sign that the run is over; the counts below would be too
        // early before it.
        QTRY_COMPARE(card->_platform_test_btn->text(), QStringLiteral("▶  Tekrar Test Et"));
        {
            std::lock_guard<std::mutex> lock(f.tried->m);
            QCOMPARE(f.tried->hosts.size(), 10);
            QVERIFY(f.tried->hosts.contains(QStringLiteral("discord.com")));
            // The whole test gets the one time-out the program uses.
            QCOMPARE(f.tried->runs, QList<std::chrono::milliseconds>{std::chrono::milliseconds(4000)});
        }
        f.app->log->_flush();
        const QStringList lines = f.log_lines().mid(before);
        // Ten result lines, one for each host, then two suggestions. The results keep the order of
        // the list: Discord at 0, Roblox at 1, and the suggestions at 10 and 11.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.at(0), QStringLiteral("⚠ Platform testi — Discord: BLOKLU (TLS el sıkışması kesildi)"));
        QCOMPARE(lines.at(1), QStringLiteral("ℹ Platform testi — Roblox: OK"));
        QVERIFY(lines.at(10).startsWith(QStringLiteral("◈ Kalıcı öneri: Discord bloklu.")));
        QVERIFY(lines.at(11).startsWith(QStringLiteral("◈ Tek seferlik öneri: Discord bloklu.")));
    }

    void adding_a_server_logs_in_the_panel()
    {
        Fixture f;
        f.app->log->_flush();
        PlatformCard* card = f.app->_platform_card;
        card->_custom_url_var->setText(QStringLiteral("ozel.example:8080"));
        QTest::keyClick(card->_custom_url_var, Qt::Key_Return);
        // This host is already in the built-in list, so the add button must answer with a warning
        // instead of a second row. The first entry went in by the Return key, so both ways of
        // adding are covered.
        card->_custom_url_var->setText(QStringLiteral("store.steampowered.com"));
        QTest::mousePress(card->_custom_add_btn->label(), Qt::LeftButton);
        f.app->log->_flush();
        const QStringList lines = f.log_lines();
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList{QStringLiteral("◈ Özel sunucu eklendi: ozel.example:8080"),
                              QStringLiteral("⚠ 'store.steampowered.com' zaten listede.")}));
    }

    void the_card_grows_and_the_log_takes_the_rest()
    {
        Fixture f;
        // Both heights are taken before the server is added. The window keeps its size, so the
        // height of one row has to move from the log to the card.
        const int log_height = f.app->log->height();
        const int card_height = f.app->_platform_card->height();
        PlatformCard* card = f.app->_platform_card;
        card->_custom_url_var->setText(QStringLiteral("ozel.example"));
        card->_add_custom_platform();
        // The list sits in its own scroll area, whose new height reaches the
        // card some passes of the event loop after the rows' own layout:
        // waited for as the layout itself.
        const int row = card->_rows.back().frame->sizeHint().height();
        QTRY_COMPARE(f.app->_platform_card->height(), card_height + row);
        QTRY_COMPARE(f.app->log->height(), log_height - row);
        // The row also gets its full wished height and is not squeezed inside the scroll area.
        QCOMPARE(card->_rows.back().frame->height(), row);
    }

    void page_wheel_after_switching_tabs_twice()
    {
        // The smaller window leaves the page taller than its viewport; the check on maximum()
        // below makes sure there is something to scroll.
        Fixture f(QSize(1180, 760));
        f.press_tab(QStringLiteral("Bilgi"));
        f.press_tab(QStringLiteral("Ana Panel"));
        f.press_tab(QStringLiteral("Bilgi"));
        QApplication::processEvents();
        InfoTab* tab = f.app->_info_tab;
        QCOMPARE(f.app->_info_inner, tab->_info_inner);
        QScrollBar* bar = tab->_info_canvas->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const int unit = tab->_info_canvas->viewport()->height() / 10;
        QLabel* nested = nullptr;
        // The search goes through all levels below the page, so the wheel is tried on a label deep
        // inside it and not on the scroll area itself.
        for (QLabel* l : tab->_info_inner->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Ana Mod veya Alternatif 3."))
                nested = l;
        QVERIFY(nested);
        // With a viewport of 600 the unit is 60: a notch down goes to 60, half a notch leaves it
        // at 60, a notch up returns to 0. A wheel handler bound again by the second visit would
        // show here as a step of 120.
        wheel(nested, -120);
        QCOMPARE(bar->value(), unit);
        wheel(nested, -60);
        QCOMPARE(bar->value(), unit);
        wheel(nested, 120);
        QCOMPARE(bar->value(), 0);
    }

    void a_switch_binds_the_wheel_on_widgets_made_since()
    {
        Fixture f(QSize(1180, 760));
        // The page is built on its first showing.
        QVERIFY(!f.app->_info_tab);
        f.press_tab(QStringLiteral("Bilgi"));
        f.press_tab(QStringLiteral("Ana Panel"));
        InfoTab* tab = f.app->_info_tab;
        QVERIFY(tab);
        // Made while the page is hidden and after its first binding, so the next switch has to
        // find it. The section is its parent and deletes it; show() is needed because the section
        // has been shown before.
        auto* late = new QLabel(QStringLiteral("sonra"), tab->_sections.front());
        late->show();
        f.press_tab(QStringLiteral("Bilgi"));
        QApplication::processEvents();
        wheel(late, -120);
        QCOMPARE(tab->_info_canvas->verticalScrollBar()->value(), tab->_info_canvas->viewport()->height() / 10);
    }

    void page_links_open_the_project_page()
    {
        Fixture f;
        f.press_tab(QStringLiteral("Bilgi"));
        InfoTab* tab = f.app->_info_tab;
        QTest::mousePress(tab->_maker_badge, Qt::LeftButton);
        QTest::mousePress(tab->_banner_link, Qt::LeftButton);
        QTest::mousePress(tab->_description, Qt::LeftButton);
        // Three presses but two opened addresses: one of the three widgets must not act as a link.
        QCOMPARE(f.opened, (QList<QUrl>{QUrl(PROJECT_URL), QUrl(PROJECT_URL)}));
    }
};

QTEST_MAIN(TestAppPlatformInfo)
#include "tst_app_platform_info.moc"
