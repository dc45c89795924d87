// The start-up path with the program's own application object: no
// QApplication exists before a case runs, as in main().
#include "app/crash_report.h"
#include "app/runtime_paths.h"
#include "app/startup.h"
#include "app/window_fit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>

using namespace ostrafen;

namespace {

// QApplication keeps a reference to argc and may alter the arguments, so these live at file scope
// and outlast every application a case creates. The name is a writable array and the list ends in
// a null pointer.
int argc_ = 1;
char arg0_[] = "tst_startup_gui";
char* argv_[] = {arg0_, nullptr};

// had_application has to be noted during the call, because the application is gone again once
// gui_main has returned.
struct Box {
    int calls = 0;
    bool had_application = false;
    QString title, text;
};

// The program's seams with rights granted, the window built by `build`, and
// a box that notes whether an application still existed when it was asked.
StartupSeams seams(Box& box, WindowBuilder build)
{
    StartupSeams s = real_startup_seams(argc_, argv_);
    s.is_admin = [] { return true; };
    // QFAIL marks the case as failed and returns from this lambda only; gui_main carries on.
    s.relaunch_elevated = [](const QString&, const QString&) { QFAIL("no relaunch with rights"); };
    // The real run_gui runs here; only the content of the window comes from the case.
    s.run_gui = [build = std::move(build)](QStringList& trail) { return run_gui(trail, build); };
    s.show_error = [&box](const QString& title, const QString& text) {
        ++box.calls;
        // A plain QCoreApplication would not do, since a message box is a widget and needs a
        // QApplication.
        box.had_application = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
        box.title = title;
        box.text = text;
    };
    return s;
}

} // namespace

// The cases share one process and Qt allows one application object at a time, so each case must
// leave none behind for the next.
class TestStartupGui : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failing_window_shows_the_box_data()
    {
        QTest::addColumn<bool>("standard"); // a std::exception, or anything else
        QTest::addColumn<QString>("message");
        QTest::newRow("exception") << true << QStringLiteral("kart kurulamadı");
        QTest::newRow("unknown throw") << false << QStringLiteral("bilinmeyen hata");
    }
    void failing_window_shows_the_box()
    {
        QFETCH(bool, standard);
        QFETCH(QString, message);
        QVERIFY(!QCoreApplication::instance());
        QTemporaryDir dir;
        const RuntimePaths p =
            runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        Box box;
        // The return type is spelled out because a body that only throws would be deduced as void
        // and would not fit WindowBuilder.
        const int rc = gui_main(p, QStringLiteral("x"), seams(box, [standard](QWidget&) -> std::unique_ptr<QObject> {
                                    if (standard)
                                        throw std::runtime_error("kart kurulamadı");
                                    // An int is no std::exception and carries no text, hence the
                                    // general message in the table.
                                    throw 42;
                                }));
        QVERIFY(rc != 0);
        QCOMPARE(box.calls, 1);
        QVERIFY(box.had_application);
        QCOMPARE(box.title, KRITIK_HATA_BASLIK);
        QCOMPARE(box.text, crash_box_text(message));
        QVERIFY(QFile::exists(dir.filePath(CRASH_REPORT_FILE)));
        QVERIFY(!QCoreApplication::instance()); // ended with the start-up
    }

    // The window opens within its screen and the event loop ends normally:
    // no box, no report.
    void window_runs_and_fits_its_screen()
    {
        QTemporaryDir dir;
        const RuntimePaths p =
            runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        Box box;
        QSize size, area;
        const int rc = gui_main(p, QStringLiteral("x"), seams(box, [&](QWidget& root) -> std::unique_ptr<QObject> {
                                    auto ctx = std::make_unique<QObject>();
                                    // With a delay of 0 the timer fires once the event loop turns,
                                    // after the builder has returned, so the size read is that of
                                    // the opened window. Tying it to ctx means it does not fire if
                                    // ctx has been destroyed.
                                    QTimer::singleShot(0, ctx.get(), [&] {
                                        size = root.size();
                                        area = available_area(&root);
                                        // Ends the event loop with code 0, which gui_main hands
                                        // back as rc.
                                        QCoreApplication::quit();
                                    });
                                    return ctx;
                                }));
        QCOMPARE(rc, 0);
        QCOMPARE(box.calls, 0);
        QVERIFY(!QFile::exists(dir.filePath(CRASH_REPORT_FILE)));
        QVERIFY(area.isValid());
        // The first two places take the window's size; %3 and %4 stay open for the area, filled in
        // where the message is used.
        const QString seen = QStringLiteral("%1x%2 on %3x%4").arg(size.width()).arg(size.height());
        QVERIFY2(area.width() >= size.width() && area.height() >= size.height(),
                 qPrintable(seen.arg(area.width()).arg(area.height())));
    }
};

// Creates no application object, which leaves the start-up free to make its own.
QTEST_APPLESS_MAIN(TestStartupGui)
#include "tst_startup_gui.moc"
