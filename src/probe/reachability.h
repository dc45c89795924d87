#pragma once
// The reachability test: every entry is probed at once, each on a thread of
// its own, under one shared deadline; and what the card makes of the
// outcomes. An entry on port 443, or typed with "https://", is reachable
// only when a TLS handshake carrying its host name completes and verifies;
// any other entry only needs its TCP connection to open.

#include "engine/collaborators.h"
#include "probe/platforms.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>

namespace ostrafen {

inline constexpr std::chrono::milliseconds PLATFORM_TEST_TIMEOUT{4000};

// Why an entry was not reachable; None when it was.
enum class ReachFailure {
    None,
    InvalidPort,        // outside 1..65535: never attempted
    NameNotResolved,    // no address, or none before the deadline
    Refused,            // nothing listens there
    NoRoute,            // no route to the address (network or host unreachable)
    Reset,              // the connection was reset before it opened
    TimedOut,           // no answer before the deadline
    HandshakeCut,       // reset or closed during the TLS handshake (SNI filtering)
    CertificateInvalid, // chain or host name does not verify (a block page)
    Other,              // any other socket failure
};

// What one probe is asked to do.
struct ProbeTarget {
    QString host;
    int port = 443;
    bool tls = true;

    friend bool operator==(const ProbeTarget&, const ProbeTarget&) = default;
};

// What one probe found. `without_tls`: TLS was wanted, but this build or
// machine has none, so only the TCP connection was tried. `name_unverified`:
// the host is an address, so the handshake's certificate was checked
// without its name.
struct ProbeOutcome {
    ReachFailure failure = ReachFailure::None;
    bool without_tls = false;
    bool name_unverified = false;

    friend bool operator==(const ProbeOutcome&, const ProbeOutcome&) = default;
};

// One attempt of one test run. Blocks; called on many threads at once, so it
// must be thread-safe. Returns by the run's deadline.
using Probe = std::function<ProbeOutcome(const ProbeTarget& target)>;

// Opens one test run whose whole time budget (name resolution included) is
// `timeout`, counted from this call. Called on the thread that starts the
// test, once per run.
using Connector = std::function<Probe(std::chrono::milliseconds timeout)>;

// Result per entry, in the order of the tested list.
struct ReachOutcome {
    QString name;
    ReachFailure failure = ReachFailure::None;
    bool without_tls = false;
    bool name_unverified = false;

