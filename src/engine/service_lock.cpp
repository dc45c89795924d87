/*
 * Guards a busy flag with a mutex held only for each check or change, never for the operation
 * itself.
 */
#include "engine/service_lock.h"

namespace ostrafen {

ServisIslemKilidi::Tutucu ServisIslemKilidi::al(const std::shared_ptr<ServisIslemKilidi>& kilit)
{
    {
        std::lock_guard<std::mutex> lock(kilit->_m);
        if (kilit->_tutuluyor)
            return {};
        kilit->_tutuluyor = true;
    }
    // Capturing `kilit` keeps the object alive until the last holder's deleter has called birak().
    return Tutucu(kilit.get(), [kilit](const void*) { kilit->birak(); });
}

bool ServisIslemKilidi::mesgul() const
{
    std::lock_guard<std::mutex> lock(_m);
    return _tutuluyor;
}

void ServisIslemKilidi::birak()
{
    std::lock_guard<std::mutex> lock(_m);
    _tutuluyor = false;
}

} // namespace ostrafen
