/*
 * Holds the information tab's wording as inline constants, so each source file that includes the
 * header shares one object per text. InfoTab draws the single strings in its title box, banner,
 * report row and legal notice, and turns each list of Item into a section with one row per entry.
 * The texts are display only: the tab takes no setting from them. Some are trimmed or cut before
 * use, so their spaces and last characters matter.
 */
#pragma once
// Every text of the information tab.

#include <QList>
#include <QString>

namespace ostrafen::InfoText {

// The two leading spaces are drawn as part of the title.
inline const QString TITLE = QStringLiteral("  Ostrafen  —  Türkiye Paketi");
// The outer spaces pad the drawn badge; the tab trims them for the text given to screen readers.
inline const QString MAKER_BADGE = QStringLiteral("  Gelistirici: vellumor  ");
// Neighbouring literals are joined with nothing between them, so each piece keeps its own space at
// the break.
inline const QString DESCRIPTION = QStringLiteral(
    "Ostrafen, Türkiye ISP altyapısı tarafından uygulanan DPI (Deep Packet Inspection) engellerini ve DNS "
    "sansürünü aşmak için tasarlanmış açık kaynaklı bir araçtır. Bu GUI, ostrafen.exe aracını kolayca "
    "yönetmenizi sağlar.");

inline const QString BANNER_MARK = QStringLiteral("[GitHub]");
inline const QString BANNER_TEXT = QStringLiteral(
    "Projenin kaynak koduna erişebilir, sorunları bildirebilir ve katkı sağlayabilirsiniz.");
// For screen readers the tab trims this, drops the last character and trims again: " GitHub'a Git
// › " becomes "GitHub'a Git". The text must therefore end in a one-character arrow, or the last
// letter is lost.
inline const QString BANNER_LINK = QStringLiteral(" GitHub'a Git › ");
// Removed from the project address for the banner.
inline const QString URL_SCHEME = QStringLiteral("https://");

// The problem report row, under the banner.
inline const QString REPORT_TITLE = QStringLiteral("Sorun Raporu");
// This tells the user what the report contains and how the name of their folder is written, so it
// has to change along with the report. The percent signs are literal, as the tab draws the text
// without arg().
inline const QString REPORT_TEXT = QStringLiteral(
    "Yardım isterken bu dosyayı paylaşın: panel ve Windows sürümü, motor ve servis durumu, ayarlar, son test "
    "sonuçları ve canlı log tek bir metin dosyasında. Kullanıcı klasörünüzün adı %USERPROFILE% olarak yazılır.");
inline const QString REPORT_BUTTON = QStringLiteral("Sorun raporu…");

inline const QString LEGAL_TITLE = QStringLiteral("⚠  Yasal Uyarı");
inline const QString LEGAL_TEXT = QStringLiteral(
    "Bu araç yalnızca eğitim ve araştırma amaçlıdır. Kullanımdan doğan sorumluluk tamamen kullanıcıya "
    "aittir. Lütfen bulunduğunuz ülkenin yasalarına uygun hareket edin.");

// One row of a section.
struct Item {
    // Gets a fixed column of InfoTab::ROW_LABEL_CHARS zeros in width, so a longer label gets no
    // extra room.
    QString label;
    // Wraps beside the label and may run over several lines.
    QString description;
};

inline const QString MODES_TITLE = QStringLiteral("Modlar Hakkında");
// The section header joins this and the title with two spaces: "[MOD]  Modlar Hakkında".
inline const QString MODES_ICON = QStringLiteral("[MOD]");
// The options here are prose for the reader; changing them alters only what this page says. The
// ISP list below repeats the mode names, and for Alternatif 4 and 5 their options too, so the two
// lists must be changed together.
inline const QList<Item> MODES = {
    {QStringLiteral("Ana Mod"),
     QStringLiteral("-5 + TTL 5 + DNS Yandex. Çoğu ISP için en iyi başlangıç noktası. Discord, Roblox için önerilir.")},
    {QStringLiteral("Alternatif 1"),
     QStringLiteral("--set-ttl 3. Sadece TTL manipülasyonu yapar. Manuel DNS gereklidir.")},
    {QStringLiteral("Alternatif 2"), QStringLiteral("-5. Sadece SNI bypass. Manuel DNS gereklidir.")},
    {QStringLiteral("Alternatif 3"),
     QStringLiteral("--set-ttl 3 + DNS Yandex. TTL + DNS kombinasyonu. Discord için etkili.")},
    {QStringLiteral("Alternatif 4"), QStringLiteral("-5 + DNS Yandex. Epic Games ve Steam için önerilir.")},
    {QStringLiteral("Alternatif 5"),
     QStringLiteral("-9 + DNS Yandex. TTNet/Türk Telekom kullanıcıları için. YouTube için etkili.")},
    {QStringLiteral("Alternatif 6"), QStringLiteral("-9. Agresif bypass. Manuel DNS gerektirir.")},
};

inline const QString FEATURES_TITLE = QStringLiteral("Özellikler");
inline const QString FEATURES_ICON = QStringLiteral("[INFO]");
// Rows appear in this order; adding an entry adds a row with no change to the tab.
inline const QList<Item> FEATURES = {
    {QStringLiteral("Kalıcı Servis"),
     QStringLiteral("Windows servisi olarak yüklenir. Bilgisayar açıldığında otomatik başlar. SC komutu ile yönetilir.")},
    {QStringLiteral("Tek Seferlik"),
     QStringLiteral("GUI açık kaldığı sürece çalışır. Servis yüklemez, doğrudan exe çalıştırır.")},
    {QStringLiteral("Anti-Failover"),
     QStringLiteral("Servis çökerse otomatik yeniden başlatır ve alternatif modlara geçiş yapar.")},
    {QStringLiteral("Platform Testi"),
     QStringLiteral("Discord, Steam, Epic, YouTube gibi platformlara erişim durumunu test eder ve mod önerisi sunar.")},
    {QStringLiteral("Canlı Log"), QStringLiteral("Tüm işlemler zaman damgalı olarak gerçek zamanlı gösterilir.")},
};

inline const QString ISP_TITLE = QStringLiteral("ISP Önerileri");
inline const QString ISP_ICON = QStringLiteral("[ISP]");
// Refers to modes by the labels used in MODES, as plain text, so a renamed mode is not picked up
// here by itself.
inline const QList<Item> ISP = {
    {QStringLiteral("TTNet / Türk Telekom"), QStringLiteral("Alternatif 5 (-9 + DNS Yandex) veya Ana Mod.")},
    {QStringLiteral("Superonline"),
     QStringLiteral("Alternatif 4 (-5 + DNS Yandex). DNS portu değişikliği gerekebilir.")},
    {QStringLiteral("Vodafone"), QStringLiteral("Ana Mod veya Alternatif 3.")},
    {QStringLiteral("Türkcell Fiber"), QStringLiteral("Ana Mod. Sorun yaşanırsa Alternatif 5 deneyin.")},
};

} // namespace ostrafen::InfoText
