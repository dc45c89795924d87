#pragma once
// Every text that the service procedures show, word for word. Placeholders
// are filled in one QString::arg call, so a value that itself holds "%1" is
// never substituted again.

#include <QString>

namespace ostrafen {

// Install-and-start: %1 isim, %2 aciklama.
inline const QString METIN_KALICI_YUKLENIYOR = QStringLiteral("Kalıcı mod yükleniyor: %1 — %2");
inline const QString METIN_DNS_UYARISI = QStringLiteral("Bu mod için Windows'tan DNS değişikliği yapmanız gerekiyor!");
inline const QString METIN_ESKI_DURDURULDU = QStringLiteral("Eski servis durduruldu.");
inline const QString METIN_ESKI_SILINDI = QStringLiteral("Eski servis silindi.");
inline const QString METIN_OLUSTURULDU = QStringLiteral("Servis oluşturuldu.");
inline const QString METIN_BASLATILDI = QStringLiteral("Servis başlatıldı!");
// %1 the start command's error text (may be empty).
inline const QString METIN_BASLATMA_HATASI = QStringLiteral("Başlatma hatası: %1");
// %1 exit code, %2 the create command's error text.
inline const QString METIN_OLUSTURMA_HATASI = QStringLiteral("Servis oluşturma hatası [%1]: %2");
// The service description; %1 the mode's isim.
inline const QString METIN_SERVIS_ACIKLAMASI = QStringLiteral("Türkiye için DNS zorlamasını kaldırır. %1");

// Stop.
inline const QString METIN_DURDURULUYOR = QStringLiteral("Servis durduruluyor…");
inline const QString METIN_DURDURULDU = QStringLiteral("Servis durduruldu.");
// %1 the stop command's error text.
inline const QString METIN_DURDURMA_HATASI = QStringLiteral("Durdurma hatası: %1");

// Removal: the question box, then the job's lines (%1 service name, %2 code).
inline const QString METIN_KALDIRMA_ONAY_BASLIGI = QStringLiteral("Onay");
inline const QString METIN_KALDIRMA_ONAY_SORUSU =
    QStringLiteral("Ostrafen servisi ve WinDivert sürücüsü kaldırılacak.\n\nDevam edilsin mi?");
inline const QString METIN_KALDIRMA_BASLADI = QStringLiteral("Servis kaldırma başladı…");
inline const QString METIN_AD_DURDURULDU = QStringLiteral("%1 durduruldu (kod: %2)");
inline const QString METIN_AD_SILINDI = QStringLiteral("%1 silindi (kod: %2)");
inline const QString METIN_KALDIRMA_TAMAM = QStringLiteral("Kaldırma işlemi tamamlandı!");

} // namespace ostrafen
