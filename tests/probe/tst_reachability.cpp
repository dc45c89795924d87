#include "probe/reachability.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <future>
#include <limits>
#include <memory>
#include <thread>

using namespace ostrafen;
using namespace std::chrono_literals;

namespace {

struct Attempt {
    QString host;
    quint16 port;
    std::chrono::milliseconds timeout;
};

// A TCP server on a loopback address, or nothing when the address family is
// missing on this machine.
std::unique_ptr<QTcpServer> listen_on(const QHostAddress& address)
{
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address))
        return nullptr;
    return server;
}

} // namespace

class TestReachability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runs_in_list_order_one_at_a_time()
    {
        const QList<PlatformEntry> copy = {
            {"Discord", "discord.com", 443}, {"b", "b.example", 8080}, {"", "", 1}, {"c", "c.example", -5}};
        QList<QPair<QString, int>> calls;
        std::atomic<int> inside{0};
        bool overlapped = false;
        const Connector fake = [&](const QString& host, int port) {
            overlapped |= inside.fetch_add(1) != 0;
            calls.append({host, port});
            inside.fetch_sub(1);
            return host != "b.example";
        };

        const ReachResults r = test_reachability(copy, fake);
        QCOMPARE(calls, (QList<QPair<QString, int>>{{"discord.com", 443}, {"b.example", 8080}, {"", 1}, {"c.example", -5}}));
        QVERIFY(!overlapped);
        QCOMPARE(r, (ReachResults{{"Discord", true}, {"b", false}, {"", true}, {"c", true}}));
        QCOMPARE(blocked_names(r), QStringList{"b"});
        QVERIFY(test_reachability({}, fake).isEmpty());
    }

    // Ports outside 1..65535 fail without an attempt; the others reach the
    // attempt with the connector's time-out and its answer is returned.
    void connector_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("attempted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("70000") << 70000 << false;
        QTest::newRow("65536") << 65536 << false;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << false;
        QTest::newRow("int max") << std::numeric_limits<int>::max() << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("443") << 443 << true;
        QTest::newRow("65535") << 65535 << true;
    }
    void connector()
    {
        QFETCH(int, port);
        QFETCH(bool, attempted);
        for (bool answer : {true, false}) {
            QList<Attempt> attempts;
            const Connector c = make_connector(
                [&](const QString& host, quint16 p, std::chrono::milliseconds t) {
                    attempts.append({host, p, t});
                    return answer;
                },
                1234ms);
            QCOMPARE(c("h.example", port), attempted && answer);
            QCOMPARE(attempts.size(), attempted ? 1 : 0);
            if (attempted) {
                QCOMPARE(attempts[0].host, QStringLiteral("h.example"));
                QCOMPARE(int(attempts[0].port), port);
                QCOMPARE(attempts[0].timeout, 1234ms);
            }
        }
    }

    // The real connector, on loopback only.
    void tcp_listening_ipv4_opens_and_sends_nothing()
    {
        auto server = listen_on(QHostAddress::LocalHost);
        QVERIFY(server);
        QVERIFY(tcp_connect("127.0.0.1", server->serverPort(), 2000ms));

        QVERIFY(server->waitForNewConnection(5000));
        QTcpSocket* peer = server->nextPendingConnection();
        QVERIFY(peer);
        // Closed at once by the tester, with nothing written first.
        if (peer->state() == QAbstractSocket::ConnectedState)
            QVERIFY(peer->waitForDisconnected(5000));
        QCOMPARE(peer->bytesAvailable(), 0);
    }

    void tcp_listening_ipv6()
    {
        auto server = listen_on(QHostAddress::LocalHostIPv6);
        if (!server)
            QSKIP("no IPv6 loopback on this machine");
        QVERIFY(tcp_connect("::1", server->serverPort(), 2000ms));
        QVERIFY(tcp_connector(2000ms)("::1", server->serverPort()));
    }

    void tcp_closed_port()
    {
        quint16 port = 0;
        {
            auto server = listen_on(QHostAddress::LocalHost);
            QVERIFY(server);
            port = server->serverPort();
        }
        QVERIFY(!tcp_connect("127.0.0.1", port, 2000ms));
    }

    // Names the reader rejects before any lookup (so nothing leaves the
    // machine), each aimed at a port that is listening: the bracketed IPv6
    // form and a host with a path, as a typed custom server yields them, and
    // the empty host of a bare ":port".
    void tcp_unresolvable_name_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ipv6");
        QTest::newRow("[::1]") << "[::1]" << true;
        QTest::newRow("[127.0.0.1]") << "[127.0.0.1]" << false;
        QTest::newRow("host with path") << "127.0.0.1/yol" << false;
        QTest::newRow("empty") << "" << false;
    }
    void tcp_unresolvable_name()
    {
        QFETCH(QString, host);
        QFETCH(bool, ipv6);
        auto server = listen_on(ipv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost);
        if (!server)
            QSKIP("no loopback of this family on this machine");
        QVERIFY(!tcp_connect(host, server->serverPort(), 2000ms));
    }

    void tcp_invalid_port()
    {
        for (int port : {0, -1, 70000})
            QVERIFY(!tcp_connect("127.0.0.1", port, 2000ms));
    }

    void background_job_delivers_on_its_own_thread()
    {
        auto server = listen_on(QHostAddress::LocalHost);
        QVERIFY(server);
        quint16 closed = 0;
        {
            auto other = listen_on(QHostAddress::LocalHost);
            QVERIFY(other);
            closed = other->serverPort();
        }
        const QList<PlatformEntry> copy = {{"acik", "127.0.0.1", server->serverPort()},
                                           {"kapali", "127.0.0.1", closed},
                                           {"gecersiz", "127.0.0.1", 0}};
        // Shared with the job, which may still be unwinding after delivery.
        auto delivered = std::make_shared<std::promise<std::pair<ReachResults, std::thread::id>>>();
        auto future = delivered->get_future();
        start_reachability_test(copy, tcp_connector(2000ms), [delivered](const ReachResults& r) {
            delivered->set_value({r, std::this_thread::get_id()});
        });
        QCOMPARE(future.wait_for(30s), std::future_status::ready);
        const auto [results, thread] = future.get();
        QVERIFY(thread != std::this_thread::get_id());
        QCOMPARE(results, (ReachResults{{"acik", true}, {"kapali", false}, {"gecersiz", false}}));
    }

    // What the card shows and logs, with the total taken from the live list.
    void advice_and_log()
    {
        const ReachResults r = {{"Discord", true}, {"Steam", false}, {"%1 özel", false}, {"Roblox", true}};
        const PlatformAdvice a = advise(r, 11);
        QCOMPARE(a.blocked, (QStringList{"Steam", "%1 özel"}));
        QVERIFY(!a.nothing_blocked());
        QCOMPARE(a.kalici, QStringLiteral("Steam, %1 özel bloklu. Ana Mod ile başlayıp alternatifler deneyin."));
        QCOMPARE(a.tek, QStringLiteral("Steam, %1 özel bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin."));

        QList<QPair<QString, QString>> lines;
        log_test_results(r, a, [&lines](const QString& m, const QString& l) { lines.append({m, l}); });
        QCOMPARE(lines, (QList<QPair<QString, QString>>{
                            {"Platform testi — Discord: OK", "bilgi"},
                            {"Platform testi — Steam: BLOKLU", "uyari"},
                            {"Platform testi — %1 özel: BLOKLU", "uyari"},
                            {"Platform testi — Roblox: OK", "bilgi"},
                            {"Kalıcı öneri: " + a.kalici, "sistem"},
                            {"Tek seferlik öneri: " + a.tek, "sistem"},
                        }));

        // Two blocked of a live list that shrank to two: everything blocked.
        QCOMPARE(advise(r, 2).kalici.left(23), QStringLiteral("Tüm platformlar bloklu."));

        const PlatformAdvice clear = advise({{"Discord", true}}, 10);
        QVERIFY(clear.nothing_blocked());
        QCOMPARE(clear.kalici, QStringLiteral("Tüm platformlar erişilebilir — mevcut mod yeterli."));
        QCOMPARE(clear.tek, clear.kalici);

        QCOMPARE(result_label_text(true), QStringLiteral("✓ Erişilebilir"));
        QCOMPARE(result_label_text(false), QStringLiteral("✗ Erişilemiyor"));
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "tst_reachability.moc"
