// Closing the window while everything is under way at once: a service
// procedure waiting in sc, a watchdog poll waiting in sc, a platform test
// whose connections never answer, and a one-shot engine running. The
// window goes within a second, the engine with it; the jobs, which outlive
// the window by design, later finish against nothing.
#include "cards_fixture.h"
#include "faults_util.h"

#include "engine/antifailover.h"
#include "engine/engine_script.h"
#include "engine/oneshot_session.h"
#include "ui/fake_net.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;
using faulttest::ScSwitch;

class TestFaultsClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closing_while_everything_is_under_way()
    {
        const auto net = testing::FakeNet::create();
        const auto sw = std::make_shared<ScSwitch>();
        CardsFixture f(false, [net, sw](AppServices& s) {
            s.connect_platform = net->connector();
            s.runner = ScSwitch::runner(sw);
            // Every query waits in sc, from the start-up's two on (the
            // simulator's folder exists by now).
            QFile(qEnvironmentVariable("OSTRAFEN_SC_STATE") + QStringLiteral("/hang.query")).open(QIODevice::WriteOnly);
        });
        f.app->_periodic_timer.stop();
        enginetest::write_engine(f.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        // Then the watchdog's first poll (its sleeps pass at once here).
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 2);
        f.app->_af_baslat();
        QVERIFY(f.app->antifailover->aktif());
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);

        // The install procedure waits in its first command.
        f.sim.hang(QStringLiteral("stop"));
        CardsFixture::press(f.app->_service_card->_kalici_btn);
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);

        // A platform test whose first connection never answers.
        net->plan({}, true);
        QTest::mousePress(f.app->_platform_card->_platform_test_btn->label(), Qt::LeftButton);
        QTRY_COMPARE(net->started(), 1);

        // A one-shot engine running.
        CardsFixture::press(f.app->_oneshot_card->_tek_toggle_btn);
        QTRY_VERIFY(f.app->_tek_running());
        const std::shared_ptr<TekSeferlikProses> session = f.app->tek_seferlik_proses;
        const qint64 pid = session->pid();
        QVERIFY(enginetest::alive(pid));
        QCOMPARE(sw->in_flight.load(), 4);

        const qint64 ms = faulttest::close_ms(f.app);
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("closing took %1 ms").arg(ms)));
        QVERIFY(session->kill_and_wait(std::chrono::milliseconds(0)));
        QTRY_VERIFY(!enginetest::alive(pid));
        QTRY_VERIFY(!session->running());

        // Let every job go on: each ends, reporting to a window that is gone.
        net->release_all();
        f.sim.release(QStringLiteral("query"));
        f.sim.release(QStringLiteral("stop"));
        QTRY_COMPARE(net->calls(0).size(), qsizetype(10));
        // The platform card outlives the application object here, as the
        // window's widgets do: its results arrive and are shown, and what
        // it would log goes nowhere.
        const PlatformCard* card = f.root.findChild<PlatformCard*>();
        QVERIFY(card);
        QTRY_COMPARE(card->_platform_test_btn->text(), QStringLiteral("▶  Tekrar Test Et"));
        // The procedure's last command is its state query; the watchdog,
        // switched off by the close, polls no more.
        // (Its wait for the old service to stop adds queries of its own,
        // and a state query reads the service's configuration after it.)
        const auto queried_after_start = [&f] {
            const QList<QStringList> cmds = f.sim.commands();
            const qsizetype start = cmds.indexOf(QStringList{QStringLiteral("start"), QStringLiteral("Ostrafen")});
            return start >= 0 && cmds.indexOf(QStringList{QStringLiteral("query"), QStringLiteral("Ostrafen")}, start) > start;
        };
        QTRY_VERIFY_WITH_TIMEOUT(count_of(f.sim.commands(), QStringLiteral("start")) == 1 && queried_after_start()
                                     && sw->in_flight.load() == 0,
                                 20000);
        const qsizetype queries = count_of(f.sim.commands(), QStringLiteral("query"));
        QVERIFY(queries >= 4);
        QCoreApplication::processEvents();
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("query")), queries);
    }
};

QTEST_MAIN(TestFaultsClose)
#include "tst_faults_close.moc"
