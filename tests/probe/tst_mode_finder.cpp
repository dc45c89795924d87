// The mode finder driven through fake seams: which mode it picks, what it
// does when nothing is blocked, an engine that stays silent or does not
// run, cancelling at each step, and when a search may not start at all.
#include "engine/modes.h"
#include "probe/mode_finder.h"

#include <QTest>

#include <memory>

using namespace ostrafen;

namespace {

const QString DISCORD = QStringLiteral("Discord"), YOUTUBE = QStringLiteral("YouTube"),
              ROBLOX = QStringLiteral("Roblox"), GOOGLE = QStringLiteral("Google");
const QStringList LIST{DISCORD, YOUTUBE, GOOGLE, ROBLOX};
// Without the engine Google answers and the other three do not.
const QStringList BLOCKED{DISCORD, YOUTUBE, ROBLOX};

ReachResults outcome(const QStringList& reachable)
{
    ReachResults o;
    for (const QString& name : LIST)
        o << ReachOutcome{name, reachable.contains(name) ? ReachFailure::None : ReachFailure::TimedOut};
    return o;
}

// Seams that only record what they were asked; the test answers for them.
struct Fake {
    QList<std::function<void(const ReachResults&)>> tests;
    QList<int> started;
    QList<FinderEngineEvents> engines;
    int stops = 0;
    QList<std::function<void()>> timers;
    QStringList log; // "level|message"

    FinderSeams seams()
    {
        FinderSeams s;
        s.run_test = [this](std::function<void(const ReachResults&)> done) { tests << std::move(done); };
        s.start_engine = [this](int mode, FinderEngineEvents ev) {
            started << mode;
            engines << std::move(ev);
        };
        s.stop_engine = [this] { ++stops; };
        s.after = [this](std::chrono::milliseconds d, std::function<void()> fn) {
            QCOMPARE(d, ModeFinder::UP_WAIT);
            timers << std::move(fn);
        };
        s.log = [this](const QString& m, const QString& level) { log << level + QLatin1Char('|') + m; };
        return s;
    }
};

struct Search {
    Fake fake;
    std::unique_ptr<ModeFinder> finder = std::make_unique<ModeFinder>(TEK_SEFERLIK_MODLAR, fake.seams());
    QList<FinderSummary> finished;
    QStringList progress;
    int cancels = 0;

    Search()
    {
        QObject::connect(finder.get(), &ModeFinder::finished, finder.get(),
                         [this](const FinderSummary& s) { finished << s; });
        QObject::connect(finder.get(), &ModeFinder::progress, finder.get(),
                         [this](const QString& t) { progress << t; });
        QObject::connect(finder.get(), &ModeFinder::cancelled, finder.get(), [this] { ++cancels; });
        finder->start();
    }
    // Answers the newest test.
    void answer(const QStringList& reachable) { fake.tests.last()(outcome(reachable)); }
    // Runs mode `i` (already started) to the end of its test.
    void run_mode(int i, const QStringList& reachable)
    {
        QCOMPARE(fake.started.size(), i + 1);
        QCOMPARE(fake.started.last(), i);
        fake.engines.last().line();
        answer(reachable);
    }
};

QString result_line(int mode, int opened, bool best)
{
    return QStringLiteral("%1|Mod arama — %2: %3/3 açıldı%4")
        .arg(best ? QStringLiteral("basari") : QStringLiteral("bilgi"), TEK_SEFERLIK_MODLAR.at(mode).isim)
        .arg(opened)
        .arg(best ? QStringLiteral(" ★") : QString());
}

} // namespace

