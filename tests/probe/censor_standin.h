#pragma once
// A censor for tests, on loopback only: one TLS server on 127.0.0.1 that
// reads the name in each ClientHello (SNI) and, per name, serves a valid
// certificate, cuts the connection (a reset, as SNI filters do), presents a
// certificate for another name (a block page behind poisoned DNS), never
// answers, or answers only long after any test's deadline. Names map to it
// through the resolver seam of the real connector, and its test authority is
// trusted through the same config: no real DNS, no global state. A hook lets chosen names through only while the engine
// stand-in runs with chosen arguments (read from the file it records them
// in, OSTRAFEN_ENGINE_ARGS_FILE).
//
// Header-only so that tests of every folder can include
// "probe/censor_standin.h". Linux (POSIX sockets) only, like the tests.

#include "probe/reachability.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>

#ifndef OSTRAFEN_FIXTURES_DIR
#error "censor_standin.h needs OSTRAFEN_FIXTURES_DIR (set by tests/CMakeLists.txt)"
#endif

namespace ostrafen::testing {

class CensorStandin {
public:
    enum class Verdict {
        Serve,     // a certificate valid for the name, signed by the test authority
        Cut,       // reset as soon as the ClientHello shows the name
        WrongName, // a valid certificate, but for "engel.example"
        Silent,    // accept, then never answer
        Late,      // accept, hold the handshake LATE_ANSWER, then serve
        Refused,   // the name resolves to a port where nothing listens
    };

    // The ten default hosts and anything under ".test" are served unless
    // told otherwise; other names do not resolve until set().
    CensorStandin()
        : _state(std::make_shared<State>())
    {
        for (const PlatformEntry& e : DEFAULT_PLATFORMS)
            _state->verdicts.insert(e.host, Verdict::Serve);
        _state->closed_port = closed_loopback_port();

        _ctx = new QObject;
        _thread.start();
        _ctx->moveToThread(&_thread);
        QMetaObject::invokeMethod(
            _ctx, [this] {
                _server = new Server(_state, _ctx);
                _server->listen(QHostAddress::LocalHost);
                _state->port = _server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }

    ~CensorStandin()
    {
        QMetaObject::invokeMethod(_ctx, [this] { delete _server; }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
        delete _ctx;
    }

    CensorStandin(const CensorStandin&) = delete;
    CensorStandin& operator=(const CensorStandin&) = delete;

    // Far beyond the deadline a test with a Late name runs under, and well
    // within the 30 s a Qt wait without a limit would sit through.
    static constexpr std::chrono::milliseconds LATE_ANSWER{10000};

    quint16 port() const { return _state->port; }

    void set(const QString& name, Verdict v)
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->verdicts.insert(name, v);
    }

    // `names` pass (Serve) while a live engine stand-in, whose arguments are
    // recorded in `args_file`, holds `args` as a contiguous run (`exact`:
    // as its whole argument list); otherwise they get their own verdict.
    void pass_while_engine_runs(const QStringList& names, const QStringList& args, const QString& args_file,
                                bool exact = false)
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->hooks.append({names, args, args_file, exact});
    }

    // The real connector's config for this censor: every known name resolves
    // to it, and only its authority is trusted.
    NetConfig net_config() const
    {
        NetConfig c;
        c.resolve = [state = _state](const QString& host, quint16, std::chrono::milliseconds) {
            Resolved r;
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto it = state->verdicts.constFind(host);
            if (it != state->verdicts.constEnd() || host.endsWith(QLatin1String(".test")))
                r.endpoints.append({QHostAddress(QHostAddress::LocalHost),
                                    it != state->verdicts.constEnd() && *it == Verdict::Refused ? state->closed_port
                                                                                              : state->port});
            return r;
        };
        c.trusted_pem = {fixture(QStringLiteral("ca.pem"))};
        return c;
    }
    Connector connector() const { return net_connector(net_config()); }

    // Names seen in ClientHellos, in arrival order ("" for none).
    QStringList sni_seen() const
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        return _state->sni;
    }

