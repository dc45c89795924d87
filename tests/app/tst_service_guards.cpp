// What keeps the service buttons honest: one service operation at a time
// (a second press while one runs is refused). A missing engine is refused
// before any of this (tst_engine_check_app).
#include "cards_fixture.h"

#include "engine/service_lock.h"
#include "engine/service_texts.h"
#include "ui/service_card.h"
#include "ui/status_card.h"

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;
using cardtest::sequence;

namespace {

QStringList verbs(const QList<QStringList>& commands)
{
    QStringList out;
    for (const QStringList& c : commands)
        out << c.value(0) + QLatin1Char(' ') + c.value(1);
    return out;
}

const QString BUSY = QStringLiteral("⚠ ") + METIN_ISLEM_SURUYOR;

} // namespace

class TestServiceGuards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first operation is held at its first sc command (a slow sc);
    // the second press meanwhile is refused with one line — or, on the
    // pressed button itself, which is not pressable until the operation
    // ends, is no press at all — and only the first operation's commands
    // ever reach sc.
    void second_press_is_refused_data()
    {
        QTest::addColumn<QString>("first");  // install, stop, remove
        QTest::addColumn<QString>("second"); // toggle, remove
        QTest::addColumn<QStringList>("expected");
        const QStringList install = {"stop Ostrafen", "delete Ostrafen", "create Ostrafen", "description Ostrafen",
                                     "start Ostrafen"};
        const QStringList removal = {"stop Ostrafen",  "delete Ostrafen",  "stop WinDivert",
                                     "delete WinDivert", "stop WinDivert14", "delete WinDivert14"};
        QTest::newRow("double click on install") << "install" << "toggle" << install;
        QTest::newRow("removal during an install") << "install" << "remove" << install;
        QTest::newRow("install during a removal") << "remove" << "toggle" << removal;
        QTest::newRow("double click on stop") << "stop" << "toggle" << QStringList{"stop Ostrafen"};
    }
    void second_press_is_refused()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, expected);
        CardsFixture f;
        f.rec->answer = true;
        if (first == QLatin1String("stop")) {
            f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
            f.app->_apply_status(ServiceState::RUNNING);
        }
        const auto press = [&f](const QString& what) {
            CardsFixture::press(what == QLatin1String("remove") ? f.app->_status_card->_remove_btn
                                                                : f.app->_service_card->_kalici_btn);
        };
        f.sim.hang(QStringLiteral("stop"));
        press(first == QLatin1String("remove") ? first : QStringLiteral("toggle"));
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);
        const qsizetype questions = f.rec->questions.size();
        const bool same_button = (first == QLatin1String("remove")) == (second == QLatin1String("remove"));
        const int refusals = same_button ? 0 : 1;

        press(second);
        f.app->log->_flush();
        if (!same_button)
            QCOMPARE(f.log_lines().last(), BUSY);
        QCOMPARE(f.log_lines().filter(METIN_ISLEM_SURUYOR).size(), refusals);
        // Nothing to ask about while it could not be acted on.
        QCOMPARE(f.rec->questions.size(), questions);

        f.sim.release(QStringLiteral("stop"));
        QTRY_VERIFY(!f.app->_servis_kilidi->mesgul());
        QCOMPARE(verbs(sequence(f.sim.commands())), expected);
        // The job's final query has run; the buttons work again.
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: "), true));
        const qsizetype before = sequence(f.sim.commands()).size();
        QTRY_VERIFY(f.app->_service_card->_kalici_btn->isEnabled());
        press(QStringLiteral("toggle"));
        QTRY_VERIFY(sequence(f.sim.commands()).size() > before);
        QTRY_VERIFY(!f.app->_servis_kilidi->mesgul());
        QCOMPARE(f.log_lines().filter(METIN_ISLEM_SURUYOR).size(), refusals);
    }

    // While a failover holds the lock, the cards wait their turn too.
    void press_during_a_failover_is_refused()
    {
        CardsFixture f;
        const ServisIslemKilidi::Tutucu failover = ServisIslemKilidi::al(f.app->_servis_kilidi);
        QVERIFY(failover);
        const qsizetype before = sequence(f.sim.commands()).size();
        CardsFixture::press(f.app->_service_card->_kalici_btn);
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), BUSY);
        QVERIFY(!f.has_line(QStringLiteral("Kalıcı mod yükleniyor: "), true));
        QCOMPARE(sequence(f.sim.commands()).size(), before);
    }

};

QTEST_MAIN(TestServiceGuards)
#include "tst_service_guards.moc"
