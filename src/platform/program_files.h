#pragma once
#include <QString>

namespace ostrafen {

// The machine's folder for installed programs, which only administrators
// can change: "%ProgramFiles%" on Windows. Elsewhere, where nothing is
// installed for real, OSTRAFEN_PROGRAM_FILES names it (the stand-ins and
// tests set it), else /opt. Native separators; empty when unknown.
QString program_files_dir();

} // namespace ostrafen
