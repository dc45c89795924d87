/*
 * Packs lines into small fixed-size entries whose text sits in append-only chunks, and maps pixel
 * offsets to lines from their row counts. A record begins with start_stamp, then push_line copies
 * its parts in through reserve_text. The entries, the block sums and the total describe the same
 * rows, so they have to change together, as in push_line and set_rows.
 */
#include "ui/log/log_store.h"

#include <cstring>

namespace ostrafen {

void LogStore::clear()
{
    std::deque<Line>().swap(_lines);
    _chunks.clear();
    _chunk_used.clear();
    _chunk_cap = 0;
    _stamps.clear();
    _block_rows.clear();
    _total_rows = 0;
}

// Has to run before the record's lines are pushed: _lines.size() is then the index of the run's
// first line.
void LogStore::start_stamp(const QString& stamp)
{
    // Stamps change at most once a second, so runs of lines share one.
    if (_stamps.empty() || _stamps.back().stamp != stamp)
        _stamps.push_back({_lines.size(), stamp});
}

// Returns where to write but leaves _chunk_used alone; push_line adds what it wrote. A line never
// spans two chunks.
char* LogStore::reserve_text(std::size_t max_bytes)
{
    if (_chunks.empty() || _chunk_used.back() + max_bytes > _chunk_cap) {
        // A line longer than a chunk gets a chunk of its own size.
        _chunk_cap = std::max(CHUNK, max_bytes);
        _chunks.push_back(std::make_unique_for_overwrite<char[]>(_chunk_cap));
        _chunk_used.push_back(0);
    }
    return _chunks.back().get() + _chunk_used.back();
}

void LogStore::push_line(bool first, std::uint8_t look, QByteArrayView part, std::uint32_t chars,
                         std::uint32_t rows)
{
    const auto bytes = std::size_t(part.size());
    char* out = reserve_text(bytes);
    // Read after reserve_text, which may have opened a new chunk at offset 0.
    const auto offset = std::uint32_t(_chunk_used.back());
    if (bytes)
        std::memcpy(out, part.data(), bytes);
    _chunk_used.back() += bytes;

    rows = std::min(rows, MAX_ROWS);
    if (_lines.size() % BLOCK == 0)
        _block_rows.push_back(0);
    _block_rows.back() += rows;
    _total_rows += rows;
    Line l{};
    l.chunk = std::uint32_t(_chunks.size() - 1);
    l.offset = offset;
    l.chars = chars;
    l.rows = rows;
    l.look = look & (MAX_LOOKS - 1);
    l.measured = 0;
    l.first = first ? 1 : 0;
    _lines.push_back(l);
}

std::size_t LogStore::bytes_of(std::size_t i) const
{
    const Line& l = _lines[i];
    if (i + 1 < _lines.size() && _lines[i + 1].chunk == l.chunk)
        return _lines[i + 1].offset - l.offset;
    return _chunk_used[l.chunk] - l.offset;
}

QString LogStore::message(qsizetype i) const
{
    const Line& l = line(i);
    return QString::fromUtf8(_chunks[l.chunk].get() + l.offset, qsizetype(bytes_of(std::size_t(i))));
}

QString LogStore::stamp(qsizetype i) const
{
    if (!is_first(i))
        return QString();
    // The last run that starts at or before the line.
    const auto run = std::upper_bound(_stamps.begin(), _stamps.end(), std::size_t(i),
                                      [](std::size_t line, const StampRun& r) { return line < r.first_line; });
    return std::prev(run)->stamp;
}

QString LogStore::text(qsizetype i, const QString& icon) const
{
    if (!is_first(i))
        return message(i);
    return QLatin1Char('[') + stamp(i) + QLatin1String("] ") + icon + QLatin1Char(' ') + message(i);
}

void LogStore::set_rows(qsizetype i, std::uint32_t rows, bool measured)
{
    Line& l = _lines[std::size_t(i)];
    rows = std::min(rows, MAX_ROWS);
    // Widened before subtracting: going from 5 rows to 2 has to give -3, not a wrapped unsigned
    // value.
    const qint64 diff = qint64(rows) - qint64(l.rows);
    l.rows = rows;
    l.measured = measured ? 1 : 0;
    _block_rows[std::size_t(i) / BLOCK] += diff;
    _total_rows += diff;
}

qint64 LogStore::top_of(qsizetype i, int row, int gap) const
{
    const std::size_t block = std::size_t(i) / BLOCK;
    qint64 y = 0;
    for (std::size_t b = 0; b < block; ++b)
        y += _block_rows[b] * row + qint64(BLOCK) * gap;
    for (std::size_t j = block * BLOCK; j < std::size_t(i); ++j)
        y += qint64(_lines[j].rows) * row + gap;
    return y;
}

qsizetype LogStore::line_at(qint64 y, int row, int gap, qint64* top) const
{
    if (_lines.empty())
        return -1;
    qint64 acc = 0;
    std::size_t b = 0;
    const std::size_t blocks = _block_rows.size();
    // The last block is not tested, nor the last line below, so an offset past the end gives the
    // last line.
    for (; b + 1 < blocks; ++b) {
        const qint64 h = _block_rows[b] * row + qint64(BLOCK) * gap;
        if (y < acc + h)
            break;
        acc += h;
    }
    std::size_t j = b * BLOCK;
    const std::size_t last = std::min(_lines.size(), j + BLOCK) - 1;
    for (; j < last; ++j) {
        const qint64 h = qint64(_lines[j].rows) * row + gap;
        if (y < acc + h)
            break;
        acc += h;
    }
    if (top)
        *top = acc;
    return qsizetype(j);
}

} // namespace ostrafen
