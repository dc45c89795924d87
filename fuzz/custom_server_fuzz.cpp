// Any text typed into the custom-server field: a refusal always has its
// reason, an accepted entry is a plain host on a real port, and the text the
// settings file keeps for it reads back the same.

#include "fuzz_check.h"
#include "probe/custom_server.h"
#include "probe/platforms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ostrafen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // First byte picks the decoding: UTF-8, or raw UTF-16 so that unpaired
    // surrogates and any code unit can be reached.
    const char* rest = reinterpret_cast<const char*>(data + 1);
    QString text;
    if (data[0] & 1) {
        text = QString::fromUtf8(rest, qsizetype(size - 1));
    } else {
        text.resize(qsizetype((size - 1) / 2));
        std::memcpy(text.data(), rest, std::size_t(text.size()) * sizeof(QChar));
    }

    const CustomServerRead read = CustomServerReader::read(text);
    const std::optional<PlatformEntry>& e = read.entry;
    FUZZ_REQUIRE(e.has_value() == read.refusal.isEmpty());

    const CustomAddOutcome out = custom_add_outcome(DEFAULT_PLATFORMS, text);
    if (!e) {
        FUZZ_REQUIRE(out.kind == CustomAddOutcome::Refused);
        FUZZ_REQUIRE(out.refusal == read.refusal);
        return 0;
    }
    FUZZ_REQUIRE(out.entry == *e);
    FUZZ_REQUIRE(out.kind != CustomAddOutcome::Refused);
    FUZZ_REQUIRE(e->port >= 1 && e->port <= 65535);
    FUZZ_REQUIRE(!e->host.isEmpty() && !e->name.isEmpty());
    for (const QChar c : e->host)
        FUZZ_REQUIRE(c.unicode() < 128 && !c.isSpace());

    // The text the settings file keeps reads back as the same entry.
    const auto again = CustomServerReader::read(CustomServerReader::text_of(*e)).entry;
    FUZZ_REQUIRE(again.has_value() && *again == *e);
    return 0;
}
