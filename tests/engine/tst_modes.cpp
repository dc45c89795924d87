/*
 * Checks the two mode lists, the permanent and the one-shot one, against a table written out by
 * hand, and the two command forms built from their entries. Each row gives an index that must name
 * the same mode with the same arguments in both lists, while the description may differ. The row's
 * arguments then serve as the expected tail of the quoted service path and of the argument vector.
 * A last test pins the exact shape of the longest and the shortest command.
 */
#include "engine/modes.h"

#include <QTest>

using namespace ostrafen;

namespace {
// The space in the folder name matters: without quotes the service path would break in two there,
// while the argument vector must keep it whole and unquoted.
const QString EXE = QStringLiteral("C:\\Program Files\\Ostrafen\\x86_64\\ostrafen.exe");

// The eight trailing elements shared by the modes that set DNS themselves: address and port for
// IPv4, then the same for IPv6. The order counts, because argument lists are compared element by
// element.
QStringList dns()
{
    return {QStringLiteral("--dns-addr"), DNS_ADDR_V4, QStringLiteral("--dns-port"), QStringLiteral("1253"),
            QStringLiteral("--dnsv6-addr"), DNS_ADDR_V6, QStringLiteral("--dnsv6-port"), QStringLiteral("1253")};
}
} // namespace

