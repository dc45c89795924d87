// The reachability test over ten closed loopback ports: ports that were
// just listened on and closed again, so each attempt is refused at once.
// Times the whole background job (ten attempts, one after the other) with
// the card's real connector, over repeated rounds.
// Run: build/bench/reachability_bench [rounds=50]
#include "probe/reachability.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ostrafen;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 50;

    QList<PlatformEntry> list;
    for (int i = 0; i < 10; ++i) {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost, 0)) {
            std::fprintf(stderr, "reachability_bench: cannot listen on loopback\n");
            return 1;
        }
        list << PlatformEntry{QStringLiteral("Kapalı %1").arg(i + 1), QStringLiteral("127.0.0.1"), s.serverPort()};
    } // closed here

    const Connector connect = tcp_connector();
    std::vector<double> ms;
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r) {
        t.start();
        const ReachResults results = test_reachability(list, connect);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (results.size() != 10 || blocked_names(results).size() != 10) {
            std::fprintf(stderr, "reachability_bench: a closed port answered\n");
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("== reachability: ten closed loopback ports, %d rounds, %d cores\n", rounds, QThread::idealThreadCount());
    std::printf("whole test: median %.2f ms (min %.2f, max %.2f)\n", ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
