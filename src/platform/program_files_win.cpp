#include "platform/program_files.h"

#include <QDir>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace ostrafen {

QString program_files_dir()
{
    PWSTR path = nullptr;
    QString dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &path)) && path)
        dir = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    // The environment only when the shell has no answer: any process of
    // the user can set it.
    if (dir.isEmpty())
        dir = qEnvironmentVariable("ProgramFiles");
    return QDir::toNativeSeparators(dir);
}

} // namespace ostrafen
