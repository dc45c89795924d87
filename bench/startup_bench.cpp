// Start-up and idle memory of the panel against a bare Qt window that shows
// one label. The driver starts each kind as a fresh process, alternately,
// and times from just before the start until the child says it is ready:
//
//   bare   the window has been painted once;
//   panel  the window has been painted once and the log's first drain has
//          written the start-up lines (as in main.cpp: real services, sc
//          answered by the simulator, which the driver puts first on PATH).
//
// Each child then idles for a second and reports its peak resident memory.
// Printed: the median (and min/max) per kind and the ratio of the medians.
// Run: build/bench/startup_bench [runs=15]
//      build/bench/startup_bench child bare|panel   (one start, for the driver)
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "ui/log/log_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace ostrafen;

namespace {

qint64 peak_rss_kib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Says "ready" once the window has been painted and `more` (if any) holds,
// then idles a second, reports the peak memory and quits.
class ReadyWatch : public QObject {
public:
    ReadyWatch(QWidget* window, std::function<bool()> more)
        : _window(window)
        , _more(std::move(more))
    {
        // Application-wide: opaque children may cover the window so that it
        // gets no paint event of its own.
        qApp->installEventFilter(this);
    }

    void check()
    {
        if (_painted && !_said_painted) {
            _said_painted = true;
            std::printf("painted\n");
            std::fflush(stdout);
        }
        if (_said || !_painted || (_more && !_more()))
            return;
        _said = true;
        std::printf("ready\n");
        std::fflush(stdout);
        // Counting instructions (callgrind): the start-up alone, without
        // the idle second and the teardown.
        if (qEnvironmentVariableIsSet("OSTRAFEN_BENCH_EXIT_AT_READY"))
            std::_Exit(0);
        QTimer::singleShot(1000, this, [] {
            std::printf("rss %lld\n", static_cast<long long>(peak_rss_kib()));
            std::fflush(stdout);
            QApplication::quit();
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The check runs after the paint has been handled.
        if (e->type() == QEvent::Paint && !_painted && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == _window) {
            _painted = true;
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return false;
    }

private:
    QWidget* _window;
    std::function<bool()> _more;
    bool _painted = false;
    bool _said_painted = false;
    bool _said = false;
};

int child(int argc, char** argv, const QString& kind)
{
    QApplication app(argc, argv);
    QWidget root;
    root.resize(1340, 850);
    if (kind == QLatin1String("bare")) {
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(new QLabel(QStringLiteral("Ostrafen"), &root));
        ReadyWatch watch(&root, {});
        root.show();
        return QApplication::exec();
    }
    OstrafenApp panel(&root, AppServices::real());
    bool drained = false;
    ReadyWatch watch(&root, [&drained] { return drained; });
    QObject::connect(panel.log, &LogPanel::drained, &watch, [&](int records, qint64) {
        if (records > 0 && !drained) {
            drained = true;
            watch.check();
        }
    });
    root.show();
    return QApplication::exec();
}

struct Start {
    double painted_ms = -1;
    double ms = -1;
    qint64 rss_kib = -1;
};

Start start_one(const QString& kind, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice()); // the platform plugin's chatter
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child"), kind});
    Start s;
    QByteArray out;
    while (p.waitForReadyRead(10000)) {
        out += p.readAllStandardOutput();
        if (s.painted_ms < 0 && out.contains("painted\n"))
            s.painted_ms = double(t.nsecsElapsed()) / 1e6;
        if (s.ms < 0 && out.contains("ready\n"))
            s.ms = double(t.nsecsElapsed()) / 1e6;
        if (out.contains("rss "))
            break;
    }
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    const qsizetype at = out.indexOf("rss ");
    if (at >= 0)
        s.rss_kib = out.mid(at + 4).trimmed().toLongLong();
    return s;
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

int drive(int runs)
{
    // sc answers from the simulator, with a state folder of its own.
    QTemporaryDir state;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString simbin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../simbin"));
    env.insert(QStringLiteral("PATH"), QDir::cleanPath(simbin) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("OSTRAFEN_SC_STATE"), state.path());
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), state.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> painted_ms[2];
    std::vector<double> ms[2];
    std::vector<qint64> kib[2];
    const QString kinds[2] = {QStringLiteral("bare"), QStringLiteral("panel")};
    start_one(kinds[0], env); // warms the file cache for both
    start_one(kinds[1], env);
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            const Start s = start_one(kinds[k], env);
            if (s.ms < 0 || s.rss_kib < 0) {
                std::fprintf(stderr, "startup_bench: %s start %d gave no answer\n", qPrintable(kinds[k]), i);
                return 1;
            }
            painted_ms[k].push_back(s.painted_ms);
            ms[k].push_back(s.ms);
            kib[k].push_back(s.rss_kib);
        }

    std::printf("== startup: %d starts of each, %d cores, platform %s\n", runs, QThread::idealThreadCount(),
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
    for (int k = 0; k < 2; ++k)
        std::printf("%-6s ready after: median %7.1f ms (min %.1f, max %.1f); idle peak RSS median %7.1f MB\n",
                    qPrintable(kinds[k]), median(ms[k]), *std::min_element(ms[k].begin(), ms[k].end()),
                    *std::max_element(ms[k].begin(), ms[k].end()), double(median(kib[k])) / 1024.0);
    std::printf("first paint:  bare median %.1f ms, panel median %.1f ms\n", median(painted_ms[0]),
                median(painted_ms[1]));
    std::printf("start-up ratio panel/bare:   %.2f (to the first paint alone: %.2f)\n", median(ms[1]) / median(ms[0]),
                median(painted_ms[1]) / median(painted_ms[0]));
    std::printf("idle memory ratio panel/bare: %.2f\n", double(median(kib[1])) / double(median(kib[0])));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication core(argc, argv);
    return drive(argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15);
}
