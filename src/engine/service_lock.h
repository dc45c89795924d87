#pragma once
// One service operation at a time. An install, stop or removal from the
// cards and a watchdog failover each send a sequence of sc commands for the
// same services; two such sequences interleaved leave the service in a
// state neither asked for. Whoever starts a sequence takes this lock
// without waiting (a busy lock means: refuse, or try again later) and holds
// it until the sequence, with its final state query, has ended. The lock is
// taken on one thread and let go on another, so it is a flag, not a mutex.

#include <memory>
#include <mutex>

namespace ostrafen {

class ServisIslemKilidi {
public:
    // Held while any copy lives; the last copy lets the lock go.
    using Tutucu = std::shared_ptr<const void>;

    // The lock, or an empty holder when an operation is under way.
    static Tutucu al(const std::shared_ptr<ServisIslemKilidi>& kilit);

    bool mesgul() const;

private:
    void birak();

    mutable std::mutex _m;
    bool _tutuluyor = false;
};

} // namespace ostrafen
