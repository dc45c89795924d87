/*
 * Turns typed or pasted server text into an entry, or into a refusal with its reason. read() trims
 * the text, takes off the scheme, cuts at the path, splits host from port, and then checks the
 * host as IPv6, as dotted IPv4 or as a name. The helpers ahead of it each judge one part and keep
 * no state. text_of() goes the other way and relies on the display name read() builds.
 */
#include "probe/custom_server.h"

#include "probe/platform_texts.h"

#include <QHostAddress>
#include <QUrl>

namespace ostrafen {

namespace T = PlatformText;

namespace {

constexpr int MAX_LABEL = 63;
constexpr int MAX_NAME = 253;

CustomServerRead refused(const QString& reason)
{
    CustomServerRead r;
    r.refusal = reason;
    return r;
}

// Plain ASCII digits only, since QChar::isDigit() would also accept those of other scripts. Empty
// text fails, which is how "a.test:" ends up refused for its port.
bool ascii_digits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The length limit keeps toInt() far from overflow. "65536" passes it and fails the range check,
// while "00443" reads as 443.
std::optional<int> read_port(QStringView s)
{
    if (!ascii_digits(s) || s.size() > 5)
        return std::nullopt;
    const int port = s.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// Dotted quad, each part 0..255 without a sign; nothing shorter.
bool ipv4(const QString& host)
{
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        if (!ascii_digits(p) || p.size() > 3 || p.toInt() > 255)
            return false;
    }
    return true;
}

// A lone "0" is fine, "010" is not. Splitting on dots is enough because ipv4() has already
// accepted the text.
bool leading_zero(const QString& dotted_quad)
{
    for (const QString& p : dotted_quad.split(u'.'))
        if (p.size() > 1 && p.startsWith(u'0'))
            return true;
    return false;
}

// setAddress() takes IPv4 text too, hence the protocol check. A scope such as "%eth0" is refused.
bool ipv6(const QString& host)
{
    QHostAddress a;
    return !host.contains(u'%') && a.setAddress(host) && a.protocol() == QAbstractSocket::IPv6Protocol;
}

// A host name in ASCII Compatible Encoding, or nothing.
std::optional<QString> host_name(QString host)
{
    // Only one final dot goes: "a.test." becomes "a.test", but "a.test.." keeps an empty label and
    // is refused below.
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty())
        return std::nullopt;
    for (const QString& label : host.split(u'.')) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return std::nullopt;
        for (const QChar c : label) {
            if (!(c.isLetterOrNumber() || c.isMark() || c == u'-'))
                return std::nullopt;
        }
    }
    // The length limits apply to the encoded form, because encoding makes a non-ASCII label longer
    // than it was typed.
    const QString ace = QString::fromLatin1(QUrl::toAce(host));
    if (ace.isEmpty() || ace.size() > MAX_NAME)
        return std::nullopt;
    for (const QString& label : ace.split(u'.')) {
        if (label.isEmpty() || label.size() > MAX_LABEL)
            return std::nullopt;
    }
    return ace;
}

// Host "a.test" gives "a.test" on 443 and "a.test:8080" on 8080; "::1" gets brackets only when a
// port follows, as in "[::1]:8443".
QString authority(const QString& host, int port, bool v6)
{
    const QString h = v6 ? u'[' + host + u']' : host;
    return port == DEFAULT_PLATFORM_PORT ? (v6 ? host : h) : h + u':' + QString::number(port);
}

} // namespace

