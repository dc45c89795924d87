#pragma once
// A sleep for background loops under test: each call records the requested
// duration and blocks until the test lets it pass, so a test can walk a loop
// through its cycles one sleep at a time without waiting for real.

#include <QList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class SteppedSleep {
public:
    using ms = std::chrono::milliseconds;

    // The SleepFn to hand to the code under test; it keeps this alive.
    static std::function<void(ms)> fn(const std::shared_ptr<SteppedSleep>& s)
    {
        return [s](ms d) { s->sleep(d); };
    }

    // Blocks until `n` sleeps are waiting (or a generous bound passes, so a
    // broken loop fails the test instead of hanging it).
    bool wait_for_sleepers(int n = 1)
    {
        std::unique_lock<std::mutex> lock(_m);
        return _cv.wait_for(lock, std::chrono::seconds(20), [&] { return _waiting >= n; });
    }

    // Lets one waiting sleep pass and waits until the loop has gone on to
    // its next sleep.
    bool step()
    {
        std::unique_lock<std::mutex> lock(_m);
        const int seen = _arrivals;
        ++_permits;
        _cv.notify_all();
        return _cv.wait_for(lock, std::chrono::seconds(20), [&] { return _arrivals > seen && _waiting > 0; });
    }

    void release(int n = 1)
    {
        std::lock_guard<std::mutex> lock(_m);
        _permits += n;
        _cv.notify_all();
    }

    // Lets every present and future sleep pass at once.
    void open()
    {
        std::lock_guard<std::mutex> lock(_m);
        _open = true;
        _cv.notify_all();
    }

    // A list of its own: a shared copy would be released on the caller's
    // thread while a sleeping job's append decides whether to copy it.
    QList<ms> requested() const
    {
        std::lock_guard<std::mutex> lock(_m);
        return QList<ms>(_requested.cbegin(), _requested.cend());
    }

private:
    void sleep(ms d)
    {
        std::unique_lock<std::mutex> lock(_m);
        _requested << d;
        ++_waiting;
        ++_arrivals;
        _cv.notify_all();
        _cv.wait(lock, [&] { return _open || _permits > 0; });
        if (!_open)
            --_permits;
        --_waiting;
        _cv.notify_all();
    }

    mutable std::mutex _m;
    std::condition_variable _cv;
    QList<ms> _requested;
    int _waiting = 0;
    int _arrivals = 0;
    int _permits = 0;
    bool _open = false;
};
