#include "probe/reachability.h"

#include "engine/handoff.h"
#include "probe/advice.h"
#include "probe/platform_texts.h"

#include <QTcpSocket>

#include <algorithm>
#include <limits>
#include <utility>

namespace ostrafen {

namespace {

bool valid_port(int port)
{
    return port >= 1 && port <= 65535;
}

bool tcp_attempt(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // Qt reads a negative wait as "forever"; a time-out never means that here.
    const auto msecs = std::clamp<long long>(timeout.count(), 0, std::numeric_limits<int>::max());
    const bool connected = socket.waitForConnected(static_cast<int>(msecs));
    socket.abort();
    return connected;
}

} // namespace

bool tcp_connect(const QString& host, int port, std::chrono::milliseconds timeout)
{
    return make_connector(&tcp_attempt, timeout)(host, port);
}

Connector make_connector(TimedConnect attempt, std::chrono::milliseconds timeout)
{
    return [attempt = std::move(attempt), timeout](const QString& host, int port) {
        if (!valid_port(port))
            return false;
        return attempt(host, static_cast<quint16>(port), timeout);
    };
}

Connector tcp_connector(std::chrono::milliseconds timeout)
{
    return make_connector(&tcp_attempt, timeout);
}

ReachResults test_reachability(const QList<PlatformEntry>& copy, const Connector& connect)
{
    ReachResults results;
    results.reserve(copy.size());
    for (const PlatformEntry& e : copy)
        results.append({e.name, connect(e.host, e.port)});
    return results;
}

void start_reachability_test(QList<PlatformEntry> copy, Connector connect,
                             std::function<void(const ReachResults&)> done)
{
    detached_job([copy = std::move(copy), connect = std::move(connect), done = std::move(done)] {
        done(test_reachability(copy, connect));
    });
}

QStringList blocked_names(const ReachResults& results)
{
    QStringList blocked;
    for (const auto& [name, reachable] : results)
        if (!reachable)
            blocked.append(name);
    return blocked;
}

PlatformAdvice advise(const ReachResults& results, qsizetype total)
{
    PlatformAdvice a;
    a.blocked = blocked_names(results);
    a.kalici = suggest_mode(a.blocked, ModTipi::KALICI, total);
    a.tek = suggest_mode(a.blocked, ModTipi::TEK, total);
    return a;
}

QString result_label_text(bool reachable)
{
    return reachable ? PlatformText::RESULT_OK : PlatformText::RESULT_BLOCKED;
}

void log_test_results(const ReachResults& results, const PlatformAdvice& advice, const LogFn& log)
{
    for (const auto& [name, reachable] : results) {
        if (reachable)
            log(PlatformText::LOG_RESULT.arg(name, PlatformText::LOG_RESULT_OK), LogLevel::BILGI);
        else
            log(PlatformText::LOG_RESULT.arg(name, PlatformText::LOG_RESULT_BLOCKED), LogLevel::UYARI);
    }
    log(PlatformText::LOG_ADVICE_KALICI.arg(advice.kalici), LogLevel::SISTEM);
    log(PlatformText::LOG_ADVICE_TEK.arg(advice.tek), LogLevel::SISTEM);
}

} // namespace ostrafen
