#pragma once
// Every text and icon the platform card and its log lines show.

#include <QString>

namespace ostrafen::PlatformText {

inline const QString CARD_TITLE = QStringLiteral("Platform Erişim Testi");
inline const QString CARD_ICON = QStringLiteral("◎");

// Test button: text and icon before the first test, while testing, after.
inline const QString TEST_BUTTON = QStringLiteral("Platformları Test Et");
inline const QString TEST_BUTTON_RUNNING = QStringLiteral("Test Ediliyor…");
inline const QString TEST_BUTTON_AGAIN = QStringLiteral("Tekrar Test Et");
inline const QString ICON_RUN = QStringLiteral("▶");
inline const QString ICON_RUNNING = QStringLiteral("⟳");

// Result label of a row, and the advice labels before any advice.
inline const QString RESULT_NONE = QStringLiteral("—");
inline const QString RESULT_TESTING = QStringLiteral("Test ediliyor…");
inline const QString RESULT_OK = QStringLiteral("✓ Erişilebilir");
inline const QString RESULT_BLOCKED = QStringLiteral("✗ Erişilemiyor");
// An entry that needed TLS where there was none: only its TCP connection
// could be tried, which says nothing about SNI filtering.
inline const QString RESULT_UNVERIFIED = QStringLiteral("? Doğrulanamadı");
// A result shown from before the engine started or stopped: after the
// row's result, greyed, while the test button offers TEST_BUTTON_STALE.
inline const QString STALE_MARK = QStringLiteral("önceki test");
inline const QString TEST_BUTTON_STALE = QStringLiteral("Yeniden test et");
// The card's summary line: %1 blocked, %2 tested, %3 the blocked names.
inline const QString SUMMARY = QStringLiteral("%1/%2 engelli: %3");
inline const QString SUMMARY_NONE = QStringLiteral("0/%1 engelli");
// A second test asked for while one runs (button, tray).
inline const QString REFUSE_TEST_RUNNING = QStringLiteral("Platform testi zaten sürüyor; bitmesini bekleyin.");
// Beside the advice once the mode finder has a result: %1 the mode's isim.
inline const QString FINDER_NOTE_FOUND = QStringLiteral("Otomatik mod bulucu ölçtü: %1 çalışıyor.");
inline const QString FINDER_NOTE_NONE = QStringLiteral("Otomatik mod bulucu ölçtü: çalışan mod bulunamadı.");
inline const QString ADVICE_NONE = QStringLiteral("—");
inline const QString ADVICE_KALICI_ICON = QStringLiteral("⚙");
inline const QString ADVICE_TEK_ICON = QStringLiteral("⚡");

// Custom-server bar and the remove mark of a custom row.
inline const QString CUSTOM_LABEL = QStringLiteral("+ Özel Sunucu:");
inline const QString CUSTOM_ADD = QStringLiteral("Ekle");
inline const QString REMOVE_MARK = QStringLiteral("✕");

// The entry field's hint; a text beginning with HINT_PREFIX is never added.
inline const QString HINT_PREFIX = QStringLiteral("örn");
inline const QString HINT_EXAMPLE_HOST = QStringLiteral("sunucu.example.com");
inline const QString HINT = QStringLiteral("örn: sunucu.example.com veya sunucu.example.com:8080");

// Why a typed custom server is refused, shown by the field and logged.
inline const QString REFUSE_EMPTY = QStringLiteral("Sunucu adresi boş: bir ad veya IP adresi yazın.");
inline const QString REFUSE_SPACE = QStringLiteral("Sunucu adresinde boşluk olamaz.");
inline const QString REFUSE_SCHEME_ONLY = QStringLiteral("Adreste yalnızca şema var, sunucu adı yok.");
inline const QString REFUSE_SCHEME = QStringLiteral("Yalnızca http:// veya https:// ile başlayan adresler eklenebilir.");
inline const QString REFUSE_PORT = QStringLiteral("Port 1 ile 65535 arasında bir sayı olmalı.");
inline const QString REFUSE_NAME =
    QStringLiteral("Sunucu adında yalnızca harf, rakam, tire ve nokta olabilir; ad nokta veya tireyle başlayıp bitemez.");
inline const QString REFUSE_IPV4 = QStringLiteral("Geçersiz IPv4 adresi.");
inline const QString REFUSE_IPV4_LEADING_ZERO = QStringLiteral(
    "Geçersiz IPv4 adresi: bir bölüm sıfırla başlıyor (ör. 010); bu sekizlik sayı olarak okunabilir, sıfırsız yazın.");
inline const QString REFUSE_IPV6 = QStringLiteral("Geçersiz IPv6 adresi.");
inline const QString REFUSE_OTHER = QStringLiteral("Geçersiz sunucu adresi.");

// Log lines (%1, %2: see the functions that fill them in platforms.h and
// reachability.h).
inline const QString LOG_DUPLICATE = QStringLiteral("'%1' zaten listede.");
inline const QString LOG_ADDED = QStringLiteral("Özel sunucu eklendi: %1:%2");
// A pasted address lost what followed its host and port; %1 that part.
inline const QString LOG_PATH_DROPPED = QStringLiteral("Adresin '%1' kısmı atıldı: yalnızca sunucu ve port test edilir.");
inline const QString LOG_RESULT = QStringLiteral("Platform testi — %1: %2");
inline const QString LOG_RESULT_OK = QStringLiteral("OK");
inline const QString LOG_RESULT_BLOCKED = QStringLiteral("BLOKLU");
inline const QString LOG_RESULT_UNVERIFIED = QStringLiteral("DOĞRULANAMADI");
// A blocked result's line ends in its reason: "… BLOKLU (%1)".
inline const QString LOG_RESULT_REASON = QStringLiteral("%1 (%2)");
inline const QString REASON_INVALID_PORT = QStringLiteral("geçersiz port");
inline const QString REASON_NOT_RESOLVED = QStringLiteral("ad çözümlenemedi");
inline const QString REASON_REFUSED = QStringLiteral("bağlantı reddedildi");
inline const QString REASON_NO_ROUTE = QStringLiteral("ağa ulaşılamıyor");
inline const QString REASON_RESET = QStringLiteral("bağlantı sıfırlandı");
inline const QString REASON_TIMED_OUT = QStringLiteral("zaman aşımı");
inline const QString REASON_HANDSHAKE_CUT = QStringLiteral("TLS el sıkışması kesildi");
inline const QString REASON_CERTIFICATE = QStringLiteral("sertifika bu ad için geçerli değil");
inline const QString REASON_OTHER = QStringLiteral("bağlantı kurulamadı");
inline const QString REASON_NO_TLS = QStringLiteral("TLS yok; yalnızca TCP bağlantısı açıldı");
// Both advice labels when nothing failed but some entries are unverified;
// %1 their names.
inline const QString ADVICE_UNVERIFIED =
    QStringLiteral("%1 doğrulanamadı (TLS desteği yok). Öneri verilemez; paketi yeniden indirip açın.");
// Logged once before the results when TLS entries were only TCP-tested.
inline const QString LOG_NO_TLS =
    QStringLiteral("TLS desteği yok: 443 ve https:// girişleri yalnızca TCP bağlantısıyla test edildi; "
                   "SNI engeli bu testte görünmez.");
// An entry typed as an IP address: its certificate was checked without the
// name. %1 the entry's name.
inline const QString LOG_NAME_UNVERIFIED =
    QStringLiteral("%1: IP adresi olarak girildi; sunucunun adı doğrulanmadı (yalnızca bağlantı ve sertifika zinciri).");
inline const QString LOG_ADVICE_KALICI = QStringLiteral("Kalıcı öneri: %1");
inline const QString LOG_ADVICE_TEK = QStringLiteral("Tek seferlik öneri: %1");

} // namespace ostrafen::PlatformText