class TestModes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("isim");
        QTest::addColumn<QString>("kalici_aciklama");
        QTest::addColumn<QString>("tek_aciklama");
        QTest::addColumn<QStringList>("argumanlar");
        // This is the value of the permanent list only. It is true in just those rows whose
        // arguments lack the DNS tail, where the user has to change DNS by hand.
        QTest::addColumn<bool>("dns_gerekli");

        const QString sni = QStringLiteral("-5"), guclu = QStringLiteral("-9"), ttl = QStringLiteral("--set-ttl");
        // The longest command: three elements of its own and the eight of the DNS tail make 11,
        // the number counted again in command_line_shapes.
        QTest::newRow("0") << 0 << QStringLiteral("Ana Mod  —  Önerilen")
                           << QStringLiteral("Çoğu engeli aşar. Discord, Roblox için idealdir. Otomatik DNS kullanır.")
                           << QStringLiteral("Çoğu engeli aşar. Otomatik DNS ile çalışır. Discord/Roblox için ideal.")
                           << (QStringList{sni, ttl, QStringLiteral("5")} + dns()) << false;
        QTest::newRow("1") << 1 << QStringLiteral("Alternatif 1  —  Hafif Bypass")
                           << QStringLiteral("Yalnızca paket süresi ayarlar. DNS'i kendiniz değiştirmeniz gerekir.")
                           << QStringLiteral("Yalnızca paket süresi ayarlar. Hafif ve hızlı.")
                           << QStringList{ttl, QStringLiteral("3")} << true;
        QTest::newRow("2") << 2 << QStringLiteral("Alternatif 2  —  SNI Bypass")
                           << QStringLiteral("Paket imzasını gizler. DNS'i kendiniz değiştirmeniz gerekir.")
                           << QStringLiteral("Paket imzasını gizler, DNS değiştirmez.") << QStringList{sni} << true;
        QTest::newRow("3") << 3 << QStringLiteral("Alternatif 3  —  TTL + DNS")
                           << QStringLiteral("Paket süresi ayarı + Yandex DNS. Discord için etkili.")
                           << QStringLiteral("Paket süresi ayarı + Yandex DNS. Discord için etkili.")
                           << (QStringList{ttl, QStringLiteral("3")} + dns()) << false;
        QTest::newRow("4") << 4 << QStringLiteral("Alternatif 4  —  Epic/Steam")
                           << QStringLiteral("SNI bypass + Yandex DNS. Epic Games ve Steam için önerilir.")
                           << QStringLiteral("SNI bypass + Yandex DNS. Epic Games ve Steam için önerilir.")
                           << (QStringList{sni} + dns()) << false;
        QTest::newRow("5") << 5 << QStringLiteral("Alternatif 5  —  TTNet/YouTube")
                           << QStringLiteral("Güçlü bypass + Yandex DNS. TTNet ve YouTube için önerilir.")
                           << QStringLiteral("Güçlü bypass + Yandex DNS. TTNet ve YouTube için önerilir.")
                           << (QStringList{guclu} + dns()) << false;
        QTest::newRow("6") << 6 << QStringLiteral("Alternatif 6  —  Güçlü Bypass")
                           << QStringLiteral("En agresif mod. DNS'i kendiniz değiştirmeniz gerekir.")
                           << QStringLiteral("En agresif mod. DNS değiştirmez.") << QStringList{guclu} << true;
    }

    void catalogue()
    {
        QFETCH(int, index);
        QFETCH(QString, isim);
        QFETCH(QString, kalici_aciklama);
        QFETCH(QString, tek_aciklama);
        QFETCH(QStringList, argumanlar);
        QFETCH(bool, dns_gerekli);

        // The sizes are checked before at() is used, because an index past the end is a fatal
        // error there rather than a failed test. Rows 0 to 6 then cover both lists completely.
        QCOMPARE(KALICI_MODLAR.size(), 7);
        QCOMPARE(TEK_SEFERLIK_MODLAR.size(), 7);
        const ModKaydi& k = KALICI_MODLAR.at(index);
        const ModKaydi& t = TEK_SEFERLIK_MODLAR.at(index);
        QCOMPARE(k.isim, isim);
        QCOMPARE(t.isim, isim);
        // The description is the one text that may differ between the lists, so each is compared
        // with its own column.
        QCOMPARE(k.aciklama, kalici_aciklama);
        QCOMPARE(t.aciklama, tek_aciklama);
        QCOMPARE(k.argumanlar, argumanlar);
        QCOMPARE(t.argumanlar, argumanlar);
        QCOMPARE(k.dns_gerekli, dns_gerekli);
        // The one-shot list never sets the flag, even in the rows where the permanent entry does,
        // so this does not use the column.
        QCOMPARE(t.dns_gerekli, false);
        // The DNS remark and the DNS tail never disagree.
        QCOMPARE(k.dns_gerekli, !argumanlar.contains(QStringLiteral("--dns-addr")));

        // Service form: the quoted path, one space, the arguments joined by
        // single spaces.
        QCOMPARE(servis_imaj_yolu(k, EXE),
                 QLatin1Char('"') + EXE + QStringLiteral("\" ") + argumanlar.join(QLatin1Char(' ')));
        // Child form: the unquoted path, then each argument as its own element.
        QCOMPARE(tek_arguman_vektoru(t, EXE), QStringList{EXE} + argumanlar);
    }

    void command_line_shapes()
    {
        const QString img = servis_imaj_yolu(KALICI_MODLAR.at(0), EXE);
        QVERIFY(img.startsWith(QLatin1Char('"') + EXE + QStringLiteral("\" ")));
        // The 3 skips the opening quote, the closing quote and the space after it. Splitting the
        // rest at single spaces must give exactly 11 parts; a doubled space would add an empty
        // one.
        QCOMPARE(img.mid(EXE.size() + 3).split(QLatin1Char(' ')).size(), 11);
        QVERIFY(!img.endsWith(QLatin1Char(' ')));
        // The path is the first element here, so the 11 arguments make 12.
        QCOMPARE(tek_arguman_vektoru(TEK_SEFERLIK_MODLAR.at(0), EXE).size(), 12);
        // With one argument the whole result can be written out: a single space after the closing
        // quote and nothing behind the -9.
        QCOMPARE(servis_imaj_yolu(KALICI_MODLAR.at(6), EXE), QLatin1Char('"') + EXE + QStringLiteral("\" -9"));
        QCOMPARE(tek_arguman_vektoru(TEK_SEFERLIK_MODLAR.at(6), EXE), (QStringList{EXE, QStringLiteral("-9")}));
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
