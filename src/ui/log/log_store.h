#pragma once
// What the live log keeps: every logical line ever written, compactly. A
// record becomes one line per line break in its message; the first carries
// the time stamp and the level's icon. Text is held as UTF-8 in large
// chunks (no allocation per line), so a million records stay well under a
// hundred megabytes.
//
// Each line also carries its height in wrapped rows: an estimate from its
// length until the view lays it out, then the exact count. Sums per block of
// lines map a vertical offset to a line, and back, without walking them all.

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace ostrafen {

class LogStore {
public:
    // Looks a line can carry (see append).
    static constexpr int MAX_LOOKS = 8;
    static constexpr std::uint32_t MAX_ROWS = (1u << 27) - 1;

    // Adds a record's lines: `stamp` and `look` (an index below MAX_LOOKS
    // that the view gives meaning to) go to the first line; the message, in
    // UTF-8, is split at CR LF, CR, LF and U+2029, each of which starts a new
    // line, as a text editor does. `rows_for(chars)` estimates the wrapped
    // rows of a line of that shown length.
    template <typename RowsFor>
    void append(const QString& stamp, std::uint8_t look, QByteArrayView utf8, RowsFor rows_for);

    qsizetype size() const { return qsizetype(_lines.size()); }
    bool empty() const { return _lines.empty(); }
    void clear();

    // The line as shown: "[" stamp "] " icon " " message for a first line,
    // the message part alone for a continuation line.
    QString text(qsizetype i, const QString& icon) const;
    QString message(qsizetype i) const;
    // The time stamp of a first line; a null string for a continuation.
    QString stamp(qsizetype i) const;
    bool is_first(qsizetype i) const { return line(i).first; }
    std::uint8_t look(qsizetype i) const { return std::uint8_t(line(i).look); }
    // Shown length in UTF-16 units, counting the icon as one.
    std::uint32_t chars(qsizetype i) const { return line(i).chars; }

    // Height bookkeeping, in wrapped rows (at most MAX_ROWS).
    std::uint32_t rows(qsizetype i) const { return line(i).rows; }
    bool measured(qsizetype i) const { return line(i).measured; }
    void set_rows(qsizetype i, std::uint32_t rows, bool measured);
    // Every line back to an estimate (after the wrap width changed).
    template <typename RowsFor>
    void reestimate(RowsFor rows_for);

    // A line is `gap` pixels plus `row` pixels per row tall.
    qint64 total_height(int row, int gap) const { return _total_rows * row + qint64(size()) * gap; }
    qint64 top_of(qsizetype i, int row, int gap) const;
    // The line that covers offset `y` (clamped to the first and last line);
    // -1 when there are none. `top` receives that line's top.
    qsizetype line_at(qint64 y, int row, int gap, qint64* top = nullptr) const;

private:
    static constexpr std::size_t BLOCK = 512;                  // lines per height sum
    static constexpr std::size_t CHUNK = std::size_t(1) << 20; // bytes of text

    // 16 bytes a line. A line's text runs to the next line's start in the
    // same chunk, or to the end of what its chunk holds; its time stamp is
    // the one of the run of lines it falls in.
    struct Line {
        std::uint32_t chunk;
        std::uint32_t offset;
        std::uint32_t chars;
        std::uint32_t rows : 27;
        std::uint32_t look : 3;
        std::uint32_t measured : 1;
        std::uint32_t first : 1;
    };
    static_assert(sizeof(Line) == 16);

    struct StampRun {
        std::size_t first_line;
        QString stamp;
    };

    const Line& line(qsizetype i) const { return _lines[std::size_t(i)]; }
    std::size_t bytes_of(std::size_t i) const;
    void push_line(bool first, std::uint8_t look, QByteArrayView part, std::uint32_t chars, std::uint32_t rows);
    void start_stamp(const QString& stamp);
    char* reserve_text(std::size_t max_bytes);

    std::deque<Line> _lines;
    std::vector<std::unique_ptr<char[]>> _chunks;
    std::vector<std::size_t> _chunk_used; // bytes used in each chunk
    std::size_t _chunk_cap = 0;           // size of the last chunk
    std::vector<StampRun> _stamps;
    std::vector<qint64> _block_rows; // rows of each BLOCK lines
    qint64 _total_rows = 0;
};

template <typename RowsFor>
void LogStore::append(const QString& stamp, std::uint8_t look, QByteArrayView utf8, RowsFor rows_for)
{
    start_stamp(stamp);
    // "[" stamp "] " icon " ", every icon being one character.
    const qsizetype prefix = stamp.size() + 5;
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype start = 0;
    qsizetype units = 0; // UTF-16 length of the part so far
    bool first = true;
    for (qsizetype i = 0; i <= n; ++i) {
        // Line breaks: LF, CR (CR LF counts once) and U+2029 (E2 80 A9).
        qsizetype skip = 0;
        if (i == n)
            skip = 0;
        else if (b[i] == '\n' || b[i] == '\r')
            skip = b[i] == '\r' && i + 1 < n && b[i + 1] == '\n' ? 2 : 1;
        else if (b[i] == 0xE2 && i + 2 < n && b[i + 1] == 0x80 && b[i + 2] == 0xA9)
            skip = 3;
        else {
            // One UTF-16 unit per character, two for one outside the BMP.
            units += (b[i] & 0xC0) != 0x80;
            units += b[i] >= 0xF0;
            continue;
        }
        const auto shown = std::uint32_t(std::min<qsizetype>(units + (first ? prefix : 0), UINT32_MAX));
        push_line(first, look, utf8.sliced(start, i - start), shown, rows_for(shown));
        first = false;
        if (i == n)
            break;
        i += skip - 1;
        start = i + 1;
        units = 0;
    }
}

template <typename RowsFor>
void LogStore::reestimate(RowsFor rows_for)
{
    _total_rows = 0;
    std::fill(_block_rows.begin(), _block_rows.end(), 0);
    std::size_t i = 0;
    for (Line& l : _lines) {
        l.rows = std::min<std::uint32_t>(rows_for(l.chars), MAX_ROWS);
        l.measured = 0;
        _block_rows[i++ / BLOCK] += l.rows;
        _total_rows += l.rows;
    }
}

} // namespace ostrafen
