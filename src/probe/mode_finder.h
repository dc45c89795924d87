#pragma once
// The automatic mode finder: a test without the engine, then for each
// one-shot mode in catalogue order the engine started with that mode, a
// test once it is up, the engine stopped; at the end the mode that opened
// most of the entries the first test found blocked.
//
// A state machine on one thread (the UI thread in the program). Everything
// that blocks or waits is a seam: the test, the engine and the timer are
// started through them, and their outcomes come back through the callbacks
// handed to them, on the finder's thread. A callback from a step that is
// over (a late test after a cancel, a line of an engine already stopped) is
// ignored, so the seams need not take back what they started.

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

// What the engine seam reports: its first output line (up), or its end —
// by itself or because it could not be started (error text, empty for an
// engine that simply ended).
struct FinderEngineEvents {
    std::function<void()> line;
    std::function<void(const QString& error)> ended;
};

struct FinderSeams {
    // Runs one test over the current list; `done` gets its outcome.
    std::function<void(std::function<void(const ReachResults&)> done)> run_test;
    // Starts the engine with the mode of this index, as a one-shot session
    // would; reports through the events.
    std::function<void(int mode, FinderEngineEvents events)> start_engine;
    // Ends the engine started last, at once; nothing is waited for.
    std::function<void()> stop_engine;
    // Calls `fn` once after `delay`.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> fn)> after;
    LogFn log;
};

// How one mode did.
struct FinderModeResult {
    int index = 0;
    QString isim;
    int opened = 0;          // blocked entries this mode made reachable
    bool engine_ran = true;  // false: it failed to start or ended before the test
};

struct FinderSummary {
    enum class Kind { nothing_blocked, none_opened, found };
    Kind kind = Kind::nothing_blocked;
    QStringList blocked;               // entries blocked without the engine
    QList<FinderModeResult> modes;     // in catalogue order
    int best = -1;                     // index of the best mode, -1 if none

    // One line for a notification: the best mode, or why there is none.
    QString text() const;
};

// The best of `modes`: most opened, a tie to the lower index; -1 when none
// opened anything.
int best_mode(const QList<FinderModeResult>& modes);

// Why a search may not start now, as its log line; empty when it may.
// `service_state` is the last known state of the permanent service;
// `tls_ready` whether the test can verify TLS entries at all (without it
// no entry reads reachable, so no mode could be seen to open one).
QString finder_refusal(bool tek_running, const QString& service_state, bool test_running, bool tls_ready);

class ModeFinder : public QObject {
    Q_OBJECT
public:
    // How long an engine that prints nothing is given before the test.
    static constexpr std::chrono::milliseconds UP_WAIT{3000};

    ModeFinder(const QList<ModKaydi>& modlar, FinderSeams seams, QObject* parent = nullptr);
    ~ModeFinder() override;

    bool running() const { return _phase != Phase::idle; }

    // Starts a search; ignored while one runs.
    void start();
    // Ends a running search: its engine is stopped at once, a late outcome
    // is ignored. Logs and signals the cancel unless `quiet` (the window
    // closing).
    void cancel(bool quiet = false);

Q_SIGNALS:
    void running_changed(bool running);
    // Progress text for the card.
    void progress(const QString& text);
    // At the end of a search that was not cancelled.
    void finished(const ostrafen::FinderSummary& summary);
    void cancelled();

private:
    enum class Phase { idle, baseline, starting, testing };

    void _enter(Phase phase);
    void _run_test();
    void _on_baseline(const ReachResults& outcome);
    void _start_mode();
    void _on_up();
    void _on_engine_ended(const QString& error);
    void _on_mode_tested(const ReachResults& outcome);
    void _next_mode();
    void _finish();
    void _log(const QString& msg, const QString& level) const;
    // A callback that runs `fn` only while the step it was made in lasts.
    template <typename... Args>
    std::function<void(Args...)> _in_step(std::type_identity_t<std::function<void(Args...)>> fn);

    const QList<ModKaydi> _modlar;
    FinderSeams _seams;
    Phase _phase = Phase::idle;
    quint64 _step = 0;
    int _mode = 0;
    bool _engine_on = false;
    FinderSummary _summary;
};

} // namespace ostrafen

Q_DECLARE_METATYPE(ostrafen::FinderSummary)
