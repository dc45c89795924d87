/*
 * Checks how typed server texts become platform entries, how an entry joins the list beside the
 * built-in defaults, and how one is removed by name. Qt Test calls each private slot in turn;
 * parse and add run once per row that parse_data and add_data build. The parser is exercised first
 * by itself, then through custom_add_outcome, which also needs the current list to spot
 * duplicates. The cases share no mutable state, so each can run alone.
 */
#include "engine/collaborators.h"
#include "probe/custom_server.h"
#include "probe/platform_texts.h"
#include "probe/platforms.h"

#include <QTest>

using namespace ostrafen;

namespace {
// Builds the list that add() checks against: a new list with the defaults first and the extras
// after them. DEFAULT_PLATFORMS itself stays unchanged.
QList<PlatformEntry> with_extra(const QList<PlatformEntry>& extra)
{
    return DEFAULT_PLATFORMS + extra;
}
} // namespace

class TestPlatforms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults()
    {
        const QStringList names = {"Discord", "Roblox", "Epic Games", "Steam", "YouTube",
                                   "Twitch", "Twitter/X", "Reddit", "GitHub", "Spotify"};
        // The sizes are compared before the loop because a failed QCOMPARE returns from the slot,
        // so at(i) is never reached with an index past the end of the defaults.
        QCOMPARE(DEFAULT_PLATFORMS.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const PlatformEntry& e = DEFAULT_PLATFORMS.at(i);
            QCOMPARE(e.name, names.at(i));
            QCOMPARE(e.port, 443);
            // A bare host name: typed as a custom server it reads back unchanged.
            const auto typed = parse_custom_server(e.host);
            QVERIFY(typed.has_value());
            QCOMPARE(typed->host, e.host);
            QCOMPARE(typed->port, 443);
            // The parser also takes single labels such as "localhost", so a successful parse alone
            // would not show that a default has a dotted host.
            QVERIFY(e.host.contains(u'.'));
        }
    }

    void hint()
    {
        const QString host = PlatformText::HINT_EXAMPLE_HOST;
        // With an empty example host the comparison below could still pass, on a hint that shows
        // no server at all.
        QVERIFY(!host.isEmpty());
        QCOMPARE(PlatformText::HINT, QStringLiteral("örn: ") + host + QStringLiteral(" veya ") + host
                                         + QStringLiteral(":8080"));
        // The hint left in the field is never added: it reads as empty.
        const CustomServerRead r = CustomServerReader::read(PlatformText::HINT);
        // The hint contains blanks, yet the expected reason is the one for empty input and not the
        // one for a blank inside, so it has to be recognised before the check for blanks.
        QVERIFY(!r.entry);
        QCOMPARE(r.refusal, PlatformText::REFUSE_EMPTY);
    }

    // What a typed or pasted text becomes: host (what is connected to), the
    // name the row shows, port, TLS, the part of a pasted address dropped —
    // or the reason it is refused.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("dropped");

        namespace T = PlatformText;
        // Streams the values in the order of the addColumn calls above; a changed column order has
        // to be changed here and in the other helper too. The empty second value marks the row as
        // accepted.
        const auto ok = [](const char* row, const QString& text, const QString& host, const QString& name, int port,
                           bool https = false, const QString& dropped = {}) {
            QTest::newRow(row) << text << QString() << host << name << port << https << dropped;
        };
        // Every row must fill all columns, so a refused one gets placeholders after the reason.
        // parse() returns before it compares them.
        const auto no = [](const char* row, const QString& text, const QString& reason) {
            QTest::newRow(row) << text << reason << QString() << QString() << 0 << false << QString();
        };

        ok("bare host", "sunucu.example.com", "sunucu.example.com", "sunucu.example.com", 443);
        ok("host and port", "sunucu.example.com:8080", "sunucu.example.com", "sunucu.example.com:8080", 8080);
        ok("outer blanks", "  ornek.test:8080 \n", "ornek.test", "ornek.test:8080", 8080);
        // The shown name carries the port only when it differs from 443: ":443" gives
        // "ornek.test", while ":8080" above gives "sunucu.example.com:8080".
        ok("port 443 written out", "ornek.test:443", "ornek.test", "ornek.test", 443);
        ok("lowest port", "ornek.test:1", "ornek.test", "ornek.test:1", 1);
        ok("highest port", "ornek.test:65535", "ornek.test", "ornek.test:65535", 65535);
        // The name is built from the port's number and not from the typed digits, so "0080" shows
        // as ":80".
        ok("leading zeros", "ornek.test:0080", "ornek.test", "ornek.test:80", 80);
        ok("capitals folded", "Ornek.TEST", "ornek.test", "ornek.test", 443);
        // Shares its first three letters with the hint "örn: ...", so a hint check that looked
        // only at those letters would refuse this valid name.
        ok("a name beginning like the hint", "örnek.test", "xn--rnek-4qa.test", "örnek.test", 443);
        ok("Turkish letters through IDNA", "örnek-şğü.test", "xn--rnek--iua1c1spu.test", "örnek-şğü.test", 443);
        // Unicode lowercases İ to an i followed by a combining dot, so the encoded host differs
        // from plain "izmir.test". The shown name keeps the typed capital, unlike the ASCII
        // capitals folded in "Ornek.TEST".
        ok("dotted capital I", "İzmir.test", "xn--izmir-7fd.test", "İzmir.test", 443);
        ok("single label", "localhost", "localhost", "localhost", 443);
        ok("trailing dot", "ornek.test.", "ornek.test", "ornek.test", 443);
        // A default's display name is not looked up in the list: the text becomes the host
        // "discord", not "discord.com".
        ok("default name as a host", "Discord", "discord", "discord", 443);
        ok("IPv4", "127.0.0.1", "127.0.0.1", "127.0.0.1", 443);
        ok("IPv4 and port", "10.0.0.7:8443", "10.0.0.7", "10.0.0.7:8443", 8443);
        // Without brackets the colons belong to the address, so the final 1 is not read as a port.
        ok("IPv6", "::1", "::1", "::1", 443);
        ok("IPv6 long form", "2001:DB8:0:0:0:0:0:1", "2001:db8::1", "2001:db8::1", 443);
        ok("bracketed IPv6", "[::1]", "::1", "::1", 443);
        // The host is kept without brackets, while the name needs them to separate the address
        // from the port.
        ok("bracketed IPv6 and port", "[2001:db8::1]:8080", "2001:db8::1", "[2001:db8::1]:8080", 8080);
        ok("pasted https address", "https://oyun.test/giris", "oyun.test", "oyun.test", 443, true, "/giris");
        ok("https with port, query and fragment", "https://oyun.test:8443/a/b?c=1#d", "oyun.test", "oyun.test:8443",
           8443, true, "/a/b?c=1#d");
        // A lone "/" after the host carries nothing worth telling, so the dropped part stays
        // empty, unlike "/giris" above.
        ok("scheme in capitals", "HTTPS://Oyun.test/", "oyun.test", "oyun.test", 443, true);
        ok("http address", "http://oyun.test:8080/", "oyun.test", "oyun.test:8080", 8080);
        ok("https IPv6", "https://[::1]:8443/x", "::1", "[::1]:8443", 8443, true, "/x");
        ok("a path without a scheme", "ornek.test/yol", "ornek.test", "ornek.test", 443, false, "/yol");

        no("empty", "", T::REFUSE_EMPTY);
        no("blanks", " \t ", T::REFUSE_EMPTY);
        no("hint", T::HINT, T::REFUSE_EMPTY);
        // With no host in front, the reason is the empty one even though the port itself is in
        // range.
        no("port alone", ":8080", T::REFUSE_EMPTY);
        no("slashes alone", "///", T::REFUSE_EMPTY);
        no("blank inside", "a b.test", T::REFUSE_SPACE);
        no("blank after the scheme", "https:// a.test", T::REFUSE_SPACE);
        no("no-break space inside", "a\u00a0b.test", T::REFUSE_SPACE);
        no("only https", "https://", T::REFUSE_SCHEME_ONLY);
        no("only http", "http://", T::REFUSE_SCHEME_ONLY);
        no("scheme and a slash", "https:///", T::REFUSE_SCHEME_ONLY);
        no("another scheme", "ftp://oyun.test", T::REFUSE_SCHEME);
        no("port 0", "ornek.test:0", T::REFUSE_PORT);
        no("port 65536", "ornek.test:65536", T::REFUSE_PORT);
        no("port 99999", "ornek.test:99999", T::REFUSE_PORT);
        no("colon without port", "ornek.test:", T::REFUSE_PORT);
        no("letters as port", "ornek.test:abc", T::REFUSE_PORT);
        // QString::toInt accepts a sign, so converting the text and checking the range would let
        // "+80" through as 80; the port text has to be digits alone.
        no("signed port", "ornek.test:+80", T::REFUSE_PORT);
        no("negative port", "ornek.test:-5", T::REFUSE_PORT);
        // QChar::isDigit is true for these characters as well, so the port check has to be limited
        // to ASCII digits.
        no("full-width digits", "ornek.test:\uff18\uff10", T::REFUSE_PORT);
        // Larger than a 32-bit int can hold; it must end as a refused port and not wrap round to
        // some number in range.
        no("port beyond int", "ornek.test:99999999999", T::REFUSE_PORT);
        no("bad port after a pasted address", "https://oyun.test:0/giris", T::REFUSE_PORT);
        no("underscore", "a_b.test", T::REFUSE_NAME);
        no("empty label", "a..test", T::REFUSE_NAME);
        no("hyphen at a label's start", "-a.test", T::REFUSE_NAME);
        no("hyphen at a label's end", "a-.test", T::REFUSE_NAME);
        no("shell characters", "$(reboot)", T::REFUSE_NAME);
        no("percent escape", "a%20b.test", T::REFUSE_NAME);
        // A DNS label holds at most 63 characters, so 64 is the first length refused.
        no("label too long", QString(64, u'a') + ".test", T::REFUSE_NAME);
        no("short IPv4", "127.1", T::REFUSE_IPV4);
        no("IPv4 part above 255", "10.0.0.256", T::REFUSE_IPV4);
        no("IPv4 first part with a leading zero", "010.1.1.1", T::REFUSE_IPV4_LEADING_ZERO);
        no("IPv4 last part all zeros", "10.1.1.00", T::REFUSE_IPV4_LEADING_ZERO);
        no("IPv4 leading zero with a port", "10.01.1.1:8080", T::REFUSE_IPV4_LEADING_ZERO);
        no("bad IPv6", "2001:db8:::1", T::REFUSE_IPV6);
        no("IPv6 with a zone", "fe80::1%eth0", T::REFUSE_IPV6);
        no("bracket never closed", "[::1:8080", T::REFUSE_IPV6);
        no("text after the bracket", "[::1]x", T::REFUSE_OTHER);
        no("user in the address", "https://kim@oyun.test", T::REFUSE_OTHER);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, host);
        QFETCH(QString, name);
        QFETCH(int, port);
        QFETCH(bool, https);
        QFETCH(QString, dropped);

        const CustomServerRead r = CustomServerReader::read(text);
        QCOMPARE(r.refusal, refusal);
        // A read gives either a reason or an entry, never both and never neither.
        QCOMPARE(r.entry.has_value(), refusal.isEmpty());
        // The short form has to agree with the reader for refused texts too, where both hold no
        // entry.
        QCOMPARE(parse_custom_server(text), r.entry);
        if (!r.entry)
            return;
        QCOMPARE(r.entry->host, host);
        QCOMPARE(r.entry->name, name);
        QCOMPARE(r.entry->port, port);
        QCOMPARE(r.entry->https, https);
        QCOMPARE(r.dropped, dropped);
        // What the settings file keeps reads back as the same entry.
        QCOMPARE(CustomServerReader::read(CustomServerReader::text_of(*r.entry)).entry, r.entry);
    }

    // Pressing "Ekle": what is logged, at which level, and what is added,
    // against the whole list (defaults first, then the custom entries).
    void add_data()
    {
        QTest::addColumn<QList<PlatformEntry>>("extra");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("dropped");

        const QList<PlatformEntry> none;
        // The kinds travel through the table as plain int, and add() converts the outcome's kind
        // in the same way before comparing.
        const int R = CustomAddOutcome::Refused, D = CustomAddOutcome::Duplicate, A = CustomAddOutcome::Added;
        const QString U = LogLevel::UYARI, S = LogLevel::SISTEM;

        QTest::newRow("empty") << none << "" << R << PlatformText::REFUSE_EMPTY << U << "";
        QTest::newRow("bad port") << none << "ornek.test:99999" << R << PlatformText::REFUSE_PORT << U << "";
        // The duplicate message leaves out port 443, as the shown name does, whereas the messages
        // for added servers below always write the port.
        QTest::newRow("a default host") << none << "discord.com" << D << "'discord.com' zaten listede." << U << "";
        // Scheme, capitals and path do not make a new server: host and port decide. The path
        // "/app" is not reported as dropped because nothing was added.
        QTest::newRow("a default host in capitals")
            << none << "https://Discord.COM/app" << D << "'discord.com' zaten listede." << U << "";
        QTest::newRow("a default host on another port")
            << none << "discord.com:8443" << A << "Özel sunucu eklendi: discord.com:8443" << S << "";
        // Accepted because its host "discord" is not "discord.com". The names "discord" and
        // "Discord" can then stand side by side, which works since without_name tells case apart.
        QTest::newRow("the other case of a default name")
            << none << "discord" << A << "Özel sunucu eklendi: discord:443" << S << "";
        QTest::newRow("port written as read")
            << none << "https://sunucu.example.com:8080/" << A << "Özel sunucu eklendi: sunucu.example.com:8080" << S
            << "";
        QTest::newRow("path dropped and told")
            << none << "https://oyun.test/giris" << A << "Özel sunucu eklendi: oyun.test:443" << S
            << "Adresin '/giris' kısmı atıldı: yalnızca sunucu ve port test edilir.";
        QTest::newRow("Turkish letters") << none << "örnek-şğü.test" << A << "Özel sunucu eklendi: örnek-şğü.test:443"
                                         << S << "";
        QTest::newRow("IPv6 in brackets in the log") << none << "::1" << A << "Özel sunucu eklendi: [::1]:443" << S << "";

        const QList<PlatformEntry> one = {*parse_custom_server("a.example:8080")};
        QTest::newRow("same host, other port added")
            << one << "a.example:9090" << A << "Özel sunucu eklendi: a.example:9090" << S << "";
        QTest::newRow("same host, same port refused")
            << one << "http://A.example:8080" << D << "'a.example:8080' zaten listede." << U << "";
        QTest::newRow("another host accepted")
            << one << "b.example:9090" << A << "Özel sunucu eklendi: b.example:9090" << S << "";
        // Both spellings read to the host "xn--rnek-4qa.test" but show different names, so this
        // row passes only if duplicates are found by host and not by name.
        const QList<PlatformEntry> idn = {*parse_custom_server("örnek.test")};
        QTest::newRow("the same name in ACE refused")
            << idn << "xn--rnek-4qa.test" << D << "'xn--rnek-4qa.test' zaten listede." << U << "";
    }

    void add()
    {
        QFETCH(QList<PlatformEntry>, extra);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, level);
        QFETCH(QString, dropped);

        const CustomAddOutcome out = custom_add_outcome(with_extra(extra), text);
        QCOMPARE(int(out.kind), kind);
        QCOMPARE(out.log_message, message);
        QCOMPARE(out.log_level, level);
        QCOMPARE(out.dropped_message, dropped);
        // Only a refused text sets the refusal; a duplicate is also not added, but it reports
        // itself through the log message alone.
        QCOMPARE(out.refusal.isEmpty(), kind != CustomAddOutcome::Refused);
        // The entry is compared only when one was added; dereferencing the parse result relies on
        // the text being valid, which that kind implies.
        if (kind == CustomAddOutcome::Added)
            QCOMPARE(out.entry, *parse_custom_server(text));
    }

    // Removal matches the exact name and keeps the order of the rest. An empty name removes just
    // the entry named "", not the whole list, and "A" leaves "a" in place.
    void remove()
    {
        const QList<PlatformEntry> extra = {{"a", "a", 1}, {"", "", 2}, {"b", "b", 3}};
        QCOMPARE(without_name(extra, "a"), (QList<PlatformEntry>{{"", "", 2}, {"b", "b", 3}}));
        QCOMPARE(without_name(extra, ""), (QList<PlatformEntry>{{"a", "a", 1}, {"b", "b", 3}}));
        QCOMPARE(without_name(extra, "A"), extra);
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPlatforms)
#include "tst_platforms.moc"
