#pragma once
#include "engine/collaborators.h"

#include <chrono>

namespace ostrafen {

// How long one sc command may run. Generous: sc itself waits about 30 s for
// a service that does not answer, so only a hung tool ever reaches it.
inline constexpr std::chrono::milliseconds SC_SURE_SINIRI{60'000};

// Runs one command and waits for it at most `sure_siniri`. `arglar[0]` names
// the program; "sc" means the system's service-control tool (sc_program()).
// Each other element arrives as exactly one argument. Both streams are
// decoded as code page 1254 with LF line ends and trimmed. A command that
// cannot be started, that crashes, or that is still running when the time
// is up (it is then ended) gives exit code -1, empty output and the reason
// as the error. Never throws; blocks the calling thread, so it is for
// background jobs only.
CommandResult sure_sinirli_calistir(const QStringList& arglar, std::chrono::milliseconds sure_siniri);

// The same with SC_SURE_SINIRI; this is the program's runner.
CommandResult sc_komutu_calistir(const QStringList& arglar);

} // namespace ostrafen
