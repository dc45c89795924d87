#pragma once
// A stand-in for the network of the platform test. Each test run (one job
// thread) gets the next queued plan: which hosts fail, and whether the run
// waits at its first connection until the test releases it. Runs are
// numbered in the order their first connection arrives.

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

    Connector connector()
    {
        return [self = shared_from_this()](const QString& host, int port) { return self->_connect(host, port); };
    }

    // Runs whose first connection has arrived.
    int started() const
    {
        std::lock_guard<std::mutex> lock(_m);
        return static_cast<int>(_runs.size());
    }

    // "host:port" of every connection of run `run` (0-based), in order.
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
        QStringList calls;
    };

    bool _connect(const QString& host, int port)
    {
        // Every job has a thread of its own; thread ids may be reused once a
        // thread ends, thread-local storage is fresh for each new thread.
        thread_local const FakeNet* owner = nullptr;
        thread_local std::size_t run = 0;
        std::unique_lock<std::mutex> lock(_m);
        if (owner != this) {
            Plan p;
            if (!_plans.empty()) {
                p = _plans.front();
                _plans.pop_front();
            }
            _runs.push_back({p, {}});
            owner = this;
            run = _runs.size() - 1;
        }
        _cv.wait(lock, [&] { return _all_released || !_runs[run].plan.gated; });
        _runs[run].calls << QStringLiteral("%1:%2").arg(host).arg(port);
        return !_runs[run].plan.blocked_hosts.contains(host);
    }

    mutable std::mutex _m;
    std::condition_variable _cv;
    std::deque<Plan> _plans;
    std::vector<Run> _runs;
    bool _all_released = false;
};

} // namespace ostrafen::testing
