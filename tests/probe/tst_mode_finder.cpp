// The mode finder driven through fake seams: which mode it picks, what it
// does when nothing is blocked, an engine that stays silent, does not run or
// dies during its test, one engine at a time, the closing test and the
// confirmation run, an outage, cancelling at each step, and when a search
// may not start at all.
#include "engine/modes.h"
#include "probe/mode_finder.h"

#include <QTest>

#include <memory>

using namespace ostrafen;

Q_DECLARE_METATYPE(ostrafen::ReachFailure)

namespace {

const QString DISCORD = QStringLiteral("Discord"), YOUTUBE = QStringLiteral("YouTube"),
              ROBLOX = QStringLiteral("Roblox"), GOOGLE = QStringLiteral("Google");
const QStringList LIST{DISCORD, YOUTUBE, GOOGLE, ROBLOX};
// Without the engine Google answers and the other three do not.
const QStringList BLOCKED{DISCORD, YOUTUBE, ROBLOX};

ReachResults outcome(const QStringList& reachable, ReachFailure failure = ReachFailure::HandshakeCut)
{
    ReachResults o;
    for (const QString& name : LIST)
        o << ReachOutcome{name, reachable.contains(name) ? ReachFailure::None : failure};
    return o;
}

// Seams that only record what they were asked; the test answers for them.
struct Fake {
    QList<std::function<void(const ReachResults&)>> tests;
    QList<int> started;
    QList<FinderEngineEvents> engines;
    int stops = 0;
    QList<std::function<void()>> timers;      // UP_WAIT
    QList<std::function<void()>> stop_timers; // STOP_WAIT
    QList<std::function<void()>> settle_timers; // SETTLE
    // What each started engine's process says of itself; an engine's
    // reported end makes it gone, a test may make it gone unheard.
    QList<FinderEngineState> states;
    // The fake clock: when each of `timers` comes due, and which have run.
    std::chrono::milliseconds now{0};
    QList<std::chrono::milliseconds> due;
    QList<bool> fired;
    QStringList log; // "level|message"

    FinderSeams seams()
    {
        FinderSeams s;
        s.run_test = [this](std::function<void(const ReachResults&)> done) { tests << std::move(done); };
        s.start_engine = [this](int mode, FinderEngineEvents ev) {
            started << mode;
            const qsizetype i = states.size();
            states << FinderEngineState::running;
            engines << FinderEngineEvents{ev.line, [this, i, ended = ev.ended](const QString& how) {
                                              states[i] = FinderEngineState::gone;
                                              ended(how);
                                          }};
        };
        s.stop_engine = [this] { ++stops; };
        s.engine_state = [this] { return states.isEmpty() ? FinderEngineState::gone : states.last(); };
        s.after = [this](std::chrono::milliseconds d, std::function<void()> fn) {
            QVERIFY(d == ModeFinder::UP_WAIT || d == ModeFinder::STOP_WAIT || d == ModeFinder::SETTLE);
            if (d == ModeFinder::SETTLE) {
                settle_timers << std::move(fn);
                return;
            }
            if (d != ModeFinder::UP_WAIT) {
                stop_timers << std::move(fn);
                return;
            }
            timers << std::move(fn);
            due << now + d;
            fired << false;
        };
        s.log = [this](const QString& m, const QString& level) { log << level + QLatin1Char('|') + m; };
        return s;
    }

    // Lets `d` pass, running each timer that comes due.
    void advance(std::chrono::milliseconds d)
    {
        now += d;
        for (qsizetype i = 0; i < timers.size(); ++i) {
            if (!fired[i] && due[i] <= now) {
                fired[i] = true;
                const std::function<void()> fn = timers[i];
                fn();
            }
        }
    }
};

struct Search {
    Fake fake;
    std::unique_ptr<ModeFinder> finder = std::make_unique<ModeFinder>(TEK_SEFERLIK_MODLAR, fake.seams());
    QList<FinderSummary> finished;
    QStringList progress;
    QList<QPair<int, int>> steps;
    int cancels = 0;

