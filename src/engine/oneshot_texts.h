#pragma once
// Every text of the one-shot engine session, word for word.

#include <QString>

namespace ostrafen {

// %1 the mode's isim.
inline const QString METIN_TEK_BASLATILIYOR = QStringLiteral("Tek seferlik başlatılıyor: %1");
inline const QString METIN_TEK_CALISIYOR = QStringLiteral("Ostrafen çalışıyor.");
inline const QString METIN_TEK_SONA_ERDI = QStringLiteral("Ostrafen oturumu sona erdi.");
// %1 the text of the error that stopped the launch.
inline const QString METIN_TEK_BASLATMA_HATASI = QStringLiteral("Başlatma hatası: %1");
// The launch was cancelled before the engine was created.
inline const QString METIN_TEK_BASLATMA_IPTAL = QStringLiteral("motor oluşturulmadan iptal edildi");
inline const QString METIN_TEK_ZATEN_CALISIYOR = QStringLiteral("Zaten çalışan bir oturum var. Önce durdurun.");
inline const QString METIN_TEK_DURDURULDU = QStringLiteral("Tek seferlik oturum durduruldu.");
// A start while the permanent service runs or is starting.
inline const QString METIN_TEK_SERVIS_CALISIYOR =
    QStringLiteral("Kalıcı servis çalışıyor: iki motor aynı paketler için çakışır. Önce servisi durdurun.");
// The protected engine could not be made ready; %1 why.
inline const QString METIN_TEK_MOTOR_HAZIR_DEGIL = QStringLiteral("korumalı motor klasörü hazırlanamadı: %1");
inline const QString METIN_TEK_BULUNAMADI = QStringLiteral("Çalışan bir oturum bulunamadı.");

} // namespace ostrafen
