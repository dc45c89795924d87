/*
 * Checks how the text and exit code of an sc query are turned into a service state, and that the
 * same answer comes out when the query goes through the command runner. The classify rows feed
 * hand-made results straight to the classifier, with no command run. The other tests set up a
 * simulated service, then query it with sc_komutu_calistir as the runner and compare both the
 * answer and the commands the simulator recorded. The simulator is shared through _sim and
 * replaced for every data row.
 */
#include "engine/sc_runner.h"
#include "engine/service_control.h"

#include "sc_simulator.h"

#include <QTest>

#include <memory>

using namespace ostrafen;
using sctest::exit_code_of;
using sctest::ScSimulator;

// The private slots are found by name through the meta-object: a slot ending in _data supplies the
// rows for the slot without that suffix. Renaming one of a pair breaks the link.
class TestServiceState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each row, not just each function, and a failed QVERIFY here keeps
    // that row's test body from running.
    void init()
    {
        _sim = std::make_unique<ScSimulator>();
        QVERIFY(_sim->is_valid());
    }

    // Dropping the simulator after each row keeps its installed services, faults and recorded
    // commands from reaching the next one.
    void cleanup() { _sim.reset(); }

    // Values must be streamed in the order and with the exact types of the columns, since Qt Test
    // checks them at run time.
    void classify_data()
    {
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");
        const QString none;
        QTest::newRow("running") << 0 << QStringLiteral("STATE : 4  RUNNING") << none << ServiceState::RUNNING;
        QTest::newRow("stopped") << 0 << QStringLiteral("STATE : 1  STOPPED") << none << ServiceState::STOPPED;
        QTest::newRow("only START_PENDING") << 0 << QStringLiteral("STATE : 2  START_PENDING") << none << ServiceState::STARTING;
        QTest::newRow("only STOP_PENDING") << 0 << QStringLiteral("STATE : 3  STOP_PENDING") << none << ServiceState::STOPPING;
        // Only "no such service" (1060, in sc's message or as the exit code)
        // means not installed; any other failure leaves the state unknown.
        QTest::newRow("no such service, saying RUNNING")
            << exit_code_of(1060)
            << QStringLiteral("[SC] EnumQueryServicesStatus:OpenService FAILED 1060:\n\n"
                              "The specified service does not exist as an installed service.\nRUNNING")
            << none << ServiceState::NOT_INSTALLED;
        // With no text at all, the exit code alone has to be enough.
        QTest::newRow("no such service, code only") << 1060 << none << none << ServiceState::NOT_INSTALLED;
        QTest::newRow("access denied") << exit_code_of(5)
                                       << QStringLiteral("[SC] OpenService FAILED 5:\n\nAccess is denied.") << none
                                       << ServiceState::UNKNOWN;
        QTest::newRow("RPC server unavailable")
            << exit_code_of(1722) << QStringLiteral("[SC] OpenSCManager FAILED 1722:\n\nThe RPC server is unavailable.")
            << none << ServiceState::UNKNOWN;
        // sc never answered: nothing is known about the service.
        QTest::newRow("could not run") << -1 << none << QStringLiteral("No such file") << ServiceState::UNKNOWN;
        // A state word counts only after exit code 0, so RUNNING is ignored here, as STOPPED is in
        // the next row.
        QTest::newRow("could not run, output anyway") << -1 << QStringLiteral("RUNNING") << none << ServiceState::UNKNOWN;
        QTest::newRow("exit 1 saying STOPPED") << 1 << QStringLiteral("STOPPED") << none << ServiceState::UNKNOWN;
        // The order of the search decides, not the position in the text.
        QTest::newRow("STOPPED before RUNNING") << 0 << QStringLiteral("STOPPED\nRUNNING") << none << ServiceState::RUNNING;
        // START_PENDING comes first in the text, yet STOPPED wins. With the rows around it this
        // fixes the search order: RUNNING, STOPPED, START_PENDING, STOP_PENDING.
        QTest::newRow("STOPPED and START_PENDING") << 0 << QStringLiteral("START_PENDING STOPPED") << none
                                                   << ServiceState::STOPPED;
        QTest::newRow("both pendings") << 0 << QStringLiteral("STOP_PENDING START_PENDING") << none << ServiceState::STARTING;
        // The match is a plain substring search, not a whole-word one.
        QTest::newRow("inside a word") << 0 << QStringLiteral("XRUNNINGX") << none << ServiceState::RUNNING;
        QTest::newRow("lower case") << 0 << QStringLiteral("running stopped") << none << ServiceState::UNKNOWN;
        QTest::newRow("other state") << 0 << QStringLiteral("STATE : 7  PAUSED") << none << ServiceState::UNKNOWN;
        QTest::newRow("empty") << 0 << none << none << ServiceState::UNKNOWN;
        // The error text is never a source for the state, even on exit code 0.
        QTest::newRow("state only in error text") << 0 << none << QStringLiteral("RUNNING") << ServiceState::UNKNOWN;
    }

    void classify()
    {
        QFETCH(int, exit_code);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(QString, expected);
        QCOMPARE(servis_durumu_sinifla(CommandResult{exit_code, output, error}), expected);
    }

    void query_through_sc_data()
    {
        QTest::addColumn<QString>("seeded"); // empty: not installed
        QTest::addColumn<QString>("fault");  // "", "fail" or "crash"
        QTest::addColumn<QString>("expected");
        QTest::newRow("not installed") << QString() << QString() << ServiceState::NOT_INSTALLED;
        QTest::newRow("running") << QStringLiteral("RUNNING") << QString() << ServiceState::RUNNING;
        QTest::newRow("stopped") << QStringLiteral("STOPPED") << QString() << ServiceState::STOPPED;
        QTest::newRow("starting") << QStringLiteral("START_PENDING") << QString() << ServiceState::STARTING;
        QTest::newRow("stopping") << QStringLiteral("STOP_PENDING") << QString() << ServiceState::STOPPING;
        QTest::newRow("paused") << QStringLiteral("PAUSED") << QString() << ServiceState::UNKNOWN;
        // The service is seeded as RUNNING in both fault rows, so a result of running would show
        // that the failure was overlooked.
        QTest::newRow("query denied") << QStringLiteral("RUNNING") << QStringLiteral("fail") << ServiceState::UNKNOWN;
        QTest::newRow("query crashes") << QStringLiteral("RUNNING") << QStringLiteral("crash") << ServiceState::UNKNOWN;
    }

    void query_through_sc()
    {
        QFETCH(QString, seeded);
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        if (!seeded.isEmpty())
            _sim->install(QStringLiteral("Ostrafen"), seeded);
        if (fault == QLatin1String("fail"))
            _sim->fail(QStringLiteral("query"), 5, "RUNNING");
        else if (fault == QLatin1String("crash"))
            _sim->crash(QStringLiteral("query"));

        const ServisSorgusu sorgu = servis_sorgula(sc_komutu_calistir);
        QCOMPARE(sorgu.durum, expected);
        // Only a query that could not run says so, with its reason.
        QCOMPARE(sorgu.calisti, fault != QLatin1String("crash"));
        // The reason is empty exactly when the query ran. For "fail" the state is unknown, yet
        // calisti is true and neden stays empty; for "crash" both flip.
        QCOMPARE(sorgu.neden.isEmpty(), sorgu.calisti);
        // Exactly one command is expected, so a retry or an extra lookup fails the test. The outer
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(_sim->commands(), (QList<QStringList>{{QStringLiteral("query"), QStringLiteral("Ostrafen")}}));
    }

    // A service that dies on its own is seen at the next query.
    void service_stops_by_itself()
    {
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        // With 2, the first two queries still see RUNNING and the third and fourth see STOPPED, so
        // a state remembered between calls would be caught.
        _sim->stop_after(QStringLiteral("Ostrafen"), 2);
        QStringList seen;
        for (int i = 0; i < 4; ++i)
            seen << servis_durumu_kontrol(sc_komutu_calistir);
        QCOMPARE(seen, (QStringList{ServiceState::RUNNING, ServiceState::RUNNING, ServiceState::STOPPED,
                                    ServiceState::STOPPED}));
    }

private:
    std::unique_ptr<ScSimulator> _sim;
};

QTEST_GUILESS_MAIN(TestServiceState)
#include "tst_service_state.moc"
