// Any bytes as console output: the code page 1254 decoding gives one
// character per byte, from the code page's table, and the line-end
// normalisation leaves only LF line ends and otherwise the same text.

#include "fuzz_check.h"
#include "platform/codepage1254.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>

using namespace ostrafen;

namespace {

// The characters of the code page, each with its byte, from the decoder
// itself: a bijection over the defined bytes is then a property to check.
struct Table {
    std::array<char16_t, 256> chars{};
    std::map<char16_t, int> bytes;
    Table()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = cp1254_decode(all);
        FUZZ_REQUIRE(decoded.size() == 256);
        for (int b = 0; b < 256; ++b) {
            chars[std::size_t(b)] = decoded.at(b).unicode();
            if (decoded.at(b) != QChar::ReplacementCharacter) {
                FUZZ_REQUIRE(bytes.count(chars[std::size_t(b)]) == 0); // no two bytes share a character
                bytes[chars[std::size_t(b)]] = b;
            }
        }
        // Exactly the seven bytes the code page leaves undefined.
        FUZZ_REQUIRE(bytes.size() == 256 - 7);
        for (int b = 0; b < 0x80; ++b)
            FUZZ_REQUIRE(chars[std::size_t(b)] == char16_t(b));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Table table;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString text = cp1254_decode(bytes);
    FUZZ_REQUIRE(text.size() == bytes.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        FUZZ_REQUIRE(c == table.chars[static_cast<unsigned char>(bytes[i])]);
        FUZZ_REQUIRE(!QChar::isSurrogate(c));
        if (c != QChar::ReplacementCharacter)
            FUZZ_REQUIRE(table.bytes.at(c) == static_cast<unsigned char>(bytes[i]));
    }

    // Line ends: CR LF and lone CR become LF, nothing else changes.
    const QString normal = normalize_line_ends(text);
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FUZZ_REQUIRE(normal == expected);
    FUZZ_REQUIRE(!normal.contains(QLatin1Char('\r')));
    FUZZ_REQUIRE(normalize_line_ends(normal) == normal);
    // Raw UTF-16 input too: the normaliser must not care where text came from.
    if (size >= 2) {
        QString wide(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(wide.data(), data, std::size_t(wide.size()) * sizeof(QChar));
        QString wide_expected = wide;
        wide_expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        FUZZ_REQUIRE(normalize_line_ends(wide) == wide_expected);
    }
    return 0;
}
