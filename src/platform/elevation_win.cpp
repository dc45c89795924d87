/*
 * Asks Windows whether this process has administrator rights and where its executable lies, and
 * starts a program elevated through the shell's "runas" verb.
 */
#include "platform/elevation.h"

#include <QDir>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace ostrafen {

bool is_admin()
{
    return IsUserAnAdmin() != FALSE;
}

void yonetici_olarak_yeniden_baslat(const QString& program, const QString& parameters)
{
    ShellExecuteW(nullptr, L"runas", reinterpret_cast<LPCWSTR>(program.utf16()),
                  reinterpret_cast<LPCWSTR>(parameters.utf16()), nullptr, SW_SHOWNORMAL);
}

QString calisan_program_yolu()
{
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return {};
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520, ...) until the length is smaller.
        if (n < buf.size())
            return QDir::toNativeSeparators(QString::fromWCharArray(buf.data(), static_cast<int>(n)));
        buf.resize(buf.size() * 2);
    }
}

} // namespace ostrafen
