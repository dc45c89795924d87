#pragma once
// The automatic mode finder: a test without the engine, then for each
// one-shot mode in catalogue order the engine started with that mode, a
// test once it is up, the engine stopped and its end awaited; then a closing
// test without the engine, and the winner run once more to confirm it.
// Only an entry blocked in both tests without the engine counts, and only a
// mode whose engine had settled before its test and still ran after it,
// as its process says, is ranked. The search stops at the first mode that
// opens every blocked entry: a tie goes to the lower index anyway.
//
// A state machine on one thread (the UI thread in the program). Everything
// that blocks or waits is a seam: the test, the engine and the timer are
// started through them, and their outcomes come back through the callbacks
// handed to them, on the finder's thread. A callback from a step that is
// over (a late test after a cancel, a line of an engine already stopped) is
// ignored, so the seams need not take back what they started; only the end
// of an engine is always heard, since the next one waits for it.

#include "engine/collaborators.h"
#include "engine/modes.h"
#include "probe/reachability.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <type_traits>

namespace ostrafen {

// What the engine seam reports: its first output line (up), and its end —
// by itself, after a stop, or because it could not be started — once the
// process is gone, with how it ended (empty when there is nothing to say).
struct FinderEngineEvents {
    std::function<void()> line;
    std::function<void(const QString& how)> ended;
};

// The engine's process as it is now, asked of the process itself rather
// than of the events, which may still be on their way.
enum class FinderEngineState {
    starting, // being created
    running,
    gone,     // ended, failed to start, or none was started
};

struct FinderSeams {
    // Runs one test over the current list; `done` gets its outcome.
    std::function<void(std::function<void(const ReachResults&)> done)> run_test;
    // Starts the engine with the mode of this index, as a one-shot session
    // would; reports through the events.
    std::function<void(int mode, FinderEngineEvents events)> start_engine;
    // Asks the engine started last to end; its `ended` follows once it has.
    std::function<void()> stop_engine;
    // The state of the engine started last; unset, the events are trusted.
    std::function<FinderEngineState()> engine_state;
    // Calls `fn` once after `delay`.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> fn)> after;
    LogFn log;
};

// How one mode did.
struct FinderModeResult {
    int index = 0;
    QString isim;
    int opened = 0;          // entries of the summary's `blocked` this mode made reachable
    bool engine_ran = true;  // false: it failed to start or ended before its test's results
    QStringList reached;     // entries blocked in the baseline that answered under the mode
    bool tried = true;       // false: the search stopped at an earlier mode that opened everything
};

struct FinderSummary {
    enum class Kind {
        nothing_blocked, // the baseline found nothing blocked
        no_connection,   // every entry of the baseline failed as without a network
        not_reproduced,  // the closing test found none of the baseline's blocks again
        none_opened,     // no mode opened anything
        not_confirmed,   // the winner did not open the same again in its confirmation run
        found,
    };
    Kind kind = Kind::nothing_blocked;
    QStringList baseline_blocked;      // entries blocked in the first test without the engine
    QStringList blocked;               // of those, the ones blocked again in the closing test
    QList<FinderModeResult> modes;     // in catalogue order
    int best = -1;                     // index of the best mode (confirmed), -1 if none
    int candidate = -1;                // the winner before its confirmation run

    // The entries still blocked under the best mode (all of `blocked`
    // when there is none).
    QStringList still_blocked() const;

