// Engine console output in pieces of any size: the lines the one-shot
// session logs must not depend on how the pipe happened to cut the stream,
// and must be the stream's code page 1254 text cut at LF, CR LF and lone
// CR, trimmed, blank lines dropped.
//
// Input layout: the first byte seeds the piece sizes, the rest is the
// stream.

#include "engine/line_splitter.h"
#include "fuzz_check.h"
#include "platform/codepage1254.h"

#include <cstddef>
#include <cstdint>

using namespace ostrafen;

namespace {

// The lines as an independent model states them: decode first, then cut.
QStringList model_lines(const QByteArray& stream)
{
    QStringList out;
    const QString text = normalize_line_ends(cp1254_decode(stream));
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::uint32_t state = data[0] * 2654435761u + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QStringList whole = LineSplitter::split_all(stream);
    FUZZ_REQUIRE(whole == model_lines(stream));
    for (const QString& line : whole) {
        FUZZ_REQUIRE(!line.isEmpty());
        FUZZ_REQUIRE(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        FUZZ_REQUIRE(line == line.trimmed());
    }

    // The same stream in pieces of 0..8 bytes (an empty read included).
    LineSplitter pieces;
    QStringList fed;
    for (qsizetype at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        const qsizetype n = qsizetype((state >> 16) % 9);
        fed += pieces.feed(stream.mid(at, n));
        at += n;
    }
    fed += pieces.finish();
    FUZZ_REQUIRE(fed == whole);

    // After finish() the splitter starts afresh: a second stream gives its
    // own lines, not ones glued to the first.
    QStringList again = pieces.feed(stream);
    again += pieces.finish();
    FUZZ_REQUIRE(again == whole);
    return 0;
}
