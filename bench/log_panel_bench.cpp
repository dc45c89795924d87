// How the live log copes with a chatty engine. A background thread logs
// through the panel's sink while the UI thread drains the queue on the
// panel's own timer and paints, as in the window. Every scenario prints the
// longest UI-thread stall (the longest gap between two beats of a 1 ms
// timer on the UI thread, less the 1 ms: how long a click could have waited),
// the time until the last record is written and the peak resident memory
// growth (Linux /proc) once every record is written and painted:
//
//   burst  [records=100000]          as fast as the producer can, the
//                                    messages made beforehand
//   memory [records=1000000] [rate]  as fast as possible (or paced), each
//                                    message made as it is logged, so what
//                                    the memory figure holds is what the log
//                                    keeps (and what is still queued while
//                                    the UI thread catches up)
//   steady [rate=10000] [seconds=10] paced producer; also how far the gap
//                                    between two consecutive drains exceeded
//                                    the 80 ms cadence
//
// Without arguments it runs burst 100000, memory 1000000 and steady 10000/s,
// each in a fresh process of its own, so that one's memory peak does not
// mask the next one's.
// Run: build/bench/log_panel_bench [scenario [args...]]
#include "engine/collaborators.h"
#include "ui/log/log_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

using namespace ostrafen;

namespace {

// Resident and peak resident memory in KiB, or -1 where /proc is missing.
struct Rss {
    qint64 now = -1;
    qint64 peak = -1;
};

// CPU time of the calling thread in ns, or -1 where it cannot be read. On a
// machine shared with other work, a stall with little CPU time in it was the
// scheduler's, not the log's.
qint64 thread_cpu_ns()
{
#ifdef Q_OS_UNIX
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#endif
    return -1;
}

Rss read_rss()
{
    Rss r;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const auto value = [&line] { return line.mid(6).trimmed().split(' ').value(0).toLongLong(); };
        if (line.startsWith("VmRSS:"))
            r.now = value();
        else if (line.startsWith("VmHWM:"))
            r.peak = value();
    }
    return r;
}

struct Scenario {
    QString name;
    int total = 0;
    int rate = 0; // records per second; 0 = as fast as possible
    bool fresh_messages = false;
};

