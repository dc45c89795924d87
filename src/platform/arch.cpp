/*
 * Turns the system's architecture name and one environment variable into an ARCH value; mimari()
 * gathers both, and mimari_sec() decides without touching the system.
 */
#include "platform/arch.h"

#include <QtGlobal>

namespace ostrafen {

QString mimari_sec(const QString& makine_mimarisi, const std::optional<QString>& architew6432)
{
    // AMD64 and ARM64 both match, so ARM64 also yields x86_64.
    if (makine_mimarisi.endsWith(QLatin1String("64")))
        return QStringLiteral("x86_64");
    if (architew6432 && !architew6432->isEmpty())
        return QStringLiteral("x86_64");
    return QStringLiteral("x86");
}

QString mimari()
{
    std::optional<QString> w6432;
    if (qEnvironmentVariableIsSet("PROCESSOR_ARCHITEW6432"))
        w6432 = qEnvironmentVariable("PROCESSOR_ARCHITEW6432");
    return mimari_sec(os_mimari_adi(), w6432);
}

} // namespace ostrafen