CustomServerRead CustomServerReader::read(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == T::HINT)
        return refused(T::REFUSE_EMPTY);
    for (const QChar c : t) {
        if (c.isSpace())
            return refused(T::REFUSE_SPACE);
    }

    CustomServerRead r;
    PlatformEntry entry;
    QString rest = t;
    const qsizetype scheme_end = t.indexOf(QLatin1String("://"));
    if (scheme_end >= 0) {
        const QString scheme = t.left(scheme_end).toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            return refused(T::REFUSE_SCHEME);
        entry.https = scheme == QLatin1String("https");
        rest = t.mid(scheme_end + 3);
    }
    // The earliest stop wins: "a.test?x=/y" is cut at the question mark, not at the later slash.
    qsizetype cut = rest.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    const QString host_port = rest.left(cut);
    QString dropped = rest.mid(cut);
    // A bare "/" leaves nothing to report as dropped, and "/giris/" is reported as "/giris".
    while (dropped.endsWith(u'/'))
        dropped.chop(1);
    if (host_port.isEmpty())
        return refused(scheme_end >= 0 ? T::REFUSE_SCHEME_ONLY : T::REFUSE_EMPTY);
    if (host_port.contains(u'@'))
        return refused(T::REFUSE_OTHER);

    QString host;
    std::optional<QString> port_text;
    bool v6 = false;
    if (host_port.startsWith(u'[')) {
        const qsizetype close = host_port.indexOf(u']');
        if (close < 0)
            return refused(T::REFUSE_IPV6);
        host = host_port.mid(1, close - 1);
        const QString after = host_port.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return refused(T::REFUSE_OTHER);
            port_text = after.mid(1);
        }
        if (!ipv6(host))
            return refused(T::REFUSE_IPV6);
        v6 = true;
    } else if (host_port.count(u':') >= 2) {
        // Several colons without brackets: an IPv6 address, no port.
        host = host_port;
        // "::1:8443" is therefore read whole as an address, and "a.test:80:90" is refused here as
        // bad IPv6.
        if (!ipv6(host))
            return refused(T::REFUSE_IPV6);
        v6 = true;
    } else {
        const qsizetype colon = host_port.indexOf(u':');
        host = colon < 0 ? host_port : host_port.left(colon);
        if (colon >= 0)
            port_text = host_port.mid(colon + 1);
    }

    entry.port = DEFAULT_PLATFORM_PORT;
    // An unset port text means no colon was typed and keeps the default; a set but empty one is
    // refused.
    if (port_text) {
        const std::optional<int> port = read_port(*port_text);
        if (!port)
            return refused(T::REFUSE_PORT);
        entry.port = *port;
    }

    QString shown;
    if (v6) {
        QHostAddress a(host);
        // The parsed address is written back in its short form, so "0:0:0:0:0:0:0:1" is stored and
        // shown as "::1".
        entry.host = a.toString();
        shown = entry.host;
    } else if (host.isEmpty()) {
        return refused(T::REFUSE_EMPTY);
    } else if (ascii_digits(QString(host).remove(u'.'))) {
        // Text of only digits and dots is never tried as a name, so "1.2.3" is refused here.
        if (!ipv4(host))
            return refused(T::REFUSE_IPV4);
        // The socket layer reads "010" as octal 8: what is shown would not
        // be what is probed.
        if (leading_zero(host))
            return refused(T::REFUSE_IPV4_LEADING_ZERO);
        entry.host = host;
        shown = host;
    } else {
        const std::optional<QString> ace = host_name(host);
        if (!ace)
            return refused(T::REFUSE_NAME);
        entry.host = *ace;
        // A name typed in Turkish letters is shown as typed (QUrl::fromAce
        // keeps the ACE form for most top-level domains, and lower-casing
        // "İ" gives a dotted "i̇"); a plain ASCII one in its lower case.
        bool ascii = true;
        for (const QChar c : host)
            ascii = ascii && c.unicode() < 128;
        shown = ascii ? *ace : host.normalized(QString::NormalizationForm_C);
        // host_name() chopped the dot from its own copy, so a name kept as typed still has it.
        if (shown.endsWith(u'.'))
            shown.chop(1);
    }
    entry.name = authority(shown, entry.port, v6);
    entry.port_text = QString::number(entry.port);
    r.entry = entry;
    r.dropped = dropped;
    return r;
}

QString CustomServerReader::text_of(const PlatformEntry& entry)
{
    // The name is the host as shown, with its port when not 443 (an IPv6
    // address then in brackets): read again it gives the same entry.
    return entry.https ? QStringLiteral("https://") + entry.name : entry.name;
}

} // namespace ostrafen
