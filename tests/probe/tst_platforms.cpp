#include "engine/collaborators.h"
#include "probe/platform_texts.h"
#include "probe/platforms.h"

#include <QTest>

#include <limits>

using namespace ostrafen;

namespace {
const int IMAX = std::numeric_limits<int>::max();
const int IMIN = std::numeric_limits<int>::min();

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
            QVERIFY(e.host.contains(u'.'));
        }
    }

    void hint()
    {
        const QString host = PlatformText::HINT_EXAMPLE_HOST;
        QVERIFY(!host.isEmpty());
        QCOMPARE(PlatformText::HINT, QStringLiteral("örn: ") + host + QStringLiteral(" veya ") + host
                                         + QStringLiteral(":8080"));
        // The hint left in the field is never added.
        QVERIFY(!parse_custom_server(PlatformText::HINT).has_value());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");

        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("blanks") << " \t " << false << "" << 0;
        QTest::newRow("hint") << "örn: sunucu.example.com veya sunucu.example.com:8080" << false << "" << 0;
        QTest::newRow("begins with örn") << "örnek.com.tr" << false << "" << 0;
        QTest::newRow("örn after blanks") << "  örn:9000" << false << "" << 0;
        QTest::newRow("Örn in capitals is a host") << "Örnek.com" << true << "Örnek.com" << 443;
        QTest::newRow("örn after a scheme is a host") << "https://örnek.com" << true << "örnek.com" << 443;

        QTest::newRow("bare host") << "sunucu.example.com" << true << "sunucu.example.com" << 443;
        QTest::newRow("host and port") << "sunucu.example.com:8080" << true << "sunucu.example.com" << 8080;
        QTest::newRow("outer blanks") << "  sunucu.example.com:8080 \n" << true << "sunucu.example.com" << 8080;
        QTest::newRow("no-break spaces") << "\u00a0a.example\u00a0" << true << "a.example" << 443;
        QTest::newRow("https and slash") << "https://a.example/" << true << "a.example" << 443;
        QTest::newRow("http, port, slashes") << "http://a.example:8443///" << true << "a.example" << 8443;
        QTest::newRow("https then http") << "https://http://x" << true << "x" << 443;
        QTest::newRow("http then https: only http removed") << "http://https://x" << true << "https" << 443;
        QTest::newRow("https twice: once removed") << "https://https://x" << true << "https" << 443;
        QTest::newRow("scheme in capitals") << "HTTPS://host" << true << "HTTPS" << 443;
        QTest::newRow("mixed-case scheme") << "Http://host:81" << true << "Http://host" << 81;
        QTest::newRow("scheme alone") << "https://" << true << "" << 443;
        QTest::newRow("blank after scheme kept") << "https:// a.example" << true << " a.example" << 443;
        QTest::newRow("slashes alone") << "///" << true << "" << 443;

        QTest::newRow("path after host") << "a.example/yol/" << true << "a.example/yol" << 443;
        QTest::newRow("path after port") << "a.example:8080/yol" << true << "a.example" << 443;
        QTest::newRow("path with colon") << "a.example/x:9" << true << "a.example/x" << 9;

        QTest::newRow("bracketed IPv6 with port") << "[::1]:443" << true << "[::1]" << 443;
        QTest::newRow("bracketed IPv6 other port") << "[2001:db8::1]:8080" << true << "[2001:db8::1]" << 8080;
        QTest::newRow("bare ::1") << "::1" << true << ":" << 1;
        QTest::newRow("bare 2001:db8::1") << "2001:db8::1" << true << "2001:db8:" << 1;
        QTest::newRow("bare IPv6 ending in ::") << "fe80::" << true << "fe80:" << 443;
        QTest::newRow("last colon wins") << "a:b:c" << true << "a:b" << 443;

        QTest::newRow("port alone") << ":8080" << true << "" << 8080;
        QTest::newRow("colon alone") << ":" << true << "" << 443;
        QTest::newRow("host and colon") << "host:" << true << "host" << 443;
        QTest::newRow("letters") << "host:abc" << true << "host" << 443;
        QTest::newRow("digits then letters") << "host:80abc" << true << "host" << 443;
        QTest::newRow("blank inside digits") << "host:8 0" << true << "host" << 443;
        QTest::newRow("blanks around") << "host: 80 " << true << "host" << 80;
        QTest::newRow("tab before") << "host:\t80" << true << "host" << 80;
        QTest::newRow("plus sign") << "host:+80" << true << "host" << 80;
        QTest::newRow("blank then sign") << "host: -7" << true << "host" << -7;
        QTest::newRow("sign then blank") << "host:- 7" << true << "host" << 443;
        QTest::newRow("sign alone") << "host:+" << true << "host" << 443;
        QTest::newRow("two signs") << "host:+-5" << true << "host" << 443;
        QTest::newRow("negative kept") << "host:-5" << true << "host" << -5;
        QTest::newRow("zero kept") << "host:0" << true << "host" << 0;
        QTest::newRow("minus zero") << "host:-0" << true << "host" << 0;
        QTest::newRow("leading zeros") << "host:0080" << true << "host" << 80;
        QTest::newRow("above 65535 kept") << "host:99999" << true << "host" << 99999;
        QTest::newRow("int max") << "host:2147483647" << true << "host" << IMAX;
        QTest::newRow("beyond int saturates") << "host:2147483648" << true << "host" << IMAX;
        QTest::newRow("far beyond int") << "host:99999999999999999999999" << true << "host" << IMAX;
        QTest::newRow("int min") << "host:-2147483648" << true << "host" << IMIN;
        QTest::newRow("below int saturates") << "host:-99999999999999999999999" << true << "host" << IMIN;
        QTest::newRow("decimal point") << "host:80.0" << true << "host" << 443;
        QTest::newRow("hex") << "host:0x50" << true << "host" << 443;
        QTest::newRow("underscore") << "host:1_000" << true << "host" << 443;
        QTest::newRow("Arabic-Indic digits") << "host:\u0668\u0660" << true << "host" << 443;
        QTest::newRow("full-width digits") << "host:\uff18\uff10" << true << "host" << 443;

        QTest::newRow("lower-case default name") << "discord" << true << "discord" << 443;
        QTest::newRow("default name") << "Discord" << true << "Discord" << 443;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, host);
        QFETCH(int, port);

        const std::optional<PlatformEntry> e = parse_custom_server(text);
        QCOMPARE(e.has_value(), accepted);
        if (!e)
            return;
        QCOMPARE(e->host, host);
        QCOMPARE(e->port, port);
        QCOMPARE(e->name, host);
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

        const QList<PlatformEntry> none;
        const int I = CustomAddOutcome::Ignored, D = CustomAddOutcome::Duplicate, A = CustomAddOutcome::Added;
        const QString U = LogLevel::UYARI, S = LogLevel::SISTEM;

        QTest::newRow("empty") << none << "" << I << "" << "";
        QTest::newRow("hint") << none << PlatformText::HINT << I << "" << "";
        QTest::newRow("default name refused") << none << "Discord" << D << "'Discord' zaten listede." << U;
        QTest::newRow("default name with blanks refused")
            << none << " Discord " << D << "'Discord' zaten listede." << U;
        QTest::newRow("default name with a port refused")
            << none << "Steam:27015" << D << "'Steam' zaten listede." << U;
        QTest::newRow("name with a blank refused") << none << "Epic Games" << D << "'Epic Games' zaten listede." << U;
        QTest::newRow("name with a slash refused")
            << none << "https://Twitter/X" << D << "'Twitter/X' zaten listede." << U;
        QTest::newRow("other case accepted")
            << none << "discord" << A << "Özel sunucu eklendi: discord:443" << S;
        QTest::newRow("default host accepted")
            << none << "discord.com" << A << "Özel sunucu eklendi: discord.com:443" << S;
        QTest::newRow("port written as read")
            << none << "https://sunucu.example.com:8080/" << A << "Özel sunucu eklendi: sunucu.example.com:8080" << S;

        const QList<PlatformEntry> one = {{"a.example", "a.example", 8080}};
        QTest::newRow("same host, other port refused")
            << one << "a.example:9090" << D << "'a.example' zaten listede." << U;
        QTest::newRow("same host, same port refused")
            << one << "http://a.example:8080" << D << "'a.example' zaten listede." << U;
        QTest::newRow("another host accepted")
            << one << "b.example:9090" << A << "Özel sunucu eklendi: b.example:9090" << S;

        QTest::newRow("port alone accepted") << none << ":8080" << A << "Özel sunucu eklendi: :8080" << S;
        const QList<PlatformEntry> nameless = {{"", "", 8080}};
        QTest::newRow("second nameless refused") << nameless << ":9000" << D << "'' zaten listede." << U;
        QTest::newRow("negative port in the log") << none << "host:-5" << A << "Özel sunucu eklendi: host:-5" << S;
        QTest::newRow("large port in the log")
            << none << "host:99999" << A << "Özel sunucu eklendi: host:99999" << S;
        // Beyond int the number is still logged as typed, never clamped.
        QTest::newRow("port beyond int in the log")
            << none << "ornek.test:99999999999" << A << "Özel sunucu eklendi: ornek.test:99999999999" << S;
        QTest::newRow("port far below int in the log")
            << none << "ornek.test: -99999999999999999999 " << A
            << "Özel sunucu eklendi: ornek.test:-99999999999999999999" << S;
        QTest::newRow("sign and zeros read as a number")
            << none << "ornek.test:+0080" << A << "Özel sunucu eklendi: ornek.test:80" << S;
        QTest::newRow("unreadable port logged as 443")
            << none << "ornek.test:80x" << A << "Özel sunucu eklendi: ornek.test:443" << S;
        QTest::newRow("placeholder-like name shown as typed")
            << none << "%1%2:7" << A << "Özel sunucu eklendi: %1%2:7" << S;
        QTest::newRow("placeholder-like duplicate shown as typed")
            << QList<PlatformEntry>{{"%1", "%1", 443}} << "%1" << D << "'%1' zaten listede." << U;
    }

    void add()
    {
        QFETCH(QList<PlatformEntry>, extra);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, level);

        const CustomAddOutcome out = custom_add_outcome(with_extra(extra), text);
        QCOMPARE(int(out.kind), kind);
        QCOMPARE(out.log_message, message);
        QCOMPARE(out.log_level, level);
        if (kind == CustomAddOutcome::Added)
            QCOMPARE(out.entry, *parse_custom_server(text));
        QCOMPARE(name_listed(with_extra(extra), out.entry.name), kind == CustomAddOutcome::Duplicate);
    }

    void remove()
    {
        const QList<PlatformEntry> extra = {{"a", "a", 1}, {"", "", 2}, {"b", "b", 3}};
        QCOMPARE(without_name(extra, "a"), (QList<PlatformEntry>{{"", "", 2}, {"b", "b", 3}}));
        QCOMPARE(without_name(extra, ""), (QList<PlatformEntry>{{"a", "a", 1}, {"b", "b", 3}}));
        QCOMPARE(without_name(extra, "A"), extra);
    }
};

QTEST_GUILESS_MAIN(TestPlatforms)
#include "tst_platforms.moc"
