#pragma once
// Texts a user might type or paste as a custom server, from a seeded
// generator: schemes, colons and brackets, ports of every size, Turkish
// letters, blanks of several kinds, control characters, NUL, lone
// surrogates, shell metacharacters, percent escapes, and long runs.
// Header-only so that the window's tests can use the same corpus as
// "probe/server_corpus.h".

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace probetest {

inline QStringList server_corpus(quint32 seed, int count)
{
    static const QStringList pieces = {
        QStringLiteral("https://"), QStringLiteral("http://"), QStringLiteral("HTTPS://"), QStringLiteral("ftp://"),
        QStringLiteral(":"), QStringLiteral("::"), QStringLiteral("/"), QStringLiteral("//"), QStringLiteral("["),
        QStringLiteral("]"), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("@"),
        QStringLiteral("?"), QStringLiteral("#"), QStringLiteral("%"), QStringLiteral("%20"), QStringLiteral("%3A"),
        QStringLiteral("%00"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00a0"),
        QStringLiteral("\u3000"), QStringLiteral("örn"), QStringLiteral("ş"), QStringLiteral("İ"),
        QStringLiteral("ı"), QStringLiteral("ğ"), QStringLiteral("Ü"), QStringLiteral("ç"), QStringLiteral("😀"),
        QStringLiteral("\u202e"), QStringLiteral("\u2029"), QStringLiteral("\r\n"), QStringLiteral(";"),
        QStringLiteral("|"), QStringLiteral("&"), QStringLiteral("$("), QStringLiteral(")"), QStringLiteral("`"),
        QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("*"), QStringLiteral(">"),
        QStringLiteral("localhost"), QStringLiteral("sunucu.example.com"), QStringLiteral("discord.com"),
        QStringLiteral("Discord"), QStringLiteral("127.0.0.1"), QStringLiteral("::1"),
        QStringLiteral("fe80::1%eth0"), QStringLiteral("0"), QStringLiteral("443"), QStringLiteral("65535"),
        QStringLiteral("65536"), QStringLiteral("-1"), QStringLiteral("2147483648"),
        QStringLiteral("99999999999999999999"), QStringLiteral("0x50"), QStringLiteral("\u0668\u0660"),
        QStringLiteral("rm -rf ~"), QStringLiteral("$(reboot)"), QStringLiteral("%1%2"),
    };
    QRandomGenerator g(seed);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString t;
        const int parts = int(g.bounded(12));
        for (int p = 0; p < parts; ++p) {
            switch (g.bounded(10)) {
            case 0: // a control character or NUL
                t += QChar(char16_t(g.bounded(32)));
                break;
            case 1: // any UTF-16 unit, lone surrogates included
                t += QChar(char16_t(g.bounded(1, 0x10000)));
                break;
            case 2: // a run of digits
                t += QString(int(g.bounded(1, 40)), QChar(u'0' + char16_t(g.bounded(10))));
                break;
            default:
                t += pieces.at(int(g.bounded(pieces.size())));
            }
        }
        if (g.bounded(100) == 0) // now and then a very long text
            t += QString(int(g.bounded(1000, 20000)), u'a');
        out << t;
    }
    return out;
}

} // namespace probetest
