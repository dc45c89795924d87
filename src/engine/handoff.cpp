#include "engine/handoff.h"

#include <QMetaObject>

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

} // namespace ostrafen
