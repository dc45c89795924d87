/*
 * Derives the program's folders and files from the executable's path, the architecture and the
 * Program Files folder. runtime_paths_for() does this from its arguments alone, while
 * runtime_paths() feeds it the machine's values once and keeps the result. The two engine
 * functions turn such a set into what the engine's copy and home need.
 */
#include "app/runtime_paths.h"

#include "platform/arch.h"
#include "platform/elevation.h"
#include "platform/program_files.h"

#include <QDir>
#include <QFileInfo>

namespace ostrafen {

namespace {
QString join(const QString& dir, const QString& name)
{
    return QDir::toNativeSeparators(QDir::fromNativeSeparators(dir) + QLatin1Char('/') + name);
}
} // namespace

RuntimePaths runtime_paths_for(const QString& program_file, const QString& arch, const QString& program_files)
{
    RuntimePaths p;
    p.application_path =
        QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(program_file)).absolutePath());
    p.BUNDLE_DIR = p.application_path;
    p.BASE_DIR = p.BUNDLE_DIR;
    p.ARCH = arch;
    p.EXE_PATH = join(join(p.BASE_DIR, p.ARCH), QStringLiteral("ostrafen.exe"));
    p.CONFIG_DOSYASI = join(p.application_path, QStringLiteral("gui_config.json"));
    // With no folder given, "Program Files" beside the program stands in, so PROGRAM_FILES and
    // KORUMALI_KOK are both filled here.
    const QString root = program_files.isEmpty() ? join(p.application_path, QStringLiteral("Program Files")) : program_files;
    p.PROGRAM_FILES = QDir::toNativeSeparators(root);
    p.KORUMALI_KOK = join(root, QStringLiteral("Ostrafen"));
    return p;
}

MotorKopyasi service_engine_copy(const RuntimePaths& paths)
{
    MotorKopyasi k;
    k.kaynak = join(paths.BASE_DIR, paths.ARCH);
    k.korumali_kok = paths.KORUMALI_KOK;
    k.arch = paths.ARCH;
    return k;
}

MotorYeri engine_home(const RuntimePaths& paths)
{
    return MotorYeri(paths.application_path, join(paths.BASE_DIR, paths.ARCH), paths.PROGRAM_FILES);
}

const RuntimePaths& runtime_paths()
{
    // Initialised once, even when several threads call first; later changes on the machine are not
    // seen.
    static const RuntimePaths paths = [] {
        const QString program_files = program_files_dir();
        RuntimePaths p = runtime_paths_for(calisan_program_yolu(), mimari(), program_files);
        // Never a folder beside the program for the real one: the copy
        // then fails, and no service points into the user's folder.
        if (program_files.isEmpty()) {
            // Cleared after the call because runtime_paths_for() has just put its fallback into
            // both.
            p.KORUMALI_KOK.clear();
            p.PROGRAM_FILES.clear();
        }
        return p;
    }();
    return paths;
}

} // namespace ostrafen
