/*
 * Builds the main window on replaced services and checks its size limits, first log lines, layout,
 * tabs, title bar and wheel scrolling. Tests that use Fixture get a shown window whose runner
 * calls block on a Gate, so no sc answer can change a widget while a test looks at it. They then
 * send events by hand and read the result from the app's own members. The fixture must destroy the
 * window before it opens the gate. The start-up test builds its services itself, because it has to
 * look at the log before the window is shown.
 */
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "ui/kit/list_scroll.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/kit/palette.h"
#include "ui/project.h"
#include "ui/kit/section.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"
#include "ui/kit/frames.h"
#include "ui/kit/wheel_scroll.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace ostrafen;

namespace {

// Holds every sc command until the fixture ends, so the start-up state
// queries leave the window as it was built.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    // Turns true once and is not reset, so a runner call that arrives after release() passes
    // straight through.
    bool open = false;
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested under the lock before sleeping, so a release that came first is
        // not missed and a spurious wake-up goes back to sleep.
        cv.wait(lock, [this] { return open; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        // Several runner calls may be blocked at once, and each of them has to wake.
        cv.notify_all();
    }
};

// A shown window with its own temporary folder and recorded links. Members are destroyed in
// reverse order, so the window parts go before the folder that holds their paths.
struct Fixture {
    QTemporaryDir dir;
    QList<QUrl> opened;
    // Shared with the runner's lambda: a call that is still leaving wait() when the fixture goes
    // keeps the mutex and condition variable alive through its own copy.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QWidget root;
    std::unique_ptr<OstrafenApp> app;