class TestModeFinder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void picks_the_mode_that_opens_most_data()
    {
        // What each of the seven modes makes reachable.
        QTest::addColumn<QList<QStringList>>("reach");
        QTest::addColumn<int>("best");
        QTest::addColumn<QList<int>>("opened");

        QTest::newRow("one mode opens most")
            << QList<QStringList>{{DISCORD, GOOGLE}, {GOOGLE}, {DISCORD, YOUTUBE, ROBLOX, GOOGLE}, {YOUTUBE}, {}, {}, {}}
            << 2 << QList<int>{1, 0, 3, 1, 0, 0, 0};
        QTest::newRow("a tie goes to the lower index")
            << QList<QStringList>{{}, {}, {}, {DISCORD, YOUTUBE}, {}, {}, {ROBLOX, YOUTUBE}} << 3
            << QList<int>{0, 0, 0, 2, 0, 0, 2};
        QTest::newRow("the last mode alone")
            << QList<QStringList>{{}, {}, {}, {}, {}, {}, {ROBLOX}} << 6 << QList<int>{0, 0, 0, 0, 0, 0, 1};
        // Google answered without the engine too: it opens nothing.
        QTest::newRow("entries reachable anyway do not count")
            << QList<QStringList>{{GOOGLE}, {GOOGLE}, {GOOGLE}, {GOOGLE}, {GOOGLE}, {DISCORD, GOOGLE}, {GOOGLE}} << 5
            << QList<int>{0, 0, 0, 0, 0, 1, 0};
        QTest::newRow("no mode opens anything")
            << QList<QStringList>(7, QStringList{GOOGLE}) << -1 << QList<int>(7, 0);
    }
    void picks_the_mode_that_opens_most()
    {
        QFETCH(QList<QStringList>, reach);
        QFETCH(int, best);
        QFETCH(QList<int>, opened);

        Search s;
        QVERIFY(s.finder->running());
        QCOMPARE(s.fake.started.size(), 0); // the baseline runs without the engine
        s.answer({GOOGLE});
        for (int i = 0; i < 7; ++i) {
            // One engine at a time: each is stopped before the next starts.
            QCOMPARE(s.fake.stops, i);
            s.run_mode(i, reach.at(i));
        }
        QCOMPARE(s.fake.stops, 7);
        QVERIFY(!s.finder->running());

        QCOMPARE(s.finished.size(), 1);
        const FinderSummary& sum = s.finished.first();
        QCOMPARE(sum.blocked, BLOCKED);
        QCOMPARE(sum.best, best);
        QCOMPARE(sum.kind, best < 0 ? FinderSummary::Kind::none_opened : FinderSummary::Kind::found);
        QCOMPARE(sum.modes.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(sum.modes.at(i).index, i);
            QCOMPARE(sum.modes.at(i).opened, opened.at(i));
            QVERIFY(s.fake.log.contains(result_line(i, opened.at(i), i == best)));
        }
        const QString verdict = best < 0 ? QStringLiteral("Hiçbir mod engelli platformları açamadı.")
                                         : QStringLiteral("En iyi mod: %1 (%2/3 engelli platform açıldı).")
                                               .arg(TEK_SEFERLIK_MODLAR.at(best).isim)
                                               .arg(opened.at(best));
        QCOMPARE(sum.text(), verdict);
        QCOMPARE(s.fake.log.last(), (best < 0 ? QStringLiteral("uyari|") : QStringLiteral("basari|")) + verdict);
        QCOMPARE(s.progress.last(), verdict);
        QVERIFY(s.fake.log.contains(QStringLiteral("uyari|Temel test: 3 engelli platform (Discord, YouTube, Roblox).")));
    }

    void progress_names_each_mode()
    {
        Search s;
        QCOMPARE(s.progress, QStringList{QStringLiteral("Motor kapalıyken temel test yapılıyor…")});
        s.answer({});
        s.run_mode(0, {});
        s.run_mode(1, {});
        QCOMPARE(s.progress.last(), QStringLiteral("Mod 3/7 — Alternatif 2  —  SNI Bypass test ediliyor…"));
        QVERIFY(s.fake.log.contains(QStringLiteral("sistem|Mod 3/7 — Alternatif 2  —  SNI Bypass test ediliyor…")));
        QCOMPARE(s.progress.at(1), QStringLiteral("Mod 1/7 — Ana Mod  —  Önerilen test ediliyor…"));
    }

    void nothing_blocked_stops_after_the_baseline()
    {
        Search s;
        s.answer(LIST);
        QVERIFY(!s.finder->running());
        QVERIFY(s.fake.started.isEmpty());
        QCOMPARE(s.fake.tests.size(), 1);
        QCOMPARE(s.finished.size(), 1);
        QCOMPARE(s.finished.first().kind, FinderSummary::Kind::nothing_blocked);
        QCOMPARE(s.finished.first().best, -1);
        QCOMPARE(s.fake.log.last(),
                 QStringLiteral("basari|Temel testte engelli platform yok; mod aramaya gerek yok."));
    }

    // An engine that prints nothing is tested once the wait is over; one
    // that does not run counts as opening nothing, and its late signals
    // change nothing.
    void silent_and_failing_engines()
    {
        Search s;
        s.answer({});
        QCOMPARE(s.fake.timers.size(), 1);
        QCOMPARE(s.fake.tests.size(), 1);
        s.fake.timers.last()(); // mode 0 never prints: tested after the wait
        QCOMPARE(s.fake.tests.size(), 2);
        s.fake.engines.last().line(); // its first line after all: no second test
        QCOMPARE(s.fake.tests.size(), 2);
        s.answer({DISCORD});

        s.fake.engines.last().ended(QStringLiteral("Dosya bulunamadı")); // mode 1 cannot start
        QCOMPARE(s.fake.started, (QList<int>{0, 1, 2}));
        QCOMPARE(s.fake.tests.size(), 2);
        QVERIFY(s.fake.log.contains(
            QStringLiteral("hata|Mod arama — Alternatif 1  —  Hafif Bypass: motor çalışmadı (Dosya bulunamadı).")));
        s.fake.timers.at(1)(); // mode 1's wait ends later: ignored
        s.fake.engines.at(1).line();
        QCOMPARE(s.fake.tests.size(), 2);
        QCOMPARE(s.fake.started.size(), 3);

        s.fake.engines.last().ended({}); // mode 2 exits by itself before its first line
        QVERIFY(s.fake.log.contains(
            QStringLiteral("hata|Mod arama — Alternatif 2  —  SNI Bypass: motor çalışmadı (kendiliğinden kapandı).")));
        for (int i = 3; i < 7; ++i)
            s.run_mode(i, {});
        QCOMPARE(s.finished.size(), 1);
        const FinderSummary& sum = s.finished.first();
        QCOMPARE(sum.best, 0);
        QVERIFY(sum.modes.at(0).engine_ran);
        QVERIFY(!sum.modes.at(1).engine_ran);
        QVERIFY(!sum.modes.at(2).engine_ran);
        QCOMPARE(sum.modes.at(1).opened, 0);
        // An engine that ended by itself is not stopped again.
        QCOMPARE(s.fake.stops, 5);
    }

    void cancel_at_each_step_data()
    {
        QTest::addColumn<int>("step"); // 0 baseline, 1 waiting for the engine, 2 testing with it
        QTest::addColumn<int>("stops");
        QTest::newRow("during the baseline") << 0 << 0;
        QTest::newRow("while the engine comes up") << 1 << 1;
        QTest::newRow("while the engine is tested") << 2 << 1;
    }
    void cancel_at_each_step()
    {
        QFETCH(int, step);
        QFETCH(int, stops);
        for (const bool destroy : {false, true}) {
            Search s;
            if (step >= 1)
                s.answer({});
            if (step >= 2)
                s.fake.engines.last().line();
            const int tests = int(s.fake.tests.size());
            if (destroy) {
                s.finder.reset(); // the window closing mid-run
            } else {
                s.finder->cancel();
                QVERIFY(!s.finder->running());
                QCOMPARE(s.cancels, 1);
                QCOMPARE(s.fake.log.last(), QStringLiteral("uyari|Otomatik mod arama iptal edildi."));
            }
            QCOMPARE(s.fake.stops, stops);
            // What was under way answers late: nothing follows from it.
            s.answer({DISCORD});
            for (const auto& t : s.fake.timers)
                t();
            for (const auto& e : s.fake.engines) {
                e.line();
                e.ended({});
            }
            QCOMPARE(s.fake.tests.size(), tests);
            QCOMPARE(s.fake.started.size(), step >= 1 ? 1 : 0);
            QCOMPARE(s.fake.stops, stops);
            QVERIFY(s.finished.isEmpty());
        }
    }

    void start_while_running_is_ignored()
    {
        Search s;
        s.finder->start();
        QCOMPARE(s.fake.tests.size(), 1);
        s.answer({});
        s.finder->start();
        QCOMPARE(s.fake.started.size(), 1);
        QCOMPARE(s.fake.tests.size(), 1);
    }

    // TLS that was there at the press but gone for the baseline: entries
    // only TCP-checked would look blocked or open for every mode alike, so
    // the search ends there, saying why, and starts no engine.
    void unverified_baseline_ends_the_search()
    {
        Search s;
        ReachResults baseline = outcome({GOOGLE});
        baseline[2].without_tls = true; // Google: TCP open, TLS never tried
        s.fake.tests.last()(baseline);
        QVERIFY(!s.finder->running());
        QCOMPARE(s.fake.started.size(), 0);
        QCOMPARE(s.finished.size(), 0);
        const QString why = QStringLiteral("Otomatik mod bulunamaz: TLS desteği yok, platform testi SNI engelini "
                                           "göremez. Paketi yeniden indirip açın (tls klasörü eksik veya bozuk).");
        QCOMPARE(s.fake.log.last(), QStringLiteral("hata|") + why);
        QCOMPARE(s.progress.last(), why);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("tek");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("testing");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("refusal");
        const QString no_tls = QStringLiteral("Otomatik mod bulunamaz: TLS desteği yok, platform testi SNI engelini "
                                              "göremez. Paketi yeniden indirip açın (tls klasörü eksik veya bozuk).");
        const QString tek = QStringLiteral("Otomatik mod bulunamaz: tek seferlik oturum çalışıyor. Önce oturumu durdurun.");
        const QString svc = QStringLiteral(
            "Otomatik mod bulunamaz: kalıcı servis çalışıyor veya başlatılıyor. Önce servisi durdurun.");
        const QString test = QStringLiteral("Otomatik mod bulunamaz: platform testi sürüyor. Bitmesini bekleyin.");
        QTest::newRow("all clear, service stopped") << false << ServiceState::STOPPED << false << true << QString();
        QTest::newRow("all clear, not installed") << false << ServiceState::NOT_INSTALLED << false << true << QString();
        QTest::newRow("all clear, state unknown") << false << ServiceState::UNKNOWN << false << true << QString();
        QTest::newRow("all clear, service stopping") << false << ServiceState::STOPPING << false << true << QString();
        QTest::newRow("one-shot running") << true << ServiceState::STOPPED << false << true << tek;
        QTest::newRow("service running") << false << ServiceState::RUNNING << false << true << svc;
        QTest::newRow("service starting") << false << ServiceState::STARTING << false << true << svc;
        QTest::newRow("test running") << false << ServiceState::NOT_INSTALLED << true << true << test;
        QTest::newRow("one-shot and service") << true << ServiceState::RUNNING << true << true << tek;
        QTest::newRow("no TLS") << false << ServiceState::NOT_INSTALLED << false << false << no_tls;
        QTest::newRow("no TLS, one-shot running") << true << ServiceState::STOPPED << false << false << no_tls;
    }
    void refusals()
    {
        QFETCH(bool, tek);
        QFETCH(QString, service);
        QFETCH(bool, testing);
        QFETCH(bool, tls);
        QFETCH(QString, refusal);
        QCOMPARE(finder_refusal(tek, service, testing, tls), refusal);
    }
};

QTEST_GUILESS_MAIN(TestModeFinder)
#include "tst_mode_finder.moc"
