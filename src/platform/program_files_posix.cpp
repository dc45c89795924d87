/*
 * Reads the folder from the environment on every call, falling back to a fixed path.
 */
#include "platform/program_files.h"

#include <QDir>

namespace ostrafen {

QString program_files_dir()
{
    const QString set = qEnvironmentVariable("OSTRAFEN_PROGRAM_FILES");
    return QDir::toNativeSeparators(set.isEmpty() ? QStringLiteral("/opt") : set);
}

} // namespace ostrafen