    // `settle` false shows the window without running its event loop, so
    // no timer of the panel has fired yet, however slow the start was.
    explicit Fixture(bool settle = true, std::function<QSize(const QWidget*)> screen_area = {})
    {
        AppServices s;
        // The architecture is fixed rather than read from the machine, so the badge and the
        // start-up line have the same text wherever the tests run.
        s.paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        // The engine file is there, as beside an installed panel.
        QDir().mkpath(QFileInfo(s.paths.EXE_PATH).absolutePath());
        // Opening for writing creates an empty file, and the temporary QFile closes it again at
        // the end of the statement. The permissions are then set by path.
        QFile(s.paths.EXE_PATH).open(QIODevice::WriteOnly);
        QFile::setPermissions(s.paths.EXE_PATH, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Captures a copy of the pointer and not the fixture, so a blocked call does not reach
        // into a destroyed object when it resumes. Once released it answers -1.
        s.runner = [gate = gate](const QStringList&) {
            gate->wait();
            return CommandResult{-1, {}, QStringLiteral("sahte")};
        };
        // Returns at once, so waits made through this service cost the tests no time.
        s.sleep = [](std::chrono::milliseconds) {};
        // Links are collected in `opened` instead of reaching a browser. The lambda holds `this`,
        // so the fixture must stay where it was built.
        s.open_url = [this](const QUrl& u) { opened << u; };
        // Each question is answered with no and without a dialog, which would otherwise block the
        // test.
        s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
        // Empty unless a test passes one; the window then keeps its full minimum of 1180 x 760, as
        // window_setup checks.
        s.screen_area = std::move(screen_area);
        root.resize(1340, 850);
        app = std::make_unique<OstrafenApp>(&root, s);
        root.show();
        if (settle)
            QApplication::processEvents();
    }
    ~Fixture()
    {
        // The window goes while the gate is still shut, so no late answer finds it half destroyed.
        // Its destructor must therefore not wait for a blocked runner call, or the test would hang
        // here.
        app.reset();
        gate->release();
    }

    QStringList log_lines() const
    {
        QStringList out;
        const LogView* view = app->log->text_view();
        for (qsizetype i = 0; i < view->line_count(); ++i)
            out << view->line_text(i).mid(QStringLiteral("[00:00:00] ").size());
        return out;
    }
    TabButton* tab_label(const QString& name) const { return app->_tab_bar->_tab_btns.at(name); }
    // Reads the colour from the label's palette, not from painted pixels; strip() covers the
    // painted side.
    QColor tab_fg(const QString& name) const { return tab_label(name)->label()->palette().color(QPalette::WindowText); }
    // The indicator strip's colour, as painted at the tab's bottom edge.
    QColor strip(const QString& name) const
    {
        // Renders the tab and takes the middle pixel of its lowest row, for example (60, 45) in a
        // 120 x 46 tab. If that pixel is not the colour the tab claims for its strip, an invalid
        // QColor comes back and a comparison with a palette colour fails.
        TabButton* t = tab_label(name);
        const QColor drawn = t->grab().toImage().pixelColor(t->width() / 2, t->height() - 1);
        return drawn == t->strip_color() ? drawn : QColor();
    }
};

void enter(QWidget* w)
{
    // Sent straight to the widget and handled before sendEvent returns, so the hover look can be
    // read on the next line without moving a pointer.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void wheel(QWidget* w, int delta)
{
    // The delta goes in as the vertical angle: 120 is one notch, a negative value scrolls down.
    // The pixel delta is left empty, as with a plain mouse wheel.
    QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Section titles and the gaps after them, in the order of a stack layout.
QStringList stack_outline(QWidget* column)
{
    QStringList out;
    QLayout* l = column->layout();
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (QWidget* w = item->widget()) {
            // The first QLabel found inside a card counts as its title, so a label placed ahead of
            // it would appear in the outline instead. A card without labels gives "?".
            const auto titles = w->findChildren<QLabel*>();
            out << (titles.isEmpty() ? QStringLiteral("?") : titles.first()->text());
        } else if (QSpacerItem* s = item->spacerItem()) {
            // Takes the height the spacer asks for, not the one it was laid out with, so a 12 px
            // spacer gives "gap 12" whatever the window size. Nested layouts are neither case and
            // leave no entry.
            out << QStringLiteral("gap %1").arg(s->sizeHint().height());
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. Each test builds its own window, so no state
// carries over.
class TestOstrafenApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_setup()
    {
        Fixture f;
        QCOMPARE(f.root.windowTitle(), QStringLiteral("Ostrafen  ·  Türkiye"));
        QCOMPARE(f.root.minimumSize(), QSize(1180, 760));
        QCOMPARE(f.root.palette().color(QPalette::Window), C::bg0);
        // windowIcon() falls back on the application's icon, so null means that neither the window
        // nor the test application has one.
        QVERIFY(f.root.windowIcon().isNull());
        // The first state query is stuck at the gate, so this is still the value from before any
        // answer.
        QCOMPARE(f.app->_service_status, QStringLiteral("unknown"));
    }

    // The minimum size never asks for more than the screen holds: at 150 %
    // a 1920 x 1080 screen offers about 1280 x 680 logical pixels.
    void minimum_size_stays_within_the_screen_data()
    {
        QTest::addColumn<QSize>("area"); // invalid: no screen known
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("full HD at 100 %") << QSize(1920, 1040) << QSize(1180, 760);
        QTest::newRow("exactly the minimum") << QSize(1180, 760) << QSize(1180, 760);
        // Width and height are limited separately: 1180 fits into 1280 and stays, while 760 is cut
        // to 680.
        QTest::newRow("full HD at 150 %") << QSize(1280, 680) << QSize(1180, 680);
        QTest::newRow("narrow and short") << QSize(1024, 552) << QSize(1024, 552);
        // QSize() is -1 x -1, so it must be recognised as unknown; taking the smaller value per
        // side would give a negative minimum.
        QTest::newRow("no screen known") << QSize() << QSize(1180, 760);
    }
    void minimum_size_stays_within_the_screen()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, minimum);
        Fixture f(true, [area](const QWidget*) { return area; });
        QCOMPARE(f.root.minimumSize(), minimum);
        // Smaller than the minimum in every row, the lowest being 1024 x 552, so the size read
        // afterwards is the limit Qt enforces.
        f.root.resize(400, 300);
        QApplication::processEvents();
        QCOMPARE(f.root.size(), minimum);
    }

    // The program asks the screen the window is on (offscreen: 800 x 600).
    void minimum_size_on_the_real_screen()
    {
        // Only the screen query is the real one; the other services stay replaced.
        Fixture f(true, AppServices::real().screen_area);
        const QSize area = f.root.screen()->availableGeometry().size();
        // On an 800 x 600 screen both sides are cut, so the expected minimum is 800 x 600.
        QCOMPARE(f.root.minimumSize(), QSize(1180, 760).boundedTo(area));
        QVERIFY(f.root.minimumSize().width() <= area.width() && f.root.minimumSize().height() <= area.height());
    }

    // The start-up lines are in the window's first picture: written when it
    // is shown, before its event loop has run, together and in order.
    void startup_lines_are_written_with_the_first_show()
    {
        AppServices s;
        QTemporaryDir dir;
        s.paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        QDir().mkpath(QFileInfo(s.paths.EXE_PATH).absolutePath());
        QFile(s.paths.EXE_PATH).open(QIODevice::WriteOnly);
        QFile::setPermissions(s.paths.EXE_PATH, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.runner = [](const QStringList&) { return CommandResult{-1, {}, QStringLiteral("sahte")}; };
        s.sleep = [](std::chrono::milliseconds) {};
        QWidget root;
        root.resize(1340, 850);
        // Declared after `root`, so it is destroyed before the widget it was built on.
        OstrafenApp app(&root, s);
        QCOMPARE(app.log->text_view()->line_count(), 0); // queued until the window shows
        root.show();
        QStringList lines;
        // Cuts the time and the blank after it by length, 11 characters as in "[00:00:00] ", so
        // the comparison does not depend on the clock.
        for (qsizetype i = 0; i < app.log->text_view()->line_count(); ++i)
            lines << app.log->text_view()->line_text(i).mid(QStringLiteral("[00:00:00] ").size());
        QCOMPARE(lines, (QStringList{QStringLiteral("◈ Ostrafen GUI başlatıldı."),
                                     QStringLiteral("ℹ Mimari: x86_64 | Dizin: ") + s.paths.BASE_DIR}));
        // After the lines written by the show, the next drain must already be queued at the
        // regular interval, or later lines would stay in the queue.
        QVERIFY(app.log->drain_pending());
        QCOMPARE(app.log->drain_interval(), LogPanel::DRAIN_MS);
    }

    void cards_in_order_with_their_gaps()
    {
        Fixture f;
        // Each gap follows the card above it: 12 px after the first two, 6 px after the last two,
        // with the final gap closing the column.
        QCOMPARE(stack_outline(f.app->_left_content),
                 (QStringList{QStringLiteral("◉  Servis Durumu"), QStringLiteral("gap 12"),
                              QStringLiteral("⚙  Kalıcı Servis"), QStringLiteral("gap 12"),
                              QStringLiteral("⚡  Tek Seferlik"), QStringLiteral("gap 6"),
                              QStringLiteral("🛡  Anti-Failover Motoru"), QStringLiteral("gap 6")}));
        QCOMPARE(stack_outline(f.app->_right_top), QStringList{QStringLiteral("◎  Platform Erişim Testi")});
    }

    void at_minimum_size_the_left_column_keeps_450_px()
    {
        Fixture f;
        f.root.resize(800, 500); // cannot go below the minimum
        QApplication::processEvents();
        QCOMPARE(f.root.size(), QSize(1180, 760));
        QScrollArea* left = f.app->_left_scroll;
        QCOMPARE(left->width(), 450);
        // From left to right: 16 px margin, 450 px column, 14 px gap, so the right column starts
        // at 480. With another 16 px margin at the end, 1180 - 480 - 16 leaves it 684 px.
        QCOMPARE(left->mapTo(&f.root, QPoint(0, 0)).x(), 16);
        QWidget* right = f.app->_card_scroll->parentWidget();
        QCOMPARE(right->mapTo(&f.root, QPoint(0, 0)).x(), 16 + 450 + 14);
        QCOMPARE(right->width(), 1180 - 16 - 450 - 14 - 16);
        // The log fills the rest of the right column, 8 px below the platform card.
        const int log_top = f.app->log->mapTo(right, QPoint(0, 0)).y();
        // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below
        // the card and + 8 the gap.
        QCOMPARE(log_top, f.app->_card_scroll->geometry().bottom() + 1 + 8);
        // The mapped point lies one row past the log's last one, so it equals the bottom margin's
        // edge at 744.
        QCOMPARE(f.app->log->mapTo(&f.root, QPoint(0, f.app->log->height())).y(), 760 - 16);
    }

    void frame_heights()
    {
        Fixture f;
        QCOMPARE(f.app->_title_bar->height(), 70);
        QCOMPARE(f.app->_tab_bar->height(), 48);
        // Title bar, its 1 px line, tab bar, its 1 px line, then 12 px margin.
        QCOMPARE(f.app->_left_scroll->mapTo(&f.root, QPoint(0, 0)).y(), 70 + 1 + 48 + 1 + 12);
    }

    void starts_on_the_main_panel()
    {
        Fixture f;
        QCOMPARE(f.app->current_tab(), QStringLiteral("Ana Panel"));
        QVERIFY(f.app->_tab_frames.at(QStringLiteral("Ana Panel"))->isVisible());
        QVERIFY(!f.app->_tab_frames.at(QStringLiteral("Bilgi"))->isVisible());
        // The blanks are part of the label's text, so the comparison fails if that padding
        // changes.
        QCOMPARE(f.tab_label(QStringLiteral("Ana Panel"))->text(), QStringLiteral("   ⚙  Ana Panel   "));
        QCOMPARE(f.tab_label(QStringLiteral("Bilgi"))->text(), QStringLiteral("   ⓘ  Bilgi   "));
        QCOMPARE(f.tab_fg(QStringLiteral("Ana Panel")), C::cyan);
        QCOMPARE(f.strip(QStringLiteral("Ana Panel")), C::cyan);
        QCOMPARE(f.tab_fg(QStringLiteral("Bilgi")), C::txt_lo);
        // An unselected tab still paints its strip, but in bg1, the background its tab look uses
        // as well, so it does not stand out.
        QCOMPARE(f.strip(QStringLiteral("Bilgi")), C::bg1);
    }

    void tab_presses_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("where");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("label of the other tab") << "Bilgi" << "label" << Qt::LeftButton << "Bilgi";
        // Only the label switches tabs; a press on the strip under it must leave the page as it
        // is.
        QTest::newRow("strip of the other tab") << "Bilgi" << "strip" << Qt::LeftButton << "Ana Panel";
        QTest::newRow("right click on the label") << "Bilgi" << "label" << Qt::RightButton << "Ana Panel";
        QTest::newRow("the tab already shown") << "Ana Panel" << "label" << Qt::LeftButton << "Ana Panel";
    }
    void tab_presses()
    {
        QFETCH(QString, tab);
        QFETCH(QString, where);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, shown);
        Fixture f;
        // Pressed through the window, so Qt picks the widget under the pointer.
        TabButton* target = f.tab_label(tab);
        // The strip point is two rows above the tab's lower edge, horizontally centred.
        const QPoint local = where == QLatin1String("label") ? target->label()->geometry().center()
                                                              : QPoint(target->width() / 2, target->height() - 2);
        const QPoint at = target->mapTo(&f.root, local);
        QTest::mousePress(f.root.windowHandle(), button, {}, at);
        QTest::mouseRelease(f.root.windowHandle(), button, {}, at);

        QCOMPARE(f.app->current_tab(), shown);
        // Goes through every page, so a switch that shows the new one without hiding the old one
        // or resetting its colours is caught too.
        for (const auto& [name, frame] : f.app->_tab_frames) {
            QCOMPARE(frame->isVisible(), name == shown);
            QCOMPARE(f.tab_fg(name), name == shown ? C::cyan : C::txt_lo);
            QCOMPARE(f.strip(name), name == shown ? C::cyan : C::bg1);
            // The background is the same for both states; only the text and strip colours mark the
            // selected tab.
            QCOMPARE(f.tab_label(name)->look().bg, C::bg1);
        }
    }

    void switching_back_and_forth()
    {
        Fixture f;
        // Sent to the tab widget itself, at its centre; the press alone switches, with no release
        // needed.
        QTest::mousePress(f.tab_label(QStringLiteral("Bilgi")), Qt::LeftButton);
        QVERIFY(f.app->_tab_frames.at(QStringLiteral("Bilgi"))->isVisible());
        QTest::mousePress(f.tab_label(QStringLiteral("Ana Panel")), Qt::LeftButton);
        // Lets the layout place the page that was just shown before its position is read below.
        QApplication::processEvents();
        QVERIFY(f.app->_tab_frames.at(QStringLiteral("Ana Panel"))->isVisible());
        QVERIFY(!f.app->_tab_frames.at(QStringLiteral("Bilgi"))->isVisible());
        // The panel fills the space under the tab bar's line.
        QWidget* panel = f.app->_tab_frames.at(QStringLiteral("Ana Panel"));
        QCOMPARE(panel->mapTo(&f.root, QPoint(0, 0)).y(), 70 + 1 + 48 + 1);
        // The bars and lines above take 120 px, so a window 850 px high leaves 730 for the panel.
        QCOMPARE(panel->height(), f.root.height() - (70 + 1 + 48 + 1));
    }

    void every_switch_rebinds_the_information_page()
    {
        Fixture f;
        QWidget page;
        QList<QWidget*> bound;
        f.app->_info_inner = &page;
        f.app->_bind_info_scroll = [&bound](QWidget* w) { bound << w; };
        f.app->_switch_tab(QStringLiteral("Bilgi"));
        f.app->_switch_tab(QStringLiteral("Ana Panel"));
        // Choosing the tab already shown counts as a switch too, hence three bindings for three
        // calls.
        f.app->_switch_tab(QStringLiteral("Ana Panel"));
        QCOMPARE(bound, (QList<QWidget*>{&page, &page, &page}));
    }

    void title_dot_starts_dark_and_alternates()
    {
        Fixture f;
        TitleBar* bar = f.app->_title_bar;
        QCOMPARE(bar->_title_dot_state, false);
        QCOMPARE(bar->_title_dot->fill(), C::cyan_dark);
        QVERIFY(bar->dot_step_pending());
        // Steps the animation by hand. No events run between these calls, so the timer cannot add
        // a step and upset the expected order.
        bar->_animate_title_dot();
        QCOMPARE(bar->_title_dot_state, true);
        QCOMPARE(bar->_title_dot->fill(), C::cyan);
        // Each step has to queue the next one, or the dot would stop after a single change.
        QVERIFY(bar->dot_step_pending());
        bar->_animate_title_dot();
        QCOMPARE(bar->_title_dot->fill(), C::cyan_dark);
    }

    void maker_handle_hover_and_link()
    {
        Fixture f;
        KitButton* maker = f.app->_title_bar->maker();
        QCOMPARE(maker->text(), QStringLiteral("vellumor"));
        QCOMPARE(maker->label()->palette().color(QPalette::WindowText), C::cyan_dim);
        enter(maker);
        QCOMPARE(maker->label()->palette().color(QPalette::WindowText), C::cyan);
        leave(maker);
        QCOMPARE(maker->label()->palette().color(QPalette::WindowText), C::cyan_dim);
        QTest::mousePress(maker, Qt::RightButton);
        QVERIFY(f.opened.isEmpty());
        QTest::mousePress(maker, Qt::LeftButton);
        // Exactly one entry: the right press before it opened nothing and the left press opened
        // the link once.
        QCOMPARE(f.opened, QList<QUrl>{QUrl(PROJECT_URL)});
    }

    void link_badge_hover_and_link()
    {
        Fixture f;
        KitButton* badge = f.app->_title_bar->link_badge();
        QLabel* label = badge->label();
        QCOMPARE(label->text(), QStringLiteral("  GitHub  "));
        QCOMPARE(badge->look().ring, C::border2);
        enter(badge);
        QCOMPARE(badge->look().ring, C::cyan_dim);
        QCOMPARE(label->palette().color(QPalette::WindowText), C::cyan);
        leave(badge);
        QCOMPARE(badge->look().ring, C::border2);
        QCOMPARE(label->palette().color(QPalette::WindowText), C::txt_mid);

        // The first press lands on the inner label, the second on the badge's outer corner. Each
        // must open the link once, so the whole badge acts as one button and a press on the label
        // is not counted twice.
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(0, 0));
        QCOMPARE(f.opened, (QList<QUrl>{QUrl(PROJECT_URL), QUrl(PROJECT_URL)}));
    }

