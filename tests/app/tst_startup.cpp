/*
 * Tests start-up without opening the real window: the paths derived from where the executable
 * lies, the choice between relaunching and running the GUI, the crash report with its message box,
 * and the arithmetic that fits a window to its screen. gui_main reaches the outside through a
 * StartupSeams value; seams() fills one with lambdas that write into a Calls object, so a case
 * runs gui_main and then reads what was recorded. Cases that look for a report use a temporary
 * folder, since the report lands beside the executable path given to runtime_paths_for. The sizing
 * cases are tables of plain values.
 */
#include "app/crash_report.h"
#include "app/runtime_paths.h"
#include "app/startup.h"
#include "app/window_fit.h"
#include "platform/program_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace ostrafen;

namespace {

// Made anew for each case, so the counters start at zero. The strings keep only the latest call's
// arguments; the counters tell whether there was more than one call.
struct Calls {
    int relaunches = 0;
    QString program, parameters;
    int gui_runs = 0;
    int boxes = 0;
    QString box_title, box_text;
};

// Three of the lambdas hold c by reference, so the Calls object must outlive both the returned
// seams and the gui_main call that uses them. admin and gui are copied.
StartupSeams seams(Calls& c, bool admin, std::function<int(QStringList&)> gui)
{
    StartupSeams s;
    s.is_admin = [admin] { return admin; };
    s.relaunch_elevated = [&c](const QString& p, const QString& a) {
        ++c.relaunches;
        c.program = p;
        c.parameters = a;
    };
    // The run is counted before gui is called, so a gui that throws is still counted and its
    // exception passes on to gui_main.
    s.run_gui = [&c, gui](QStringList& trail) {
        ++c.gui_runs;
        return gui(trail);
    };
    s.show_error = [&c](const QString& t, const QString& x) {
        ++c.boxes;
        c.box_title = t;
        c.box_text = x;
    };
    return s;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers therefore
// check for content that must be there, not only for content that must be absent.
QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A type of its own, derived from std::runtime_error, so that the report can be checked for the
// name of the thrown type and not just of a base class it is caught by.
class BuildFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The engine lies in a folder named after the architecture, the settings file directly beside
    // the program: x86 gives /opt/ostrafen/x86/ostrafen.exe.
    void paths_beside_the_executable()
    {
        const RuntimePaths p = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86"));
        // On Windows this turns the slashes into backslashes and elsewhere it changes nothing, so
        // one literal serves as the expected value on both.
        const auto n = [](const char* s) { return QDir::toNativeSeparators(QString::fromUtf8(s)); };
        QCOMPARE(p.application_path, n("/opt/ostrafen"));
        QCOMPARE(p.BUNDLE_DIR, n("/opt/ostrafen"));
        QCOMPARE(p.BASE_DIR, p.BUNDLE_DIR);
        QCOMPARE(p.ARCH, QStringLiteral("x86"));
        QCOMPARE(p.EXE_PATH, n("/opt/ostrafen/x86/ostrafen.exe"));
        QCOMPARE(p.CONFIG_DOSYASI, n("/opt/ostrafen/gui_config.json"));
        // Without a Program Files folder (tests, tools): one beside the program.
        QCOMPARE(p.KORUMALI_KOK, n("/opt/ostrafen/Program Files/Ostrafen"));
        // A folder with a space and letters outside ASCII must come through unchanged. The third
        // argument is the Program Files folder, to which Ostrafen is appended.
        const RuntimePaths w = runtime_paths_for(QStringLiteral("/home/u/İndirilenler/Ostrafen 4.0/ostrafen-gui"),
                                                 QStringLiteral("x86_64"), n("/pf"));
        QCOMPARE(w.KORUMALI_KOK, n("/pf/Ostrafen"));
        // The copy goes from the architecture folder beside the program to a folder of the same
        // name under the protected root.
        const MotorKopyasi k = service_engine_copy(w);
        QCOMPARE(k.kaynak, n("/home/u/İndirilenler/Ostrafen 4.0/x86_64"));
        QCOMPARE(k.hedef_motor(), n("/pf/Ostrafen/x86_64/ostrafen.exe"));
    }

    // Off Windows the stand-ins and tests choose the protected root.
    void program_files_from_the_environment()
    {
        // The environment belongs to the whole process, so the value found here is kept and put
        // back for the cases that follow.
        const QByteArray saved = qgetenv("OSTRAFEN_PROGRAM_FILES");
        qputenv("OSTRAFEN_PROGRAM_FILES", "/tmp/Program Files");
        QCOMPARE(program_files_dir(), QStringLiteral("/tmp/Program Files"));
        qunsetenv("OSTRAFEN_PROGRAM_FILES");
        QCOMPARE(program_files_dir(), QStringLiteral("/opt"));
        // At this point the variable is unset. Only a non-empty earlier value is written back.
        if (!saved.isEmpty())
            qputenv("OSTRAFEN_PROGRAM_FILES", saved);
    }

    void this_process_paths()
    {
        // The running test binary stands in for the panel's executable.
        const RuntimePaths& p = runtime_paths();
        // Compared as QDir and not as text, so a different spelling of the separators does not
        // matter.
        QCOMPARE(QDir(p.application_path), QDir(QCoreApplication::applicationDirPath()));
        QVERIFY(p.ARCH == QLatin1String("x86_64") || p.ARCH == QLatin1String("x86"));
        QVERIFY(p.EXE_PATH.endsWith(QDir::toNativeSeparators(p.ARCH + QStringLiteral("/ostrafen.exe"))));
    }

    void without_rights_relaunches_and_ends()
    {
        QTemporaryDir dir;
        Calls c;
        const RuntimePaths p = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        // The GUI lambda returns 0 as well, so rc alone does not show which way was taken; the
        // counters below do.
        const int rc = gui_main(p, QStringLiteral("C:\\Ostrafen\\ostrafen-gui.exe"),
                                seams(c, false, [](QStringList&) { return 0; }));
        QCOMPARE(rc, 0);
        QCOMPARE(c.relaunches, 1);
        QCOMPARE(c.program, QStringLiteral("C:\\Ostrafen\\ostrafen-gui.exe"));
        // The parameters begin with the program's own path, in quotes so that a path with spaces
        // stays one argument.
        QCOMPARE(c.parameters, QStringLiteral("\"C:\\Ostrafen\\ostrafen-gui.exe\""));
        // No window, no message, no crash report.
        QCOMPARE(c.gui_runs, 0);
        QCOMPARE(c.boxes, 0);
        QVERIFY(!QFile::exists(dir.filePath(CRASH_REPORT_FILE)));
    }

    void with_rights_runs_the_gui_only()
    {
        Calls c;
        const RuntimePaths p = runtime_paths_for(QStringLiteral("/nowhere/x"), QStringLiteral("x86_64"));
        // 7 is neither success nor a usual failure code, so the check shows that the GUI's own
        // result is handed back unchanged.
        QCOMPARE(gui_main(p, QStringLiteral("/nowhere/x"), seams(c, true, [](QStringList&) { return 7; })), 7);
        QCOMPARE(c.relaunches, 0);
        QCOMPARE(c.gui_runs, 1);
        QCOMPARE(c.boxes, 0);
    }

    void build_failure_writes_report_and_shows_box()
    {
        QTemporaryDir dir;
        const QString report = dir.filePath(CRASH_REPORT_FILE);
        {
            // A large old report is laid down first: appending to it, or overwriting it without
            // cutting it to length, would leave a run of x behind for the check below to find.
            QFile old(report);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4096, 'x'));
        }
        Calls c;
        const RuntimePaths p = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        // The step is added to the trail before the throw. gui_main sees it although the GUI never
        // returned, because the trail is passed by reference.
        const int rc = gui_main(p, QStringLiteral("x"), seams(c, true, [](QStringList& trail) -> int {
                                    trail << QStringLiteral("main: OstrafenApp oluşturuluyor");
                                    throw BuildFailure("kart kurulamadı: çğüşöı");
                                }));
        QVERIFY(rc != 0);

