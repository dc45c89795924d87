/*
 * Checks which advice text suggest_mode returns for a list of blocked platforms, the kind of mode
 * and the total number of platforms. The rows name the expected rule by number, from 1 to 8, and
 * carry both the permanent and the one-shot text, so each list is checked for both kinds. Many
 * rows add one platform to an earlier combination, which pins the order and the exclusions between
 * rules. Changing a text or a rule in the code therefore means changing the tables or rows here as
 * well.
 */
#include "probe/advice.h"

#include <QTest>

using namespace ostrafen;

namespace {
// The texts as the user must read them, typed here independently of the code.
const QString K[] = {
    QStringLiteral("Tüm platformlar bloklu. Öneri: Alternatif 5 (kalıcı, -9 + DNS Yandex). TTNet/Turk Telekom için -9 genellikle daha iyi çalışır."),
    QStringLiteral("Epic+Steam bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex) veya Alternatif 5 (-9 + DNS Yandex). SNI bypass kritik."),
    QStringLiteral("Epic Games bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex) deneyin."),
    QStringLiteral("Discord/Roblox bloklu. Öneri: Ana Mod (-5 --set-ttl 5 + DNS Yandex). TTL manipülasyonu bu platformlar için etkili."),
    QStringLiteral("Discord bloklu. Öneri: Alternatif 3 (--set-ttl 3 + DNS Yandex)."),
    QStringLiteral("YouTube bloklu. Öneri: Alternatif 5 (-9 + DNS Yandex) veya Alternatif 6 (-9, manuel DNS)."),
    QStringLiteral("Roblox bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex). Superonline kullanıcıları alternatif DNS portları denesin."),
};
// Runs parallel to K: index i holds the text of rule i + 1 in both, so rule 5 is K[4] and T[4].
// Keep both in the same order. Rule 8 is absent because its text contains the blocked names.
const QString T[] = {
    QStringLiteral("Tüm platformlar bloklu. Öneri: Alternatif 5 (tek, -9 + DNS Yandex). TTNet/Turk Telekom için -9 tercih edilir."),
    QStringLiteral("Epic+Steam bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex, tek seferlik)."),
    QStringLiteral("Epic Games bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex, tek seferlik)."),
    QStringLiteral("Discord/Roblox bloklu. Öneri: Ana Mod (tek seferlik, -5 --set-ttl 5 + DNS Yandex)."),
    QStringLiteral("Discord bloklu. Öneri: Alternatif 3 (tek, --set-ttl 3 + DNS Yandex)."),
    QStringLiteral("YouTube bloklu. Öneri: Alternatif 5 (tek, -9 + DNS Yandex)."),
    QStringLiteral("Roblox bloklu. Öneri: Alternatif 4 (tek, -5 + DNS Yandex)."),
};
// Shared by both kinds; expected whenever the blocked list is empty, whatever the total.
const QString OK = QStringLiteral("Tüm platformlar erişilebilir — mevcut mod yeterli.");

// Permanent text of rule 8. The caller passes the names already joined with a comma and a blank,
// so the expected separator is spelled out in the rows.
QString k8(const QString& names)
{
    return names + QStringLiteral(" bloklu. Ana Mod ile başlayıp alternatifler deneyin.");
}
// One-shot counterpart of k8; the two differ only in the "(tek)" after the mode name.
QString t8(const QString& names)
{
    return names + QStringLiteral(" bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin.");
}

// Spelled exactly as the rules expect them; the rows further down show that another case or a
// leading blank makes a different name.
const QString EPIC = QStringLiteral("Epic Games"), DISCORD = QStringLiteral("Discord"),
              ROBLOX = QStringLiteral("Roblox"), STEAM = QStringLiteral("Steam"), YT = QStringLiteral("YouTube");
} // namespace

