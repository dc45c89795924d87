#pragma once
// The tray icon's texts: tooltip, menu entries and notices, word for word.

#include <QString>

namespace ostrafen::tray_texts {

// Tooltip: first line "Ostrafen — {status label}", then, when either is on,
// a second line naming the one-shot session and the watchdog.
inline const QString IPUCU = QStringLiteral("Ostrafen — %1");
inline const QString IPUCU_TEK = QStringLiteral("Tek Seferlik çalışıyor");
inline const QString IPUCU_AF = QStringLiteral("Anti-Failover aktif");
inline const QString IPUCU_AYRAC = QStringLiteral("  ·  ");

// Menu entries. The service, one-shot and platform entries carry the texts
// of the matching card buttons; these are the parts of their own.
inline const QString MENU_GOSTER = QStringLiteral("Paneli Göster");
inline const QString MENU_GIZLE = QStringLiteral("Paneli Gizle");
// %1 the one-shot button's text.
inline const QString MENU_TEK = QStringLiteral("Tek Seferlik: %1");
// %1 the platform test button's text.
inline const QString MENU_PLATFORM = QStringLiteral("Platform Testi: %1");
// %1 the text of the watchdog card's button that applies: stop when on.
inline const QString MENU_AF = QStringLiteral("Anti-Failover: %1");
inline const QString MENU_RAPOR = QStringLiteral("Sorun raporu…");
inline const QString MENU_CIKIS = QStringLiteral("Çıkış");

// Notices.
inline const QString BILDIRIM_BASLIK = QStringLiteral("Ostrafen");
// %1 the new mode's isim.
inline const QString BILDIRIM_FAILOVER = QStringLiteral("Anti-Failover servisi %1 moduyla yeniden kurdu.");
// %1 the status label of the state it left for.
inline const QString BILDIRIM_SERVIS_DURDU = QStringLiteral("Servis kendiliğinden durdu: %1");
inline const QString BILDIRIM_SERVIS_CALISIYOR = QStringLiteral("Servis yeniden çalışıyor.");
// %1 reachable count, %2 platform count.
inline const QString BILDIRIM_PLATFORM = QStringLiteral("Platform testi bitti: %1/%2 erişilebilir.");
// %1 reachable, %2 count, %3 the blocked names joined by ", ".
inline const QString BILDIRIM_PLATFORM_BLOKLU =
    QStringLiteral("Platform testi bitti: %1/%2 erişilebilir — bloklu: %3");
// %1 the finder's one-line summary.
inline const QString BILDIRIM_MOD_ARAMA = QStringLiteral("Mod arama bitti: %1");

} // namespace ostrafen::tray_texts
