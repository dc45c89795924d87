// The sc simulator must answer like Windows' sc, or every test built on it
// proves nothing.
#include "engine/sc_runner.h"

#include "sc_simulator.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ostrafen;
using sctest::exit_code_of;
using sctest::ScSimulator;

namespace {
// The one service the table rows work on. The simulator is new for each row, so the name can be
// reused without leftovers.
const QString SVC = QStringLiteral("Svc");
// Starts at FAILED because the words before it depend on the command: a row puts "[SC] OpenService
// ", "[SC] StartService: OpenService " or "[SC] EnumQueryServicesStatus:OpenService " in front.
const QString DOES_NOT_EXIST = QStringLiteral("FAILED 1060:\n\nThe specified service does not exist as an installed service.");

// Puts the program name in front, as the runner expects it in the first element. Callers pass the
// arguments alone, which is also the form in which the simulator's command log lists them.
CommandResult sc(const QStringList& args)
{
    return sc_komutu_calistir(QStringList{QStringLiteral("sc")} + args);
}
} // namespace

// Qt Test calls init and cleanup around each row of a data function, so state, injected faults and
// the command log do not carry over from one row to the next.
class TestScSimulator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A QVERIFY that fails in init keeps the test function from running, so no command is sent
        // through a simulator that could not be set up.
        _sim = std::make_unique<ScSimulator>();
        QVERIFY(_sim->is_valid());
    }

    // Ends the old simulator before init builds the next. Without it, the assignment in init would
    // construct the new one while the old one is still alive.
    void cleanup() { _sim.reset(); }

    void command_data()
    {
        QTest::addColumn<QString>("before"); // seeded state of Svc, empty: absent
        QTest::addColumn<QStringList>("args");
        // Tests pass this through exit_code_of before comparing, because a process's exit status
        // may not hold it: on Unix only the low eight bits survive, so 1060 arrives as 36.
        QTest::addColumn<int>("code");       // as Windows gives it
        QTest::addColumn<QString>("output"); // a part of standard output
        QTest::addColumn<QString>("after");  // state of Svc afterwards, empty: absent

        // A null string serves both as "do not seed" and as the expected state of an absent
        // service; QString compares null and empty as equal.
        const QString none;
        const QString stopped = QStringLiteral("STOPPED"), running = QStringLiteral("RUNNING");
        const auto args = [](std::initializer_list<const char*> a) {
            QStringList l;
            for (const char* s : a)
                l << QString::fromUtf8(s);
            return l;
        };
        // A key such as binPath= and its value are two separate arguments. The value "x y" holds a
        // blank and must still count as one.
        QTest::newRow("create") << none << args({"create", "Svc", "binPath=", "x y", "start=", "auto"}) << 0
                                << QStringLiteral("[SC] CreateService SUCCESS") << stopped;
        QTest::newRow("create existing") << stopped << args({"create", "Svc", "binPath=", "x"}) << 1073
                                         << QStringLiteral("[SC] CreateService FAILED 1073:\n\nThe specified service already exists.")
                                         << stopped;
        // Joined to its value, the key is not recognised: the answer is the usage text with 1639,
        // and no service is created.
        QTest::newRow("create, key and value joined") << none << args({"create", "Svc", "binPath=x"}) << 1639
                                                      << QStringLiteral("USAGE:") << none;
        QTest::newRow("create without binPath") << none << args({"create", "Svc", "start=", "auto"}) << 1639
                                                << QStringLiteral("USAGE:") << none;
        QTest::newRow("description") << stopped << args({"description", "Svc", "a b"}) << 0
                                     << QStringLiteral("[SC] ChangeServiceConfig2 SUCCESS") << stopped;
        QTest::newRow("description missing") << none << args({"description", "Svc", "a b"}) << 1060
                                             << QStringLiteral("[SC] OpenService ") + DOES_NOT_EXIST << none;
        // The answer names the pending state, while the service already reads as RUNNING when the
        // test looks afterwards. The stop row has the same pair, STOP_PENDING then STOPPED.
        QTest::newRow("start") << stopped << args({"start", "Svc"}) << 0
                               << QStringLiteral("STATE              : 2  START_PENDING") << running;
        QTest::newRow("start running") << running << args({"start", "Svc"}) << 1056
                                       << QStringLiteral("[SC] StartService FAILED 1056:\n\nAn instance of the service is already running.")
                                       << running;
        QTest::newRow("start missing") << none << args({"start", "Svc"}) << 1060
                                       << QStringLiteral("[SC] StartService: OpenService ") + DOES_NOT_EXIST << none;
        QTest::newRow("stop") << running << args({"stop", "Svc"}) << 0
                              << QStringLiteral("STATE              : 3  STOP_PENDING") << stopped;
        QTest::newRow("stop stopped") << stopped << args({"stop", "Svc"}) << 1062
                                      << QStringLiteral("[SC] ControlService FAILED 1062:\n\nThe service has not been started.")
                                      << stopped;
        // A service still starting takes no stop: the code is 1061, not the 1062 of a stopped one,
        // and its state stays as it was.
        QTest::newRow("stop starting") << QStringLiteral("START_PENDING") << args({"stop", "Svc"}) << 1061
                                       << QStringLiteral("FAILED 1061:") << QStringLiteral("START_PENDING");
        QTest::newRow("stop missing") << none << args({"stop", "Svc"}) << 1060
                                      << QStringLiteral("[SC] OpenService ") + DOES_NOT_EXIST << none;
        // Deleting a running service removes it at once here; no stop is needed first.
        QTest::newRow("delete running") << running << args({"delete", "Svc"}) << 0
                                        << QStringLiteral("[SC] DeleteService SUCCESS") << none;
        QTest::newRow("delete missing") << none << args({"delete", "Svc"}) << 1060
                                        << QStringLiteral("[SC] OpenService ") + DOES_NOT_EXIST << none;
        // The blanks before the line ends belong to the layout of query. The qc row below has none
        // after the service name.
        QTest::newRow("query") << stopped << args({"query", "Svc"}) << 0
                               << QStringLiteral("SERVICE_NAME: Svc \n        TYPE               : 10  WIN32_OWN_PROCESS  \n"
                                                 "        STATE              : 1  STOPPED \n")
                               << stopped;
        QTest::newRow("query missing") << none << args({"query", "Svc"}) << 1060
                                       << QStringLiteral("[SC] EnumQueryServicesStatus:OpenService ") + DOES_NOT_EXIST
                                       << none;
        // Windows' layout of the configuration, the image path as created.
        QTest::newRow("qc") << stopped << args({"qc", "Svc"}) << 0
                            << QStringLiteral("[SC] QueryServiceConfig SUCCESS\n\nSERVICE_NAME: Svc\n"
                                              "        TYPE               : 10  WIN32_OWN_PROCESS\n"
                                              "        START_TYPE         : 2   AUTO_START\n"
                                              "        ERROR_CONTROL      : 1   NORMAL\n"
                                              "        BINARY_PATH_NAME   : seeded\n"
                                              "        LOAD_ORDER_GROUP   : \n"
                                              "        TAG                : 0\n"
                                              "        DISPLAY_NAME       : Svc\n"
                                              "        DEPENDENCIES       : \n"
                                              "        SERVICE_START_NAME : LocalSystem")
                            << stopped;
        QTest::newRow("qc missing") << none << args({"qc", "Svc"}) << 1060
                                    << QStringLiteral("[SC] OpenService ") + DOES_NOT_EXIST << none;
        QTest::newRow("extra argument") << stopped << args({"start", "Svc", "now"}) << 1639 << QStringLiteral("USAGE:")
                                        << stopped;
        QTest::newRow("unknown command") << stopped << args({"pause", "Svc"}) << 1639 << QStringLiteral("USAGE:") << stopped;
        // The slash is refused as a bad name (123) before the question whether such a service
        // exists, which would give 1060.
        QTest::newRow("name with a separator") << none << args({"query", "a/b"}) << 123
                                               << QStringLiteral("FAILED 123:") << none;
    }

    // Seeds the service if the row names a state, sends one command and checks everything it
    // leaves behind: exit code, both output streams, the service's state and the command log.
    void command()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, output);
        QFETCH(QString, after);
        if (!before.isEmpty())
            _sim->install(SVC, before);

        const CommandResult r = sc(args);
        QCOMPARE(r.exit_code, exit_code_of(code));
        // Only a part is compared, so a row can leave out text such as the rest of the usage
        // message. The whole output is shown when the check fails.
        QVERIFY2(r.output.contains(output), qPrintable(r.output));
        QCOMPARE(r.error, QString());
        QCOMPARE(_sim->service(SVC).value(QStringLiteral("state")), after);
        // Exactly one entry, with the argument boundaries kept. Refused commands and usage errors
        // are logged too, since rows of both kinds pass through here.
        QCOMPARE(_sim->commands(), QList<QStringList>{args});
    }

    // The image path reads back from qc exactly as create was given it,
    // quotes and blanks included.
    void qc_shows_the_created_image_path()
    {
        // Quotes around a path with blanks, followed by options, as a service's image path needs
        // them. The letters are plain ASCII, which reads the same in UTF-8 and in code page 1254.
        const QString path = QStringLiteral("\"C:\\Program Files\\Ozel Klasor\\ostrafen.exe\" -5 --set-ttl 5");
        QCOMPARE(sc({QStringLiteral("create"), SVC, QStringLiteral("binPath="), path, QStringLiteral("start="),
                     QStringLiteral("auto")})
                     .exit_code,
                 0);
        const CommandResult r = sc({QStringLiteral("qc"), SVC});
        QCOMPARE(r.exit_code, 0);
        // The line breaks on both sides pin the entire line, so a trimmed, requoted or extended
        // path would not match.
        QVERIFY2(r.output.contains(QStringLiteral("\n        BINARY_PATH_NAME   : ") + path + QLatin1Char('\n')),
                 qPrintable(r.output));
    }

    // Faults are read afresh by each command; a name-specific one wins.
    void faults_per_command_and_name()
    {
        _sim->install(QStringLiteral("A"), QStringLiteral("STOPPED"));
        _sim->install(QStringLiteral("B"), QStringLiteral("STOPPED"));
        // The general fault covers any service name. A gets its own as well, so A must answer 9
        // and B must answer 7.
        _sim->fail(QStringLiteral("start"), 7, "genel");
        // The byte FD is ı in code page 1254, the encoding in which the runner reads standard
        // error.
        _sim->fail(QStringLiteral("start"), 9, "yaln\xfdz A", QStringLiteral("A"));

        CommandResult a = sc({QStringLiteral("start"), QStringLiteral("A")});
        CommandResult b = sc({QStringLiteral("start"), QStringLiteral("B")});
        QCOMPARE(a.exit_code, 9);
        QCOMPARE(a.error, QStringLiteral("yalnız A"));
        // Compared whole: for 9 the simulator has no system message, so the text ends at the
        // colon.
        QCOMPARE(a.output, QStringLiteral("[SC] StartService FAILED 9:"));
        QCOMPARE(b.exit_code, 7);
        QCOMPARE(b.error, QStringLiteral("genel"));
        QCOMPARE(_sim->service(QStringLiteral("A")).value(QStringLiteral("state")), QStringLiteral("STOPPED"));

        // Both have to go, as the general fault would still apply to A once its own is cleared.
        _sim->clear_fail(QStringLiteral("start"), QStringLiteral("A"));
        _sim->clear_fail(QStringLiteral("start"));
        QCOMPARE(sc({QStringLiteral("start"), QStringLiteral("A")}).exit_code, 0);
        QCOMPARE(_sim->service(QStringLiteral("A")).value(QStringLiteral("state")), QStringLiteral("RUNNING"));
    }

    // An injected failure is reported the way Windows' sc reports its own:
    // on standard output, naming the operation and the code, with the
    // system's message; standard error gets only what the test asked for.
    void injected_failure_on_stdout_data()
    {
        // The rows below may use plain literals for the QString columns, because QTestData stores
        // a const char* as a QString.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::newRow("query, no such service")
            << "query" << 1060 << QStringLiteral("[SC] EnumQueryServicesStatus:OpenService ") + DOES_NOT_EXIST;
        QTest::newRow("start, no answer")
            << "start" << 1053
            << "[SC] StartService FAILED 1053:\n\nThe service did not respond to the start or control request in a "
               "timely fashion.";
        QTest::newRow("stop, refused") << "stop" << 5 << "[SC] ControlService FAILED 5:\n\nAccess is denied.";
        QTest::newRow("delete, marked") << "delete" << 1072
                                        << "[SC] DeleteService FAILED 1072:\n\nThe specified service has been "
                                           "marked for deletion.";
        QTest::newRow("create, code without a message") << "create" << 7 << "[SC] CreateService FAILED 7:";
    }

    // The service is seeded as RUNNING for every row, so without the fault start would answer 1056
    // and create 1073. Getting the row's code instead shows that an injected fault comes before
    // the simulator's own look at the state.
    void injected_failure_on_stdout()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        QFETCH(QString, output);
        _sim->install(SVC, QStringLiteral("RUNNING"));
        _sim->fail(command, code);
        QStringList args{command, SVC};
        // A create without binPath= is a usage error (1639), which must not get in the way of the
        // injected code.
        if (command == QLatin1String("create"))
            args << QStringLiteral("binPath=") << QStringLiteral("x");
        const CommandResult r = sc(args);
        QCOMPARE(r.exit_code, exit_code_of(code));
        QCOMPARE(r.output, output);
        QCOMPARE(r.error, QString());
        QCOMPARE(_sim->service(SVC).value(QStringLiteral("state")), QStringLiteral("RUNNING"));
    }

    // Runs the program directly with a state path of its own. Neither a nor b exists, so it has to
    // make the parents too, and even a query that finds nothing (1060) must leave the services
    // folder and the log.
    void state_folder_created()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath(QStringLiteral("a/b"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OSTRAFEN_SC_STATE"), state);
        p.setProcessEnvironment(env);
        // The program is looked up on the PATH of the test process, not on that of the environment
        // given to the child.
        p.start(QStandardPaths::findExecutable(QStringLiteral("sc")), {QStringLiteral("query"), SVC});
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitCode(), exit_code_of(1060));
        QVERIFY(QDir(state).exists(QStringLiteral("services")));
        QVERIFY(QFileInfo::exists(state + QStringLiteral("/commands.log")));
    }

    // With no state folder named, the program must fail and say which variable it needs, not fall
    // back to some default place. The exact exit code is left open.
    void state_folder_required()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("OSTRAFEN_SC_STATE"));
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(QStringLiteral("sc")), {QStringLiteral("query"), SVC});
        QVERIFY(p.waitForFinished(-1));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(p.readAllStandardError().contains("OSTRAFEN_SC_STATE"));
    }

private:
    std::unique_ptr<ScSimulator> _sim;
};

// A QCoreApplication is enough for QProcess, so the test needs no display. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestScSimulator)
#include "tst_sc_simulator.moc"
