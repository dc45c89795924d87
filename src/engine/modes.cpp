/*
 * Builds the two mode catalogues once, during static initialisation, and turns a chosen record
 * into a command line. Names and argument lists are common to both catalogues; only the
 * descriptions and DNS flags differ. The tables are joined purely by position, so an entry added,
 * removed or moved in one must be changed in all of them. The order also matters outside, since
 * the index is what gets stored and selected.
 */
#include "engine/modes.h"

namespace ostrafen {

namespace {

QStringList dns_kuyrugu()
{
    return {QStringLiteral("--dns-addr"), DNS_ADDR_V4, QStringLiteral("--dns-port"), DNS_PORT,
            QStringLiteral("--dnsv6-addr"), DNS_ADDR_V6, QStringLiteral("--dnsv6-port"), DNS_PORT};
}

// The argument lists are shared by both catalogues, index by index.
QList<QStringList> arguman_listeleri()
{
    const QString sni = QStringLiteral("-5");
    const QString guclu = QStringLiteral("-9");
    const QString ttl = QStringLiteral("--set-ttl");
    return {
        QStringList{sni, ttl, QStringLiteral("5")} + dns_kuyrugu(),
        QStringList{ttl, QStringLiteral("3")},
        QStringList{sni},
        QStringList{ttl, QStringLiteral("3")} + dns_kuyrugu(),
        QStringList{sni} + dns_kuyrugu(),
        QStringList{guclu} + dns_kuyrugu(),
        QStringList{guclu},
    };
}

// Must stay above the two catalogues: objects in one source file are initialised in order of
// definition, and katalog() reads this list while building them.
const QStringList ISIMLER = {
    QStringLiteral("Ana Mod  —  Önerilen"),
    QStringLiteral("Alternatif 1  —  Hafif Bypass"),
    QStringLiteral("Alternatif 2  —  SNI Bypass"),
    QStringLiteral("Alternatif 3  —  TTL + DNS"),
    QStringLiteral("Alternatif 4  —  Epic/Steam"),
    QStringLiteral("Alternatif 5  —  TTNet/YouTube"),
    QStringLiteral("Alternatif 6  —  Güçlü Bypass"),
};

QList<ModKaydi> katalog(const QStringList& aciklamalar, const QList<bool>& dns_gerekli)
{
    const QList<QStringList> argumanlar = arguman_listeleri();
    QList<ModKaydi> modlar;
    // This list's length sets the count; a shorter description, argument or flag list would be
    // indexed past its end.
    for (qsizetype i = 0; i < ISIMLER.size(); ++i)
        modlar.append({ISIMLER[i], aciklamalar[i], argumanlar[i], dns_gerekli[i]});
    return modlar;
}

} // namespace

// The flag is true exactly where the arguments lack the DNS tail: indexes 1, 2 and 6.
const QList<ModKaydi> KALICI_MODLAR = katalog(
    {
        QStringLiteral("Çoğu engeli aşar. Discord, Roblox için idealdir. Otomatik DNS kullanır."),
        QStringLiteral("Yalnızca paket süresi ayarlar. DNS'i kendiniz değiştirmeniz gerekir."),
        QStringLiteral("Paket imzasını gizler. DNS'i kendiniz değiştirmeniz gerekir."),
        QStringLiteral("Paket süresi ayarı + Yandex DNS. Discord için etkili."),
        QStringLiteral("SNI bypass + Yandex DNS. Epic Games ve Steam için önerilir."),
        QStringLiteral("Güçlü bypass + Yandex DNS. TTNet ve YouTube için önerilir."),
        QStringLiteral("En agresif mod. DNS'i kendiniz değiştirmeniz gerekir."),
    },
    {false, true, true, false, false, false, true});

const QList<ModKaydi> TEK_SEFERLIK_MODLAR = katalog(
    {
        QStringLiteral("Çoğu engeli aşar. Otomatik DNS ile çalışır. Discord/Roblox için ideal."),
        QStringLiteral("Yalnızca paket süresi ayarlar. Hafif ve hızlı."),
        QStringLiteral("Paket imzasını gizler, DNS değiştirmez."),
        QStringLiteral("Paket süresi ayarı + Yandex DNS. Discord için etkili."),
        QStringLiteral("SNI bypass + Yandex DNS. Epic Games ve Steam için önerilir."),
        QStringLiteral("Güçlü bypass + Yandex DNS. TTNet ve YouTube için önerilir."),
        QStringLiteral("En agresif mod. DNS değiştirmez."),
    },
    {false, false, false, false, false, false, false});

// Only the path is quoted, so it may hold spaces: index 1 gives "<exe_path>" --set-ttl 3.
QString servis_imaj_yolu(const ModKaydi& mod, const QString& exe_path)
{
    // No argument holds a space or a quote, so plain joining is exact.
    return QLatin1Char('"') + exe_path + QLatin1Char('"') + QLatin1Char(' ')
        + mod.argumanlar.join(QLatin1Char(' '));
}

// The path goes in without quotes, as each element is already separate; index 2 gives two
// elements, the path and -5.
QStringList tek_arguman_vektoru(const ModKaydi& mod, const QString& exe_path)
{
    return QStringList{exe_path} + mod.argumanlar;
}

} // namespace ostrafen
