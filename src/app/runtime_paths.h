#pragma once
#include "engine/engine_copy.h"
#include "engine/engine_home.h"

#include <QString>

namespace ostrafen {

// The directories and files the program lives by, fixed once at start.
struct RuntimePaths {
    QString application_path; // holds the executable and the settings file
    QString BUNDLE_DIR;       // resources: engine folders, crash report
    QString BASE_DIR;         // where the engine folders are looked up
    QString ARCH;             // "x86_64" or "x86"
    QString EXE_PATH;         // BASE_DIR / ARCH / ostrafen.exe
    QString CONFIG_DOSYASI;   // application_path / gui_config.json
    QString PROGRAM_FILES;    // the machine's folder for installed programs
    QString KORUMALI_KOK;     // <Program Files> / Ostrafen: the engine copy of a panel run from elsewhere
};

// Paths for an executable at `program_file` with its resources beside it
// (the only layout this build ships), using the engine build `arch`, with
// the service's copy under `program_files`; tests and tools leave that
// empty and get a "Program Files" folder beside the program.
RuntimePaths runtime_paths_for(const QString& program_file, const QString& arch, const QString& program_files = {});

// The engine folder of `paths` and where the service's copy of it goes.
MotorKopyasi service_engine_copy(const RuntimePaths& paths);

// Where the engine runs from for `paths` (see engine/engine_home.h).
MotorYeri engine_home(const RuntimePaths& paths);

// The paths of this process, computed on first use from the OS's view of
// the running executable and of the machine's architecture.
const RuntimePaths& runtime_paths();

} // namespace ostrafen
