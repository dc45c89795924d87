// Any text typed into the custom-server field: the reading is consistent
// with its rules, and the canonical "host:port" form reads back the same.

#include "fuzz_check.h"
#include "probe/platform_texts.h"
#include "probe/platforms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ostrafen;

namespace {
bool starts_with_blank(const QString& s)
{
    return !s.isEmpty() && s.front().isSpace();
}
} // namespace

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

    const std::optional<PlatformEntry> e = parse_custom_server(text);
    const QString trimmed = text.trimmed();
    FUZZ_REQUIRE(e.has_value() == !(trimmed.isEmpty() || trimmed.startsWith(PlatformText::HINT_PREFIX)));

    const CustomAddOutcome out = custom_add_outcome(DEFAULT_PLATFORMS, text);
    if (!e) {
        FUZZ_REQUIRE(out.kind == CustomAddOutcome::Ignored);
        return 0;
    }
    FUZZ_REQUIRE(e->name == e->host);
    FUZZ_REQUIRE(out.entry == *e);
    FUZZ_REQUIRE((out.kind == CustomAddOutcome::Duplicate) == name_listed(DEFAULT_PLATFORMS, e->name));
    FUZZ_REQUIRE(out.kind != CustomAddOutcome::Ignored);

    // Where nothing in front would be stripped again, host and port read back.
    if (!starts_with_blank(e->host) && !e->host.startsWith(PlatformText::HINT_PREFIX)
        && !e->host.startsWith(QLatin1String("https://")) && !e->host.startsWith(QLatin1String("http://"))) {
        const auto again = parse_custom_server(e->host + u':' + QString::number(e->port));
        FUZZ_REQUIRE(again.has_value());
        FUZZ_REQUIRE(again->host == e->host);
        FUZZ_REQUIRE(again->port == e->port);
    }
    return 0;
}
