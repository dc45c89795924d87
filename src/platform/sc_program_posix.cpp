/*
 * Returns a fixed bare name, so PATH decides at launch.
 */
#include "platform/sc_program.h"

namespace ostrafen {

QString sc_program()
{
    return QStringLiteral("sc");
}

} // namespace ostrafen
