/*
 * Reports rights unconditionally, ignores relaunch requests and resolves the /proc/self/exe link,
 * so the path is empty where /proc is absent.
 */
#include "platform/elevation.h"

#include <QDir>
#include <QFileInfo>

namespace ostrafen {

bool is_admin()
{
    return true;
}

void yonetici_olarak_yeniden_baslat(const QString&, const QString&)
{
}

QString calisan_program_yolu()
{
    return QDir::toNativeSeparators(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

} // namespace ostrafen
