/*
 * Tests the entries of a list at the same time and turns the outcomes into labels, advice and log
 * lines. A Connector given the timeout yields one Probe, which run_probes calls in a detached job
 * for each entry with a valid port; the jobs report into a shared Pending until the last one is in
 * or the give-up time passes. test_reachability waits on the calling thread, while
 * start_reachability_test waits inside a job and hands the results to a callback. The advice and
 * log functions work on finished results alone.
 */
#include "probe/reachability.h"

#include "engine/handoff.h"
#include "probe/advice.h"
#include "probe/platform_texts.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ostrafen {

namespace {

bool valid_port(int port)
{
    return port >= 1 && port <= 65535;
}

// Shared by the waiting job and the probing threads, which are never joined:
// a probe that outlives the wait writes here and nowhere else.
struct Pending {
    std::mutex mutex;
    std::condition_variable all_done;
    std::vector<ProbeOutcome> outcomes;
    std::vector<bool> finished;
    // Jobs started but not yet reported. It can touch 0 while later entries still wait to be
    // started, so only a check after the starting loop tells that the test is over.
    qsizetype left = 0;
};

// Waits for the probes until `give_up`: each one ends at the run's deadline
// by itself, but a socket stuck below Qt must not keep the whole
// test, and the window with it, waiting for ever; it reads timed out.
ReachResults run_probes(const QList<PlatformEntry>& copy, const Probe& probe,
                        std::chrono::steady_clock::time_point give_up)
{
    auto pending = std::make_shared<Pending>();
    pending->outcomes.resize(static_cast<std::size_t>(copy.size()));
    // True from the start, so an entry that gets no job keeps the failure set in the loop instead
    // of reading timed out.
    pending->finished.resize(static_cast<std::size_t>(copy.size()), true);
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const ProbeTarget target = probe_target(copy.at(i));
        if (!valid_port(target.port)) {
            pending->outcomes[static_cast<std::size_t>(i)].failure = ReachFailure::InvalidPort;
            continue;
        }
        if (!probe) {
            pending->outcomes[static_cast<std::size_t>(i)].failure = ReachFailure::Other;
            continue;
        }
        {
            // Earlier jobs may already be counting down, and vector<bool> packs neighbouring flags
            // together, so both changes need the lock. Counting before the job starts keeps `left`
            // from dropping below zero.
            std::lock_guard<std::mutex> lock(pending->mutex);
            ++pending->left;
            pending->finished[static_cast<std::size_t>(i)] = false;
        }
        // Every entry at once: the whole test waits for its slowest entry,
        // which the run's deadline bounds, not for the sum of them.
        detached_job([pending, probe, target, i] {
            // Stays at Other when the probe throws; the exception ends here so that the job still
            // counts itself off.
            ProbeOutcome outcome{ReachFailure::Other, false};
            try {
                outcome = probe(target);
            } catch (...) {
            }
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->outcomes[static_cast<std::size_t>(i)] = outcome;
            pending->finished[static_cast<std::size_t>(i)] = true;
            if (--pending->left == 0)
                pending->all_done.notify_all();
        });
    }

    std::unique_lock<std::mutex> lock(pending->mutex);
    // The condition covers a last notify sent before this wait began, and an empty list, which
    // returns at once. The lock stays held while the results are copied, so a late job cannot
    // change them half-way.
    pending->all_done.wait_until(lock, give_up, [&] { return pending->left == 0; });
    ReachResults results;
    results.reserve(copy.size());
    for (qsizetype i = 0; i < copy.size(); ++i) {
        ProbeOutcome o = pending->outcomes[static_cast<std::size_t>(i)];
        if (!pending->finished[static_cast<std::size_t>(i)])
            o = ProbeOutcome{ReachFailure::TimedOut, false};
        results.append({copy.at(i).name, o.failure, o.without_tls, o.name_unverified});
    }
    return results;
}

} // namespace

ProbeTarget probe_target(const PlatformEntry& entry)
{
    return {entry.host, entry.port, entry.https || entry.port == DEFAULT_PLATFORM_PORT};
}

Connector make_connector(TimedProbe attempt)
{
    return [attempt = std::move(attempt)](std::chrono::milliseconds timeout) -> Probe {
        return [attempt, timeout](const ProbeTarget& target) { return attempt(target, timeout); };
    };
}

ReachResults test_reachability(const QList<PlatformEntry>& copy, const Connector& connect,
                               std::chrono::milliseconds timeout, std::chrono::milliseconds grace)
{
    // Taken before `connect` runs, so its time counts too: a timeout of 5 s with 1 s of grace ends
    // the wait 6 s from here.
    const auto give_up = std::chrono::steady_clock::now() + timeout + grace;
    return run_probes(copy, connect ? connect(timeout) : Probe(), give_up);
}

