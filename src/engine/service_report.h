#pragma once
// The service as a problem report shows it: its state, and its
// configuration exactly as `sc qc Ostrafen` prints it.

#include "engine/collaborators.h"

#include <QString>

namespace ostrafen {

// %1 the state's internal name.
inline const QString RAPOR_SERVIS_DURUMU = QStringLiteral("Durum: %1");
// %1 the command, %2 its exit code.
inline const QString RAPOR_KOMUT = QStringLiteral("%1 (çıkış kodu %2):");

// Runs the state query and `sc qc Ostrafen` through `runner`. Blocks:
// background jobs only.
QString servis_raporu(const CommandRunner& runner);

} // namespace ostrafen
