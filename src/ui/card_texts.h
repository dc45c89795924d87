#pragma once
// The texts of the status card, the permanent-service card and the one-shot
// card, word for word.

#include <QString>

namespace ostrafen::texts {

// Status card.
inline const QString DURUM_KONTROL_EDILIYOR = QStringLiteral("Kontrol ediliyor…");
inline const QString DURUM_DETAY_YOK = QStringLiteral("—");
// %1 the architecture folder name.
inline const QString DURUM_DETAY = QStringLiteral("Servis: Ostrafen  ·  %1");
inline const QString YENILE = QStringLiteral("⟳");
inline const QString KALDIR = QStringLiteral("Servisi ve Sürücüyü Kaldır");
inline const QString KALDIR_IKON = QStringLiteral("✕");

// The mode the installed service runs, read from its configuration: %1 the
// mode's name ("Alternatif 1 — Hafif Bypass"). "Çalışan" while it runs or is
// on its way, "Kurulu" while it stands stopped.
inline const QString CALISAN_MOD = QStringLiteral("Çalışan mod: %1");
inline const QString KURULU_MOD = QStringLiteral("Kurulu mod: %1");
inline const QString BILINMEYEN_ARGUMANLAR = QStringLiteral("bilinmeyen argümanlar");
// A service whose engine lies outside a protected folder; the line's
// tooltip is the engine's path, and pressing it offers a new install.
inline const QString KORUMASIZ_SERVIS = QStringLiteral("⚠ Servis korumasız bir klasörden çalışıyor");
inline const QString KORUMASIZ_SORU_BASLIGI = QStringLiteral("Korumasız servis");
// %1 the mode's isim.
inline const QString KORUMASIZ_SORU =
    QStringLiteral("Servisin motoru, başka programların değiştirebileceği bir klasörde.\n\n"
                   "Servis korumalı motor klasöründen yeniden kurulsun mu? (Mod: %1)");

// Beside the permanent-mode list when the service holds another mode than
// the one selected there; %1 as above.
inline const QString SERVISTEKI_MOD_FARKLI = QStringLiteral("⚠ Servisteki mod farklı: %1");

// What a pressed button reads until its procedure's final state arrives.
inline const QString YUKLENIYOR = QStringLiteral("Yükleniyor…");
inline const QString DURDURULUYOR_BTN = QStringLiteral("Durduruluyor…");
inline const QString KALDIRILIYOR = QStringLiteral("Kaldırılıyor…");
// The refresh button while its query runs.
inline const QString YENILENIYOR = QStringLiteral("…");

// The state texts.
inline const QString DURUM_CALISIYOR = QStringLiteral("ÇALIŞIYOR");
inline const QString DURUM_DURDURULDU = QStringLiteral("DURDURULDU");
inline const QString DURUM_BASLATILIYOR = QStringLiteral("BAŞLATILIYOR…");
inline const QString DURUM_DURDURULUYOR = QStringLiteral("DURDURULUYOR…");
inline const QString DURUM_KURULU_DEGIL = QStringLiteral("KURULU DEĞİL");
inline const QString DURUM_BILINMIYOR = QStringLiteral("BİLİNMİYOR");
inline const QString DURUM_TANIMSIZ = QStringLiteral("?");
// What the state label says while a procedure runs, until its final state.
inline const QString DURUM_KURULUYOR = QStringLiteral("KURULUYOR…");
inline const QString DURUM_KALDIRILIYOR = QStringLiteral("KALDIRILIYOR…");

// The log line of a state query started by the user or at start-up; %1 the
// state's internal name.
inline const QString SERVIS_DURUMU_SATIRI = QStringLiteral("Servis durumu: %1");

// Mode rows of the two service cards.
inline const QString MOD_ETIKETI = QStringLiteral("Mod:");
// %1 isim, %2 aciklama.
inline const QString MOD_SECENEGI = QStringLiteral("%1  —  %2");
inline const QString MANUEL_DNS_NOTU = QStringLiteral("  ⚠ Manuel DNS gerekli");

// Permanent-service toggle.
inline const QString KALICI_YUKLE = QStringLiteral("Servisi Yükle ve Başlat");
inline const QString KALICI_YUKLE_IKON = QStringLiteral("▶");
inline const QString KALICI_DURDUR = QStringLiteral("Servisi Durdur");
inline const QString KALICI_DURDUR_IKON = QStringLiteral("■");

// One-shot toggle.
inline const QString TEK_BASLAT = QStringLiteral("Başlat");
inline const QString TEK_BASLAT_IKON = QStringLiteral("▶");
inline const QString TEK_DURDUR = QStringLiteral("Çalışıyor — Durdur");
inline const QString TEK_DURDUR_IKON = QStringLiteral("■");

} // namespace ostrafen::texts
