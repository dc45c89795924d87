#include "probe/censor_standin.h"
#include "probe/platform_texts.h"
#include "probe/reachability.h"
#include "probe/test_summary.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace ostrafen;
using namespace std::chrono_literals;
using testing::CensorStandin;
using Verdict = CensorStandin::Verdict;

Q_DECLARE_METATYPE(ostrafen::ReachFailure)
Q_DECLARE_METATYPE(ostrafen::testing::CensorStandin::Verdict)

namespace ostrafen {
// For failures: "name: reason", "name: OK".
char* toString(const ReachOutcome& o)
{
    return QTest::toString(o.name + QStringLiteral(": ") + (o.reachable() ? QStringLiteral("OK") : failure_text(o.failure))
                           + (o.without_tls ? QStringLiteral(" (TCP only)") : QString()));
}
} // namespace ostrafen

namespace {

using Lines = QList<QPair<QString, QString>>;

Lines logged(const ReachResults& r)
{
    Lines lines;
    log_test_results(r, advise(r, 10), [&lines](const QString& m, const QString& l) { lines.append({m, l}); });
    return lines;
}

// A run of probes that each wait until `expected` of them are inside at
// once, or until one of them has waited in vain (then none waits again): a
// test that probed one entry after the other can never fill it.
struct Overlap {
    std::mutex m;
    std::condition_variable cv;
    int inside = 0;
    int most = 0;
    bool gave_up = false;
    QList<std::chrono::milliseconds> timeouts;
    QList<ProbeTarget> targets;

    Connector connector(int expected)
    {
        return make_connector([this, expected](const ProbeTarget& t, std::chrono::milliseconds timeout) {
            std::unique_lock<std::mutex> lock(m);
            timeouts.append(timeout);
            targets.append(t);
            most = std::max(most, ++inside);
            cv.notify_all();
            if (!cv.wait_for(lock, 10s, [&] { return gave_up || inside == expected || most == expected; }))
                gave_up = true;
            --inside;
            // Each host answers by its own name, so order can be checked.
            return ProbeOutcome{t.host.startsWith(u'x') ? ReachFailure::TimedOut : ReachFailure::None, false};
        });
    }
};

} // namespace

