// Any bytes as a settings file: the plan is well-formed, and what the load
// leaves behind is saved and read back unchanged.

#include "fuzz_check.h"
#include "settings/settings_file.h"

#include <cstddef>
#include <cstdint>

using namespace ostrafen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Not NUL-terminated on purpose: an over-read shows up under ASan.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const LoadPlan p = plan_settings_load(bytes);

    FUZZ_REQUIRE(!p.kalici || (*p.kalici >= 0 && *p.kalici <= 6));
    FUZZ_REQUIRE(!p.tek || (*p.tek >= 0 && *p.tek <= 6));
    FUZZ_REQUIRE(p.log_loaded == p.aralik.has_value());
    FUZZ_REQUIRE(!p.start_watchdog || p.log_loaded);
    FUZZ_REQUIRE(!p.tek || p.log_loaded);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_REQUIRE(p == LoadPlan{});

    // The JSON reader drops a U+FEFF that opens a string without escapes,
    // so such a text comes back without it; everything else must round-trip.
    if (p.log_loaded && !p.aralik->startsWith(QChar(0xfeff))) {
        Settings s = apply_load_plan(Settings{}, p);
        s.antifailover_aktif = p.start_watchdog;
        for (bool crlf : {false, true}) {
            const QByteArray saved = serialize_settings(s, crlf);
            FUZZ_REQUIRE(!saved.startsWith("\xEF\xBB\xBF"));
            FUZZ_REQUIRE(!saved.endsWith('\n'));
            const LoadPlan again = plan_settings_load(saved);
            FUZZ_REQUIRE((again == LoadPlan{s.kalici_mod_index, s.tek_mod_index, s.antifailover_aralik, true,
                                            s.antifailover_aktif}));
        }
    }
    return 0;
}
