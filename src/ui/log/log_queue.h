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

// Records taken off the queue together, oldest first. The UI thread may
// write a batch a part at a time: it drops what it has written from the
// front, and the text of those records is freed as it goes.
class LogBatch {
public:
    // Records still in the batch; indices count from the oldest of them.
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const QString& level(std::size_t i) const { return _levels[_entries[i].level]; }
    // The message as UTF-8.
    QByteArrayView message(std::size_t i) const
    {
        const Entry& e = _entries[i];
        return QByteArrayView(_chunks[e.chunk].constData() + e.offset, qsizetype(e.bytes));
    }
    // Drops the oldest `n` records (at most all of them).
    void pop_front(std::size_t n);

private:
    friend class LogQueue;
    // Text goes into chunks that never move, so a long backlog grows
    // without copying what is already queued.
    static constexpr qsizetype CHUNK = 64 * 1024;
    // 16 bytes a record: a flood waits in the queue as little more than
    // its text. The level is an index into the few level texts seen.
    struct Entry {
        std::uint32_t chunk;
        std::uint32_t offset;
        std::uint32_t bytes;
        std::uint32_t level;
    };
    std::uint32_t level_index(const QString& tur);
    std::vector<QByteArray> _chunks;
    std::deque<Entry> _entries;
    std::vector<QString> _levels;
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
