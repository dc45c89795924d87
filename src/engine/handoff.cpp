#include "engine/handoff.h"

#include <QMetaObject>
#include <QThread>

#include <vector>

namespace ostrafen {

namespace detail {

std::deque<std::function<void()>> drop_waiting(HandoffQueue& q)
{
    std::deque<std::function<void()>> out;
    out.swap(q.waiting);
    q.pump = nullptr;
    return out;
}

HandoffPump::HandoffPump(QObject* receiver, std::shared_ptr<HandoffQueue> queue)
    : QObject(receiver)
    , _queue(std::move(queue))
{
}

HandoffPump::~HandoffPump()
{
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(_queue->mutex);
    if (_queue->pump == this)
        dropped = drop_waiting(*_queue);
}

void HandoffPump::run_one()
{
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> lock(_queue->mutex);
        if (_queue->pump != this || _queue->waiting.empty())
            return;
        fn = std::move(_queue->waiting.front());
        _queue->waiting.pop_front();
    }
    fn();
}

} // namespace detail

std::shared_ptr<UiHandoff> UiHandoff::create(QObject* receiver)
{
    std::shared_ptr<UiHandoff> h(new UiHandoff);
    h->_queue->pump = new detail::HandoffPump(receiver, h->_queue);
    return h;
}

void UiHandoff::post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(_queue->mutex);
    if (!_queue->pump)
        return;
    _queue->waiting.push_back(std::move(fn));
    // One wake-up per function, by name: nothing of ours crosses in Qt's
    // queue, and each function keeps its place among the receiver's events.
    QMetaObject::invokeMethod(_queue->pump, "run_one", Qt::QueuedConnection);
}

void UiHandoff::detach()
{
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(_queue->mutex);
    dropped = detail::drop_waiting(*_queue);
}

namespace {

// Threads started here and not yet deleted. Kept behind a pointer that is
// never freed, so that threads still running at exit are not leaks.
struct JobThreads {
    std::mutex mutex;
    std::vector<QThread*> threads;
};

JobThreads& job_threads()
{
    static auto* const all = new JobThreads;
    return *all;
}

} // namespace

// Jobs run on QThreads, not std::threads. Qt cleans up after its own threads
// on the thread itself; a foreign thread that used Qt is cleaned up as it
// exits, and in the MinGW build under Wine that crashed inside Qt6Core (in 2
// of 3 runs of 1 200 short socket and process jobs; never on QThreads). A
// finished thread's object is deleted by a later call, as there may be no
// event loop to do it.
void detached_job(std::function<void()> job)
{
    QThread* thread = QThread::create([job = std::move(job)] {
        try {
            job();
        } catch (...) {
        }
    });
    JobThreads& all = job_threads();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        std::erase_if(all.threads, [](QThread* t) {
            if (!t->isFinished())
                return false;
            t->wait();
            delete t;
            return true;
        });
        all.threads.push_back(thread);
    }
    thread->start();
}

} // namespace ostrafen
