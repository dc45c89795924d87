/*
 * Takes the name from uname(); a failure gives an empty one, which alone makes mimari_sec() answer
 * "x86".
 */
#include "platform/arch.h"

#include <sys/utsname.h>

namespace ostrafen {

QString os_mimari_adi()
{
    struct utsname u {};
    if (uname(&u) != 0)
        return {};
    return QString::fromLocal8Bit(u.machine);
}

} // namespace ostrafen