    static QByteArray fixture(const QString& file)
    {
        QFile f(QStringLiteral(OSTRAFEN_FIXTURES_DIR "/censor/") + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Whether the engine stand-in that recorded `args_file` is alive and ran
    // with `args` in a row.
    static bool engine_runs_with(const QString& args_file, const QStringList& args, bool exact = false)
    {
        QFile f(args_file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        const qint64 pid = o.value(QStringLiteral("pid")).toInteger(0);
        if (pid <= 0)
            return false;
        // Alive and not a zombie that was killed but not yet reaped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        if (close < 0 || close + 2 >= s.size() || s.at(close + 2) == 'Z')
            return false;
        const QStringList have = o.value(QStringLiteral("args")).toVariant().toStringList();
        if (exact)
            return have == args;
        for (qsizetype i = 0; i + args.size() <= have.size(); ++i)
            if (have.mid(i, args.size()) == args)
                return true;
        return false;
    }

    // The name in a TLS ClientHello; nullopt while it is incomplete, "" when
    // it is not a ClientHello or carries no name.
    static std::optional<QString> read_sni(const QByteArray& d)
    {
        const auto u8 = [&d](qsizetype i) { return static_cast<unsigned char>(d.at(i)); };
        const auto u16 = [&](qsizetype i) { return (u8(i) << 8) | u8(i + 1); };
        if (d.size() < 5)
            return std::nullopt;
        if (u8(0) != 0x16)
            return QString();
        const qsizetype end = 5 + u16(3);
        if (d.size() < end)
            return std::nullopt;
        qsizetype p = 5;
        if (end < p + 4 || u8(p) != 0x01)
            return QString();
        p += 4 + 2 + 32; // handshake header, version, random
        const auto skip = [&](int len_bytes) {
            if (p + len_bytes > end)
                return false;
            p += len_bytes + (len_bytes == 1 ? u8(p) : u16(p));
            return p <= end;
        };
        if (!skip(1) || !skip(2) || !skip(1) || p + 2 > end)
            return QString();
        const qsizetype ext_end = std::min(end, p + 2 + u16(p));
        p += 2;
        while (p + 4 <= ext_end) {
            const int type = u16(p);
            const int len = u16(p + 2);
            p += 4;
            if (type == 0 && p + 5 <= ext_end && u8(p + 2) == 0) {
                const int name_len = u16(p + 3);
                if (p + 5 + name_len <= ext_end)
                    return QString::fromLatin1(d.mid(p + 5, name_len));
            }
            p += len;
        }
        return QString();
    }

private:
    struct Hook {
        QStringList names;
        QStringList args;
        QString args_file;
        bool exact = false;
    };

    struct State {
        std::mutex mutex;
        QHash<QString, Verdict> verdicts;
        QList<Hook> hooks;
        QStringList sni;
        quint16 port = 0;
        quint16 closed_port = 0;

        Verdict verdict_for(const QString& name)
        {
            std::lock_guard<std::mutex> lock(mutex);
            sni.append(name);
            Verdict v = verdicts.value(name, name.endsWith(QLatin1String(".test")) ? Verdict::Serve : Verdict::Cut);
            for (const Hook& h : hooks)
                if (h.names.contains(name) && engine_runs_with(h.args_file, h.args, h.exact))
                    v = Verdict::Serve;
            return v;
        }
    };

    class Server : public QTcpServer {
    public:
        Server(std::shared_ptr<State> state, QObject* parent)
            : QTcpServer(parent)
            , _state(std::move(state))
            , _key(QSslKey(fixture(QStringLiteral("platforms.key")), QSsl::Ec))
            , _cert(QSslCertificate(fixture(QStringLiteral("platforms.pem"))))
            , _wrong_key(QSslKey(fixture(QStringLiteral("wrong-name.key")), QSsl::Ec))
            , _wrong_cert(QSslCertificate(fixture(QStringLiteral("wrong-name.pem"))))
        {
        }
        ~Server() override
        {
            // Silent connections are held open until the censor goes.
            for (int fd : _held)
                ::close(fd);
        }

    protected:
        void incomingConnection(qintptr fd) override
        {
            // Peek, so the ClientHello stays queued for the TLS server.
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            QObject::connect(notifier, &QSocketNotifier::activated, this, [this, notifier, fd] {
                char buf[16384];
                const ssize_t n = ::recv(static_cast<int>(fd), buf, sizeof buf, MSG_PEEK);
                if (n <= 0) {
                    notifier->deleteLater();
                    notifier->setEnabled(false);
                    ::close(static_cast<int>(fd));
                    return;
                }
                const std::optional<QString> name = read_sni(QByteArray(buf, static_cast<qsizetype>(n)));
                if (!name)
                    return;
                notifier->setEnabled(false);
                notifier->deleteLater();
                handle(static_cast<int>(fd), _state->verdict_for(*name));
            });
        }

    private:
        void handle(int fd, Verdict v)
        {
            switch (v) {
            case Verdict::Silent:
                _held.append(fd);
                return;
            case Verdict::Late:
                _held.append(fd);
                QTimer::singleShot(LATE_ANSWER, this, [this, fd] {
                    _held.removeOne(fd);
                    handle(fd, Verdict::Serve);
                });
                return;
            case Verdict::Cut:
            case Verdict::Refused: {
                const linger reset{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(fd);
                return;
            }
            case Verdict::Serve:
            case Verdict::WrongName:
                break;
            }
            auto* s = new QSslSocket(this);
            if (!s->setSocketDescriptor(fd)) {
                delete s;
                ::close(fd);
                return;
            }
            const bool wrong = v == Verdict::WrongName;
            s->setPrivateKey(wrong ? _wrong_key : _key);
            s->setLocalCertificate(wrong ? _wrong_cert : _cert);
            QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QSslSocket::errorOccurred, s, [s] { s->abort(); s->deleteLater(); });
            s->startServerEncryption();
        }

        std::shared_ptr<State> _state;
        QSslKey _key;
        QSslCertificate _cert;
        QSslKey _wrong_key;
        QSslCertificate _wrong_cert;
        QList<int> _held;
    };

    static quint16 closed_loopback_port()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        return s.serverPort();
    }

    std::shared_ptr<State> _state;
    QThread _thread;
    QObject* _ctx = nullptr;
    Server* _server = nullptr;
};

} // namespace ostrafen::testing
