// Any exit code and any console bytes as the answer to the state query:
// the text goes through the same decoding as the sc runner's, and the state
// read from it keeps to the query's rules.

#include "engine/service_control.h"
#include "fuzz_check.h"
#include "platform/codepage1254.h"

#include <cstddef>
#include <cstdint>

using namespace ostrafen;

namespace {

// The state texts in the order the query looks for them.
struct Keyword {
    QLatin1String text;
    const QString& state;
};
const Keyword KEYWORDS[] = {
    {QLatin1String("RUNNING"), ServiceState::RUNNING},
    {QLatin1String("STOPPED"), ServiceState::STOPPED},
    {QLatin1String("START_PENDING"), ServiceState::STARTING},
    {QLatin1String("STOP_PENDING"), ServiceState::STOPPING},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // First byte: the exit code (signed, so -1 "could not run" is in reach).
    // The rest: standard output as sc wrote it; standard error gets the same.
    const int exit_code = static_cast<signed char>(data[0]);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = normalize_line_ends(cp1254_decode(bytes)).trimmed();
    const CommandResult result{exit_code, text, text};

    const QString state = servis_durumu_sinifla(result);
    // The blocking query is the same reading of whatever the runner gives.
    FUZZ_REQUIRE(servis_durumu_kontrol([&result](const QStringList&) { return result; }) == state);

    // sc that could not run tells nothing; a failure sc reported means the
    // service is not there.
    if (exit_code == -1) {
        FUZZ_REQUIRE(state == ServiceState::UNKNOWN);
        return 0;
    }
    if (exit_code != 0) {
        FUZZ_REQUIRE(state == ServiceState::NOT_INSTALLED);
        return 0;
    }
    // A state is read only from its own text, and only when no text earlier
    // in the search order is present; without any of them it is unknown.
    bool earlier = false;
    bool matched = false;
    for (const Keyword& k : KEYWORDS) {
        const bool present = text.contains(k.text, Qt::CaseSensitive);
        if (state == k.state) {
            FUZZ_REQUIRE(present && !earlier);
            matched = true;
        }
        earlier = earlier || present;
    }
    FUZZ_REQUIRE(matched || (state == ServiceState::UNKNOWN && !earlier));
    return 0;
}