    // Reachable only when every check it needed was made: an entry that
    // wanted TLS and got only its TCP connection is neither, "unverified".
    bool reachable() const { return failure == ReachFailure::None && !without_tls; }
    bool unverified() const { return failure == ReachFailure::None && without_tls; }
    bool blocked() const { return failure != ReachFailure::None; }
    friend bool operator==(const ReachOutcome&, const ReachOutcome&) = default;
};
using ReachResults = QList<ReachOutcome>;

// TLS for an entry on port 443 or typed with "https://".
ProbeTarget probe_target(const PlatformEntry& entry);

// Addresses (with the port to use) of a host; empty when it does not
// resolve, or gave no answer within its time.
struct Resolved {
    QList<QPair<QHostAddress, quint16>> endpoints;
};
// Blocks for at most `timeout`; any thread.
using Resolver = std::function<Resolved(const QString& host, quint16 port, std::chrono::milliseconds timeout)>;

// The system's resolver, bounded: a lookup that outlives `timeout` is left
// to finish on its own thread and finds nothing.
Resolved system_resolve(const QString& host, quint16 port, std::chrono::milliseconds timeout);

// What bounded resolution is made of: a blocking lookup of a name (the
// system's, unless a test hands another), and the clock its wait is
// measured on — `wait_until` returns true once `answer` is ready, false
// when `deadline` passed first. Unset members are the steady clock's.
using HostLookup = std::function<QList<QHostAddress>(const QString& host)>;
struct ResolveClock {
    using time_point = std::chrono::steady_clock::time_point;
    std::function<time_point()> now;
    std::function<bool(std::future<QList<QHostAddress>>& answer, time_point deadline)> wait_until;
};
// Address literals need no lookup. Otherwise `lookup` runs on a thread of
// its own, and the answer counts only if it comes within `timeout`.
Resolved bounded_resolve(const HostLookup& lookup, const QString& host, quint16 port,
                         std::chrono::milliseconds timeout, const ResolveClock& clock = {});

// Whether this build and machine can make TLS handshakes (a Qt kit built
// without TLS, or no TLS backend found, cannot).
bool tls_available();

// How the real connector reaches the network. Tests map names to loopback
// and trust their own authority here; the program leaves everything unset.
struct NetConfig {
    Resolver resolve;               // unset: system_resolve
    QList<QByteArray> trusted_pem;  // CA certificates (PEM); empty: the system's roots
    bool use_tls = true;            // false: TCP connect only (as without TLS)
};

// The connector the program uses: real sockets (QSslSocket / QTcpSocket)
// on the probing threads, nothing written, closed at once.
Connector net_connector(NetConfig config = {});

// The reason for a socket that failed: `tcp_open` whether the TCP connection
// had opened (a TLS failure then), `certificate_errors` whether the
// handshake found the certificate wanting.
ReachFailure failure_of(QAbstractSocket::SocketError error, bool tcp_open, bool certificate_errors);

// A connector for tests or tools from a plain function: the run's time-out
// is handed to every attempt. (Ports outside 1..65535 never reach a probe:
// the test refuses them itself.)
using TimedProbe = std::function<ProbeOutcome(const ProbeTarget& target, std::chrono::milliseconds timeout)>;
Connector make_connector(TimedProbe attempt);

// How long past the run's time-out the test still waits for a probe; one
// that has not ended by then reads timed out.
inline constexpr std::chrono::milliseconds PROBE_GRACE{2000};

// Probes every entry of `copy` at once and waits for all of them, for at
// most `timeout` + `grace`; results in the order of `copy`. Touches no
// widget and logs nothing.
ReachResults test_reachability(const QList<PlatformEntry>& copy, const Connector& connect,
                               std::chrono::milliseconds timeout = PLATFORM_TEST_TIMEOUT,
                               std::chrono::milliseconds grace = PROBE_GRACE);

// Opens the run (on the calling thread) and runs test_reachability on a
// detached job holding only its own copies; `done` is called on that job's
// thread with the results (hand them to the UI thread from there).
void start_reachability_test(QList<PlatformEntry> copy, Connector connect,
                             std::function<void(const ReachResults&)> done,
                             std::chrono::milliseconds timeout = PLATFORM_TEST_TIMEOUT);

// Names that failed, in result order (unverified ones are not among them).
QStringList blocked_names(const ReachResults& results);
// Names that could not be verified, in result order.
QStringList unverified_names(const ReachResults& results);

// What the card shows and logs when results arrive.
struct PlatformAdvice {
    QStringList blocked;
    QStringList unverified;
    QString kalici; // for "_platform_suggest_kalici"
    QString tek;    // for "_platform_suggest_tek"
    // Advice labels are cyan when true, amber otherwise.
    bool nothing_blocked() const { return blocked.isEmpty() && unverified.isEmpty(); }
};

// Both recommendations for `results`; `total` is the number of entries in the
// live list when the results arrive (not in the tested copy). Unverified
// entries never make "everything reachable": with nothing blocked and some
// unverified, both say that no advice can be given.
PlatformAdvice advise(const ReachResults& results, qsizetype total);

// "✓ Erişilebilir", "✗ Erişilemiyor" or "? Doğrulanamadı".
QString result_label_text(bool reachable);
QString result_label_text(const ReachOutcome& outcome);

// The Turkish reason shown in parentheses after "BLOKLU"; empty for None.
QString failure_text(ReachFailure failure);

// Logs, when any entry was tested without TLS, one line saying so (uyari);
// one line per entry whose certificate name was not checked (uyari);
// then one line per outcome ("Platform testi — {name}: OK" at bilgi,
// "… BLOKLU ({reason})" and "… DOĞRULANAMADI ({reason})" at uyari), then "Kalıcı öneri: …" and
// "Tek seferlik öneri: …" at sistem.
void log_test_results(const ReachResults& results, const PlatformAdvice& advice, const LogFn& log);

} // namespace ostrafen
