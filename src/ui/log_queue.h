#pragma once
// The live log's queue: any number of threads put (message, level) records
// on it, the UI thread takes everything waiting in one go. A message is
// stored as UTF-8 the moment it is queued, so a waiting record costs little
// more than its text, and the UI thread frees nothing per record.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace ostrafen {

struct LogRecord {
    QString msg;
    QString tur;
};

// Records taken off the queue together, oldest first.
class LogBatch {
public:
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const QString& level(std::size_t i) const { return _entries[i].tur; }
    // The message as UTF-8.
    QByteArrayView message(std::size_t i) const
    {
        const Entry& e = _entries[i];
        return QByteArrayView(_chunks[e.chunk].constData() + e.offset, qsizetype(e.bytes));
    }

private:
    friend class LogQueue;
    // Text goes into chunks that never move, so a long backlog grows
    // without copying what is already queued.
    static constexpr qsizetype CHUNK = 64 * 1024;
    struct Entry {
        QString tur;
        std::uint32_t chunk;
        std::uint32_t offset;
        std::size_t bytes;
    };
    std::vector<QByteArray> _chunks;
    std::deque<Entry> _entries;
};

// Unbounded, for any number of producers and the one UI consumer.
// Shared-owned: the log sink handed to background jobs keeps it alive, so a
// job that logs after the panel is gone writes into a queue nobody reads
// instead of freed memory.
class LogQueue {
public:
    // Never blocks beyond a short lock and never fails. An unpaired
    // surrogate in `msg` (no decoded console output has one) becomes U+FFFD.
    void push(const QString& msg, const QString& tur);
    // Everything queued so far; empties the queue.
    LogBatch take();
    // The same as records, decoded again.
    std::deque<LogRecord> take_all();
    bool empty() const;

private:
    mutable std::mutex _mutex;
    LogBatch _waiting;
};

} // namespace ostrafen
