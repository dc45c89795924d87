#pragma once
#include "engine/collaborators.h"

namespace ostrafen {

// Runs one command and waits for it without a time limit. `arglar[0]` names
// the program; "sc" means the system's service-control tool (sc_program()).
// Each other element arrives as exactly one argument. Both streams are
// decoded as code page 1254 with LF line ends and trimmed. A command that
// cannot be started, or that crashes, gives exit code -1, empty output and
// the reason as the error. Never throws; blocks the calling thread, so it is
// for background jobs only.
CommandResult sc_komutu_calistir(const QStringList& arglar);

} // namespace ostrafen
