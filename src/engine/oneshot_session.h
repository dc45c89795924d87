#pragma once
// The one-shot engine session: the engine runs as a child process for as
// long as the user keeps it, and every line it prints goes to the log.
//
// The launch job runs on a thread of its own, which creates the process and
// reads its output until the process has ended; the process object lives
// and dies on that thread. The UI thread holds only a TekSeferlikProses, a
// shared, thread-safe handle that answers "still running?" and carries a
// kill request over to the job's thread.

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QProcess;

namespace ostrafen {

class UiHandoff;

class TekSeferlikProses {
public:
    // True from the moment the process exists until the job has seen it
    // end. A process that ended by itself reads false.
    bool running() const;

    // Forced termination; does not wait. Any thread. Asked for while the
    // process is still being created, it is carried out as soon as the
    // process exists.
    void kill();

    // kill(), then waits at most `limit` until the termination has been
    // issued (or the launch failed, or the process had already ended). For
    // shutdown, when the program may end right after. True when it was.
    bool kill_and_wait(std::chrono::milliseconds limit);

    // True once the launch is over for good: the process has ended and
    // the job has seen it, or none was created (failed or cancelled).
    // False while it is being created and while it runs.
    bool sona_erdi() const;

    // The process id once created, else 0.
    qint64 pid() const;

    // How the process ended, once it has: its exit code, and whether it
    // crashed (or was killed) rather than exiting.
    int cikis_kodu() const;
    bool coktu() const;

    // The launch job's side.
    // True, once the launch is given up, when a kill was asked for before
    // the process was created (the window has gone): then none is created.
    bool _cancel_if_killed();
    void _attach(QProcess* process);
    void _launch_failed();
    void _ended();
    void _set_exit(int code, bool crashed);

private:
    enum class Durum { baslatiliyor, calisiyor, bitti, basarisiz };

    void _kill_now(); // on the job's thread

    mutable std::mutex _mutex;
    std::condition_variable _cv;
    Durum _durum = Durum::baslatiliyor;
    QProcess* _process = nullptr;
    std::shared_ptr<UiHandoff> _to_job; // calls into the job's thread
    qint64 _pid = 0;
    int _exit_code = 0;
    bool _crashed = false;
    bool _kill_requested = false;
    bool _kill_issued = false;
};

// How to launch: the argument vector (the engine's path first, see
// tek_arguman_vektoru) and the working directory (the architecture folder).
struct TekBaslatma {
    QStringList arglar;
    QString calisma_dizini;
};

// What the job reports, each called on the job's thread in this order:
// basladi once the process exists, satir for every line, bitti at the end
// of the output. hata instead when the launch (or the reading) failed; then
// nothing else follows. A session killed before its process was created
// creates none and reports hata (METIN_TEK_BASLATMA_IPTAL): every launch
// ends in exactly one of bitti and hata, so a waiter always hears it.
struct TekOturumBildirimleri {
    std::function<void()> basladi;
    std::function<void(const QString& satir)> satir;
    std::function<void()> bitti;
    std::function<void(const QString& hata)> hata;
};

// The launch job. Blocks until the engine's output has ended; run it on a
// thread of its own. The child gets the merged output channels, the
// panel's standard input and no console window.
void tek_seferlik_isi(const std::shared_ptr<TekSeferlikProses>& proses, const TekBaslatma& baslatma,
                      const TekOturumBildirimleri& bildir);

} // namespace ostrafen
