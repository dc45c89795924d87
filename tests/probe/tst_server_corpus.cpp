// A few thousand generated custom-server texts: reading them never fails,
// a refusal always says why, what is accepted is a plain host or address on
// a real port that reads back from its saved text, and a test of it makes
// one probe of exactly that host and port.
#include "server_corpus.h"

#include "probe/custom_server.h"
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
            const CustomServerRead read = CustomServerReader::read(text);
            const std::optional<PlatformEntry>& e = read.entry;
            QCOMPARE(parse_custom_server(text), e);
            const QString t = text.trimmed();
            const CustomAddOutcome out = custom_add_outcome(DEFAULT_PLATFORMS, text);
            if (!e) {
                // Refused, always with a reason, and nothing in the list.
                QVERIFY(!read.refusal.isEmpty());
                QCOMPARE(out.kind, CustomAddOutcome::Refused);
                QCOMPARE(out.refusal, read.refusal);
                continue;
            }
            ++accepted;
            QVERIFY(read.refusal.isEmpty());
            // What is connected to is a plain ASCII host or an address, on a
            // real port, and the text the settings keep reads back the same.
            QVERIFY(!e->host.isEmpty() && !e->name.isEmpty());
            for (const QChar c : e->host)
                QVERIFY2(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u':'),
                         qPrintable(e->host));
            QVERIFY(e->port >= 1 && e->port <= 65535);
            for (const QChar c : t)
                QVERIFY(!c.isSpace());
            QCOMPARE(CustomServerReader::read(CustomServerReader::text_of(*e)).entry, e);
            QCOMPARE(out.entry, *e);
            QVERIFY(out.kind == CustomAddOutcome::Duplicate || out.kind == CustomAddOutcome::Added);

            // What a test does with it: one probe for a valid port, with
            // exactly the host and the port, TLS for 443 or "https://".
            QList<ProbeTarget> probes;
            const Connector connector = make_connector([&probes](const ProbeTarget& t, std::chrono::milliseconds) {
                probes << t;
                return ProbeOutcome{ReachFailure::Refused, false};
            });
            const ReachResults r = test_reachability({*e}, connector);
            QCOMPARE(r, (ReachResults{{e->name, ReachFailure::Refused, false}}));
            QCOMPARE(probes, (QList<ProbeTarget>{{e->host, e->port, e->port == 443 || e->https}}));
        }
        // The corpus reaches both sides of the rules.
        QVERIFY2(accepted > 20 && accepted < 1900, qPrintable(QString::number(accepted)));
    }
};

QTEST_GUILESS_MAIN(TestServerCorpus)
#include "tst_server_corpus.moc"
