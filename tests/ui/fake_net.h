#pragma once
// A stand-in for the network of the platform test. Each test run (one
// opening of the connector, one press) gets the next queued plan: which
// hosts fail, and whether its probes wait until the test releases the run.
// Runs are numbered in the order they are opened; a run counts as started
// once its first probe arrives. Probes of a run arrive in any order.

#include "probe/reachability.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace ostrafen::testing {

class FakeNet : public std::enable_shared_from_this<FakeNet> {
public:
    struct Plan {
        QSet<QString> blocked_hosts;
        bool gated = false;
    };

    static std::shared_ptr<FakeNet> create() { return std::shared_ptr<FakeNet>(new FakeNet); }

    // The plan of the next run that starts; runs without one reach everything.
    void plan(QSet<QString> blocked_hosts, bool gated = false)
    {
        std::lock_guard<std::mutex> lock(_m);
        _plans.push_back({std::move(blocked_hosts), gated});
    }

    // From now on every TLS entry is only TCP-probed, as without a TLS backend.
    void lose_tls()
    {
        std::lock_guard<std::mutex> lock(_m);
        _no_tls = true;
    }

    Connector connector()
    {
        return [self = shared_from_this()](std::chrono::milliseconds timeout) {
            const std::size_t run = self->_open(timeout);
            return Probe([self, run](const ProbeTarget& t) { return self->_probe(run, t); });
        };
    }

    // Runs whose first probe has arrived.
    int started() const
    {
        std::lock_guard<std::mutex> lock(_m);
        int n = 0;
        for (const Run& r : _runs)
            n += r.calls.isEmpty() && r.waiting == 0 ? 0 : 1;
        return n;
    }

    // The time-out each run was opened with.
    QList<std::chrono::milliseconds> timeouts() const
    {
        std::lock_guard<std::mutex> lock(_m);
        QList<std::chrono::milliseconds> t;
        for (const Run& r : _runs)
            t << r.timeout;
        return t;
    }

    // "host:port" of every probe of run `run` (0-based), in arrival order.
    QStringList calls(int run) const
    {
        std::lock_guard<std::mutex> lock(_m);
        return run < static_cast<int>(_runs.size()) ? _runs[run].calls : QStringList();
    }

    void release(int run)
    {
        std::lock_guard<std::mutex> lock(_m);
        if (run < static_cast<int>(_runs.size()))
            _runs[run].plan.gated = false;
        _cv.notify_all();
    }

    // Lets every run, and every later one, go on.
    void release_all()
    {
        std::lock_guard<std::mutex> lock(_m);
        _all_released = true;
        _cv.notify_all();
    }

private:
    FakeNet() = default;

    struct Run {
        Plan plan;
        std::chrono::milliseconds timeout{};
        QStringList calls;
        int waiting = 0;
    };

    std::size_t _open(std::chrono::milliseconds timeout)
    {
        std::lock_guard<std::mutex> lock(_m);
        Plan p;
        if (!_plans.empty()) {
            p = _plans.front();
            _plans.pop_front();
        }
        _runs.push_back({p, timeout, {}, 0});
        return _runs.size() - 1;
    }

    ProbeOutcome _probe(std::size_t run, const ProbeTarget& t)
    {
        std::unique_lock<std::mutex> lock(_m);
        ++_runs[run].waiting;
        _cv.wait(lock, [&] { return _all_released || !_runs[run].plan.gated; });
        --_runs[run].waiting;
        _runs[run].calls << QStringLiteral("%1:%2").arg(t.host).arg(t.port);
        return {_runs[run].plan.blocked_hosts.contains(t.host) ? ReachFailure::Refused : ReachFailure::None,
                _no_tls && t.tls};
    }

    mutable std::mutex _m;
    std::condition_variable _cv;
    std::deque<Plan> _plans;
    bool _no_tls = false;
    std::vector<Run> _runs;
    bool _all_released = false;
};

} // namespace ostrafen::testing
