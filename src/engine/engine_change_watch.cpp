/*
 * Turns repeated on/off reports from two independent sources into one callback per actual flip; an
 * unrecognised service state leaves the last known value standing.
 */
#include "engine/engine_change_watch.h"

#include "engine/collaborators.h"

#include <utility>

namespace ostrafen {

EngineChangeWatch::EngineChangeWatch(std::function<void()> changed)
    : _changed(std::move(changed))
{
}

void EngineChangeWatch::service(const QString& durum)
{
    if (durum == ServiceState::RUNNING || durum == ServiceState::STARTING)
        _set(_service, true);
    else if (durum == ServiceState::STOPPED || durum == ServiceState::STOPPING || durum == ServiceState::NOT_INSTALLED)
        _set(_service, false);
}

void EngineChangeWatch::tek(bool running)
{
    _set(_tek, running);
}

void EngineChangeWatch::_set(std::optional<bool>& known, bool on)
{
    // Compared before the value is overwritten and reported after, so a nested report from the
    // callback sees the current state.
    const bool changed = known.has_value() && *known != on;
    known = on;
    if (changed && _changed)
        _changed();
}

} // namespace ostrafen
