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
inline const QString METIN_TEK_BULUNAMADI = QStringLiteral("Çalışan bir oturum bulunamadı.");

} // namespace ostrafen
