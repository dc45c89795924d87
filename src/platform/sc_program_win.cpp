#include "platform/sc_program.h"

#include <windows.h>

#include <vector>

namespace ostrafen {

QString sc_program()
{
    // First call with no buffer asks for the size including the terminator.
    const UINT needed = GetSystemDirectoryW(nullptr, 0);
    if (needed == 0)
        return {};
    std::vector<wchar_t> buf(needed);
    const UINT written = GetSystemDirectoryW(buf.data(), needed);
    if (written == 0 || written >= needed)
        return {};
    return QString::fromWCharArray(buf.data(), static_cast<qsizetype>(written)) + QStringLiteral("\\sc.exe");
}

} // namespace ostrafen
