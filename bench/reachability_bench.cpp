// The platform test when ten platforms never answer: ten loopback listeners
// whose accept queue is full, so the kernel drops every further SYN and a
// connection attempt waits out its whole time-out. The ten default names are
// mapped onto them through the connector's resolver seam (nothing leaves the
// machine). Measured side by side in one run:
//   before: the earlier test, one plain TCP attempt after the other, 4 s each;
//   after:  the card's connector (TLS for port 443), every entry at once
//           under one 4 s deadline.
// Then the ratio, and "after" against one time-out (target <= 1.2 x).
// Also the quick case: ten closed ports, refused at once (median of rounds).
// Run: build/bench/reachability_bench [rounds=20]
#include "probe/reachability.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ostrafen;

namespace {

// A loopback listener with a backlog of one that a first connection fills;
// the returned port never answers again while the descriptors stay open.
quint16 full_listener(std::vector<int>& keep)
{
    const int l = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (l < 0 || ::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(l, 0) != 0
        || ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    keep.push_back(l);
    // Fillers: the first completes into the accept queue, which is then full.
    for (int i = 0; i < 2; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        if (i > 0)
            ::fcntl(c, F_SETFL, O_NONBLOCK);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        keep.push_back(c);
    }
    return ntohs(a.sin_port);
}

// The earlier test: one plain TCP attempt after the other.
int sequential_tcp(const QList<QPair<QHostAddress, quint16>>& endpoints, int timeout_ms)
{
    int blocked = 0;
    for (const auto& [address, port] : endpoints) {
        QTcpSocket s;
        s.connectToHost(address, port);
        blocked += s.waitForConnected(timeout_ms) ? 0 : 1;
        s.abort();
    }
    return blocked;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto timeout = PLATFORM_TEST_TIMEOUT;

    std::vector<int> keep;
    QHash<QString, quint16> route;
    QList<QPair<QHostAddress, quint16>> endpoints;
    for (const PlatformEntry& e : DEFAULT_PLATFORMS) {
        const quint16 port = full_listener(keep);
        if (port == 0) {
            std::fprintf(stderr, "reachability_bench: cannot listen on loopback\n");
            return 1;
        }
        route.insert(e.host, port);
        endpoints.append({QHostAddress(QHostAddress::LocalHost), port});
    }
    NetConfig config;
    config.resolve = [route](const QString& host, quint16, std::chrono::milliseconds) {
        return Resolved{{{QHostAddress(QHostAddress::LocalHost), route.value(host)}}};
    };
    const Connector connect = net_connector(config);

    QElapsedTimer t;
    t.start();
    const int before_blocked = sequential_tcp(endpoints, int(timeout.count()));
    const double before = double(t.nsecsElapsed()) / 1e6;
    t.start();
    const ReachResults after_results = test_reachability(DEFAULT_PLATFORMS, connect, timeout);
    const double after = double(t.nsecsElapsed()) / 1e6;
    if (before_blocked != 10 || blocked_names(after_results).size() != 10) {
        std::fprintf(stderr, "reachability_bench: a silent listener answered\n");
        return 1;
    }
    for (int fd : keep)
        ::close(fd);

    std::printf("== reachability: ten platforms that never answer (loopback, full accept queues), %d cores\n",
                QThread::idealThreadCount());
    std::printf("before (sequential TCP, 4 s each): %.0f ms\n", before);
    std::printf("after  (all at once, TLS, one deadline): %.0f ms\n", after);
    std::printf("ratio before/after: %.2f; after / one time-out: %.3f (target <= 1.2)\n", before / after,
                after / double(timeout.count()));

    // Ten closed ports: every attempt refused at once.
    QList<PlatformEntry> closed;
    for (int i = 0; i < 10; ++i) {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost, 0))
            return 1;
        closed << PlatformEntry{QStringLiteral("Kapalı %1").arg(i + 1), QStringLiteral("127.0.0.1"), s.serverPort()};
    }
    std::vector<double> ms;
    const Connector real = net_connector();
    for (int r = 0; r < rounds; ++r) {
        t.start();
        const ReachResults results = test_reachability(closed, real);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (blocked_names(results).size() != 10) {
            std::fprintf(stderr, "reachability_bench: a closed port answered\n");
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("ten closed ports, %d rounds: median %.2f ms (min %.2f, max %.2f)\n", rounds, ms[ms.size() / 2],
                ms.front(), ms.back());
    return 0;
}
