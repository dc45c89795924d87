#include "engine/oneshot_session.h"

#include "engine/handoff.h"
#include "engine/line_splitter.h"
#include "engine/oneshot_texts.h"
#include "platform/process_flags.h"

#include <QEventLoop>
#include <QProcess>

#include <exception>

namespace ostrafen {

bool TekSeferlikProses::running() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _durum == Durum::calisiyor;
}

void TekSeferlikProses::kill()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_kill_requested)
        return;
    if (_durum == Durum::baslatiliyor) {
        _kill_requested = true; // _attach carries it out
    } else if (_durum == Durum::calisiyor && _process) {
        _kill_requested = true;
        // The process object belongs to the job's thread: the kill runs there,
        // where the process cannot have been reaped behind its back. The job
        // holds this handle until the process object is gone, and the
        // hand-off drops the call together with the object.
        _to_job->post([this] { _kill_now(); });
    }
}

void TekSeferlikProses::_kill_now()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_process)
        _process->kill();
    _kill_issued = true;
    _cv.notify_all();
}

bool TekSeferlikProses::kill_and_wait(std::chrono::milliseconds limit)
{
    kill();
    std::unique_lock<std::mutex> lock(_mutex);
    return _cv.wait_for(lock, limit, [this] {
        return _kill_issued || _durum == Durum::bitti || _durum == Durum::basarisiz;
    });
}

bool TekSeferlikProses::sona_erdi() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _durum == Durum::bitti || _durum == Durum::basarisiz;
}

qint64 TekSeferlikProses::pid() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _pid;
}

int TekSeferlikProses::cikis_kodu() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _exit_code;
}

bool TekSeferlikProses::coktu() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _crashed;
}

void TekSeferlikProses::_set_exit(int code, bool crashed)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _exit_code = code;
    _crashed = crashed;
}

bool TekSeferlikProses::_cancel_if_killed()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_kill_requested || _durum != Durum::baslatiliyor)
        return false;
    _durum = Durum::basarisiz;
    _cv.notify_all();
    return true;
}

void TekSeferlikProses::_attach(QProcess* process)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _process = process;
    _to_job = UiHandoff::create(process);
    _pid = process->processId();
    _durum = Durum::calisiyor;
    if (_kill_requested) {
        process->kill();
        _kill_issued = true;
    }
    _cv.notify_all();
}

void TekSeferlikProses::_launch_failed()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _durum = Durum::basarisiz;
    _cv.notify_all();
}

void TekSeferlikProses::_ended()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _process = nullptr;
    if (_to_job)
        _to_job->detach();
    _durum = Durum::bitti;
    _cv.notify_all();
}

namespace {

// While the handle points at the process object, the object must not go:
// this ends the handle's view of it first, also when a failure unwinds.
class Anlik {
public:
    explicit Anlik(TekSeferlikProses& proses)
        : _proses(proses)
    {
    }
    ~Anlik()
    {
        if (_bagli)
            _proses._ended();
    }
    void bagla(QProcess* process)
    {
        _proses._attach(process);
        _bagli = true;
    }
    void bitir()
    {
        _proses._ended();
        _bagli = false;
    }
private:
    TekSeferlikProses& _proses;
    bool _bagli = false;
};

// Runs the session; returns normally after bitti or hata was reported.
void oturum(TekSeferlikProses& proses, const TekBaslatma& baslatma, const TekOturumBildirimleri& bildir,
            bool& olustu)
{
    QEventLoop loop;
    QProcess process;
    process.setProgram(baslatma.arglar.value(0));
    process.setArguments(baslatma.arglar.mid(1));
    process.setWorkingDirectory(baslatma.calisma_dizini);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    hide_console_window(process);
    Anlik anlik(proses); // after `process`, so it is undone before it

    LineSplitter splitter;
    const auto read = [&] {
        for (const QString& line : splitter.feed(process.readAll()))
            bildir.satir(line);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, read);
    QObject::connect(&process, &QProcess::finished, &loop, [&loop] { loop.quit(); });

    // An engine created after the window has gone would run with nobody
    // left to stop it. A kill that comes during the creation is carried out
    // by _attach.
    if (proses._cancel_if_killed()) {
        bildir.hata(METIN_TEK_BASLATMA_IPTAL);
        return;
    }
    process.start();
    if (!process.waitForStarted(-1)) {
        proses._launch_failed();
        bildir.hata(process.errorString());
        return;
    }
    anlik.bagla(&process);
    olustu = true;
    bildir.basladi();

    // Qt reads what is left in the pipe before it reports the end, and
    // keeps it for the readAll below.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    read();
    for (const QString& line : splitter.finish())
        bildir.satir(line);
    proses._set_exit(process.exitCode(), process.exitStatus() == QProcess::CrashExit);
    anlik.bitir();
    bildir.bitti();
}

} // namespace

void tek_seferlik_isi(const std::shared_ptr<TekSeferlikProses>& proses, const TekBaslatma& baslatma,
                      const TekOturumBildirimleri& bildir)
{
    bool olustu = false;
    QString hata;
    try {
        oturum(*proses, baslatma, bildir, olustu);
        return;
    } catch (const std::exception& e) {
        hata = QString::fromLocal8Bit(e.what());
    } catch (...) {
        hata = QStringLiteral("unknown error");
    }
    // A created process has been ended by its object's destructor.
    if (!olustu)
        proses->_launch_failed();
    bildir.hata(hata);
}

} // namespace ostrafen