class TestReachability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Which entries need a verified TLS handshake and which a TCP connect.
    void targets_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("tls");
        QTest::newRow("bare host") << "a.example" << "a.example" << 443 << true;
        QTest::newRow("port 443") << "a.example:443" << "a.example" << 443 << true;
        QTest::newRow("game port") << "oyun.example:27015" << "oyun.example" << 27015 << false;
        QTest::newRow("https, other port") << "https://a.example:8443/" << "a.example" << 8443 << true;
        QTest::newRow("http, other port") << "http://a.example:8080" << "a.example" << 8080 << false;
        QTest::newRow("http on 443") << "http://a.example:443" << "a.example" << 443 << true;
        QTest::newRow("HTTPS in capitals is a scheme too") << "HTTPS://a.example" << "a.example" << 443 << true;
    }
    void targets()
    {
        QFETCH(QString, typed);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, tls);
        const std::optional<PlatformEntry> e = parse_custom_server(typed);
        QVERIFY(e);
        QCOMPARE(probe_target(*e), (ProbeTarget{host, port, tls}));
        for (const PlatformEntry& d : DEFAULT_PLATFORMS)
            QVERIFY(probe_target(d).tls);
    }

    // Every entry is probed at once, with the run's time-out; results and
    // log lines keep list order; a port outside 1..65535 is never probed.
    void probes_all_entries_at_once()
    {
        QList<PlatformEntry> copy;
        for (int i = 0; i < 12; ++i)
            copy << PlatformEntry{QStringLiteral("ad %1").arg(i), QStringLiteral("%1%2").arg(QChar(i % 3 ? u'h' : u'x')).arg(i),
                                  i == 5 ? 8080 : 443};
        copy << PlatformEntry{"gecersiz", "h.example", 0} << PlatformEntry{"büyük", "h.example", 70000};

        Overlap net;
        const ReachResults r = test_reachability(copy, net.connector(12), 1234ms);
        QCOMPARE(net.most, 12);
        QCOMPARE(net.timeouts, QList<std::chrono::milliseconds>(12, 1234ms));
        QCOMPARE(net.targets.size(), 12);
        QVERIFY(net.targets.contains(ProbeTarget{"h5", 8080, false}));

        ReachResults want;
        for (int i = 0; i < 12; ++i)
            want << ReachOutcome{copy[i].name, i % 3 ? ReachFailure::None : ReachFailure::TimedOut, false};
        want << ReachOutcome{"gecersiz", ReachFailure::InvalidPort, false}
             << ReachOutcome{"büyük", ReachFailure::InvalidPort, false};
        QCOMPARE(r, want);
        QCOMPARE(blocked_names(r), (QStringList{"ad 0", "ad 3", "ad 6", "ad 9", "gecersiz", "büyük"}));
        QVERIFY(test_reachability({}, net.connector(0)).isEmpty());
        // Without a connector nothing is reachable, nor is an entry whose
        // probe failed inside.
        QCOMPARE(test_reachability({copy[1]}, Connector()), (ReachResults{{"ad 1", ReachFailure::Other, false}}));
        const Connector throwing = make_connector([](const ProbeTarget&, std::chrono::milliseconds) -> ProbeOutcome {
            throw std::runtime_error("probe failed");
        });
        QCOMPARE(test_reachability({copy[1]}, throwing), (ReachResults{{"ad 1", ReachFailure::Other, false}}));
    }

    // A probe stuck past the run's time-out and its grace does not hold the
    // test: its entry reads timed out. Its late answer lands in memory the
    // stuck thread still shares (the sanitizer runs watch that write).
    void a_stuck_probe_reads_timed_out()
    {
        auto release = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = release->get_future().share();
        auto late = std::make_shared<std::promise<void>>();
        const Connector stuck = make_connector([released, late](const ProbeTarget&, std::chrono::milliseconds) {
            released.wait();
            late->set_value();
            return ProbeOutcome{};
        });
        const ReachResults r = test_reachability({DEFAULT_PLATFORMS[0]}, stuck, 0ms, 0ms);
        QCOMPARE(r, (ReachResults{{"Discord", ReachFailure::TimedOut, false}}));
        std::future<void> answered = late->get_future();
        release->set_value();
        QCOMPARE(answered.wait_for(30s), std::future_status::ready);
    }

    // The program's run is opened with 4 s unless told otherwise.
    void default_timeout()
    {
        QList<std::chrono::milliseconds> opened;
        const Connector c = [&opened](std::chrono::milliseconds t) {
            opened << t;
            return Probe([](const ProbeTarget&) { return ProbeOutcome{}; });
        };
        test_reachability({DEFAULT_PLATFORMS[0]}, c);
        QCOMPARE(opened, QList<std::chrono::milliseconds>{4000ms});
    }

    void failure_of_data()
    {
        using E = QAbstractSocket::SocketError;
        QTest::addColumn<QAbstractSocket::SocketError>("error");
        QTest::addColumn<bool>("tcp_open");
        QTest::addColumn<bool>("cert");
        QTest::addColumn<ReachFailure>("want");
        QTest::newRow("no such host") << E::HostNotFoundError << false << false << ReachFailure::NameNotResolved;
        QTest::newRow("refused") << E::ConnectionRefusedError << false << false << ReachFailure::Refused;
        QTest::newRow("connect timed out") << E::SocketTimeoutError << false << false << ReachFailure::TimedOut;
        QTest::newRow("handshake timed out") << E::SocketTimeoutError << true << false << ReachFailure::TimedOut;
        QTest::newRow("reset while connecting") << E::RemoteHostClosedError << false << false << ReachFailure::Reset;
        QTest::newRow("closed in handshake") << E::RemoteHostClosedError << true << false << ReachFailure::HandshakeCut;
        QTest::newRow("handshake failed") << E::SslHandshakeFailedError << true << false << ReachFailure::HandshakeCut;
        QTest::newRow("certificate") << E::SslHandshakeFailedError << true << true << ReachFailure::CertificateInvalid;
        QTest::newRow("network error in handshake") << E::NetworkError << true << false << ReachFailure::HandshakeCut;
        QTest::newRow("network unreachable") << E::NetworkError << false << false << ReachFailure::NoRoute;
        QTest::newRow("anything else before the connection") << E::UnknownSocketError << false << false
                                                              << ReachFailure::Other;
    }
    void failure_of()
    {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(bool, tcp_open);
        QFETCH(bool, cert);
        QFETCH(ReachFailure, want);
        QCOMPARE(ostrafen::failure_of(error, tcp_open, cert), want);
    }

    // Each reason reaches the log line of its entry.
    void log_lines_data()
    {
        QTest::addColumn<ReachFailure>("failure");
        QTest::addColumn<QString>("line");
        QTest::newRow("ok") << ReachFailure::None << "Platform testi — Discord: OK";
        QTest::newRow("port") << ReachFailure::InvalidPort << "Platform testi — Discord: BLOKLU (geçersiz port)";
        QTest::newRow("name") << ReachFailure::NameNotResolved << "Platform testi — Discord: BLOKLU (ad çözümlenemedi)";
        QTest::newRow("refused") << ReachFailure::Refused << "Platform testi — Discord: BLOKLU (bağlantı reddedildi)";
        QTest::newRow("no route") << ReachFailure::NoRoute << "Platform testi — Discord: BLOKLU (ağa ulaşılamıyor)";
        QTest::newRow("reset") << ReachFailure::Reset << "Platform testi — Discord: BLOKLU (bağlantı sıfırlandı)";
        QTest::newRow("timed out") << ReachFailure::TimedOut << "Platform testi — Discord: BLOKLU (zaman aşımı)";
        QTest::newRow("cut") << ReachFailure::HandshakeCut << "Platform testi — Discord: BLOKLU (TLS el sıkışması kesildi)";
        QTest::newRow("certificate") << ReachFailure::CertificateInvalid
                                     << "Platform testi — Discord: BLOKLU (sertifika bu ad için geçerli değil)";
        QTest::newRow("other") << ReachFailure::Other << "Platform testi — Discord: BLOKLU (bağlantı kurulamadı)";
    }
    void log_lines()
    {
        QFETCH(ReachFailure, failure);
        QFETCH(QString, line);
        const Lines lines = logged({{"Discord", failure, false}});
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], (QPair<QString, QString>{line, failure == ReachFailure::None ? "bilgi" : "uyari"}));
    }

    // What the card shows and logs, with the total taken from the live list.
    void advice_and_log()
    {
        const ReachResults r = {{"Discord", ReachFailure::None, false},
                                {"Steam", ReachFailure::HandshakeCut, false},
                                {"%1 özel", ReachFailure::Refused, false},
                                {"Roblox", ReachFailure::None, false}};
        const PlatformAdvice a = advise(r, 11);
        QCOMPARE(a.blocked, (QStringList{"Steam", "%1 özel"}));
        QVERIFY(!a.nothing_blocked());
        QCOMPARE(a.kalici, QStringLiteral("Steam, %1 özel bloklu. Ana Mod ile başlayıp alternatifler deneyin."));
        QCOMPARE(a.tek, QStringLiteral("Steam, %1 özel bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin."));

        Lines lines;
        log_test_results(r, a, [&lines](const QString& m, const QString& l) { lines.append({m, l}); });
        QCOMPARE(lines, (Lines{
                            {"Platform testi — Discord: OK", "bilgi"},
                            {"Platform testi — Steam: BLOKLU (TLS el sıkışması kesildi)", "uyari"},
                            {"Platform testi — %1 özel: BLOKLU (bağlantı reddedildi)", "uyari"},
                            {"Platform testi — Roblox: OK", "bilgi"},
                            {"Kalıcı öneri: " + a.kalici, "sistem"},
                            {"Tek seferlik öneri: " + a.tek, "sistem"},
                        }));

        // Tested without TLS: one line says so, before the results, and an
        // entry whose TCP connection opened is unverified, with its reason.
        const Lines plain = logged({{"Discord", ReachFailure::None, true}, {"Steam", ReachFailure::Refused, true}});
        QCOMPARE(plain.size(), 5);
        QCOMPARE(plain[0], (QPair<QString, QString>{PlatformText::LOG_NO_TLS, "uyari"}));
        QCOMPARE(plain[1], (QPair<QString, QString>{"Platform testi — Discord: DOĞRULANAMADI "
                                                    "(TLS yok; yalnızca TCP bağlantısı açıldı)", "uyari"}));
        QCOMPARE(plain[2].first, QStringLiteral("Platform testi — Steam: BLOKLU (bağlantı reddedildi)"));

        QCOMPARE(advise(r, 2).kalici.left(23), QStringLiteral("Tüm platformlar bloklu."));
        const PlatformAdvice clear = advise({{"Discord", ReachFailure::None, false}}, 10);
        QVERIFY(clear.nothing_blocked());
        QCOMPARE(clear.kalici, QStringLiteral("Tüm platformlar erişilebilir — mevcut mod yeterli."));
        QCOMPARE(result_label_text(true), QStringLiteral("✓ Erişilebilir"));
        QCOMPARE(result_label_text(false), QStringLiteral("✗ Erişilemiyor"));
    }

    // The real connector against the censor stand-in: each way of blocking
    // gives its reason; a plain TCP entry needs no handshake.
    // The card's summary line and the plain text of a test.
    void summary_and_report_data()
    {
        QTest::addColumn<ReachResults>("results");
        QTest::addColumn<QString>("summary");
        using F = ReachFailure;
        QTest::newRow("three of four blocked")
            << ReachResults{{"Discord", F::Reset}, {"Google", F::None}, {"YouTube", F::CertificateInvalid},
                            {"GitHub", F::TimedOut}}
            << QStringLiteral("3/4 engelli: Discord, YouTube, GitHub");
        QTest::newRow("none blocked") << ReachResults{{"Google", F::None}, {"GitHub", F::None}}
                                      << QStringLiteral("0/2 engelli");
        // Unverified is not blocked: it is neither.
        QTest::newRow("unverified is not counted")
            << ReachResults{{"Google", F::None, true}, {"Discord", F::HandshakeCut}}
            << QStringLiteral("1/2 engelli: Discord");
    }
    void summary_and_report()
    {
        QFETCH(ReachResults, results);
        QFETCH(QString, summary);
        QCOMPARE(test_summary_text(results), summary);
        const QStringList report = test_report_text(results).split(QLatin1Char('\n'));
        QCOMPARE(report.size(), results.size() + 1);
        QCOMPARE(report.first(), summary);
        for (qsizetype i = 0; i < results.size(); ++i) {
            const ReachOutcome& r = results.at(i);
            QVERIFY2(report.at(i + 1).startsWith(r.name + QStringLiteral(": ")), qPrintable(report.at(i + 1)));
            QCOMPARE(report.at(i + 1).contains(QStringLiteral("BLOKLU")), r.blocked());
        }
    }

    void real_connector_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<ReachFailure>("want");
        QTest::newRow("served") << "discord.com" << 443 << Verdict::Serve << ReachFailure::None;
        QTest::newRow("cut") << "discord.com" << 443 << Verdict::Cut << ReachFailure::HandshakeCut;
        QTest::newRow("wrong name") << "www.youtube.com" << 443 << Verdict::WrongName << ReachFailure::CertificateInvalid;
        QTest::newRow("silent") << "github.com" << 443 << Verdict::Silent << ReachFailure::TimedOut;
        // Its answer would come after the deadline: the handshake's wait ends there.
        QTest::newRow("answers too late") << "github.com" << 443 << Verdict::Late << ReachFailure::TimedOut;
        QTest::newRow("refused") << "x.com" << 443 << Verdict::Refused << ReachFailure::Refused;
        QTest::newRow("https on another port") << "oyun.test" << -8443 << Verdict::Cut << ReachFailure::HandshakeCut;
        QTest::newRow("game port, cut name") << "oyun.test" << 27015 << Verdict::Cut << ReachFailure::None;
        QTest::newRow("no such name") << "yok.example" << 443 << Verdict::Serve << ReachFailure::NameNotResolved;
    }
    void real_connector()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(Verdict, verdict);
        QFETCH(ReachFailure, want);
        CensorStandin censor;
        if (!host.startsWith(QLatin1String("yok")))
            censor.set(host, verdict);
        // A negative port here stands for "typed with https://".
        PlatformEntry e{host, host, std::abs(port), port < 0, {}};
        // Short, since two rows wait it out.
        const bool waits = verdict == Verdict::Silent || verdict == Verdict::Late;
        const ReachResults r = test_reachability({e}, censor.connector(), waits ? 500ms : 10s);
        QCOMPARE(r, (ReachResults{{host, want, false}}));
        if (probe_target(e).tls && want != ReachFailure::NameNotResolved && verdict != Verdict::Refused)
            QCOMPARE(censor.sni_seen(), QStringList{host});
    }

    // A server that accepts and never answers the handshake holds the probe
    // only until the run's deadline: the probe itself reads timed out, not
    // the test's give-up behind it (which would hide a handshake waiting
    // for Qt's own default of 30 s). The run's deadline is set short here;
    // the bound on the wait is far above it and far below Qt's default.
    void silent_handshake_ends_at_the_run_deadline()
    {
        CensorStandin censor;
        censor.set(QStringLiteral("github.com"), Verdict::Silent);
        const Probe probe = censor.connector()(200ms);
        auto outcome = std::make_shared<std::promise<ProbeOutcome>>();
        std::future<ProbeOutcome> answer = outcome->get_future();
        std::thread([probe, outcome] { outcome->set_value(probe(ProbeTarget{QStringLiteral("github.com"), 443, true})); })
            .detach();
        QTRY_VERIFY_WITH_TIMEOUT(answer.wait_for(0s) == std::future_status::ready, 15000);
        QCOMPARE(answer.get().failure, ReachFailure::TimedOut);
        QCOMPARE(censor.sni_seen(), QStringList{QStringLiteral("github.com")});
    }

    // A name with several addresses is reachable when any of them answers,
    // in whatever order they come: the first that answers decides.
    void first_answering_address_decides_data()
    {
        QTest::addColumn<QStringList>("addresses"); // "open" or "refused", in resolver order
        QTest::addColumn<bool>("tls");
        QTest::addColumn<ReachFailure>("want");
        QTest::newRow("open, then refused") << QStringList{"open", "refused"} << true << ReachFailure::None;
        QTest::newRow("refused, then open") << QStringList{"refused", "open"} << true << ReachFailure::None;
        QTest::newRow("both refused") << QStringList{"refused", "refused"} << true << ReachFailure::Refused;
        QTest::newRow("TCP: open, then refused") << QStringList{"open", "refused"} << false << ReachFailure::None;
    }
    void first_answering_address_decides()
    {
        QFETCH(QStringList, addresses);
        QFETCH(bool, tls);
        QFETCH(ReachFailure, want);
        CensorStandin censor;
        censor.set("kapali.test", Verdict::Refused);
        NetConfig c = censor.net_config();
        c.resolve = [one = c.resolve, addresses](const QString& host, quint16 port, std::chrono::milliseconds t) {
            Resolved r;
            for (const QString& a : addresses)
                r.endpoints += one(a == "open" ? host : QStringLiteral("kapali.test"), port, t).endpoints;
            return r;
        };
        const PlatformEntry e = tls ? DEFAULT_PLATFORMS[0] : PlatformEntry{"Oyun", "oyun.test", 27015};
        QCOMPARE(test_reachability({e}, net_connector(c), 10s), (ReachResults{{e.name, want, false}}));
    }

    // A name whose handshake the censor cuts opens its TCP connection, so
    // without TLS it is not called reachable (nor is the one served): both
    // are unverified, and the advice gives no "all reachable" from them.
    // With TLS the cut one fails.
    void cut_name_passed_the_tcp_check()
    {
        CensorStandin censor;
        censor.set("discord.com", Verdict::Cut);
        const QList<PlatformEntry> copy = DEFAULT_PLATFORMS.mid(0, 2);

        NetConfig tcp_only = censor.net_config();
        tcp_only.use_tls = false;
        const ReachResults old = test_reachability(copy, net_connector(tcp_only), 10s);
        QCOMPARE(old, (ReachResults{{"Discord", ReachFailure::None, true}, {"Roblox", ReachFailure::None, true}}));
        for (const ReachOutcome& r : old) {
            QVERIFY(!r.reachable());
            QVERIFY(!r.blocked());
            QCOMPARE(result_label_text(r), QStringLiteral("? Doğrulanamadı"));
        }
        QCOMPARE(logged(old).first().first, PlatformText::LOG_NO_TLS);
        const PlatformAdvice advice = advise(old, 10);
        QVERIFY(!advice.nothing_blocked());
        QVERIFY(advice.blocked.isEmpty());
        QCOMPARE(advice.unverified, (QStringList{"Discord", "Roblox"}));
        for (const QString& text : {advice.kalici, advice.tek}) {
            QVERIFY2(!text.contains(QStringLiteral("erişilebilir")), qPrintable(text));
            QCOMPARE(text, QStringLiteral("Discord, Roblox doğrulanamadı (TLS desteği yok). Öneri verilemez; "
                                          "paketi yeniden indirip açın."));
        }

        const ReachResults now = test_reachability(copy, censor.connector(), 10s);
        QCOMPARE(now, (ReachResults{{"Discord", ReachFailure::HandshakeCut, false}, {"Roblox", ReachFailure::None, false}}));
        QCOMPARE(result_label_text(now[0]), QStringLiteral("✗ Erişilemiyor"));
        QCOMPARE(result_label_text(now[1]), QStringLiteral("✓ Erişilebilir"));
        QCOMPARE(logged(now).first().first, QStringLiteral("Platform testi — Discord: BLOKLU (TLS el sıkışması kesildi)"));
    }

    // Trust comes from the connector's config alone: the same censor's
    // certificate fails against the system's roots.
    void trust_is_per_connector()
    {
        CensorStandin censor;
        NetConfig system_roots = censor.net_config();
        system_roots.trusted_pem.clear();
        const ReachResults r = test_reachability({DEFAULT_PLATFORMS[0]}, net_connector(system_roots), 10s);
        QCOMPARE(r, (ReachResults{{"Discord", ReachFailure::CertificateInvalid, false}}));
    }

    // The hook: a cut name passes only while the engine stand-in runs with
    // the chosen arguments.
    void passes_while_the_engine_runs_data()
    {
        QTest::addColumn<QStringList>("engine_args");
        QTest::addColumn<bool>("passes");
        QTest::newRow("chosen arguments") << QStringList{"-5", "--set-ttl", "5", "--dns-addr", "77.88.8.8"} << true;
        QTest::newRow("other ttl") << QStringList{"-5", "--set-ttl", "3", "--dns-addr", "77.88.8.8"} << false;
        QTest::newRow("not in a row") << QStringList{"--set-ttl", "-5", "5"} << false;
    }
    void passes_while_the_engine_runs()
    {
        QFETCH(QStringList, engine_args);
        QFETCH(bool, passes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString args_file = dir.filePath("args.json");
        CensorStandin censor;
        censor.set("discord.com", Verdict::Cut);
        censor.pass_while_engine_runs({"discord.com"}, {"--set-ttl", "5"}, args_file);
        const QList<PlatformEntry> copy = {DEFAULT_PLATFORMS[0]};
        const ReachResults blocked{{"Discord", ReachFailure::HandshakeCut, false}};
        QCOMPARE(test_reachability(copy, censor.connector(), 10s), blocked);

        QProcess engine;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OSTRAFEN_ENGINE_ARGS_FILE", args_file);
        env.insert("OSTRAFEN_ENGINE_QUIET", "1");
        engine.setProcessEnvironment(env);
        engine.start(QStringLiteral(OSTRAFEN_SIMBIN_DIR "/../bin/x86_64/ostrafen.exe"), engine_args);
        QVERIFY(engine.waitForStarted(10000));
        QTRY_VERIFY(QFile::exists(args_file) && QFileInfo(args_file).size() > 0);
        const ReachResults open{{"Discord", ReachFailure::None, false}};
        QCOMPARE(test_reachability(copy, censor.connector(), 10s), passes ? open : blocked);

        engine.kill();
        QVERIFY(engine.waitForFinished(10000));
        QCOMPARE(test_reachability(copy, censor.connector(), 10s), blocked);
    }

    // The real connector on plain loopback: a TCP target opens and the
    // server receives nothing; a closed port is refused.
    void tcp_opens_and_sends_nothing()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 closed_port = closed.serverPort();
        closed.close();
        const QList<PlatformEntry> copy = {{"acik", "127.0.0.1", server.serverPort()},
                                           {"kapali", "127.0.0.1", closed_port},
                                           {"yol", "127.0.0.1/yol", server.serverPort()}};
        const ReachResults r = test_reachability(copy, net_connector(), 10s);
        QCOMPARE(r, (ReachResults{{"acik", ReachFailure::None, false},
                                  {"kapali", ReachFailure::Refused, false},
                                  {"yol", ReachFailure::NameNotResolved, false}}));
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* peer = server.nextPendingConnection();
        QVERIFY(peer);
        if (peer->state() == QAbstractSocket::ConnectedState)
            QVERIFY(peer->waitForDisconnected(5000));
        QCOMPARE(peer->bytesAvailable(), 0);
    }

    // Names are resolved within the run's time; IP literals without a
    // lookup. A lookup that never answers ends the wait at the run's
    // deadline, read on the test clock: an unbounded wait fails here (by
    // its deadline, or by never returning within the guard).
    void resolution_is_bounded()
    {
        const Resolved literal = system_resolve("127.0.0.1", 80, 0ms);
        QCOMPARE(literal.endpoints.size(), 1);
        QCOMPARE(literal.endpoints[0].first, QHostAddress(QHostAddress::LocalHost));

        using TimePoint = ResolveClock::time_point;
        const TimePoint t0 = TimePoint{} + 1000h;
        struct Seen {
            std::mutex m;
            QList<TimePoint> deadlines;
            QStringList looked_up;
        };
        auto seen = std::make_shared<Seen>();
        ResolveClock clock;
        clock.now = [t0] { return t0; };
        // The test clock jumps to the deadline: what has not answered by
        // then never did.
        clock.wait_until = [seen](std::future<QList<QHostAddress>>& answer, TimePoint deadline) {
            {
                std::lock_guard<std::mutex> lock(seen->m);
                seen->deadlines << deadline;
            }
            return answer.wait_for(0s) == std::future_status::ready;
        };
        auto gate = std::make_shared<std::promise<void>>();
        const HostLookup never = [seen, released = gate->get_future().share()](const QString& host) {
            {
                std::lock_guard<std::mutex> lock(seen->m);
                seen->looked_up << host;
            }
            released.wait();
            return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
        };
        auto result = std::make_shared<std::promise<Resolved>>();
        std::future<Resolved> got = result->get_future();
        std::thread([result, never, clock] {
            result->set_value(bounded_resolve(never, "cevapsiz.test", 443, 4000ms, clock));
        }).detach();
        const bool returned = got.wait_for(20s) == std::future_status::ready;
        gate->set_value();
        QVERIFY2(returned, "the lookup's wait is not bounded");
        QVERIFY(got.get().endpoints.isEmpty());
        {
            std::lock_guard<std::mutex> lock(seen->m);
            QCOMPARE(seen->deadlines, QList<TimePoint>{t0 + 4000ms});
        }

        // An answer in time is taken, with the port asked for.
        ResolveClock patient = clock;
        patient.wait_until = [](std::future<QList<QHostAddress>>& answer, TimePoint) {
            return answer.wait_for(20s) == std::future_status::ready;
        };
        const HostLookup answers = [](const QString&) { return QList<QHostAddress>{QHostAddress("127.0.0.2")}; };
        const Resolved r = bounded_resolve(answers, "yanitlar.test", 8443, 4000ms, patient);
        QCOMPARE(r.endpoints, (QList<QPair<QHostAddress, quint16>>{{QHostAddress("127.0.0.2"), 8443}}));

        // Through the connector, a name with no answer is not resolved.
        NetConfig c;
        c.resolve = [](const QString&, quint16, std::chrono::milliseconds) { return Resolved{}; };
        QCOMPARE(test_reachability({DEFAULT_PLATFORMS[0]}, net_connector(c), 10s),
                 (ReachResults{{"Discord", ReachFailure::NameNotResolved, false}}));
    }

    // A custom server typed as an IP address gets no SNI and a certificate
    // issued to a name: it is tested by its connection, handshake and chain,
    // without the name check, and the log says the name was not verified.
    void address_entry_without_name_check_data()
    {
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<ReachFailure>("want");
        QTest::newRow("served") << Verdict::Serve << true << ReachFailure::None;
        QTest::newRow("cut") << Verdict::Cut << true << ReachFailure::HandshakeCut;
        QTest::newRow("chain not trusted") << Verdict::Serve << false << ReachFailure::CertificateInvalid;
    }
    void address_entry_without_name_check()
    {
        QFETCH(Verdict, verdict);
        QFETCH(bool, trusted);
        QFETCH(ReachFailure, want);
        CensorStandin censor;
        censor.set(QString(), verdict); // a ClientHello without a name
        NetConfig c = censor.net_config();
        if (!trusted)
            c.trusted_pem.clear();
        // The address is the censor's; the port it listens on stands in for 443.
        c.resolve = [port = censor.port()](const QString& host, quint16, std::chrono::milliseconds) {
            Resolved r;
            if (host == QLatin1String("127.0.0.1"))
                r.endpoints.append({QHostAddress(QHostAddress::LocalHost), port});
            return r;
        };
        const std::optional<PlatformEntry> e = parse_custom_server(QStringLiteral("127.0.0.1"));
        QVERIFY(e);
        QVERIFY(probe_target(*e).tls);
        const ReachResults r = test_reachability({*e}, net_connector(c), 10s);
        QCOMPARE(r, (ReachResults{{"127.0.0.1", want, false, true}}));
        QCOMPARE(censor.sni_seen(), QStringList{QString()});
        const Lines lines = logged(r);
        QCOMPARE(lines.first(),
                 (QPair<QString, QString>{QStringLiteral("127.0.0.1: IP adresi olarak girildi; sunucunun adı "
                                                         "doğrulanmadı (yalnızca bağlantı ve sertifika zinciri)."),
                                          "uyari"}));
        // A name keeps its check.
        QCOMPARE(test_reachability({DEFAULT_PLATFORMS[0]}, censor.connector(), 10s),
                 (ReachResults{{"Discord", ReachFailure::None, false, false}}));
    }

    void background_job_delivers_on_its_own_thread()
    {
        CensorStandin censor;
        censor.set("discord.com", Verdict::Cut);
        auto delivered = std::make_shared<std::promise<std::pair<ReachResults, std::thread::id>>>();
        auto future = delivered->get_future();
        start_reachability_test(DEFAULT_PLATFORMS.mid(0, 2), censor.connector(), [delivered](const ReachResults& r) {
            delivered->set_value({r, std::this_thread::get_id()});
        });
        QCOMPARE(future.wait_for(30s), std::future_status::ready);
        const auto [results, thread] = future.get();
        QVERIFY(thread != std::this_thread::get_id());
        QCOMPARE(results, (ReachResults{{"Discord", ReachFailure::HandshakeCut, false}, {"Roblox", ReachFailure::None, false}}));
    }

    void sni_reader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("want"); // "?" for incomplete
        QTest::newRow("short") << QByteArray("\x16\x03\x01", 3) << "?";
        QTest::newRow("not TLS") << QByteArray("GET / HTTP/1.1\r\n") << "";
        QTest::newRow("record cut") << QByteArray("\x16\x03\x01\x00\x40\x01", 6) << "?";
    }
    void sni_reader()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, want);
        const std::optional<QString> got = CensorStandin::read_sni(data);
        QCOMPARE(got.has_value(), want != "?");
        if (got)
            QCOMPARE(*got, want);
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "tst_reachability.moc"