    void architecture_badge()
    {
        Fixture f;
        QCOMPARE(f.app->_title_bar->arch_label()->text(), QStringLiteral("  x86_64  "));
        // Read left to right: architecture badge, then the link badge.
        QVERIFY(f.app->_title_bar->arch_label()->mapTo(&f.root, QPoint(0, 0)).x() <
                f.app->_title_bar->link_badge()->mapTo(&f.root, QPoint(0, 0)).x());
        // The point at x = width is the badge's right edge, so this pins a 20 px margin to the
        // window's side.
        QCOMPARE(f.app->_title_bar->link_badge()->mapTo(&f.root, QPoint(f.app->_title_bar->link_badge()->width(), 0)).x(),
                 f.root.width() - 20);
    }

    void left_column_scrolls_with_the_wheel()
    {
        Fixture f;
        QScrollArea* left = f.app->_left_scroll;
        QLabel* title = f.app->_left_content->findChildren<QLabel*>().first();
        // The empty cards fit: the column does not move and shows no bar.
        wheel(title, -360);
        QCOMPARE(left->verticalScrollBar()->value(), 0);
        QVERIFY(!left->verticalScrollBar()->isVisible());

        // With content taller than the column, every widget of it scrolls it.
        auto* tall = new QWidget(f.app->_left_content);
        // Far taller than the window, so the column is certain to have something to scroll.
        tall->setFixedHeight(3000);
        static_cast<QVBoxLayout*>(f.app->_left_content->layout())->addWidget(tall);
        tall->show();
        // Bound again because `tall` was added after the window was built; the wheel turn on it
        // below checks that it moves the column too.
        f.app->_left_wheel->bind(f.app->_left_content);
        // The scroll range follows the new content only after the layout has run.
        QApplication::processEvents();
        // Hidden cards show the bar, so they can be reached without a wheel.
        QVERIFY(left->verticalScrollBar()->isVisible());
        // One notch moves a tenth of the visible height: 63 px for a viewport 630 px high.
        const int unit = left->viewport()->height() / 10;
        wheel(title, -120);
        QCOMPARE(left->verticalScrollBar()->value(), unit);
        // 360 is three notches, so the column goes from one unit to four.
        wheel(tall, -360);
        QCOMPARE(left->verticalScrollBar()->value(), 4 * unit);
        // Half a notch upwards must not move the column.
        wheel(title, 60);
        QCOMPARE(left->verticalScrollBar()->value(), 4 * unit);
        // A hundred notches up go far beyond the start, and the value has to stop at 0.
        wheel(title, 120 * 100);
        QCOMPARE(left->verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(TestOstrafenApp)
#include "tst_ostrafen_app.moc"
