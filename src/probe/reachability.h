#pragma once
// The reachability test: one TCP connection attempt per platform, one after
// another, on a background thread; and what the card makes of the outcomes.

#include "engine/collaborators.h"
#include "probe/platforms.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace ostrafen {

// Whether a TCP connection to host:port opens. Blocks; may be called on any
// thread.
using Connector = std::function<bool(const QString& host, int port)>;

// One attempt with a time-out, for a port already known to be in 1..65535.
using TimedConnect = std::function<bool(const QString& host, quint16 port, std::chrono::milliseconds timeout)>;

// Outcome per entry name (true: reachable), in the order of the tested list.
using ReachResults = QList<QPair<QString, bool>>;

inline constexpr std::chrono::milliseconds PLATFORM_TEST_TIMEOUT{4000};

// Opens a TCP connection with QTcpSocket on the calling thread and closes it
// at once without sending anything. A port outside 1..65535 fails without an
// attempt; so does a name that does not resolve. The time-out bounds the
// connection, not the name lookup that precedes it.
bool tcp_connect(const QString& host, int port, std::chrono::milliseconds timeout);

// A Connector that rejects ports outside 1..65535 itself and hands the rest
// to `attempt` with `timeout`.
Connector make_connector(TimedConnect attempt, std::chrono::milliseconds timeout);

// The connector the platform card uses: tcp_connect with `timeout`.
Connector tcp_connector(std::chrono::milliseconds timeout = PLATFORM_TEST_TIMEOUT);

// The background job: tries every entry of `copy`, in order, one after the
// other. Touches no widget and logs nothing.
ReachResults test_reachability(const QList<PlatformEntry>& copy, const Connector& connect);

// Starts test_reachability on a detached thread that holds only its own copy
// of the list and of `connect`; `done` is called on that thread with the
// results (hand them to the UI thread from there).
void start_reachability_test(QList<PlatformEntry> copy, Connector connect,
                             std::function<void(const ReachResults&)> done);

// Names that were not reachable, in result order.
QStringList blocked_names(const ReachResults& results);

// What the card shows and logs when results arrive.
struct PlatformAdvice {
    QStringList blocked;
    QString kalici; // for "_platform_suggest_kalici"
    QString tek;    // for "_platform_suggest_tek"
    // Advice labels are cyan when true, amber otherwise.
    bool nothing_blocked() const { return blocked.isEmpty(); }
};

// Both recommendations for `results`; `total` is the number of entries in the
// live list when the results arrive (not in the tested copy).
PlatformAdvice advise(const ReachResults& results, qsizetype total);

// "✓ Erişilebilir" or "✗ Erişilemiyor".
QString result_label_text(bool reachable);

// Logs one line per outcome ("Platform testi — {name}: OK" at bilgi,
// "… BLOKLU" at uyari), then "Kalıcı öneri: …" and "Tek seferlik öneri: …"
// at sistem.
void log_test_results(const ReachResults& results, const PlatformAdvice& advice, const LogFn& log);

} // namespace ostrafen
