#include "ui/log/log_queue.h"

#include <QStringEncoder>

#include <algorithm>

namespace ostrafen {

void LogQueue::push(const QString& msg, const QString& tur)
{
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype most = utf8.requiredSpace(msg.size());
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<QByteArray>& chunks = _waiting._chunks;
    if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < most) {
        // A message longer than a chunk gets a chunk of its own size.
        chunks.emplace_back();
        chunks.back().reserve(std::max(LogBatch::CHUNK, most));
    }
    QByteArray& text = chunks.back();
    const qsizetype start = text.size();
    text.resize(start + most); // within the reserved capacity: nothing moves
    char* end = utf8.appendToBuffer(text.data() + start, msg);
    const qsizetype bytes = end - (text.data() + start);
    text.resize(start + bytes);
    _waiting._entries.push_back({std::uint32_t(chunks.size() - 1), std::uint32_t(start), std::uint32_t(bytes),
                                 _waiting.level_index(tur)});
}

std::uint32_t LogBatch::level_index(const QString& tur)
{
    // Records of one level come in runs, and there are a handful of levels.
    if (!_levels.empty() && _levels.back() == tur)
        return std::uint32_t(_levels.size() - 1);
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i] == tur)
            return std::uint32_t(i);
    _levels.push_back(tur);
    return std::uint32_t(_levels.size() - 1);
}

void LogBatch::pop_front(std::size_t n)
{
    n = std::min(n, _entries.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t chunk = _entries.front().chunk;
        _entries.pop_front();
        // Records fill chunks in order: once none is left in this one, its
        // text is no longer needed.
        if (_entries.empty() || _entries.front().chunk != chunk)
            _chunks[chunk] = QByteArray();
    }
}

LogBatch LogQueue::take()
{
    LogBatch out;
    std::lock_guard<std::mutex> lock(_mutex);
    std::swap(out, _waiting);
    return out;
}

std::deque<LogRecord> LogQueue::take_all()
{
    const LogBatch batch = take();
    std::deque<LogRecord> out;
    for (std::size_t i = 0; i < batch.size(); ++i)
        out.push_back({QString::fromUtf8(batch.message(i)), batch.level(i)});
    return out;
}

bool LogQueue::empty() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _waiting.empty();
}

} // namespace ostrafen