    // One line for a notification: the best mode and what it leaves
    // blocked, or why there is none.
    QString text() const;
    // The search as plain text for a problem report: the verdict, then one
    // line per mode.
    QString report() const;
};

// A search's progress: steps done of `total` (the baseline, each mode to
// try, the closing test and the confirmation), and the time left,
// estimated from the time the steps done took (a guess of one test and a
// settling time per step before any is done).
std::chrono::milliseconds finder_time_left(std::chrono::milliseconds elapsed, int done, int total);

// The best of `modes`: most opened, a tie to the lower index; -1 when none
// opened anything.
int best_mode(const QList<FinderModeResult>& modes);

// True when every entry failed, each with no route, refused or time-out:
// an outage of the machine's own connection rather than a filter.
bool looks_offline(const ReachResults& results);

// Why a search may not start now, as its log line; empty when it may.
// `service_state` is the last known state of the permanent service;
// `tls_ready` whether the test can verify TLS entries at all (without it
// no entry reads reachable, so no mode could be seen to open one).
QString finder_refusal(bool tek_running, const QString& service_state, bool test_running, bool tls_ready);
// Why a search may not start beside the service as a fresh query found it;
// empty for `stopped` and `not_installed`. `label` names the state for the
// user.
QString finder_state_refusal(const QString& fresh_state, const QString& label);

class ModeFinder : public QObject {
    Q_OBJECT
public:
    // How long an engine that prints nothing is given before the test.
    static constexpr std::chrono::milliseconds UP_WAIT{3000};
    // How long an engine that is up runs before its test: the real one
    // installs its packet filter after its first line.
    static constexpr std::chrono::milliseconds SETTLE{500};
    // How long a stopped engine is given to end before the search gives up
    // rather than start a second one beside it.
    static constexpr std::chrono::milliseconds STOP_WAIT{5000};

    ModeFinder(const QList<ModKaydi>& modlar, FinderSeams seams, QObject* parent = nullptr);
    ~ModeFinder() override;

    bool running() const { return _phase != Phase::idle; }

    // Starts a search; ignored while one runs.
    void start();
    // Ends a running search: its engine is told to stop, a late outcome is
    // ignored (a new search waits for that engine's end first). Logs and signals the cancel unless `quiet` (the window
    // closing).
    void cancel(bool quiet = false);

Q_SIGNALS:
    void running_changed(bool running);
    // Progress text for the card.
    void progress(const QString& text);
    // The step under way, numbered from 0, of `total`; the total shrinks
    // when the search stops early.
    void step(int done, int total);
    // At the end of a search that was not cancelled.
    void finished(const ostrafen::FinderSummary& summary);
    void cancelled();

private:
    enum class Phase { idle, baseline, starting, settling, testing, stopping, closing };

    void _enter(Phase phase);
    void _run_test();
    void _begin_baseline();
    void _on_baseline(const ReachResults& outcome);
    void _start_mode();
    void _on_up();
    void _on_settled();
    // Whether the process of the engine started last runs now.
    bool _engine_runs() const;
    bool _engine_gone() const;
    void _emit_step(int done);
    void _on_engine_ended(quint64 engine, const QString& how);
    void _on_mode_tested(const ReachResults& outcome);
    void _mode_failed(const QString& how);
    void _mode_done(FinderModeResult result);
    // Runs `next` once no engine of ours is left, waiting at most STOP_WAIT.
    void _when_engine_gone(std::function<void()> next);
    void _on_stop_timeout();
    void _begin_closing();
    void _on_closing(const ReachResults& outcome);
    void _finish(FinderSummary::Kind kind);
    void _end(const QString& verdict, const QString& level);
    void _log(const QString& msg, const QString& level) const;
    // A callback that runs `fn` only while the step it was made in lasts.
    template <typename... Args>
    std::function<void(Args...)> _in_step(std::type_identity_t<std::function<void(Args...)>> fn);

    const QList<ModKaydi> _modlar;
    FinderSeams _seams;
    Phase _phase = Phase::idle;
    quint64 _step = 0;
    int _mode = 0;
    bool _confirming = false; // the run under way is the winner's second one
    quint64 _engine = 0;      // id of the engine started last
    bool _engine_alive = false; // started, its end not heard yet
    QString _engine_died;     // how it ended during its test; empty while it runs
    bool _died = false;
    int _total = 0;           // steps of the search as planned now
    std::function<void()> _after_stop;
    FinderSummary _summary;
};

} // namespace ostrafen

Q_DECLARE_METATYPE(ostrafen::FinderSummary)
Q_DECLARE_METATYPE(ostrafen::FinderSummary::Kind)
