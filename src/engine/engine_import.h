#pragma once
// Takes in an engine release the user unpacked somewhere: the chosen folder
// holds x86_64\ and/or x86\ subfolders, or one architecture's files itself.
// Each architecture found is checked, copied into a temporary folder beside
// the panel's engine folder, read back and compared (SHA-256), and only then
// swapped in. A folder that fails anywhere on the way leaves the engine
// folders as they were.

#include "engine/engine_check.h"
#include "engine/engine_copy.h"

#include <QString>
#include <QStringList>

namespace ostrafen {

struct MotorAktarimi {
    QString hata;         // why nothing was taken in; empty on success
    QStringList alinanlar; // the engine folders written, native separators
    QStringList uyarilar; // things left behind that did not stop the import

    bool basarili() const { return hata.isEmpty(); }
};

// Imports `secilen` into `base_dir`\<arch>. `arch` is the machine's
// architecture, which the chosen release must hold; other architectures it
// holds are taken too, and each must pass `denetim`. `islemler` lets tests
// make single copies or removals fail. Blocks.
MotorAktarimi motoru_ice_aktar(const QString& secilen, const QString& base_dir, const QString& arch,
                               const MotorDenetimi& denetim, const DosyaIslemleri& islemler = {});

// Texts, word for word. %1 the chosen folder.
inline const QString METIN_AKTARIM_BASLADI = QStringLiteral("Motor klasörü denetleniyor ve kopyalanıyor: %1");
// %1 the engine folders written.
inline const QString METIN_AKTARIM_TAMAM = QStringLiteral("Motor alındı ve doğrulandı: %1");
// %1 why.
inline const QString METIN_AKTARIM_REDDEDILDI =
    QStringLiteral("Seçilen motor klasörü alınmadı: %1 — motor klasöründeki dosyalara dokunulmadı.");
inline const QString METIN_AKTARIM_MOTOR_YOK =
    QStringLiteral("%1 içinde ostrafen.exe yok (ne kendisinde ne x86_64 ya da x86 alt klasöründe)");
// %1 the folder, %2 what the check found.
inline const QString METIN_AKTARIM_DENETIM = QStringLiteral("%1: %2");
// %1 the architecture found, %2 the machine's.
inline const QString METIN_AKTARIM_MIMARI_YOK =
    QStringLiteral("seçilen klasörde yalnız %1 motoru var; bu bilgisayara %2 motoru gerekir");
inline const QString METIN_AKTARIM_KLASOR_YOK = QStringLiteral("%1 klasörü oluşturulamadı");
inline const QString METIN_AKTARIM_KOPYA = QStringLiteral("%1 kopyalanamadı");
inline const QString METIN_AKTARIM_DOGRULAMA = QStringLiteral("kopya kaynakla aynı değil (%1)");
inline const QString METIN_AKTARIM_YERLESTIRME =
    QStringLiteral("%1 yerine konamadı (klasör kullanımda olabilir; çalışan motoru durdurup yeniden deneyin)");
inline const QString METIN_AKTARIM_ESKI_KALDI = QStringLiteral("Eski motor klasörü silinemedi: %1");

} // namespace ostrafen
