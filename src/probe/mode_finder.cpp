#include "probe/mode_finder.h"

#include "probe/finder_texts.h"

#include <QPointer>

namespace ostrafen {

namespace T = FinderText;

QString FinderSummary::text() const
{
    switch (kind) {
    case Kind::nothing_blocked:
        return T::NOTHING_BLOCKED;
    case Kind::none_opened:
        return T::NONE_OPENED;
    case Kind::found:
        break;
    }
    const FinderModeResult& m = modes.at(best);
    return T::BEST.arg(m.isim).arg(m.opened).arg(blocked.size());
}

int best_mode(const QList<FinderModeResult>& modes)
{
    int best = -1;
    int most = 0;
    for (const FinderModeResult& m : modes) {
        // Strictly more: a tie stays with the lower index.
        if (m.opened > most) {
            most = m.opened;
            best = m.index;
        }
    }
    return best;
}

QString finder_refusal(bool tek_running, const QString& service_state, bool test_running, bool tls_ready)
{
    if (!tls_ready)
        return T::REFUSE_NO_TLS;
    // Two engines must never run at once, and a test of the user's own
    // would share the network with the finder's.
    if (tek_running)
        return T::REFUSE_TEK;
    if (service_state == ServiceState::RUNNING || service_state == ServiceState::STARTING)
        return T::REFUSE_SERVICE;
    if (test_running)
        return T::REFUSE_TEST;
    return {};
}

ModeFinder::ModeFinder(const QList<ModKaydi>& modlar, FinderSeams seams, QObject* parent)
    : QObject(parent)
    , _modlar(modlar)
    , _seams(std::move(seams))
{
}

ModeFinder::~ModeFinder()
{
    cancel(true);
}

template <typename... Args>
std::function<void(Args...)> ModeFinder::_in_step(std::type_identity_t<std::function<void(Args...)>> fn)
{
    return [self = QPointer<ModeFinder>(this), step = _step, fn = std::move(fn)](Args... args) {
        if (self && self->_step == step)
            fn(args...);
    };
}

void ModeFinder::_enter(Phase phase)
{
    _phase = phase;
    ++_step;
}

void ModeFinder::_log(const QString& msg, const QString& level) const
{
    if (_seams.log)
        _seams.log(msg, level);
}

void ModeFinder::start()
{
    if (running())
        return;
    _summary = FinderSummary{};
    _mode = 0;
    _log(T::LOG_STARTED, LogLevel::SISTEM);
    _enter(Phase::baseline);
    Q_EMIT running_changed(true);
    Q_EMIT progress(T::PROGRESS_BASELINE);
    _run_test();
}

void ModeFinder::cancel(bool quiet)
{
    if (!running())
        return;
    if (_engine_on) {
        _engine_on = false;
        _seams.stop_engine();
    }
    _enter(Phase::idle);
    if (quiet)
        return;
    _log(T::CANCELLED, LogLevel::UYARI);
    Q_EMIT running_changed(false);
    Q_EMIT progress(T::CANCELLED);
    Q_EMIT cancelled();
}

void ModeFinder::_run_test()
{
    _seams.run_test(_in_step<const ReachResults&>([this](const ReachResults& outcome) {
        if (_phase == Phase::baseline)
            _on_baseline(outcome);
        else
            _on_mode_tested(outcome);
    }));
}

void ModeFinder::_on_baseline(const ReachResults& outcome)
{
    // TLS that failed after the start: nothing could be seen to open.
    if (!unverified_names(outcome).isEmpty()) {
        _enter(Phase::idle);
        _log(T::REFUSE_NO_TLS, LogLevel::HATA);
        Q_EMIT running_changed(false);
        Q_EMIT progress(T::REFUSE_NO_TLS);
        return;
    }
    _summary.blocked = blocked_names(outcome);
    if (_summary.blocked.isEmpty()) {
        _summary.kind = FinderSummary::Kind::nothing_blocked;
        _enter(Phase::idle);
        _log(T::NOTHING_BLOCKED, LogLevel::BASARI);
        Q_EMIT running_changed(false);
        Q_EMIT progress(T::NOTHING_BLOCKED);
        Q_EMIT finished(_summary);
        return;
    }
    _log(T::LOG_BASELINE.arg(_summary.blocked.size()).arg(_summary.blocked.join(QStringLiteral(", "))),
         LogLevel::UYARI);
    _start_mode();
}

void ModeFinder::_start_mode()
{
    _enter(Phase::starting);
    const QString text = T::PROGRESS_MODE.arg(_mode + 1).arg(_modlar.size()).arg(_modlar.at(_mode).isim);
    _log(text, LogLevel::SISTEM);
    Q_EMIT progress(text);
    // Up at its first line, or after UP_WAIT for an engine that says nothing.
    _seams.after(UP_WAIT, _in_step<>([this] { _on_up(); }));
    _engine_on = true;
    _seams.start_engine(_mode, FinderEngineEvents{_in_step<>([this] { _on_up(); }),
                                                  _in_step<const QString&>([this](const QString& error) {
                                                      _on_engine_ended(error);
                                                  })});
}

void ModeFinder::_on_up()
{
    _enter(Phase::testing);
    _run_test();
}

void ModeFinder::_on_engine_ended(const QString& error)
{
    // Only while waiting for it to come up; an engine that goes during the
    // test leaves its outcome to the test.
    _engine_on = false;
    const QString isim = _modlar.at(_mode).isim;
    _log(T::LOG_ENGINE_FAILED.arg(isim, error.isEmpty() ? T::ENGINE_ENDED : error), LogLevel::HATA);
    _summary.modes << FinderModeResult{_mode, isim, 0, false};
    _next_mode();
}

void ModeFinder::_on_mode_tested(const ReachResults& outcome)
{
    _engine_on = false;
    _seams.stop_engine();
    int opened = 0;
    for (const ReachOutcome& r : outcome)
        opened += r.reachable() && _summary.blocked.contains(r.name);
    _summary.modes << FinderModeResult{_mode, _modlar.at(_mode).isim, opened, true};
    _next_mode();
}

void ModeFinder::_next_mode()
{
    if (++_mode < _modlar.size())
        _start_mode();
    else
        _finish();
}

void ModeFinder::_finish()
{
    _enter(Phase::idle);
    _summary.best = best_mode(_summary.modes);
    _summary.kind = _summary.best < 0 ? FinderSummary::Kind::none_opened : FinderSummary::Kind::found;
    const qsizetype blocked = _summary.blocked.size();
    for (const FinderModeResult& m : _summary.modes) {
        QString line = T::LOG_MODE_RESULT.arg(m.isim).arg(m.opened).arg(blocked);
        if (m.index == _summary.best)
            line += QLatin1Char(' ') + T::BEST_MARK;
        _log(line, m.index == _summary.best ? LogLevel::BASARI : LogLevel::BILGI);
    }
    const QString verdict = _summary.text();
    _log(verdict, _summary.best < 0 ? LogLevel::UYARI : LogLevel::BASARI);
    Q_EMIT running_changed(false);
    Q_EMIT progress(verdict);
    Q_EMIT finished(_summary);
}

} // namespace ostrafen
