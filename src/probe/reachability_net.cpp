// The real probes: bounded name resolution, then a TCP connection and, for
// TLS targets, a verified handshake carrying the host name; all under the
// run's one deadline.
#include "probe/reachability.h"

#include "engine/handoff.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <QtNetwork/qtnetworkglobal.h>

#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#endif

#include <algorithm>
#include <future>
#include <limits>
#include <memory>

namespace ostrafen {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, as Qt's waits take them (never
// negative: Qt reads -1 as "forever").
int ms_left(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

ReachFailure tcp_attempt(const QHostAddress& address, quint16 port, Clock::time_point deadline)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    const bool connected = socket.waitForConnected(ms_left(deadline));
    const QAbstractSocket::SocketError error = socket.error();
    socket.abort();
    return connected ? ReachFailure::None : failure_of(error, false, false);
}

#if QT_CONFIG(ssl)
// `check_name` false: the host is an address, for which no SNI is sent and
// a certificate is issued to a name; the chain is still verified.
ReachFailure tls_attempt(const QHostAddress& address, quint16 port, const QString& host, bool check_name,
                         const QList<QByteArray>& trusted_pem, Clock::time_point deadline)
{
    QSslSocket socket;
    if (!check_name) {
        QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [&socket](const QList<QSslError>& errors) {
            for (const QSslError& e : errors)
                if (e.error() != QSslError::HostNameMismatch)
                    return;
            socket.ignoreSslErrors(errors);
        });
    }
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!trusted_pem.isEmpty()) {
        QList<QSslCertificate> cas;
        for (const QByteArray& pem : trusted_pem)
            cas += QSslCertificate::fromData(pem, QSsl::Pem);
        conf.setCaCertificates(cas);
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(conf);
    // Connect to the resolved address, but name the host in the SNI and
    // verify the certificate against it.
    socket.connectToHostEncrypted(address.toString(), port, host);
    if (!socket.waitForConnected(ms_left(deadline))) {
        const QAbstractSocket::SocketError error = socket.error();
        socket.abort();
        return failure_of(error, false, false);
    }
    const bool encrypted = socket.waitForEncrypted(ms_left(deadline));
    const QAbstractSocket::SocketError error = socket.error();
    const bool certificate_errors = !socket.sslHandshakeErrors().isEmpty();
    socket.abort();
    return encrypted ? ReachFailure::None : failure_of(error, true, certificate_errors);
}
#endif

ProbeOutcome probe_once(const NetConfig& config, bool tls, const ProbeTarget& target, Clock::time_point deadline)
{
    ProbeOutcome outcome;
    outcome.without_tls = target.tls && !tls;
    const bool address_literal = !QHostAddress(target.host).isNull();
    outcome.name_unverified = target.tls && tls && address_literal;
    const auto port = static_cast<quint16>(target.port);
    const Resolver& resolve = config.resolve ? config.resolve : Resolver(&system_resolve);
    const Resolved resolved = resolve(target.host, port, std::chrono::milliseconds(ms_left(deadline)));
    if (resolved.endpoints.isEmpty()) {
        outcome.failure = ReachFailure::NameNotResolved;
        return outcome;
    }
    // Address by address until one answers or the time is up; the last
    // failure tells why.
    for (const auto& [address, endpoint_port] : resolved.endpoints) {
#if QT_CONFIG(ssl)
        if (target.tls && tls)
            outcome.failure = tls_attempt(address, endpoint_port, target.host, !address_literal, config.trusted_pem,
                                          deadline);
        else
#endif
            outcome.failure = tcp_attempt(address, endpoint_port, deadline);
        if (outcome.failure == ReachFailure::None || ms_left(deadline) == 0)
            break;
    }
    return outcome;
}

} // namespace

ReachFailure failure_of(QAbstractSocket::SocketError error, bool tcp_open, bool certificate_errors)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::HostNotFoundError:
        return ReachFailure::NameNotResolved;
    case E::ConnectionRefusedError:
        return ReachFailure::Refused;
    case E::NetworkError:
        // Before the connection opens Qt reports an unreachable network or
        // host this way.
        return tcp_open ? ReachFailure::HandshakeCut : ReachFailure::NoRoute;
    case E::SocketTimeoutError:
        return ReachFailure::TimedOut;
    case E::RemoteHostClosedError:
        return tcp_open ? ReachFailure::HandshakeCut : ReachFailure::Reset;
    case E::SslHandshakeFailedError:
        return certificate_errors ? ReachFailure::CertificateInvalid : ReachFailure::HandshakeCut;
    default:
        // Whatever else breaks the connection once it is open breaks the
        // handshake.
        return tcp_open ? ReachFailure::HandshakeCut : ReachFailure::Other;
    }
}

Resolved bounded_resolve(const HostLookup& lookup, const QString& host, quint16 port,
                         std::chrono::milliseconds timeout, const ResolveClock& clock)
{
    Resolved r;
    if (QHostAddress literal; literal.setAddress(host)) {
        r.endpoints.append({literal, port});
        return r;
    }
    const auto now = clock.now ? clock.now() : Clock::now();
    // The lookup cannot be cancelled: it runs on a thread of its own, which
    // is left behind when it outlives the time-out.
    auto answer = std::make_shared<std::promise<QList<QHostAddress>>>();
    std::future<QList<QHostAddress>> future = answer->get_future();
    detached_job([answer, lookup, host] {
        QList<QHostAddress> found;
        try {
            found = lookup(host);
        } catch (...) {
        }
        answer->set_value(found);
    });
    const auto deadline = now + timeout;
    const bool ready = clock.wait_until ? clock.wait_until(future, deadline)
                                        : future.wait_until(deadline) == std::future_status::ready;
    if (!ready)
        return r;
    for (const QHostAddress& a : future.get())
        r.endpoints.append({a, port});
    return r;
}

Resolved system_resolve(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
    return bounded_resolve([](const QString& name) { return QHostInfo::fromName(name).addresses(); }, host, port,
                           timeout);
}

bool tls_available()
{
#if QT_CONFIG(ssl)
    return QSslSocket::supportsSsl();
#else
    return false;
#endif
}

Connector net_connector(NetConfig config)
{
    return [config = std::move(config)](std::chrono::milliseconds timeout) -> Probe {
        const Clock::time_point deadline = Clock::now() + timeout;
        const bool tls = config.use_tls && tls_available();
        return [config, tls, deadline](const ProbeTarget& target) { return probe_once(config, tls, target, deadline); };
    };
}

} // namespace ostrafen
