// The window at common scalings on common screens: nothing on top of
// anything else, no text cut, hidden content reachable through a scroll bar,
// the live log still a few lines tall, and the window, frame included,
// within the screen. QT_SCALE_FACTOR is read once per process, so every case
// runs this program again as a child with its own scale and an offscreen
// screen of the case's size; the laptop case also runs on a private X display
// under a real window manager (Openbox), whose title bar and borders the
// offscreen screen does not have.
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "app/window_fit.h"
#include "engine/collaborators.h"
#include "engine/engine_check.h"
#include "layout_check.h"
#include "private_display.h"
#include "probe/mode_finder.h"
#include "probe/platforms.h"
#include "ui/finder_panel.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/platform_card.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstring>

using namespace ostrafen;

namespace {

// OSTRAFEN_NO_ENGINE=1: the engine folder is empty, as on a first start,
// and the notice above the page says so.
AppServices quiet_services()
{
    AppServices s;
    if (qEnvironmentVariableIntValue("OSTRAFEN_NO_ENGINE") != 1)
        s.check_engine = [](const QString& klasor, const QString& arch) { return MotorKontrolu{klasor, arch, {}}; };
    s.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    // No service installed: the start-up queries answer at once.
    s.runner = [](const QStringList&) { return CommandResult{1060, {}, QStringLiteral("FAILED 1060")}; };
    s.sleep = [](std::chrono::milliseconds) {};
    s.open_url = [](const QUrl&) {};
    s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
    s.screen_area = &available_area;
    return s;
}

void settle(OstrafenApp& app)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        app.log->_flush();
    }
    QApplication::processEvents();
}

// A test in which three platforms were blocked, then a mode search's result.
void show_finder_result(OstrafenApp& app)
{
    PlatformCard* card = app._platform_card;
    const QStringList blocked{QStringLiteral("Discord"), QStringLiteral("YouTube"), QStringLiteral("Roblox")};
    ReachResults results;
    for (const PlatformEntry& e : card->platforms())
        results << ReachOutcome{e.name, blocked.contains(e.name) ? ReachFailure::Reset : ReachFailure::None, false, false};
    card->_update(results);

    FinderSummary summary;
    summary.kind = FinderSummary::Kind::found;
    summary.baseline_blocked = blocked;
    summary.blocked = blocked;
    for (qsizetype i = 0; i < TEK_SEFERLIK_MODLAR.size(); ++i) {
        FinderModeResult m;
        m.index = int(i);
        m.isim = TEK_SEFERLIK_MODLAR.at(i).isim;
        m.opened = int(i % 4);
        m.engine_ran = i != 2;
        summary.modes << m;
    }
    summary.best = 3;
    summary.candidate = 3;
    app._finder_panel->show_progress(QStringLiteral("Arama bitti: ") + summary.text());
    app._finder_panel->show_result(summary);
    card->show_finder_result(summary.modes.at(summary.best).isim);
}

// Everything checked in one state of the main tab.
void check_main_tab(OstrafenApp& app, QWidget& root, const QString& state, bool all_rows, QStringList& problems)
{
    for (const QString& p : layoutcheck::layout_problems(&root))
        problems << state + QStringLiteral(": ") + p;
    // The live log keeps a few lines in sight however short the screen: the
    // platform list scrolls first. In sight, not merely laid out: a page that
    // scrolls can hold a tall log below its end.
    const LogView* view = app.log->text_view();
    const int lines = layoutcheck::height_in_sight(view->viewport()) / (QFontMetrics(view->font()).height() + 2 * LogView::LINE_PAD);
    if (lines < LogView::MIN_VISIBLE_LINES)
        problems << state + QStringLiteral(": the live log shows %1 lines").arg(lines);
    if (!all_rows)
        return;
    // Every default platform's row, and so its verdict, without scrolling.
    const auto& rows = app._platform_card->_rows;
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(DEFAULT_PLATFORMS.size()); ++i) {
        const QString where = layoutcheck::out_of_sight(rows[i].frame);
        if (!where.isEmpty())
            problems << state + QStringLiteral(": the row of %1 is out of sight, %2").arg(rows[i].name->text(), where);
    }
}

