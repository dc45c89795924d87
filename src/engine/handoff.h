#pragma once
// Hand-off from background jobs to the UI thread. Jobs are never joined, so
// they may outlive the window: a UiHandoff is shared by the jobs and the
// receiving object, and once the receiver is gone every later post is dropped
// instead of reaching a destroyed object.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ostrafen {

class UiHandoff {
public:
    // `receiver` lives on the UI thread; call detach() from its destructor.
    static std::shared_ptr<UiHandoff> create(QObject* receiver)
    {
        return std::shared_ptr<UiHandoff>(new UiHandoff(receiver));
    }

    // Queues `fn` to run on the receiver's thread; any thread may call it.
    // Posts from one thread arrive in the order they were made.
    void post(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_receiver)
            QMetaObject::invokeMethod(_receiver, std::move(fn), Qt::QueuedConnection);
    }

    // After this returns nothing more is posted; events already queued for
    // the receiver are discarded by Qt when it is destroyed.
    void detach()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _receiver = nullptr;
    }

private:
    explicit UiHandoff(QObject* receiver)
        : _receiver(receiver)
    {
    }

    std::mutex _mutex;
    QObject* _receiver;
};

// Runs `job` on a thread of its own that is never joined: it ends with the
// job or with the program. A failure inside the job ends only the job.
inline void detached_job(std::function<void()> job)
{
    std::thread([job = std::move(job)] {
        try {
            job();
        } catch (...) {
        }
    }).detach();
}

} // namespace ostrafen
