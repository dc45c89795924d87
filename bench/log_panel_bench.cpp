// How the live log copes with a chatty engine: a background thread logs
// 100 000 records as fast as it can while the UI thread drains the queue on
// its own 80 ms timer, as in the panel. Prints the time until the last
// record is on screen and the longest single drain (the longest the UI
// thread was busy writing). With a rate, the producer paces itself to that
// many records per second instead of logging in one burst.
// Run: build/bench/log_panel_bench [records] [records_per_second]
#include "engine/collaborators.h"
#include "ui/log_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace ostrafen;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 0;

    // The panel at about the size it has in the window.
    QWidget root;
    root.resize(844, 600);
    auto* layout = new QVBoxLayout(&root);
    auto* panel = new LogPanel(&root);
    layout->addWidget(panel);
    root.show();

    const QString levels[] = {LogLevel::BILGI, LogLevel::BASARI, LogLevel::HATA, LogLevel::UYARI,
                              LogLevel::SISTEM};
    QElapsedTimer clock;
    std::atomic<qint64> produced_ns{0};
    int seen = 0;
    int drains = 0;
    qint64 longest_ns = 0;
    int longest_records = 0;

    QObject::connect(panel, &LogPanel::drained, &app, [&](int records, qint64 ns) {
        if (records == 0)
            return;
        seen += records;
        ++drains;
        if (ns > longest_ns) {
            longest_ns = ns;
            longest_records = records;
        }
        if (seen >= total) {
            const qint64 all_ns = clock.nsecsElapsed();
            std::printf("records:                 %d%s\n", total, rate > 0 ? "" : " (one burst)");
            if (rate > 0)
                std::printf("producer rate:           %d records/s\n", rate);
            std::printf("producer finished after: %.1f ms\n", produced_ns.load() / 1e6);
            std::printf("all records on screen:   %.1f ms\n", all_ns / 1e6);
            std::printf("drains with records:     %d\n", drains);
            std::printf("longest single drain:    %.1f ms (%d records)\n", longest_ns / 1e6, longest_records);
            std::printf("blocks in the view:      %d\n", panel->text_view()->document()->blockCount());
            QApplication::quit();
        }
    });

    const LogFn sink = panel->sink();
    clock.start();
    std::thread producer([&, sink] {
        for (int i = 0; i < total; ++i) {
            sink(QStringLiteral("Motor satırı %1: paket yönlendirildi, bağlantı durumu normal").arg(i),
                 levels[i % 5]);
            if (rate > 0 && i % 100 == 99) {
                const auto due = std::chrono::nanoseconds(qint64(i + 1) * 1000000000 / rate);
                const auto now = std::chrono::nanoseconds(clock.nsecsElapsed());
                if (due > now)
                    std::this_thread::sleep_for(due - now);
            }
        }
        produced_ns = clock.nsecsElapsed();
    });
    const int rc = QApplication::exec();
    producer.join();
    return rc;
}
