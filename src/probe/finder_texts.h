#pragma once
// Every text the automatic mode finder shows on its card and in the log.

#include <QString>

namespace ostrafen::FinderText {

// The button, idle and while a search runs.
inline const QString BUTTON = QStringLiteral("Otomatik Mod Bul");
inline const QString BUTTON_ICON = QStringLiteral("✦");
inline const QString CANCEL = QStringLiteral("İptal");
inline const QString CANCEL_ICON = QStringLiteral("■");

// Progress on the card (and, as it changes, in the log). %1 step number,
// %2 number of modes, %3 the mode's isim.
inline const QString PROGRESS_BASELINE = QStringLiteral("Motor kapalıyken temel test yapılıyor…");
inline const QString PROGRESS_MODE = QStringLiteral("Mod %1/%2 — %3 test ediliyor…");
inline const QString PROGRESS_CLOSING = QStringLiteral("Motor kapalıyken kapanış testi yapılıyor…");
// %1 the winner's isim.
inline const QString PROGRESS_CONFIRM = QStringLiteral("Doğrulama — %1 yeniden test ediliyor…");

// Refusals, one log line each (uyari).
inline const QString REFUSE_TEK =
    QStringLiteral("Otomatik mod bulunamaz: tek seferlik oturum çalışıyor. Önce oturumu durdurun.");
inline const QString REFUSE_SERVICE =
    QStringLiteral("Otomatik mod bulunamaz: kalıcı servis çalışıyor veya başlatılıyor. Önce servisi durdurun.");
inline const QString REFUSE_NO_TLS =
    QStringLiteral("Otomatik mod bulunamaz: TLS desteği yok, platform testi SNI engelini göremez. "
                   "Paketi yeniden indirip açın (tls klasörü eksik veya bozuk).");
inline const QString REFUSE_TEST = QStringLiteral("Otomatik mod bulunamaz: platform testi sürüyor. Bitmesini bekleyin.");
// %1 the state the fresh query found (the status card's label).
inline const QString REFUSE_STATE =
    QStringLiteral("Otomatik mod bulunamaz: servis durumu %1. Servis durmuşken veya kurulu değilken deneyin.");
// The user's own platform test asked for during a search.
inline const QString REFUSE_PLATFORM_TEST =
    QStringLiteral("Platform testi yapılamaz: otomatik mod arama sürüyor. Bitmesini bekleyin veya iptal edin.");
// A one-shot start asked for while the finder has an engine of its own.
inline const QString BUSY = QStringLiteral("Otomatik mod arama sürüyor. Önce bitmesini bekleyin veya iptal edin.");

// The progress bar's line: %1 the step under way, %2 the steps of the
// search, %3 the seconds left (estimated).
inline const QString PROGRESS_STEP = QStringLiteral("Adım %1/%2 · yaklaşık %3 sn kaldı");
// The progress bar's name for screen readers; its description is the step line.
inline const QString PROGRESS_NAME = QStringLiteral("Otomatik mod arama ilerlemesi");

// Log lines of a search. %1 the number of blocked entries, %2 their names.
inline const QString LOG_STARTED = QStringLiteral("Otomatik mod arama başladı.");
inline const QString LOG_BASELINE = QStringLiteral("Temel test: %1 engelli platform (%2).");
inline const QString NOTHING_BLOCKED =
    QStringLiteral("Temel testte engelli platform yok; mod aramaya gerek yok.");
// %1 isim, %2 the engine's error.
inline const QString LOG_ENGINE_FAILED = QStringLiteral("Mod arama — %1: motor çalışmadı (%2).");
inline const QString ENGINE_ENDED = QStringLiteral("kendiliğinden kapandı");
// %1 the engine's exit code.
inline const QString ENGINE_EXITED = QStringLiteral("kendiliğinden kapandı, çıkış kodu %1");
inline const QString ENGINE_CRASHED = QStringLiteral("çöktü");
// After ENGINE_EXITED or ENGINE_CRASHED: %1 the engine's last line.
inline const QString ENGINE_LAST_LINE = QStringLiteral("; son satırı: %1");
// A stopped engine outlived ModeFinder::STOP_WAIT; %1 its seconds.
inline const QString STOP_TIMEOUT =
    QStringLiteral("Mod arama durduruldu: önceki motor %1 saniyede kapanmadı; iki motor aynı anda çalıştırılmaz.");
// The baseline failed everywhere as without a network.
inline const QString NO_CONNECTION = QStringLiteral(
    "Hiçbir platforma bağlanılamadı; bilgisayarın çalışan bir internet bağlantısı yok gibi görünüyor. Mod araması yapılmadı.");
// %1 how many of the baseline's blocked entries are still blocked, %2 their names.
inline const QString LOG_CLOSING = QStringLiteral("Kapanış testi: %1 platform hâlâ engelli (%2).");
inline const QString NOT_REPRODUCED = QStringLiteral(
    "Kapanış testinde engel yeniden görülmedi; engelleme doğrulanamadığı için mod önerilmiyor.");
// %1 the winner's isim.
inline const QString NOT_CONFIRMED =
    QStringLiteral("Doğrulama başarısız: %1 ikinci denemede aynı platformları açmadı; mod önerilmiyor.");
inline const QString LOG_CONFIRMED = QStringLiteral("Doğrulama başarılı: %1 aynı platformları yine açtı.");
// One line per mode, as it is done: %1 step, %2 number of modes, %3 isim,
// %4 opened, %5 blocked in the baseline.
inline const QString LOG_MODE_DONE = QStringLiteral("Mod %1/%2 — %3: %4/%5 açıldı");
// The search stops early; %1 the isim of the mode that opened everything.
inline const QString LOG_EARLY_STOP =
    QStringLiteral("%1 engelli platformların hepsini açtı; kalan modlar denenmedi.");
// Said of an engine that was up but not running when its test was due or
// done, whether or not its end had been reported yet.
inline const QString ENGINE_NOT_RUNNING = QStringLiteral("test sırasında çalışmıyordu");
// The best mode's mark in the result table and the report.
inline const QString BEST_MARK = QStringLiteral("★");
// %1 isim, %2 opened, %3 blocked.
inline const QString BEST = QStringLiteral("En iyi mod: %1 (%2/%3 engelli platform açıldı).");
// After BEST or NONE_OPENED: %1 the entries still blocked under it.
inline const QString STILL_BLOCKED = QStringLiteral("Hâlâ engelli: %1.");
inline const QString NONE_LEFT = QStringLiteral("Engelli platform kalmadı.");
inline const QString NONE_OPENED = QStringLiteral("Hiçbir mod engelli platformları açamadı.");
inline const QString CANCELLED = QStringLiteral("Otomatik mod arama iptal edildi.");

// The result table on the card: its heading, a mode whose engine did not run.
inline const QString TABLE_TITLE = QStringLiteral("Sonuç (açılan / engelli):");
inline const QString TABLE_FAILED = QStringLiteral("çalışmadı");
inline const QString TABLE_UNTRIED = QStringLiteral("denenmedi");

// The question at the end. %1 the best mode's isim.
inline const QString ASK_TITLE = QStringLiteral("Kalıcı Servis");
inline const QString ASK_INSTALL =
    QStringLiteral("En iyi mod: %1\n\nBu mod şimdi kalıcı servis olarak kurulsun mu?");

} // namespace ostrafen::FinderText