// The child: builds the window as the program does, checks both tabs and
// prints each finding. Usage: --case [MAIN.png [INFO.png [FINDER.png
// [SCREEN.png]]]]; OSTRAFEN_ALL_ROWS=1 asks for every platform row in sight.
int run_case(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const bool all_rows = qEnvironmentVariableIntValue("OSTRAFEN_ALL_ROWS") == 1;
    QWidget root;
    new WindowFitter(&root);
    OstrafenApp app(&root, quiet_services());
    app.log->log(QStringLiteral("Servis durumu: not_installed"));
    app.log->log(QStringLiteral("Uzun bir satır: ") + QStringLiteral("kelime ").repeated(40), LogLevel::UYARI);
    root.show();
    settle(app);

    QStringList problems;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The window manager frames the window after it shows, and the
        // window then fits itself into the screen, frame included.
        const QWindow* handle = root.windowHandle();
        if (!QTest::qWaitFor([&] { return !handle->frameMargins().isNull(); }, 10000))
            problems << QStringLiteral("no window manager framed the window");
        // A window that never fits is reported by the check below.
        (void)QTest::qWaitFor([&] { return root.screen()->availableGeometry().contains(root.frameGeometry()); }, 5000);
        settle(app);
        const QMargins f = handle->frameMargins();
        std::printf("frame: %d %d %d %d, window %dx%d\n", f.left(), f.top(), f.right(), f.bottom(), root.width(),
                    root.height());
    }
    const QRect area = root.screen()->availableGeometry();
    if (!area.contains(root.frameGeometry()))
        problems << QStringLiteral("window %1,%2 %3x%4 (frame included) outside the screen's %5x%6")
                        .arg(root.frameGeometry().x())
                        .arg(root.frameGeometry().y())
                        .arg(root.frameGeometry().width())
                        .arg(root.frameGeometry().height())
                        .arg(area.width())
                        .arg(area.height());
    for (const QString& tab : {texts::TAB_ANA_PANEL, texts::TAB_BILGI}) {
        app._switch_tab(tab);
        settle(app);
        // Pictures of the main tab and of the information tab, if asked for.
        const int shot = tab == texts::TAB_ANA_PANEL ? 2 : 3;
        if (argc > shot)
            root.grab().save(QString::fromLocal8Bit(argv[shot]));
        if (tab == texts::TAB_BILGI) {
            for (const QString& p : layoutcheck::layout_problems(&root))
                problems << tab + QStringLiteral(": ") + p;
        }
    }
    app._switch_tab(texts::TAB_ANA_PANEL);
    settle(app);
    check_main_tab(app, root, QStringLiteral("at start"), all_rows, problems);

    show_finder_result(app);
    // The result's table reaches the page's size through several layouts
    // in turn, one a pass.
    for (int i = 0; i < 5; ++i)
        settle(app);
    if (argc > 4)
        root.grab().save(QString::fromLocal8Bit(argv[4]));
    // The whole screen, title bar included, where there is one.
    if (argc > 5)
        root.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[5]));
    check_main_tab(app, root, QStringLiteral("after a finder result"), all_rows, problems);

    for (const QString& p : problems)
        std::printf("%s\n", qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

// Runs one case as a child with `env` over this process's environment;
// fails the test with the child's findings.
void run_child(const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("frame: "))
            qInfo("%s", line.constData());
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
}

class TestScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_fits_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<bool>("all_rows");
        QTest::addColumn<bool>("no_engine");
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            for (const char* scale : {"1", "1.25", "1.5", "2"}) {
                // Every verdict in sight wherever the screen holds 590
                // scaled pixels or more.
                const bool all_rows = screen.height() / QString::fromLatin1(scale).toDouble() >= 590;
                QTest::addRow("%dx%d at %s", screen.width(), screen.height(), scale)
                    << screen << QString::fromLatin1(scale) << all_rows << false;
            }
        }
        // A first start: the engine notice takes its room above the page.
        QTest::newRow("1366x768 at 1.25, no engine yet") << QSize(1366, 768) << QStringLiteral("1.25") << true << true;
        // The same laptop as Windows lays it out at 125 %: a 60 px task bar
        // (48 at 100 %) and about 49 px of title bar and borders (Windows'
        // default metrics scaled; not measured here), with the notice too.
        QTest::newRow("1366x768 at 1.25 under Windows' task bar and title bar, no engine yet")
            << QSize(1366, 768 - 60 - 49) << QStringLiteral("1.25") << true << true;
    }
    void window_fits()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QFETCH(bool, all_rows);
        QFETCH(bool, no_engine);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QJsonObject one{{QStringLiteral("name"), QStringLiteral("case")},
                              {QStringLiteral("x"), 0},
                              {QStringLiteral("y"), 0},
                              {QStringLiteral("width"), screen.width()},
                              {QStringLiteral("height"), screen.height()},
                              {QStringLiteral("logicalDpi"), 96},
                              {QStringLiteral("logicalBaseDpi"), 96},
                              {QStringLiteral("dpr"), 1}};
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{one}}}).toJson());
        file.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QStringLiteral("OSTRAFEN_ALL_ROWS"), all_rows ? QStringLiteral("1") : QStringLiteral("0"));
        env.insert(QStringLiteral("OSTRAFEN_NO_ENGINE"), no_engine ? QStringLiteral("1") : QStringLiteral("0"));
        run_child(env);
    }

    // A 1366 x 768 laptop at 125 % under a window manager: every verdict and
    // three lines of the log in sight with the title bar it really draws,
    // at start and after a mode search, and on a first start with the
    // engine notice above the page.
    void window_fits_under_a_window_manager_data()
    {
        QTest::addColumn<bool>("no_engine");
        QTest::newRow("engine in place") << false;
        QTest::newRow("no engine yet") << true;
    }
    void window_fits_under_a_window_manager()
    {
        QFETCH(bool, no_engine);
        xdisplay::PrivateDisplay x("1366x768x24", {"openbox"});
        if (!x.why_not.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no window manager here: ") + x.why_not));
        // A desktop's window manager runs before any program opens a window;
        // a window mapped while Openbox is still taking over the screen may
        // never be framed. Openbox runs its start-up command once it manages
        // the screen.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ready = dir.filePath(QStringLiteral("wm-ready"));
        const std::string touch = "touch '" + ready.toStdString() + "'";
        const pid_t wm = xdisplay::spawn({"openbox", "--sm-disable", "--startup", touch});
        QVERIFY(wm > 0);
        const auto end_wm = qScopeGuard([wm] { xdisplay::end(wm); });
        QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(ready); }, 30000), "Openbox did not take over the screen");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x.display));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.25"));
        env.insert(QStringLiteral("OSTRAFEN_ALL_ROWS"), QStringLiteral("1"));
        env.insert(QStringLiteral("OSTRAFEN_NO_ENGINE"), no_engine ? QStringLiteral("1") : QStringLiteral("0"));
        run_child(env);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--case") == 0)
        return run_case(argc, argv);
    QApplication app(argc, argv);
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
