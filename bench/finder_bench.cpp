// The mode finder's wall time on the censor stand-in (loopback only), as a
// new user met it: Discord's handshake cut, YouTube shown a certificate for
// another name, GitHub silent (so every test waits out its deadline). Mode
// k's engine, and only it, opens all three. The finder runs with the real
// test, the real one-shot session (the engine stand-in) and real timers.
//
// Its floor for that k is what it cannot do without: the baseline, k + 1
// trials, the closing test and the confirmation, each about one test; one
// test is measured on its own first (no engine). Printed: wall time, floor,
// their ratio (target <= 1.2 x) for each k given, all in one run. Since
// mode k's own trial and the confirmation find nothing blocked, they end
// long before a time-out: a stricter floor counts them as one open test
// each (measured too), the k + 2 others as one test that waits it out.
// Run: build/bench/finder_bench [k ...]   (default 0 3 6; needs the engine
// stand-in at build/bin/x86_64/ostrafen.exe)
#include "probe/censor_standin.h"

#include "engine/handoff.h"
#include "engine/modes.h"
#include "engine/oneshot_session.h"
#include "probe/mode_finder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace ostrafen;
using testing::CensorStandin;

namespace {

const QStringList BLOCKED{QStringLiteral("discord.com"), QStringLiteral("www.youtube.com"),
                          QStringLiteral("github.com")};

void set_censor(CensorStandin& censor)
{
    censor.set(BLOCKED.at(0), CensorStandin::Verdict::Cut);
    censor.set(BLOCKED.at(1), CensorStandin::Verdict::WrongName);
    censor.set(BLOCKED.at(2), CensorStandin::Verdict::Silent);
}

// One plain test, no engine: milliseconds.
qint64 one_test(const Connector& connect)
{
    QEventLoop loop;
    auto handoff = UiHandoff::create(&loop);
    QElapsedTimer t;
    t.start();
    start_reachability_test(DEFAULT_PLATFORMS, connect, [handoff, &loop](const ReachResults&) {
        handoff->post([&loop] { loop.quit(); });
    });
    loop.exec();
    handoff->detach();
    return t.elapsed();
}

// The finder wired as the window wires it, minus the window.
FinderSeams seams(QObject* ctx, const std::shared_ptr<UiHandoff>& handoff, const Connector& connect,
                  const QString& engine_dir)
{
    auto engine = std::make_shared<std::shared_ptr<TekSeferlikProses>>();
    FinderSeams s;
    s.run_test = [handoff, connect](std::function<void(const ReachResults&)> done) {
        start_reachability_test(DEFAULT_PLATFORMS, connect, [handoff, done](const ReachResults& r) {
            handoff->post([done, r] { done(r); });
        });
    };
    s.start_engine = [handoff, engine, engine_dir](int mode, FinderEngineEvents ev) {
        auto proses = std::make_shared<TekSeferlikProses>();
        *engine = proses;
        TekOturumBildirimleri b;
        b.basladi = [] {};
        b.satir = [handoff, line = ev.line](const QString&) { handoff->post(line); };
        b.bitti = [handoff, ended = ev.ended] { handoff->post([ended] { ended({}); }); };
        b.hata = [handoff, ended = ev.ended](const QString& h) { handoff->post([ended, h] { ended(h); }); };
        const TekBaslatma launch{tek_arguman_vektoru(TEK_SEFERLIK_MODLAR.at(mode), engine_dir + QStringLiteral("/ostrafen.exe")),
                                 engine_dir};
        detached_job([proses, launch, b] { tek_seferlik_isi(proses, launch, b); });
    };
    s.stop_engine = [engine] {
        if (*engine)
            (*engine)->kill();
    };
    s.engine_state = [engine] {
        const auto& p = *engine;
        if (!p || p->sona_erdi())
            return FinderEngineState::gone;
        return p->running() ? FinderEngineState::running : FinderEngineState::starting;
    };
    s.after = [ctx](std::chrono::milliseconds d, std::function<void()> fn) { QTimer::singleShot(d, ctx, std::move(fn)); };
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> ks;
    for (int i = 1; i < argc; ++i)
        ks << QString::fromLocal8Bit(argv[i]).toInt();
    if (ks.isEmpty())
        ks = {0, 3, 6};
    const QString engine_dir =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/x86_64")).absolutePath();
    if (!QFileInfo::exists(engine_dir + QStringLiteral("/ostrafen.exe"))) {
        std::fprintf(stderr, "engine stand-in missing: %s/ostrafen.exe\n", qPrintable(engine_dir));
        return 1;
    }
    QTemporaryDir tmp;
    const QString args_file = tmp.filePath(QStringLiteral("args.json"));
    qputenv("OSTRAFEN_ENGINE_ARGS_FILE", args_file.toLocal8Bit());

    std::printf("finder on the censor stand-in (Discord cut, YouTube wrong name, GitHub silent)\n");
    for (const int k : ks) {
        CensorStandin censor;
        set_censor(censor);
        // Exactly mode k's arguments: mode 6's alone also run inside mode 5's.
        censor.pass_while_engine_runs(BLOCKED, TEK_SEFERLIK_MODLAR.at(k).argumanlar, args_file, true);
        const Connector connect = censor.connector();
        QFile::remove(args_file);
        const qint64 test_ms = one_test(connect);
        qint64 open_ms = 0;
        {
            CensorStandin open_censor; // nothing blocked
            open_ms = one_test(open_censor.connector());
        }

        QObject ctx;
        auto handoff = UiHandoff::create(&ctx);
        ModeFinder finder(TEK_SEFERLIK_MODLAR, seams(&ctx, handoff, connect, engine_dir));
        QEventLoop loop;
        FinderSummary summary;
        QObject::connect(&finder, &ModeFinder::finished, &loop, [&](const FinderSummary& s) {
            summary = s;
            loop.quit();
        });
        QObject::connect(&finder, &ModeFinder::running_changed, &loop, [&loop](bool running) {
            if (!running)
                QTimer::singleShot(0, &loop, [&loop] { loop.quit(); });
        });
        QElapsedTimer t;
        t.start();
        finder.start();
        loop.exec();
        const qint64 wall = t.elapsed();
        const qint64 floor = (k + 4) * test_ms;
        const qint64 strict = (k + 2) * test_ms + 2 * open_ms;
        std::printf("k=%d: wall %.1f s, floor %.1f s (%d tests of %.2f s), ratio %.2f x; strict floor %.1f s "
                    "(%d of %.2f s, 2 open of %.3f s), ratio %.2f x; best %d (%s)\n",
                    k, wall / 1000.0, floor / 1000.0, k + 4, test_ms / 1000.0, double(wall) / double(floor),
                    strict / 1000.0, k + 2, test_ms / 1000.0, open_ms / 1000.0, double(wall) / double(strict),
                    summary.best, qPrintable(summary.text()));
        handoff->detach();
    }
    return 0;
}
