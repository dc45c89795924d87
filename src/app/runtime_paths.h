#pragma once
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
};

// Paths for an executable at `program_file` with its resources beside it
// (the only layout this build ships), using the engine build `arch`.
RuntimePaths runtime_paths_for(const QString& program_file, const QString& arch);

// The paths of this process, computed on first use from the OS's view of
// the running executable and of the machine's architecture.
const RuntimePaths& runtime_paths();

} // namespace ostrafen