    Search()
    {
        QObject::connect(finder.get(), &ModeFinder::finished, finder.get(),
                         [this](const FinderSummary& s) { finished << s; });
        QObject::connect(finder.get(), &ModeFinder::progress, finder.get(),
                         [this](const QString& t) { progress << t; });
        QObject::connect(finder.get(), &ModeFinder::cancelled, finder.get(), [this] { ++cancels; });
        QObject::connect(finder.get(), &ModeFinder::step, finder.get(),
                         [this](int done, int total) { steps << qMakePair(done, total); });
        finder->start();
    }
    // Answers the newest test.
    void answer(const QStringList& reachable) { fake.tests.last()(outcome(reachable)); }
    // The newest engine prints its first line and its settling time passes.
    void up()
    {
        fake.engines.last().line();
        fake.settle_timers.last()();
    }
    // Runs mode `i` (already started, as run number `run`) to the end of
    // its test; the engine, stopped then, ends.
    void run_mode(int i, const QStringList& reachable, int run = -1)
    {
        QCOMPARE(fake.started.size(), (run < 0 ? i : run) + 1);
        QCOMPARE(fake.started.last(), i);
        const qsizetype tests = fake.tests.size();
        fake.engines.last().line();
        QCOMPARE(fake.tests.size(), tests); // not before it has settled
        fake.settle_timers.last()();
        QCOMPARE(fake.tests.size(), tests + 1);
        const int stops = fake.stops;
        answer(reachable);
        QCOMPARE(fake.stops, stops + 1);
        fake.engines.last().ended(QStringLiteral("killed"));
    }
    // The closing test, then the winner's confirmation run opening `again`.
    void close_and_confirm(const QStringList& closing, int best, const QStringList& again)
    {
        QCOMPARE(progress.last(), QStringLiteral("Motor kapalıyken kapanış testi yapılıyor…"));
        const qsizetype started = fake.started.size();
        answer(closing);
        if (best < 0) {
            QCOMPARE(fake.started.size(), started);
            return;
        }
        QCOMPARE(progress.last(),
                 QStringLiteral("Doğrulama — %1 yeniden test ediliyor…").arg(TEK_SEFERLIK_MODLAR.at(best).isim));
        QVERIFY(finished.isEmpty()); // nothing is offered before the confirmation
        run_mode(best, again, int(started));
    }
};

QString result_line(int mode, int opened)
{
    return QStringLiteral("bilgi|Mod %1/7 — %2: %3/3 açıldı").arg(mode + 1).arg(TEK_SEFERLIK_MODLAR.at(mode).isim).arg(opened);
}

QStringList without(const QStringList& all, const QStringList& some)
{
    QStringList left;
    for (const QString& n : all)
        if (!some.contains(n))
            left << n;
    return left;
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
        QTest::addColumn<int>("tried"); // modes run before the search stops

        // Mode 2 opens every blocked entry: modes 3 to 6 are never run.
        QTest::newRow("one mode opens all, the rest untried")
            << QList<QStringList>{{DISCORD, GOOGLE}, {GOOGLE}, {DISCORD, YOUTUBE, ROBLOX, GOOGLE}, {YOUTUBE}, {}, {}, {}}
            << 2 << QList<int>{1, 0, 3, 0, 0, 0, 0} << 3;
        QTest::newRow("the first mode opens all")
            << QList<QStringList>{{DISCORD, YOUTUBE, ROBLOX}, {}, {}, {}, {}, {}, {}} << 0
            << QList<int>{3, 0, 0, 0, 0, 0, 0} << 1;
        QTest::newRow("the last mode opens all")
            << QList<QStringList>{{DISCORD}, {}, {}, {}, {}, {}, {DISCORD, YOUTUBE, ROBLOX}} << 6
            << QList<int>{1, 0, 0, 0, 0, 0, 3} << 7;
        QTest::newRow("a tie goes to the lower index")
            << QList<QStringList>{{}, {}, {}, {DISCORD, YOUTUBE}, {}, {}, {ROBLOX, YOUTUBE}} << 3
            << QList<int>{0, 0, 0, 2, 0, 0, 2} << 7;
        QTest::newRow("the last mode alone")
            << QList<QStringList>{{}, {}, {}, {}, {}, {}, {ROBLOX}} << 6 << QList<int>{0, 0, 0, 0, 0, 0, 1} << 7;
        // Google answered without the engine too: it opens nothing.
        QTest::newRow("entries reachable anyway do not count")
            << QList<QStringList>{{GOOGLE}, {GOOGLE}, {GOOGLE}, {GOOGLE}, {GOOGLE}, {DISCORD, GOOGLE}, {GOOGLE}} << 5
            << QList<int>{0, 0, 0, 0, 0, 1, 0} << 7;
        QTest::newRow("no mode opens anything")
            << QList<QStringList>(7, QStringList{GOOGLE}) << -1 << QList<int>(7, 0) << 7;
    }
    void picks_the_mode_that_opens_most()
    {
        QFETCH(QList<QStringList>, reach);
        QFETCH(int, best);
        QFETCH(QList<int>, opened);
        QFETCH(int, tried);

        Search s;
        QVERIFY(s.finder->running());
        QCOMPARE(s.fake.started.size(), 0); // the baseline runs without the engine
        s.answer({GOOGLE});
        for (int i = 0; i < tried; ++i) {
            // One engine at a time: each is stopped before the next starts.
            QCOMPARE(s.fake.stops, i);
            s.run_mode(i, reach.at(i));
        }
        QCOMPARE(s.fake.stops, tried);
        QCOMPARE(s.fake.started.size(), tried);
        QVERIFY(s.finder->running());
        s.close_and_confirm({GOOGLE}, best, best < 0 ? QStringList() : reach.at(best));
        QCOMPARE(s.fake.stops, best < 0 ? tried : tried + 1);
        // The steps: the baseline, each mode tried, the closing test, the
        // confirmation; the total shrinks once the search stops early.
        const int total = tried + 3;
        QCOMPARE(s.steps.first(), qMakePair(0, 10));
        QCOMPARE(s.steps.at(tried + 1), qMakePair(tried + 1, total));
        if (best >= 0)
            QCOMPARE(s.steps.last(), qMakePair(total - 1, total));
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
            QCOMPARE(sum.modes.at(i).tried, i < tried);
            QCOMPARE(s.fake.log.contains(result_line(i, opened.at(i))), i < tried);
        }
        const QStringList left = without(BLOCKED, best < 0 ? QStringList() : reach.at(best));
        const QString verdict = best < 0 ? QStringLiteral("Hiçbir mod engelli platformları açamadı.")
                                         : QStringLiteral("En iyi mod: %1 (%2/3 engelli platform açıldı). %3")
                                               .arg(TEK_SEFERLIK_MODLAR.at(best).isim)
                                               .arg(opened.at(best))
                                               .arg(left.isEmpty() ? QStringLiteral("Engelli platform kalmadı.")
                                                                   : QStringLiteral("Hâlâ engelli: %1.")
                                                                         .arg(left.join(QStringLiteral(", "))));
        QCOMPARE(sum.still_blocked(), left);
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
        for (int i = 2; i < 7; ++i)
            s.run_mode(i, {});
        QCOMPARE(s.progress.last(), QStringLiteral("Motor kapalıyken kapanış testi yapılıyor…"));
        QCOMPARE(s.progress.at(1), QStringLiteral("Mod 1/7 — Ana Mod  —  Önerilen test ediliyor…"));
        // One log line per mode, once it is done; the progress stays on the card.
        QStringList mode_lines;
        for (const QString& line : s.fake.log)
            if (line.contains(QStringLiteral("Mod ")) && !line.startsWith(QStringLiteral("uyari|Temel")))
                mode_lines << line;
        QCOMPARE(mode_lines.size(), 7);
        QCOMPARE(mode_lines.at(2), QStringLiteral("bilgi|Mod 3/7 — Alternatif 2  —  SNI Bypass: 0/4 açıldı"));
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
        // Mode 0 never prints: given three seconds to come up, then tested.
        s.fake.advance(std::chrono::milliseconds(2999));
        QCOMPARE(s.fake.tests.size(), 1);
        s.fake.advance(std::chrono::milliseconds(1));
        QCOMPARE(s.fake.tests.size(), 1);
        s.fake.settle_timers.last()();
        QCOMPARE(s.fake.tests.size(), 2);
        s.fake.engines.last().line(); // its first line after all: no second test
        QCOMPARE(s.fake.tests.size(), 2);
        s.answer({DISCORD});
        s.fake.engines.last().ended(QStringLiteral("killed"));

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
        s.close_and_confirm({}, 0, {DISCORD});
        QCOMPARE(s.finished.size(), 1);
        const FinderSummary& sum = s.finished.first();
        QCOMPARE(sum.best, 0);
        QVERIFY(sum.modes.at(0).engine_ran);
        QVERIFY(!sum.modes.at(1).engine_ran);
        QVERIFY(!sum.modes.at(2).engine_ran);
        QCOMPARE(sum.modes.at(1).opened, 0);
        // An engine that ended by itself is not stopped again.
        QCOMPARE(s.fake.stops, 6);
    }

    // An engine that comes up and then ends before its test's results ran
    // through no test: whatever answered, it opened nothing. Here every
    // engine prints a line and exits at once, while the one entry blocked
    // in the baseline answers in every later test.
    void engine_that_ends_during_its_test_did_not_run()
    {
        Search s;
        s.answer({DISCORD, YOUTUBE, GOOGLE}); // only Roblox blocked
        const QString how = QStringLiteral("kendiliğinden kapandı, çıkış kodu 1");
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(s.fake.started.size(), i + 1);
            s.up();
            s.fake.engines.last().ended(how);
            QCOMPARE(s.fake.started.size(), i + 1); // its test still runs
            s.answer(LIST);
        }
        // Nobody stops an engine that is gone.
        QCOMPARE(s.fake.stops, 0);
        s.answer({DISCORD, YOUTUBE, GOOGLE});
        QCOMPARE(s.fake.started.size(), 7);
        QCOMPARE(s.finished.size(), 1);
        const FinderSummary& sum = s.finished.first();
        QCOMPARE(sum.kind, FinderSummary::Kind::none_opened);
        QCOMPARE(sum.best, -1);
        for (const FinderModeResult& m : sum.modes) {
            QVERIFY(!m.engine_ran);
            QCOMPARE(m.opened, 0);
            QVERIFY(s.fake.log.contains(QStringLiteral("hata|Mod arama — %1: motor çalışmadı (%2).").arg(m.isim, how)));
        }
    }

    // The next engine starts only once the one before it has ended; one that
    // outlives the wait ends the search instead of running beside the next.
    void one_engine_at_a_time()
    {
        Search s;
        s.answer({});
        s.up();
        s.answer({DISCORD});
        QCOMPARE(s.fake.stops, 1);
        QCOMPARE(s.fake.started.size(), 1);
        QCOMPARE(s.fake.stop_timers.size(), 1);
        s.fake.engines.last().line(); // a last line of the stopped engine
        QCOMPARE(s.fake.started.size(), 1);
        QCOMPARE(s.fake.tests.size(), 2);
        s.fake.engines.last().ended({});
        QCOMPARE(s.fake.started.size(), 2);
        s.fake.stop_timers.first()(); // its wait runs out after all: ignored
        QVERIFY(s.finder->running());

        s.up();
        s.answer({});
        QCOMPARE(s.fake.stops, 2);
        QCOMPARE(s.fake.stop_timers.size(), 2);
        s.fake.stop_timers.last()(); // mode 1's engine does not end in time
        QVERIFY(!s.finder->running());
        QCOMPARE(s.fake.started.size(), 2);
        const QString error =
            QStringLiteral("Mod arama durduruldu: önceki motor 5 saniyede kapanmadı; iki motor aynı anda çalıştırılmaz.");
        QCOMPARE(s.fake.log.last(), QStringLiteral("hata|") + error);
        QCOMPARE(s.progress.last(), error);
        QVERIFY(s.finished.isEmpty());
        s.fake.engines.last().ended({}); // it ends later: nothing follows
        QCOMPARE(s.fake.started.size(), 2);
        QVERIFY(!s.finder->running());
    }

    // A new search after a cancel waits for the cancelled search's engine
    // before its test without the engine.
    void new_search_waits_for_the_cancelled_engine()
    {
        Search s;
        s.answer({});
        s.finder->cancel();
        QCOMPARE(s.fake.stops, 1);
        s.finder->start();
        QVERIFY(s.finder->running());
        QCOMPARE(s.fake.tests.size(), 1);
        s.fake.engines.last().ended({});
        QCOMPARE(s.fake.tests.size(), 2);
        QCOMPARE(s.progress.last(), QStringLiteral("Motor kapalıyken temel test yapılıyor…"));
    }

    // Only an entry blocked in both tests without the engine counts; the
    // winner must open it again before anything is offered.
    void closing_test_and_confirmation_data()
    {
        QTest::addColumn<QList<QStringList>>("reach");
        QTest::addColumn<QStringList>("closing"); // reachable in the closing test
        QTest::addColumn<QStringList>("again");   // reachable in the confirmation run
        QTest::addColumn<int>("candidate");
        QTest::addColumn<FinderSummary::Kind>("kind");
        QTest::addColumn<QString>("verdict");
        const QList<QStringList> reach{{YOUTUBE}, {}, {DISCORD}, {}, {}, {}, {}};
        QTest::newRow("an entry that answers again counts for no mode")
            << reach << QStringList{GOOGLE, YOUTUBE} << QStringList{DISCORD} << 2 << FinderSummary::Kind::found
            << QStringLiteral("En iyi mod: Alternatif 2  —  SNI Bypass (1/2 engelli platform açıldı). Hâlâ engelli: Roblox.");
        QTest::newRow("no block seen again")
            << reach << LIST << QStringList() << -1 << FinderSummary::Kind::not_reproduced
            << QStringLiteral("Kapanış testinde engel yeniden görülmedi; engelleme doğrulanamadığı için mod önerilmiyor.");
        QTest::newRow("the winner fails its confirmation")
            << reach << QStringList{GOOGLE} << QStringList{GOOGLE} << 0 << FinderSummary::Kind::not_confirmed
            << QStringLiteral("Doğrulama başarısız: Ana Mod  —  Önerilen ikinci denemede aynı platformları açmadı; "
                              "mod önerilmiyor.");
        QTest::newRow("the winner's engine dies in its confirmation")
            << reach << QStringList{GOOGLE} << QStringList{QStringLiteral("dies")} << 0
            << FinderSummary::Kind::not_confirmed
            << QStringLiteral("Doğrulama başarısız: Ana Mod  —  Önerilen ikinci denemede aynı platformları açmadı; "
                              "mod önerilmiyor.");
    }
    void closing_test_and_confirmation()
    {
        QFETCH(QList<QStringList>, reach);
        QFETCH(QStringList, closing);
        QFETCH(QStringList, again);
        QFETCH(int, candidate);
        QFETCH(FinderSummary::Kind, kind);
        QFETCH(QString, verdict);
        Search s;
        s.answer({GOOGLE});
        for (int i = 0; i < 7; ++i)
            s.run_mode(i, reach.at(i));
        QVERIFY(s.finished.isEmpty());
        QCOMPARE(s.fake.tests.size(), 9); // the closing test, without any engine
        QCOMPARE(s.fake.started.size(), 7);
        s.answer(closing);
        if (candidate < 0) {
            QCOMPARE(s.fake.started.size(), 7);
        } else {
            QCOMPARE(s.fake.started.size(), 8);
            QCOMPARE(s.fake.started.last(), candidate);
            QVERIFY(s.finished.isEmpty());
            s.up();
            if (again == QStringList{QStringLiteral("dies")}) {
                s.fake.engines.last().ended(QStringLiteral("çöktü"));
                s.answer(LIST);
            } else {
                s.answer(again);
                QVERIFY(s.finished.isEmpty()); // not before its engine has ended
                s.fake.engines.last().ended({});
            }
        }
        QVERIFY(!s.finder->running());
        QCOMPARE(s.finished.size(), 1);
        const FinderSummary& sum = s.finished.first();
        QCOMPARE(sum.kind, kind);
        QCOMPARE(sum.best, kind == FinderSummary::Kind::found ? candidate : -1);
        QCOMPARE(sum.baseline_blocked, BLOCKED);
        QCOMPARE(sum.text(), verdict);
        QCOMPARE(s.fake.log.last(), (kind == FinderSummary::Kind::found ? QStringLiteral("basari|")
                                                                        : QStringLiteral("uyari|")) + verdict);
    }

    // A baseline in which every entry fails as without a network is an
    // outage, not a filter: one line, no engine.
    void outage_is_not_ranked_data()
    {
        QTest::addColumn<QList<ReachFailure>>("failures"); // one per entry of LIST
        QTest::addColumn<bool>("outage");
        using F = ReachFailure;
        QTest::newRow("all time out") << QList<F>(4, F::TimedOut) << true;
        QTest::newRow("all refused") << QList<F>(4, F::Refused) << true;
        QTest::newRow("no route") << QList<F>(4, F::NoRoute) << true;
        QTest::newRow("a mix of the three") << QList<F>{F::NoRoute, F::TimedOut, F::Refused, F::TimedOut} << true;
        QTest::newRow("no name resolves") << QList<F>(4, F::NameNotResolved) << true;
        QTest::newRow("names unresolved among the rest")
            << QList<F>{F::NameNotResolved, F::TimedOut, F::NameNotResolved, F::Refused} << true;
        QTest::newRow("unresolved beside a reset") << QList<F>{F::NameNotResolved, F::Reset, F::NameNotResolved,
                                                               F::NameNotResolved}
                                                   << false;
        QTest::newRow("one handshake cut") << QList<F>{F::TimedOut, F::HandshakeCut, F::TimedOut, F::TimedOut} << false;
        QTest::newRow("one answers") << QList<F>{F::TimedOut, F::TimedOut, F::None, F::TimedOut} << false;
    }
    void outage_is_not_ranked()
    {
        QFETCH(QList<ReachFailure>, failures);
        QFETCH(bool, outage);
        Search s;
        ReachResults baseline;
        for (qsizetype i = 0; i < LIST.size(); ++i)
            baseline << ReachOutcome{LIST.at(i), failures.at(i)};
        s.fake.tests.last()(baseline);
        QCOMPARE(s.fake.started.size(), outage ? 0 : 1);
        QCOMPARE(s.finder->running(), !outage);
        if (!outage)
            return;
        const QString line = QStringLiteral("Hiçbir platforma bağlanılamadı; bilgisayarın çalışan bir internet "
                                            "bağlantısı yok gibi görünüyor. Mod araması yapılmadı.");
        QCOMPARE(s.fake.log.last(), QStringLiteral("uyari|") + line);
        QCOMPARE(s.finished.size(), 1);
        QCOMPARE(s.finished.first().kind, FinderSummary::Kind::no_connection);
        QCOMPARE(s.finished.first().best, -1);
        QCOMPARE(s.progress.last(), line);
    }

    // Cancelled at any step, whether or not the cancelled engine's end is
    // ever reported (its process is gone either way), the finder is free:
    // a second search runs to its end.
    void cancel_at_each_step_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("stops"); // engines told to stop by the cancel
        QTest::addColumn<bool>("heard"); // the cancelled engine's end is reported
        const QList<std::pair<const char*, int>> steps{{"baseline", 0},         {"engine being created", 1},
                                                       {"engine settling", 1}, {"engine tested", 1},
                                                       {"engine stopping", 1}, {"closing test", 0},
                                                       {"confirmation", 1}};
        for (qsizetype i = 0; i < steps.size(); ++i) {
            for (const bool heard : {true, false}) {
                const QByteArray name = QByteArray(steps.at(i).first) + (heard ? ", end heard" : ", end never heard");
                QTest::newRow(name.constData()) << int(i) << steps.at(i).second << heard;
            }
        }
    }
    void cancel_at_each_step()
    {
        QFETCH(int, step);
        QFETCH(int, stops);
        QFETCH(bool, heard);
        for (const bool destroy : {false, true}) {
            Search s;
            if (step >= 1)
                s.answer({});
            if (step == 1)
                s.fake.states.last() = FinderEngineState::starting;
            if (step == 2)
                s.fake.engines.last().line();
            if (step == 3)
                s.up();
            if (step == 4) {
                s.up();
                s.answer({});
            }
            if (step >= 5) {
                s.run_mode(0, {});
                for (int i = 1; i < 7; ++i)
                    s.run_mode(i, i == 1 ? QStringList{DISCORD} : QStringList());
            }
            if (step == 6) {
                s.answer({});
                QCOMPARE(s.fake.started.last(), 1);
                s.up();
            }
            const int stops_before = s.fake.stops;
            const qsizetype tests = s.fake.tests.size();
            const qsizetype started = s.fake.started.size();
            if (destroy) {
                s.finder.reset(); // the window closing mid-run
            } else {
                s.finder->cancel();
                QVERIFY(!s.finder->running());
                QCOMPARE(s.cancels, 1);
                QCOMPARE(s.fake.log.last(), QStringLiteral("uyari|Otomatik mod arama iptal edildi."));
            }
            QCOMPARE(s.fake.stops - stops_before, stops);
            // What was under way answers late: nothing follows from it.
            s.answer({DISCORD});
            for (const auto& t : s.fake.timers)
                t();
            for (const auto& t : s.fake.settle_timers)
                t();
            const bool engine_out = stops > 0;
            if (engine_out && !heard)
                s.fake.states.last() = FinderEngineState::gone; // killed, its report lost
            for (qsizetype i = 0; i < s.fake.engines.size(); ++i) {
                s.fake.engines.at(i).line();
                if (heard || i + 1 < s.fake.engines.size())
                    s.fake.engines.at(i).ended({});
            }
            QCOMPARE(s.fake.tests.size(), tests);
            QCOMPARE(s.fake.started.size(), started);
            QCOMPARE(s.fake.stops - stops_before, stops);
            QVERIFY(s.finished.isEmpty());
            if (destroy)
                continue;

            // A second search, from the start to its verdict.
            s.fake.stop_timers.clear();
            s.finder->start();
            QVERIFY(s.finder->running());
            QCOMPARE(s.fake.tests.size(), tests + 1);
            QVERIFY(s.fake.stop_timers.isEmpty()); // nothing left to wait for
            s.answer({GOOGLE});
            s.run_mode(0, {DISCORD, YOUTUBE, ROBLOX}, int(started));
            s.answer({GOOGLE});
            s.run_mode(0, {DISCORD, YOUTUBE, ROBLOX}, int(started) + 1);
            QVERIFY(!s.finder->running());
            QCOMPARE(s.finished.size(), 1);
            QCOMPARE(s.finished.first().kind, FinderSummary::Kind::found);
            QCOMPARE(s.finished.first().best, 0);
        }
    }

    // An engine that dies soon after its first line is never credited,
    // whether its end has been reported by the time of the check or not:
    // here every engine opens everything while it runs.
    void dead_engine_is_never_credited_data()
    {
        QTest::addColumn<bool>("during_test"); // dies after settling, during its test
        QTest::addColumn<bool>("heard");       // its end reported before the check
        QTest::addColumn<bool>("confirmation"); // in the winner's second run
        for (const bool confirmation : {false, true})
            for (const bool during : {false, true})
                for (const bool heard : {false, true}) {
                    const QByteArray name = QByteArray(confirmation ? "confirmation, " : "trial, ")
                        + (during ? "dies during its test" : "dies while settling")
                        + (heard ? ", end reported" : ", end not yet reported");
                    QTest::newRow(name.constData()) << during << heard << confirmation;
                }
    }
    void dead_engine_is_never_credited()
    {
        QFETCH(bool, during_test);
        QFETCH(bool, heard);
        QFETCH(bool, confirmation);
        Search s;
        s.answer({GOOGLE});
        const auto die = [&] {
            if (heard)
                s.fake.engines.last().ended(QStringLiteral("kendiliğinden kapandı, çıkış kodu 0"));
            else
                s.fake.states.last() = FinderEngineState::gone;
        };
        const auto trial_that_dies = [&] {
            const qsizetype tests = s.fake.tests.size();
            const qsizetype dying = s.fake.engines.size() - 1;
            s.fake.engines.last().line();
            if (!during_test)
                die();
            s.fake.settle_timers.last()();
            if (during_test) {
                QCOMPARE(s.fake.tests.size(), tests + 1);
                die();
                s.answer(LIST);
            } else {
                QCOMPARE(s.fake.tests.size(), tests); // not tested at all
            }
            if (!heard) // its end arrives late
                s.fake.engines.at(dying).ended({});
        };
        if (!confirmation) {
            trial_that_dies();
            QCOMPARE(s.fake.started, (QList<int>{0, 1})); // mode 0 opened nothing: the next one runs
            QCOMPARE(s.fake.log.filter(QStringLiteral("Ana Mod  —  Önerilen: motor çalışmadı")).size(), 1);
            s.finder->cancel();
            return;
        }
        s.run_mode(0, {DISCORD});
        for (int i = 1; i < 7; ++i)
            s.run_mode(i, {});
        s.answer({GOOGLE});
        QCOMPARE(s.fake.started.last(), 0);
        trial_that_dies();
        QVERIFY(!s.finder->running());
        QCOMPARE(s.finished.size(), 1);
        QCOMPARE(s.finished.first().kind, FinderSummary::Kind::not_confirmed);
        QCOMPARE(s.finished.first().best, -1);
    }

    // Time left from the steps done so far.
    void time_left_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("left");
        QTest::newRow("nothing done: a test and a settling time per step") << 0 << 0 << 10 << 45000;
        QTest::newRow("from the pace so far") << 12000 << 3 << 10 << 28000;
        QTest::newRow("last step") << 20000 << 4 << 5 << 5000;
        QTest::newRow("all done") << 20000 << 5 << 5 << 0;
    }
    void time_left()
    {
        QFETCH(int, elapsed);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, left);
        QCOMPARE(finder_time_left(std::chrono::milliseconds(elapsed), done, total).count(), left);
    }

    void report_lists_every_mode()
    {
        Search s;
        s.answer({GOOGLE});
        s.fake.engines.last().ended(QStringLiteral("çöktü"));
        s.run_mode(1, {DISCORD, YOUTUBE});
        s.run_mode(2, {});
        s.run_mode(3, LIST); // opens all: the search stops here
        s.answer({GOOGLE});
        s.run_mode(3, LIST, 4);
        QCOMPARE(s.finished.size(), 1);
        QCOMPARE(s.finished.first().report().split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("En iyi mod: Alternatif 3  —  TTL + DNS (3/3 engelli platform açıldı). "
                                             "Engelli platform kalmadı."),
                              QStringLiteral("Ana Mod  —  Önerilen: çalışmadı"),
                              QStringLiteral("Alternatif 1  —  Hafif Bypass: 2/3"),
                              QStringLiteral("Alternatif 2  —  SNI Bypass: 0/3"),
                              QStringLiteral("Alternatif 3  —  TTL + DNS: 3/3 ★"),
                              QStringLiteral("Alternatif 4  —  Epic/Steam: denenmedi"),
                              QStringLiteral("Alternatif 5  —  TTNet/YouTube: denenmedi"),
                              QStringLiteral("Alternatif 6  —  Güçlü Bypass: denenmedi")}));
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

    // The state read afresh at the start: only a stopped or absent service
    // lets a search start.
    void state_refusals_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("refused");
        QTest::newRow("stopped") << ServiceState::STOPPED << false;
        QTest::newRow("not installed") << ServiceState::NOT_INSTALLED << false;
        QTest::newRow("stopping") << ServiceState::STOPPING << true;
        QTest::newRow("unknown") << ServiceState::UNKNOWN << true;
        QTest::newRow("running") << ServiceState::RUNNING << true;
        QTest::newRow("starting") << ServiceState::STARTING << true;
    }
    void state_refusals()
    {
        QFETCH(QString, state);
        QFETCH(bool, refused);
        QCOMPARE(finder_state_refusal(state, QStringLiteral("DURUM")),
                 refused ? QStringLiteral("Otomatik mod bulunamaz: servis durumu DURUM. Servis durmuşken veya kurulu "
                                          "değilken deneyin.")
                         : QString());
    }
};

QTEST_GUILESS_MAIN(TestModeFinder)
#include "tst_mode_finder.moc"
