#pragma once
// Tells when an engine of the user's started or stopped — the permanent
// service or a one-shot session — from the states the window applies, so
// that whatever was measured before can be marked as from before. The
// first state of each is only taken in; a state that says nothing about
// the engine (unknown) changes nothing.

#include <QString>

#include <functional>
#include <optional>

namespace ostrafen {

class EngineChangeWatch {
public:
    explicit EngineChangeWatch(std::function<void()> changed);

    // A service state (ServiceState); running and starting count as on.
    void service(const QString& durum);
    // Whether the one-shot session runs.
    void tek(bool running);

private:
    void _set(std::optional<bool>& known, bool on);

    std::function<void()> _changed;
    std::optional<bool> _service;
    std::optional<bool> _tek;
};

} // namespace ostrafen