// `done` must be set and is called on the job's thread, so a caller with a window has to pass the
// results on to its own. `connect` still runs on the calling thread.
void start_reachability_test(QList<PlatformEntry> copy, Connector connect,
                             std::function<void(const ReachResults&)> done, std::chrono::milliseconds timeout)
{
    // The run opens here, so its deadline counts from the press.
    const auto give_up = std::chrono::steady_clock::now() + timeout + PROBE_GRACE;
    Probe probe = connect ? connect(timeout) : Probe();
    detached_job([copy = std::move(copy), probe = std::move(probe), done = std::move(done), give_up] {
        done(run_probes(copy, probe, give_up));
    });
}

QStringList blocked_names(const ReachResults& results)
{
    QStringList blocked;
    for (const ReachOutcome& r : results)
        if (r.blocked())
            blocked.append(r.name);
    return blocked;
}

QStringList unverified_names(const ReachResults& results)
{
    QStringList names;
    for (const ReachOutcome& r : results)
        if (r.unverified())
            names.append(r.name);
    return names;
}

PlatformAdvice advise(const ReachResults& results, qsizetype total)
{
    PlatformAdvice a;
    a.blocked = blocked_names(results);
    a.unverified = unverified_names(results);
    // With nothing blocked but something unverified, there is no basis for a mode, so both labels
    // say that. One blocked entry is enough for advice: with 2 blocked and 1 unverified,
    // suggest_mode is given just the 2.
    if (a.blocked.isEmpty() && !a.unverified.isEmpty()) {
        a.kalici = a.tek = PlatformText::ADVICE_UNVERIFIED.arg(a.unverified.join(QStringLiteral(", ")));
        return a;
    }
    a.kalici = suggest_mode(a.blocked, ModTipi::KALICI, total);
    a.tek = suggest_mode(a.blocked, ModTipi::TEK, total);
    return a;
}

QString result_label_text(bool reachable)
{
    return reachable ? PlatformText::RESULT_OK : PlatformText::RESULT_BLOCKED;
}

QString result_label_text(const ReachOutcome& outcome)
{
    return outcome.unverified() ? PlatformText::RESULT_UNVERIFIED : result_label_text(outcome.reachable());
}

QString failure_text(ReachFailure failure)
{
    namespace T = PlatformText;
    switch (failure) {
    case ReachFailure::None:
        return {};
    case ReachFailure::InvalidPort:
        return T::REASON_INVALID_PORT;
    case ReachFailure::NameNotResolved:
        return T::REASON_NOT_RESOLVED;
    case ReachFailure::Refused:
        return T::REASON_REFUSED;
    case ReachFailure::NoRoute:
        return T::REASON_NO_ROUTE;
    case ReachFailure::Reset:
        return T::REASON_RESET;
    case ReachFailure::TimedOut:
        return T::REASON_TIMED_OUT;
    case ReachFailure::HandshakeCut:
        return T::REASON_HANDSHAKE_CUT;
    case ReachFailure::CertificateInvalid:
        return T::REASON_CERTIFICATE;
    case ReachFailure::Other:
        break;
    }
    return T::REASON_OTHER;
}

// `log` must be set even for empty results, since the two advice lines are written regardless.
void log_test_results(const ReachResults& results, const PlatformAdvice& advice, const LogFn& log)
{
    namespace T = PlatformText;
    for (const ReachOutcome& r : results) {
        if (r.without_tls) {
            log(T::LOG_NO_TLS, LogLevel::UYARI);
            break;
        }
    }
    for (const ReachOutcome& r : results)
        if (r.name_unverified)
            log(T::LOG_NAME_UNVERIFIED.arg(r.name), LogLevel::UYARI);
    // The reason is filled in first and the whole then becomes %2: a timed-out Discord reads
    // "Platform testi — Discord: BLOKLU (zaman aşımı)".
    for (const ReachOutcome& r : results) {
        if (r.reachable())
            log(T::LOG_RESULT.arg(r.name, T::LOG_RESULT_OK), LogLevel::BILGI);
        else if (r.unverified())
            log(T::LOG_RESULT.arg(r.name, T::LOG_RESULT_REASON.arg(T::LOG_RESULT_UNVERIFIED, T::REASON_NO_TLS)),
                LogLevel::UYARI);
        else
            log(T::LOG_RESULT.arg(r.name, T::LOG_RESULT_REASON.arg(T::LOG_RESULT_BLOCKED, failure_text(r.failure))),
                LogLevel::UYARI);
    }
    log(T::LOG_ADVICE_KALICI.arg(advice.kalici), LogLevel::SISTEM);
    log(T::LOG_ADVICE_TEK.arg(advice.tek), LogLevel::SISTEM);
}

} // namespace ostrafen