        const QByteArray bytes = read_all(report);
        // The report is UTF-8 without a byte order mark; the Turkish letters checked below show
        // that the encoding holds.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains("xxxx")); // old report replaced
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));              // every line ends CR LF
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(text.contains(QStringLiteral("main: OstrafenApp oluşturuluyor")));
        // The last line is the type name and the message. endsWith leaves open what stands before
        // the name, such as a namespace.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("BuildFailure: kart kurulamadı: çğüşöı")));

        QCOMPARE(c.boxes, 1);
        QCOMPARE(c.box_title, QStringLiteral("Kritik Hata"));
        // Five lines: heading, blank, the message without its type name, blank, and the report's
        // file name.
        QCOMPARE(c.box_text.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("GUI başlatılamadı:"), QString(),
                              QStringLiteral("kart kurulamadı: çğüşöı"), QString(),
                              QStringLiteral("Detaylar: gui_hata.txt")}));
    }

    // No folder can be made under /proc, so writing the report fails. That must not keep the box
    // from being asked for, nor turn the result into success.
    void failure_with_unwritable_report_still_shows_box()
    {
        Calls c;
        const RuntimePaths p =
            runtime_paths_for(QStringLiteral("/proc/definitely/not/here/x"), QStringLiteral("x86_64"));
        auto s = seams(c, true, [](QStringList&) -> int { throw std::runtime_error("boom"); });
        // Replaces the recorder from seams(). It counts first and throws afterwards, so the count
        // proves the call; gui_main has to swallow the exception for the case to reach its checks.
        s.show_error = [&c](const QString&, const QString&) {
            ++c.boxes;
            throw std::runtime_error("no display");  // a box that cannot be shown is ignored
        };
        QVERIFY(gui_main(p, QStringLiteral("x"), s) != 0);
        QCOMPARE(c.boxes, 1);
    }

    // Each size keeps the design's value where the screen has room and is cut
    // to the screen's available area, less the window's frame, where it has not.
    void window_sizes_fit_the_area_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("start");
        QTest::addColumn<QSize>("minimum");
        // Default margins are zero on all sides, which means no frame.
        const QMargins none;
        // A window manager's title bar of 30 px and 1 px borders.
        const QMargins titled(1, 30, 1, 1);
        // The design asks for 1340x850 at the start and 1180x760 at least. Each side on its own
        // becomes the smaller of that value and the area less the frame.
        QTest::newRow("room for both") << QSize(1920, 1040) << none << QSize(1340, 850) << QSize(1180, 760);
        QTest::newRow("room for both with a frame") << QSize(1920, 1040) << titled << QSize(1340, 850) << QSize(1180, 760);
        QTest::newRow("room for the minimum only") << QSize(1280, 800) << none << QSize(1280, 800) << QSize(1180, 760);
        QTest::newRow("150 % on full HD") << QSize(1280, 680) << none << QSize(1280, 680) << QSize(1180, 680);
        QTest::newRow("smaller than the minimum") << QSize(1024, 552) << none << QSize(1024, 552) << QSize(1024, 552);
        // Width and height are cut independently: the height falls to 700 for both sizes while the
        // widths keep 1340 and 1180.
        QTest::newRow("wide but short") << QSize(2560, 700) << none << QSize(1340, 700) << QSize(1180, 700);
        // The frame takes 30 + 1 px of height, so 768 - 31 = 737 is left. The width has 1366 - 2 =
        // 1364 px, more than either size needs.
        QTest::newRow("1366x768 with a title bar") << QSize(1366, 768) << titled << QSize(1340, 737) << QSize(1180, 737);
        // 1093 - 2 = 1091 and 614 - 31 = 583 are both below the minimum, so the start size and the
        // minimum become the same.
        QTest::newRow("125 % on 1366x768 with a title bar")
            << QSize(1093, 614) << titled << QSize(1091, 583) << QSize(1091, 583);
        // A default QSize is invalid (-1 x -1). Cutting to it would give a useless window, so the
        // design's values stand; the rows below ask the same where one side is zero.
        QTest::newRow("no screen") << QSize() << titled << QSize(1340, 850) << QSize(1180, 760);
        // A screen that reports no area at all is as good as none known.
        QTest::newRow("empty area") << QSize(0, 0) << none << QSize(1340, 850) << QSize(1180, 760);
        QTest::newRow("no height") << QSize(1920, 0) << none << QSize(1340, 850) << QSize(1180, 760);
        QTest::newRow("no width") << QSize(0, 1040) << none << QSize(1340, 850) << QSize(1180, 760);
    }
    void window_sizes_fit_the_area()
    {
        QFETCH(QSize, area);
        QFETCH(QMargins, frame);
        QFETCH(QSize, start);
        QFETCH(QSize, minimum);
        const WindowSizes w = window_sizes(area, frame);
        QCOMPARE(w.start, start);
        QCOMPARE(w.minimum, minimum);
    }

    // The client geometry that puts the frame inside the area: unchanged
    // where it already is, moved in where it sticks out, made smaller where
    // it is bigger than the area.
    void fitted_geometry_keeps_the_frame_inside_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1366, 768);
        QTest::newRow("fits") << QRect(100, 80, 1180, 600) << screen << QRect(100, 80, 1180, 600);
        // With its frame the window would be 850 + 31 = 881 px high on 768. The position already
        // leaves room for the title bar, so only the height shrinks, to 737.
        QTest::newRow("too tall, placed at the top")
            << QRect(1, 30, 1340, 850) << screen << QRect(1, 30, 1340, 768 - 31);
        // The frame would end at 300 + 600 + 1 = 901. Moving is enough: the client's top goes to
        // 768 - 1 - 600 = 167 and its size stays.
        QTest::newRow("below the bottom") << QRect(50, 300, 1180, 600) << screen << QRect(50, 768 - 1 - 600, 1180, 600);
        QTest::newRow("left of the screen") << QRect(-200, 30, 1180, 600) << screen << QRect(1, 30, 1180, 600);
        QTest::newRow("past the right edge") << QRect(400, 30, 1180, 600) << screen << QRect(1366 - 1 - 1180, 30, 1180, 600);
        // The area starts at y = 24, so the client starts at 24 + 30 = 54. 730 + 31 = 761 px do
        // not fit into 744, so the height becomes 713.
        QTest::newRow("area below a top panel")
            << QRect(1, 30, 1180, 730) << QRect(0, 24, 1366, 744) << QRect(1, 54, 1180, 744 - 31);
        QTest::newRow("no area") << QRect(1, 30, 1340, 850) << QRect() << QRect(1, 30, 1340, 850);
    }
    void fitted_geometry_keeps_the_frame_inside()
    {
        QFETCH(QRect, client);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        const QMargins frame(1, 30, 1, 1);
        const QRect got = fitted_geometry(client, frame, area);
        QCOMPARE(got, fitted);
        // Checks the rule itself beside the table's numbers: the client with the frame added lies
        // inside the area. The row without an area has nothing to lie inside.
        if (area.isValid())
            QVERIFY(area.contains(got.marginsAdded(frame)));
    }

    void multi_line_message_keeps_crlf()
    {
        // The parts are the trail, the type name and the message. A lone LF becomes CR LF while an
        // existing CR LF is not doubled, and the trail line is indented by two spaces.
        const QString t = crash_report_text({{QStringLiteral("a")}, QStringLiteral("K"), QStringLiteral("l1\nl2\r\nl3")});
        QCOMPARE(t, QStringLiteral("Traceback (most recent call last):\r\n  a\r\nK: l1\r\nl2\r\nl3\r\n"));
    }
};

// Creates an application object before the cases run; applicationDirPath() in this_process_paths
// needs one.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
