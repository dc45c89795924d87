// A few thousand generated custom-server texts: reading them never fails,
// what is accepted follows the rules, and a test of an accepted entry does
// one thing with it: one probe of its host and port, made only for a port
// in 1..65535.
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

            // What a test does with it: one probe for a valid port, with
            // exactly the host and the port, TLS for 443 or "https://".
            QList<ProbeTarget> probes;
            const Connector connector = make_connector([&probes](const ProbeTarget& t, std::chrono::milliseconds) {
                probes << t;
                return ProbeOutcome{ReachFailure::Refused, false};
            });
            const ReachResults r = test_reachability({*e}, connector);
            const bool valid = e->port >= 1 && e->port <= 65535;
            QCOMPARE(r, (ReachResults{{e->name, valid ? ReachFailure::Refused : ReachFailure::InvalidPort, false}}));
            if (valid)
                QCOMPARE(probes, (QList<ProbeTarget>{{e->host, e->port, e->port == 443 || t.startsWith(QLatin1String("https://"))}}));
            else
                QVERIFY(probes.isEmpty());
        }
        // The corpus reaches both sides of the rules.
        QVERIFY(accepted > 1000 && accepted < 2000);
    }
};

QTEST_GUILESS_MAIN(TestServerCorpus)
#include "tst_server_corpus.moc"
