#include "platform/arch.h"

#include <QtGlobal>

namespace ostrafen {

QString os_mimari_adi()
{
    // What Windows reports for this process: "x86" for a 32-bit process even
    // on a 64-bit system, which PROCESSOR_ARCHITEW6432 then reveals.
    return qEnvironmentVariable("PROCESSOR_ARCHITECTURE");
}

} // namespace ostrafen
