// A few thousand generated custom-server texts: reading them never fails,
// what is accepted follows the rules, and a test of an accepted entry does
// one thing with it: one connection attempt to its host and port, made
// only for a port in 1..65535.
#include "server_corpus.h"

#include "probe/platforms.h"
#include "probe/reachability.h"

#include <QTest>

#include <chrono>

using namespace ostrafen;
using namespace std::chrono_literals;

class TestServerCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void corpus_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 1254u, 20261216u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void corpus()
    {
        QFETCH(quint32, seed);
        int accepted = 0;
        for (const QString& text : probetest::server_corpus(seed, 2000)) {
            const std::optional<PlatformEntry> e = parse_custom_server(text);
            const QString t = text.trimmed();
            QCOMPARE(e.has_value(), !t.isEmpty() && !t.startsWith(QStringLiteral("örn")));
            const CustomAddOutcome out = custom_add_outcome(DEFAULT_PLATFORMS, text);
            if (!e) {
                QCOMPARE(out.kind, CustomAddOutcome::Ignored);
                continue;
            }
            ++accepted;
            QCOMPARE(e->name, e->host);
            QVERIFY(t.contains(e->host));
            if (!t.contains(u':'))
                QCOMPARE(e->port, DEFAULT_PLATFORM_PORT);
            QCOMPARE(out.entry, *e);
            QCOMPARE(out.kind, name_listed(DEFAULT_PLATFORMS, e->name) ? CustomAddOutcome::Duplicate
                                                                       : CustomAddOutcome::Added);

            // What a test does with it: one call of the connector, and one
            // attempt for a valid port, with exactly the host and the port.
            QStringList connects;
            QStringList attempts;
            const Connector inner = make_connector(
                [&attempts](const QString& host, quint16 port, std::chrono::milliseconds timeout) {
                    attempts << QStringLiteral("%1|%2|%3").arg(host, QString::number(port), QString::number(timeout.count()));
                    return false;
                },
                4000ms);
            const Connector connector = [&](const QString& host, int port) {
                connects << QStringLiteral("%1|%2").arg(host, QString::number(port));
                return inner(host, port);
            };
            const ReachResults r = test_reachability({*e}, connector);
            QCOMPARE(r, (ReachResults{{e->name, false}}));
            QCOMPARE(connects, QStringList{QStringLiteral("%1|%2").arg(e->host, QString::number(e->port))});
            if (e->port >= 1 && e->port <= 65535)
                QCOMPARE(attempts, QStringList{QStringLiteral("%1|%2|4000").arg(e->host, QString::number(e->port))});
            else
                QVERIFY(attempts.isEmpty());
        }
        // The corpus reaches both sides of the rules.
        QVERIFY(accepted > 1000 && accepted < 2000);
    }
};

QTEST_GUILESS_MAIN(TestServerCorpus)
#include "tst_server_corpus.moc"
