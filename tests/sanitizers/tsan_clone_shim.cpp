// Preloaded into the ThreadSanitizer test runs only (tests/CMakeLists.txt).
//
// Qt 6 starts child processes with clone(CLONE_VM | CLONE_VFORK): the child
// borrows the parent's memory and thread-local storage until it execs.
// ThreadSanitizer's clone interceptor runs its after-fork bookkeeping in the
// child, which there means on the parent thread's own state: that thread then
// ignores every later memory access and synchronisation (so its unlocks and
// reference-count drops vanish and false races appear elsewhere), and the
// process counts as a fork child that may start no more threads. Turning such
// a request into a plain fork, which ThreadSanitizer handles, keeps the run
// meaningful; QProcess reports the child's start-up through a pipe either way.
//
// Not instrumented itself, and not part of any shipped program.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list ap;
    va_start(ap, arg);
    pid_t* parent_tid = va_arg(ap, pid_t*);
    void* tls = va_arg(ap, void*);
    pid_t* child_tid = va_arg(ap, pid_t*);
    va_end(ap);

    if ((flags & (CLONE_VM | CLONE_VFORK)) == (CLONE_VM | CLONE_VFORK)) {
        const pid_t pid = fork(); // ThreadSanitizer's own fork
        if (pid == 0)
            _exit(fn(arg));
        if (pid > 0 && (flags & CLONE_PIDFD) && parent_tid)
            *parent_tid = static_cast<pid_t>(syscall(SYS_pidfd_open, pid, 0));
        return pid;
    }
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return next(fn, stack, flags, arg, parent_tid, tls, child_tid);
}
