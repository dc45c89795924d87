// When an engine of the user's started or stopped, from the states the
// window applies in turn.
#include "engine/collaborators.h"
#include "engine/engine_change_watch.h"

#include <QTest>

using namespace ostrafen;

class TestEngineChangeWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changes_data()
    {
        // Each step: "s:<state>" a service state, "t:1"/"t:0" the one-shot.
        QTest::addColumn<QStringList>("steps");
        // How many times the callback handed to the watch must have run once the last step is
        // done.
        QTest::addColumn<int>("changes");
        QTest::newRow("first states are only taken in") << QStringList{"s:stopped", "t:0"} << 0;
        QTest::newRow("the same state again") << QStringList{"s:stopped", "s:stopped", "t:0", "t:0"} << 0;
        // Three states make one change: "starting" alone counts nothing, and the step to "running"
        // is the one counted.
        QTest::newRow("service starts") << QStringList{"s:stopped", "s:starting", "s:running"} << 1;
        QTest::newRow("service installed and started") << QStringList{"s:not_installed", "s:running"} << 1;
        QTest::newRow("service stops") << QStringList{"s:running", "s:stopping", "s:stopped"} << 1;
        QTest::newRow("an unknown state in between says nothing")
            << QStringList{"s:running", "s:unknown", "s:running"} << 0;
        QTest::newRow("one-shot starts and stops") << QStringList{"t:0", "t:1", "t:0"} << 2;
        // Each engine keeps its own last state: the one-shot going 0 to 1 is the first change, the
        // repeated "stopped" adds none, and the service reaching "running" is the second.
        QTest::newRow("each engine on its own") << QStringList{"s:stopped", "t:0", "t:1", "s:stopped", "s:running"}
                                                << 2;
    }
    void changes()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, changes);
        int seen = 0;
        // A new watch for each row, so no state carries over from the row before.
        EngineChangeWatch watch([&seen] { ++seen; });
        for (const QString& step : steps) {
            // Both prefixes are two characters long, so "s:running" leaves "running" and "t:1"
            // leaves "1".
            const QString value = step.mid(2);
            if (step.startsWith(QLatin1String("s:")))
                watch.service(value);
            else
                watch.tek(value == QLatin1String("1"));
        }
        QCOMPARE(seen, changes);
    }
};

QTEST_GUILESS_MAIN(TestEngineChangeWatch)
#include "tst_engine_change_watch.moc"
