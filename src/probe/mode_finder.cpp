#include "probe/mode_finder.h"

#include "probe/finder_texts.h"

#include <QPointer>

#include <algorithm>

#include <utility>

namespace ostrafen {

namespace T = FinderText;

QString FinderSummary::text() const
{
    switch (kind) {
    case Kind::nothing_blocked:
        return T::NOTHING_BLOCKED;
    case Kind::no_connection:
        return T::NO_CONNECTION;
    case Kind::not_reproduced:
        return T::NOT_REPRODUCED;
    case Kind::none_opened:
        return T::NONE_OPENED;
    case Kind::not_confirmed:
        return T::NOT_CONFIRMED.arg(modes.at(candidate).isim);
    case Kind::found:
        break;
    }
    const FinderModeResult& m = modes.at(best);
    const QStringList left = still_blocked();
    return T::BEST.arg(m.isim).arg(m.opened).arg(blocked.size()) + QLatin1Char(' ')
        + (left.isEmpty() ? T::NONE_LEFT : T::STILL_BLOCKED.arg(left.join(QStringLiteral(", "))));
}

QStringList FinderSummary::still_blocked() const
{
    if (best < 0)
        return blocked;
    QStringList left;
    for (const QString& name : blocked)
        if (!modes.at(best).reached.contains(name))
            left << name;
    return left;
}

QString FinderSummary::report() const
{
    QStringList lines{text()};
    for (const FinderModeResult& m : modes) {
        QString line = m.isim + QStringLiteral(": ");
        if (!m.tried)
            line += T::TABLE_UNTRIED;
        else if (!m.engine_ran)
            line += T::TABLE_FAILED;
        else
            line += QStringLiteral("%1/%2").arg(m.opened).arg(blocked.size());
        if (m.index == best)
            line += QLatin1Char(' ') + T::BEST_MARK;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

std::chrono::milliseconds finder_time_left(std::chrono::milliseconds elapsed, int done, int total)
{
    using std::chrono::milliseconds;
    const int left = std::max(total - done, 0);
    if (done <= 0)
        return left * (PLATFORM_TEST_TIMEOUT + ModeFinder::SETTLE);
    return milliseconds(elapsed.count() * left / done);
}

int best_mode(const QList<FinderModeResult>& modes)
{
    int best = -1;
    int most = 0;
    for (const FinderModeResult& m : modes) {
        // Strictly more: a tie stays with the lower index.
        if (m.engine_ran && m.opened > most) {
            most = m.opened;
            best = m.index;
        }
    }
    return best;
}

bool looks_offline(const ReachResults& results)
{
    if (results.isEmpty())
        return false;
    // A name that does not resolve is what no network looks like first.
    for (const ReachOutcome& r : results) {
        if (r.failure != ReachFailure::NoRoute && r.failure != ReachFailure::Refused
            && r.failure != ReachFailure::TimedOut && r.failure != ReachFailure::NameNotResolved)
            return false;
    }
    return true;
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

QString finder_state_refusal(const QString& fresh_state, const QString& label)
{
    // Stopping, unknown or anything else may turn into a running service
    // under the finder's engines.
    if (fresh_state == ServiceState::STOPPED || fresh_state == ServiceState::NOT_INSTALLED)
        return {};
    return T::REFUSE_STATE.arg(label);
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

bool ModeFinder::_engine_runs() const
{
    return !_seams.engine_state || _seams.engine_state() == FinderEngineState::running;
}

bool ModeFinder::_engine_gone() const
{
    return _seams.engine_state && _seams.engine_state() == FinderEngineState::gone;
}

void ModeFinder::_emit_step(int done)
{
    Q_EMIT step(done, _total);
}

void ModeFinder::start()
{
    if (running())
        return;
    _summary = FinderSummary{};
    _mode = 0;
    _confirming = false;
    // The baseline, every mode, the closing test and the confirmation.
    _total = int(_modlar.size()) + 3;
    _log(T::LOG_STARTED, LogLevel::SISTEM);
    Q_EMIT running_changed(true);
    // An engine of a cancelled search may still be on its way out.
    _when_engine_gone([this] { _begin_baseline(); });
}

void ModeFinder::cancel(bool quiet)
{
    if (!running())
        return;
    // Its end is still heard (a new search waits for it), not waited for.
    if (_engine_alive)
        _seams.stop_engine();
    _after_stop = {};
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
        switch (_phase) {
        case Phase::baseline:
            _on_baseline(outcome);
            break;
        case Phase::closing:
            _on_closing(outcome);
            break;
        default:
            _on_mode_tested(outcome);
            break;
        }
    }));
}

void ModeFinder::_begin_baseline()
{
    _enter(Phase::baseline);
    Q_EMIT progress(T::PROGRESS_BASELINE);
    _emit_step(0);
    _run_test();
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
    _summary.baseline_blocked = blocked_names(outcome);
    _summary.blocked = _summary.baseline_blocked;
    if (_summary.blocked.isEmpty()) {
        _finish(FinderSummary::Kind::nothing_blocked);
        return;
    }
    // Ranking modes against an outage would crown whichever mode happened
    // to run when the connection came back.
    if (looks_offline(outcome)) {
        _finish(FinderSummary::Kind::no_connection);
        return;
    }
    _log(T::LOG_BASELINE.arg(_summary.blocked.size()).arg(_summary.blocked.join(QStringLiteral(", "))),
         LogLevel::UYARI);
    _start_mode();
}

void ModeFinder::_start_mode()
{
    _enter(Phase::starting);
    const QString isim = _modlar.at(_mode).isim;
    const QString text =
        _confirming ? T::PROGRESS_CONFIRM.arg(isim) : T::PROGRESS_MODE.arg(_mode + 1).arg(_modlar.size()).arg(isim);
    // A mode's own line comes when it is done; the confirmation has none.
    if (_confirming)
        _log(text, LogLevel::SISTEM);
    Q_EMIT progress(text);
    _emit_step(_confirming ? _total - 1 : 1 + _mode);
    // Up at its first line, or after UP_WAIT for an engine that says nothing.
    _seams.after(UP_WAIT, _in_step<>([this] { _on_up(); }));
    _engine_alive = true;
    _died = false;
    _engine_died.clear();
    // Its end is tied to the engine, not to the step: it may come while
    // the engine is tested, or while the next step waits for it.
    const quint64 engine = ++_engine;
    _seams.start_engine(_mode, FinderEngineEvents{_in_step<>([this] { _on_up(); }),
                                                  [self = QPointer<ModeFinder>(this), engine](const QString& how) {
                                                      if (self)
                                                          self->_on_engine_ended(engine, how);
                                                  }});
}

void ModeFinder::_on_up()
{
    _enter(Phase::settling);
    _seams.after(SETTLE, _in_step<>([this] { _on_settled(); }));
}

void ModeFinder::_on_settled()
{
    // Its end may not have been heard yet: the process says.
    if (!_engine_runs()) {
        // Gone, its end on its way: that end fails the mode in its own
        // words. Should it never come, the process has said enough.
        if (_engine_alive && _engine_gone()) {
            _seams.after(STOP_WAIT, _in_step<>([this] {
                _engine_alive = false;
                _mode_failed(T::ENGINE_NOT_RUNNING);
            }));
            return;
        }
        if (!_engine_gone())
            _seams.stop_engine();
        _mode_failed(T::ENGINE_NOT_RUNNING);
        return;
    }
    _enter(Phase::testing);
    _run_test();
}

void ModeFinder::_on_engine_ended(quint64 engine, const QString& how)
{
    if (engine != _engine || !_engine_alive)
        return;
    _engine_alive = false;
    switch (_phase) {
    case Phase::starting:
    case Phase::settling:
        _mode_failed(how);
        break;
    case Phase::testing:
        // What the test finds now was found without the engine.
        _died = true;
        _engine_died = how;
        break;
    case Phase::stopping:
        if (_after_stop)
            std::exchange(_after_stop, {})();
        break;
    default:
        break;
    }
}

void ModeFinder::_mode_failed(const QString& how)
{
    const QString isim = _modlar.at(_mode).isim;
    _log(T::LOG_ENGINE_FAILED.arg(isim, how.isEmpty() ? T::ENGINE_ENDED : how), LogLevel::HATA);
    _mode_done(FinderModeResult{_mode, isim, 0, false, {}, true});
}

void ModeFinder::_on_mode_tested(const ReachResults& outcome)
{
    // An engine that ended during the test, whether or not its end has
    // been heard: what the test found, it found without the engine.
    if (_died || !_engine_runs()) {
        if (!_died && !_engine_gone())
            _seams.stop_engine();
        _mode_failed(_died ? _engine_died : T::ENGINE_NOT_RUNNING);
        return;
    }
    FinderModeResult result{_mode, _modlar.at(_mode).isim, 0, true, {}, true};
    for (const ReachOutcome& r : outcome)
        if (r.reachable() && _summary.baseline_blocked.contains(r.name))
            result.reached << r.name;
    result.opened = int(result.reached.size());
    _seams.stop_engine();
    _when_engine_gone([this, result] { _mode_done(result); });
}

void ModeFinder::_mode_done(FinderModeResult result)
{
    if (_confirming) {
        // Everything the winner opened in its run must open again.
        const FinderModeResult& first = _summary.modes.at(_summary.candidate);
        bool same = result.engine_ran;
        for (const QString& name : first.reached)
            same = same && (!_summary.blocked.contains(name) || result.reached.contains(name));
        if (same) {
            _summary.best = _summary.candidate;
            _log(T::LOG_CONFIRMED.arg(first.isim), LogLevel::BASARI);
        }
        _finish(same ? FinderSummary::Kind::found : FinderSummary::Kind::not_confirmed);
        return;
    }
    _summary.modes << result;
    if (result.engine_ran)
        _log(T::LOG_MODE_DONE.arg(_mode + 1)
                 .arg(_modlar.size())
                 .arg(result.isim)
                 .arg(result.opened)
                 .arg(_summary.baseline_blocked.size()),
             LogLevel::BILGI);
    // No later mode can open more; a tie would go to this one anyway.
    const bool all_opened = result.engine_ran && result.opened == _summary.baseline_blocked.size();
    if (all_opened && _mode + 1 < _modlar.size()) {
        _log(T::LOG_EARLY_STOP.arg(result.isim), LogLevel::BASARI);
        for (int i = _mode + 1; i < _modlar.size(); ++i)
            _summary.modes << FinderModeResult{i, _modlar.at(i).isim, 0, false, {}, false};
        _total = _mode + 4;
        _mode = int(_modlar.size());
    } else {
        ++_mode;
    }
    if (_mode < _modlar.size())
        _when_engine_gone([this] { _start_mode(); });
    else
        _when_engine_gone([this] { _begin_closing(); });
}

void ModeFinder::_when_engine_gone(std::function<void()> next)
{
    // An end not heard but seen on the process counts: whatever kept its
    // report away must not stop every later search.
    if (_engine_alive && _engine_gone())
        _engine_alive = false;
    if (!_engine_alive) {
        next();
        return;
    }
    _enter(Phase::stopping);
    _after_stop = std::move(next);
    _seams.after(STOP_WAIT, _in_step<>([this] { _on_stop_timeout(); }));
}

void ModeFinder::_on_stop_timeout()
{
    if (_engine_gone()) {
        _engine_alive = false;
        std::exchange(_after_stop, {})();
        return;
    }
    _after_stop = {};
    _end(T::STOP_TIMEOUT.arg(STOP_WAIT.count() / 1000), LogLevel::HATA);
}

void ModeFinder::_begin_closing()
{
    _enter(Phase::closing);
    _log(T::PROGRESS_CLOSING, LogLevel::SISTEM);
    Q_EMIT progress(T::PROGRESS_CLOSING);
    _emit_step(_total - 2);
    _run_test();
}

void ModeFinder::_on_closing(const ReachResults& outcome)
{
    // An entry that answers again without the engine was not blocked by a
    // filter the modes could open: it counts for none of them.
    const QStringList still = blocked_names(outcome);
    QStringList blocked;
    for (const QString& name : _summary.baseline_blocked)
        if (still.contains(name))
            blocked << name;
    _summary.blocked = blocked;
    if (blocked.isEmpty()) {
        _finish(FinderSummary::Kind::not_reproduced);
        return;
    }
    _log(T::LOG_CLOSING.arg(blocked.size()).arg(blocked.join(QStringLiteral(", "))), LogLevel::UYARI);
    for (FinderModeResult& m : _summary.modes) {
        m.opened = 0;
        for (const QString& name : m.reached)
            m.opened += blocked.contains(name);
    }
    _summary.candidate = best_mode(_summary.modes);
    if (_summary.candidate < 0) {
        _finish(FinderSummary::Kind::none_opened);
        return;
    }
    _confirming = true;
    _mode = _summary.candidate;
    _start_mode();
}

void ModeFinder::_finish(FinderSummary::Kind kind)
{
    _enter(Phase::idle);
    _summary.kind = kind;
    const QString verdict = _summary.text();
    _log(verdict, kind == FinderSummary::Kind::found || kind == FinderSummary::Kind::nothing_blocked
                      ? LogLevel::BASARI
                      : LogLevel::UYARI);
    Q_EMIT running_changed(false);
    Q_EMIT progress(verdict);
    Q_EMIT finished(_summary);
}

void ModeFinder::_end(const QString& verdict, const QString& level)
{
    _enter(Phase::idle);
    _log(verdict, level);
    Q_EMIT running_changed(false);
    Q_EMIT progress(verdict);
}

} // namespace ostrafen
