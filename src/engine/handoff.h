#pragma once
// Hand-off from background jobs to the thread of a receiving object (the UI
// thread, or a job's own thread). Jobs are never joined, so they may outlive
// the receiver: a UiHandoff is shared by the jobs and the receiving side,
// and once the receiver is gone every later post is dropped instead of
// reaching a destroyed object.
//
// The posted functions wait in a queue of ours, behind a std::mutex; Qt's
// event queue only carries a wake-up for them. So the hand-over of each
// function is ordered by a lock that every thread checker can see, not only
// by Qt's internal one.

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ostrafen {

namespace detail {

struct HandoffQueue;

// Lives on the receiver's thread as the receiver's child, so it goes with
// the receiver and Qt drops its pending wake-ups together with it.
class HandoffPump : public QObject {
    Q_OBJECT
public:
    HandoffPump(QObject* receiver, std::shared_ptr<HandoffQueue> queue);
    ~HandoffPump() override;

    // Runs the oldest waiting function, if any is left.
    Q_INVOKABLE void run_one();

private:
    std::shared_ptr<HandoffQueue> _queue;
};

struct HandoffQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> waiting;
    HandoffPump* pump = nullptr; // null once the receiver is detached or gone
};

// Empties the queue and stops further posts; under the queue's lock. The
// functions are returned to be destroyed after the lock is released, as a
// capture's destructor may post again.
std::deque<std::function<void()>> drop_waiting(HandoffQueue& q);

} // namespace detail

class UiHandoff {
public:
    // `receiver` lives on the receiving thread; create the hand-off there
    // and call detach() from the receiver's destructor.
    static std::shared_ptr<UiHandoff> create(QObject* receiver);

    // Queues `fn` to run on the receiver's thread; any thread may call it.
    // Posts from one thread arrive in the order they were made.
    void post(std::function<void()> fn);

    // After this returns nothing more is posted and nothing waiting runs.
    // On the receiver's thread.
    void detach();

private:
    UiHandoff() = default;

    std::shared_ptr<detail::HandoffQueue> _queue = std::make_shared<detail::HandoffQueue>();
};

// Runs `job` on a thread of its own that is never joined: it ends with the
// job or with the program. A failure inside the job ends only the job.
void detached_job(std::function<void()> job);

} // namespace ostrafen
