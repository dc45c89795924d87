/*
 * Packs queued messages as UTF-8 into large chunks and hands the whole backlog over by swapping it
 * out under the lock. Each entry finds its text by chunk index and offset, so push() must add text
 * and entry together.
 */
#include "ui/log_queue.h"

#include <QStringEncoder>

#include <algorithm>

namespace ostrafen {

void LogQueue::push(const QString& msg, const QString& tur)
{
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    // An upper bound, known before encoding, so the encoder can write straight into the chunk
    // without running past its end.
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
    // Gives back what the bound overestimated: with 300 bytes set aside and 100 written, the next
    // message starts 100 bytes after this one.
    text.resize(start + bytes);
    _waiting._entries.push_back(
        {tur, std::uint32_t(chunks.size() - 1), std::uint32_t(start), std::size_t(bytes)});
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
