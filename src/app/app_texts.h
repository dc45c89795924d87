/*
 * Holds the window shell's Turkish texts and icon glyphs. As inline constants they are one object
 * across all the files that include them.
 */
#pragma once
// The user-facing texts of the window shell.

#include <QString>

namespace ostrafen::texts {

inline const QString PENCERE_BASLIGI = QStringLiteral("Ostrafen  ·  Türkiye");

// The two tab texts also serve as keys: KeyboardNav finds a tab's button and frame by them and
// compares them with the current tab, so code that names a tab should use the constant and not a
// copied literal.
inline const QString TAB_ANA_PANEL = QStringLiteral("Ana Panel");
inline const QString TAB_ANA_PANEL_IKON = QStringLiteral("⚙");
inline const QString TAB_BILGI = QStringLiteral("Bilgi");
inline const QString TAB_BILGI_IKON = QStringLiteral("ⓘ");

inline const QString GUI_BASLATILDI = QStringLiteral("Ostrafen GUI başlatıldı.");
// Architecture folder name, resource directory.
inline const QString MIMARI_SATIRI = QStringLiteral("Mimari: %1 | Dizin: %2");

// Section cards: title and icon.
inline const QString KART_SERVIS_DURUMU = QStringLiteral("Servis Durumu");
inline const QString KART_SERVIS_DURUMU_IKON = QStringLiteral("◉");
inline const QString KART_KALICI = QStringLiteral("Kalıcı Servis");
inline const QString KART_KALICI_IKON = QStringLiteral("⚙");
inline const QString KART_TEK = QStringLiteral("Tek Seferlik");
inline const QString KART_TEK_IKON = QStringLiteral("⚡");
inline const QString KART_ANTIFAILOVER = QStringLiteral("Anti-Failover Motoru");
inline const QString KART_ANTIFAILOVER_IKON = QStringLiteral("🛡");

} // namespace ostrafen::texts