class TestAdvice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row is asked for both kinds; `kalici` and `tek` are the expected
    // permanent and one-shot texts.
    void suggest_data()
    {
        QTest::addColumn<QStringList>("blocked");
        // Qt Test compares the type of each streamed value with its column, so the rows write
        // qsizetype(10); a plain 10 is an int and would be rejected when the test runs.
        QTest::addColumn<qsizetype>("total");
        QTest::addColumn<QString>("kalici");
        QTest::addColumn<QString>("tek");

        QTest::newRow("nothing blocked") << QStringList{} << qsizetype(10) << OK << OK;
        // Zero blocked would also reach a threshold of zero, so the empty list has to be answered
        // before the count is looked at.
        QTest::newRow("nothing blocked, total 0") << QStringList{} << qsizetype(0) << OK << OK;
        QTest::newRow("nothing blocked, total 3") << QStringList{} << qsizetype(3) << OK << OK;
        // Steam has no rule of its own. It matters only together with Epic, and otherwise falls
        // through to the general text.
        QTest::newRow("only Steam: rule 8") << QStringList{STEAM} << qsizetype(10) << k8(STEAM) << t8(STEAM);
        QTest::newRow("only Discord: rule 5") << QStringList{DISCORD} << qsizetype(10) << K[4] << T[4];
        QTest::newRow("only Epic: rule 3") << QStringList{EPIC} << qsizetype(10) << K[2] << T[2];
        QTest::newRow("only YouTube: rule 6") << QStringList{YT} << qsizetype(10) << K[5] << T[5];
        QTest::newRow("only Roblox: rule 7") << QStringList{ROBLOX} << qsizetype(10) << K[6] << T[6];
        // Discord switches off the Epic advice: Epic alone gives rule 3, but with Discord added
        // the answer is the one for Discord alone.
        QTest::newRow("Epic + Discord: rule 5") << QStringList{DISCORD, EPIC} << qsizetype(10) << K[4] << T[4];
        // Discord and Roblox without Epic give rule 4. Adding Epic rules that out, and Roblox in
        // the list keeps rule 5 from applying, so rule 7 is left.
        QTest::newRow("Epic + Discord + Roblox: rule 7")
            << QStringList{DISCORD, ROBLOX, EPIC} << qsizetype(10) << K[6] << T[6];
        // Adding YouTube to the previous row moves the answer from rule 7 to rule 6, so YouTube is
        // considered before Roblox. Four names out of ten are still too few for rule 1.
        QTest::newRow("Epic + Discord + Roblox + YouTube: rule 6")
            << QStringList{DISCORD, ROBLOX, EPIC, YT} << qsizetype(10) << K[5] << T[5];
        // Roblox does not disturb the Epic and Steam pair, whereas Discord does, as the row with
        // those three shows.
        QTest::newRow("Epic + Steam + Roblox: rule 2")
            << QStringList{ROBLOX, EPIC, STEAM} << qsizetype(10) << K[1] << T[1];
        QTest::newRow("Epic + Steam: rule 2") << QStringList{EPIC, STEAM} << qsizetype(10) << K[1] << T[1];
        QTest::newRow("Epic + Steam + Discord: rule 5")
            << QStringList{DISCORD, EPIC, STEAM} << qsizetype(10) << K[4] << T[4];
        QTest::newRow("Discord + Roblox: rule 4") << QStringList{DISCORD, ROBLOX} << qsizetype(10) << K[3] << T[3];
        QTest::newRow("Discord + Roblox + Steam: rule 4")
            << QStringList{DISCORD, ROBLOX, STEAM} << qsizetype(10) << K[3] << T[3];
        // Discord wins over YouTube here, while in the next row YouTube wins over Roblox; together
        // they fix the order 5, 6, 7.
        QTest::newRow("Discord + YouTube: rule 5") << QStringList{DISCORD, YT} << qsizetype(10) << K[4] << T[4];
        QTest::newRow("Roblox + YouTube: rule 6") << QStringList{ROBLOX, YT} << qsizetype(10) << K[5] << T[5];
        QTest::newRow("Epic + Roblox: rule 3") << QStringList{EPIC, ROBLOX} << qsizetype(10) << K[2] << T[2];
        QTest::newRow("Steam + YouTube: rule 6") << QStringList{STEAM, YT} << qsizetype(10) << K[5] << T[5];

        // None of these names has a rule of its own, so rows built from them depend on the count
        // alone. The rows with fewer names take them from the front with mid().
        const QStringList five_others = {QStringLiteral("Twitch"), QStringLiteral("Twitter/X"), QStringLiteral("Reddit"),
                                         QStringLiteral("GitHub"), QStringLiteral("Spotify")};
        QTest::newRow("five unnamed platforms: rule 1") << five_others << qsizetype(10) << K[0] << T[0];
        QTest::newRow("five named platforms: rule 1")
            << QStringList{DISCORD, ROBLOX, EPIC, STEAM, YT} << qsizetype(10) << K[0] << T[0];
        // Five is enough even out of fifteen: the threshold does not grow with the list.
        QTest::newRow("five of fifteen: rule 1") << five_others << qsizetype(15) << K[0] << T[0];
        QTest::newRow("all ten: rule 1")
            << (QStringList{DISCORD, ROBLOX, EPIC, STEAM, YT} + five_others) << qsizetype(10) << K[0] << T[0];

        // Four names stay one below the threshold. They are unsorted and include an empty one, to
        // show that the text neither sorts nor drops entries.
        const QStringList four_custom = {QStringLiteral("b.example"), QStringLiteral("a.example"),
                                         QStringLiteral(""), QStringLiteral("10.0.0.1:x")};
        // The empty name leaves two commas with only a blank between them.
        const QString four_joined = QStringLiteral("b.example, a.example, , 10.0.0.1:x");
        QTest::newRow("four custom: rule 8 names all, list order")
            << four_custom << qsizetype(14) << k8(four_joined) << t8(four_joined);
        QTest::newRow("four unnamed defaults: rule 8")
            << five_others.mid(0, 4) << qsizetype(10) << k8(QStringLiteral("Twitch, Twitter/X, Reddit, GitHub"))
            << t8(QStringLiteral("Twitch, Twitter/X, Reddit, GitHub"));

        // Custom names never match a rule of their own, not even in another case
        // or as the host of a default row.
        QTest::newRow("lower-case discord: rule 8")
            << QStringList{QStringLiteral("discord")} << qsizetype(11) << k8(QStringLiteral("discord"))
            << t8(QStringLiteral("discord"));
        QTest::newRow("default host as custom name: rule 8")
            << QStringList{QStringLiteral("discord.com")} << qsizetype(11) << k8(QStringLiteral("discord.com"))
            << t8(QStringLiteral("discord.com"));
        // Steam without the blank would reach rule 8 too, so what this row pins is that the blank
        // stays in the text.
        QTest::newRow("name with padding: rule 8")
            << QStringList{QStringLiteral(" Steam")} << qsizetype(11) << k8(QStringLiteral(" Steam"))
            << t8(QStringLiteral(" Steam"));
        // The name has to come out as typed, even though it looks like a marker for text to be
        // filled in.
        QTest::newRow("placeholder inside a name stays")
            << QStringList{QStringLiteral("{blocked}")} << qsizetype(11) << k8(QStringLiteral("{blocked}"))
            << t8(QStringLiteral("{blocked}"));

        // A short list lowers the threshold to its own length.
        QTest::newRow("total 3, three blocked: rule 1")
            << five_others.mid(0, 3) << qsizetype(3) << K[0] << T[0];
        // With a total of 3 the threshold is 3, so two blocked names are judged by the platform
        // rules, here rule 4.
        QTest::newRow("total 3, two blocked: below rule 1")
            << QStringList{DISCORD, ROBLOX} << qsizetype(3) << K[3] << T[3];
        QTest::newRow("total 3, two unnamed: rule 8")
            << five_others.mid(0, 2) << qsizetype(3) << k8(QStringLiteral("Twitch, Twitter/X"))
            << t8(QStringLiteral("Twitch, Twitter/X"));
        QTest::newRow("total 1, one blocked: rule 1") << QStringList{STEAM} << qsizetype(1) << K[0] << T[0];
        // A total of 0 puts the threshold at 0, and one blocked name exceeds it.
        QTest::newRow("total 0, one blocked: rule 1") << QStringList{STEAM} << qsizetype(0) << K[0] << T[0];
        // The same four names give rule 8 when the total is 10; only the total differs.
        QTest::newRow("total 4, four blocked: rule 1")
            << five_others.mid(0, 4) << qsizetype(4) << K[0] << T[0];
    }

    void suggest()
    {
        QFETCH(QStringList, blocked);
        QFETCH(qsizetype, total);
        QFETCH(QString, kalici);
        QFETCH(QString, tek);

        QCOMPARE(suggest_mode(blocked, QStringLiteral("kalici"), total), kalici);
        // The overload without a kind must answer like the permanent one.
        QCOMPARE(suggest_mode(blocked, total), kalici);
        // The kind is compared exactly: "tek" gets the one-shot text, and so does each near miss
        // of "kalici" in the loop below, such as a capital letter, a dotless ı or a leading blank.
        QCOMPARE(suggest_mode(blocked, QStringLiteral("tek"), total), tek);
        // Every kind other than the permanent one gets the one-shot texts.
        for (const QString& other : {QString(), QStringLiteral("Kalici"), QStringLiteral("kalıcı"),
                                     QStringLiteral(" kalici"), QStringLiteral("servis")})
            QCOMPARE(suggest_mode(blocked, other, total), tek);
    }
};

QTEST_GUILESS_MAIN(TestAdvice)
#include "tst_advice.moc"