int run(const Scenario& sc)
{
    // The panel at about the size it has in the window.
    QWidget root;
    root.resize(844, 600);
    auto* layout = new QVBoxLayout(&root);
    auto* panel = new LogPanel(&root);
    layout->addWidget(panel);
    root.show();
    QCoreApplication::processEvents();

    const QString levels[] = {LogLevel::BILGI, LogLevel::BASARI, LogLevel::HATA, LogLevel::UYARI,
                              LogLevel::SISTEM};
    QElapsedTimer clock;
    std::atomic<qint64> produced_ns{0};
    int seen = 0;
    int drains = 0;
    qint64 longest_ns = 0;
    int longest_records = 0;
    qint64 last_end_ns = 0; // the producer starts with the clock
    qint64 longest_stall_ns = 0;
    qint64 stall_cpu_ns = 0; // UI-thread CPU time within that longest gap
    qint64 last_cpu_ns = 0;
    qint64 busiest_cpu_ns = 0; // most UI-thread CPU time between two drains
    qint64 all_ns = -1;
    // The heartbeat: a 1 ms timer on the UI thread while records are due.
    constexpr qint64 BEAT_NS = 1000000;
    qint64 last_beat_ns = 0;
    qint64 last_beat_cpu_ns = 0;
    qint64 longest_beat_gap_ns = 0;
    qint64 beat_gap_cpu_ns = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, panel, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = thread_cpu_ns();
        if (all_ns < 0 && now - last_beat_ns > longest_beat_gap_ns) {
            longest_beat_gap_ns = now - last_beat_ns;
            beat_gap_cpu_ns = cpu - last_beat_cpu_ns;
        }
        last_beat_ns = now;
        last_beat_cpu_ns = cpu;
    });

    QObject::connect(panel, &LogPanel::drained, panel, [&](int records, qint64 ns) {
        const qint64 end = clock.nsecsElapsed();
        const qint64 cpu = thread_cpu_ns();
        // Only while the producer is at work or records are still to come.
        if (all_ns < 0) {
            const qint64 stall = end - last_end_ns - LogPanel::DRAIN_MS * 1000000LL;
            if (stall > longest_stall_ns) {
                longest_stall_ns = stall;
                stall_cpu_ns = cpu - last_cpu_ns;
            }
            busiest_cpu_ns = std::max(busiest_cpu_ns, cpu - last_cpu_ns);
        }
        last_end_ns = end;
        last_cpu_ns = cpu;
        if (records == 0 || all_ns >= 0)
            return;
        seen += records;
        ++drains;
        if (ns > longest_ns) {
            longest_ns = ns;
            longest_records = records;
        }
        if (seen >= sc.total) {
            all_ns = end;
            // The gap the last drain ends, up to its end.
            longest_beat_gap_ns = std::max(longest_beat_gap_ns, end - last_beat_ns);
            beat.stop();
            // Let the last batch be painted before memory is read.
            QTimer::singleShot(2 * LogPanel::DRAIN_MS, panel, [] { QApplication::quit(); });
        }
    });

    const auto message = [](int i) {
        return QStringLiteral("Motor satırı %1: paket yönlendirildi, bağlantı durumu normal").arg(i);
    };
    // Burst and steady time the log, not the formatting of the messages:
    // those are made beforehand. The memory run makes each as it goes, so
    // what it measures is what the log keeps.
    std::vector<QString> made;
    if (!sc.fresh_messages) {
        made.reserve(std::size_t(sc.total));
        for (int i = 0; i < sc.total; ++i)
            made.push_back(message(i));
    }

    const Rss before = read_rss();
    const LogFn sink = panel->sink();
    last_cpu_ns = thread_cpu_ns();
    last_beat_cpu_ns = last_cpu_ns;
    clock.start();
    beat.start();
    std::thread producer([&, sink] {
        for (int i = 0; i < sc.total; ++i) {
            sink(sc.fresh_messages ? message(i) : made[std::size_t(i)], levels[i % 5]);
            if (sc.rate > 0 && i % 10 == 9) {
                const auto due = std::chrono::nanoseconds(qint64(i + 1) * 1000000000 / sc.rate);
                const auto now = std::chrono::nanoseconds(clock.nsecsElapsed());
                if (due > now)
                    std::this_thread::sleep_for(due - now);
            }
        }
        produced_ns = clock.nsecsElapsed();
    });
    const int rc = QApplication::exec();
    producer.join();
    const Rss after = read_rss();

    std::printf("== %s: %d records%s, %d cores\n", qPrintable(sc.name), sc.total,
                sc.rate > 0 ? qPrintable(QStringLiteral(" at %1/s").arg(sc.rate)) : " in one burst",
                QThread::idealThreadCount());
    std::printf("producer finished after:   %9.1f ms\n", produced_ns.load() / 1e6);
    std::printf("all records written after: %9.1f ms\n", all_ns / 1e6);
    std::printf("drains with records:       %9d\n", drains);
    std::printf("longest single drain:      %9.1f ms (%d records)\n", longest_ns / 1e6, longest_records);
    std::printf("longest UI-thread stall:   %9.1f ms (UI thread busy %.1f ms of it)\n",
                std::max<qint64>(0, longest_beat_gap_ns - BEAT_NS) / 1e6, beat_gap_cpu_ns / 1e6);
    if (sc.rate > 0)
        std::printf("longest stall beyond 80 ms:%9.1f ms (UI thread busy %.1f ms of it)\n", longest_stall_ns / 1e6,
                    stall_cpu_ns / 1e6);
    std::printf("most UI CPU between drains:%9.1f ms\n", busiest_cpu_ns / 1e6);
    if (before.peak >= 0)
        std::printf("peak RSS growth:           %9.1f MB (RSS now +%.1f MB)\n", (after.peak - before.peak) / 1024.0,
                    (after.now - before.now) / 1024.0);
    std::fflush(stdout);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc < 2) {
        // Each scenario in a process of its own.
        QCoreApplication core(argc, argv);
        int rc = 0;
        for (const QStringList& args : {QStringList{QStringLiteral("burst")}, QStringList{QStringLiteral("memory")},
                                        QStringList{QStringLiteral("steady")}})
            rc |= QProcess::execute(QCoreApplication::applicationFilePath(), args);
        return rc;
    }

    QApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const auto arg = [&](int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; };
    Scenario sc;
    sc.name = kind;
    if (kind == QLatin1String("burst")) {
        sc.total = arg(2, 100000);
    } else if (kind == QLatin1String("steady")) {
        sc.rate = arg(2, 10000);
        sc.total = sc.rate * arg(3, 10);
    } else if (kind == QLatin1String("memory")) {
        sc.total = arg(2, 1000000);
        sc.rate = arg(3, 0);
        sc.fresh_messages = true;
    } else {
        std::fprintf(stderr, "usage: log_panel_bench [burst [records] | steady [rate [seconds]] | memory [records [rate]]]\n");
        return 2;
    }
    return run(sc);
}
