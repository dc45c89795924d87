#pragma once
#include <QString>

#include <optional>

namespace ostrafen {

// "x86_64" when the OS's architecture name ends in "64"; otherwise "x86_64"
// when PROCESSOR_ARCHITEW6432 is set and not empty (a 32-bit process on a
// 64-bit Windows); otherwise "x86".
QString mimari_sec(const QString& makine_mimarisi, const std::optional<QString>& architew6432);

// The processor architecture name as the operating system reports it
// (PROCESSOR_ARCHITECTURE on Windows, uname's machine elsewhere).
QString os_mimari_adi();

// The ARCH value of this machine.
QString mimari();

} // namespace ostrafen
