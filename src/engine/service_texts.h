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
// The install's first stop and delete, when they had nothing to act on.
inline const QString METIN_ESKI_YOK = QStringLiteral("Kurulu eski servis yoktu.");
// %1 the reason the command gave.
inline const QString METIN_ESKI_DURDURULAMADI = QStringLiteral("Eski servis durdurulamadı: %1");
inline const QString METIN_ESKI_SILINEMEDI = QStringLiteral("Eski servis silinemedi: %1");
inline const QString METIN_OLUSTURULDU = QStringLiteral("Servis oluşturuldu.");
inline const QString METIN_BASLATILDI = QStringLiteral("Servis başlatıldı!");
// %1 the start command's error text (may be empty).
inline const QString METIN_BASLATMA_HATASI = QStringLiteral("Başlatma hatası: %1");
// %1 exit code, %2 the create command's error text.
inline const QString METIN_OLUSTURMA_HATASI = QStringLiteral("Servis oluşturma hatası [%1]: %2");
// The service description; %1 the mode's isim.
inline const QString METIN_SERVIS_ACIKLAMASI = QStringLiteral("Türkiye için DNS zorlamasını kaldırır. %1");

// The engine folder copied to the protected folder (install, and a
// failover or a one-shot start that finds none); %1 the copy's folder.
inline const QString METIN_KOPYALANDI = QStringLiteral("Motor klasörü korumalı konuma kopyalandı ve doğrulandı: %1");
// Why a copy failed (the %1 of the lines below).
inline const QString METIN_KOPYA_KAYNAK_YOK = QStringLiteral("kaynak klasör yok (%1)");
inline const QString METIN_KOPYA_KOK_YOK = QStringLiteral("Program Files klasörü bulunamadı");
inline const QString METIN_KOPYA_ESKISI_SILINEMEDI = QStringLiteral("eski kopyadaki %1 silinemedi (kullanımda olabilir)");
inline const QString METIN_KOPYA_KLASOR_YOK = QStringLiteral("%1 klasörü oluşturulamadı");
inline const QString METIN_KOPYA_DOSYA = QStringLiteral("%1 yazılamadı");
inline const QString METIN_KOPYA_DOGRULANAMADI = QStringLiteral("kopya kaynakla aynı değil (%1)");
// %1 the link's path.
inline const QString METIN_KOPYA_BAGLANTI =
    QStringLiteral("%1 bir bağlantı (sembolik bağ ya da junction); motor klasöründe bağlantı kabul edilmez");
// The protected root: %1 its path, %2 the system's reason.
inline const QString METIN_KOPYA_KOK_OLUSTURULAMADI = QStringLiteral("%1 klasörü oluşturulamadı: %2");
inline const QString METIN_KOPYA_KLASOR_DEGIL = QStringLiteral("aynı adda bir dosya var");
// %1 the root, %2 who could write, %3 why the correction failed.
inline const QString METIN_KOPYA_KOK_HAKLARI =
    QStringLiteral("%1 klasöründe yönetici olmayanlar değişiklik yapabiliyor (%2) ve haklar düzeltilemedi: %3");
// A folder where a copy would go that no copy of this panel made: %1.
inline const QString METIN_KOPYA_YABANCI = QStringLiteral("%1 bu panelin yaptığı bir kopya değil; dokunulmadı");
// %1 the folder that could not be moved.
inline const QString METIN_KOPYA_YER_DEGISMEDI = QStringLiteral("%1 taşınamadı (içindeki bir dosya kullanımda olabilir)");

// The steps of a service change, as its error line names them.
inline const QString METIN_ADIM_KOPYALAMA = QStringLiteral("kopyalama");
inline const QString METIN_ADIM_DOGRULAMA = QStringLiteral("doğrulama");
inline const QString METIN_ADIM_BEKLEME = QStringLiteral("durmasını bekleme");
inline const QString METIN_ADIM_SILME_ESKI = QStringLiteral("eski servisi silme");
inline const QString METIN_ADIM_DEGISIM = QStringLiteral("klasör değişimi");
inline const QString METIN_ADIM_OLUSTURMA = QStringLiteral("oluşturma");
// The one error line of a service change that failed: %1 the step, %2 why.
// The service that was installed stays as it was.
inline const QString METIN_DEGISIM_HATASI =
    QStringLiteral("Servis değiştirilemedi (adım: %1): %2 — kurulu servis olduğu gibi bırakıldı.");
// %1 seconds waited, %2 the state's internal name.
inline const QString METIN_DURMADI = QStringLiteral("servis %1 sn içinde durmadı (durum: %2)");
// After a failure that came after the old service was deleted.
inline const QString METIN_ESKI_GERI_KURULDU = QStringLiteral("Eski servis önceki yapılandırmasıyla yeniden oluşturuldu.");
// %1 why.
inline const QString METIN_ESKI_GERI_KURULAMADI = QStringLiteral("Eski servis yeniden oluşturulamadı: %1");

// Stop.
inline const QString METIN_DURDURULUYOR = QStringLiteral("Servis durduruluyor…");
inline const QString METIN_DURDURULDU = QStringLiteral("Servis durduruldu.");
// %1 the stop command's error text.
inline const QString METIN_DURDURMA_HATASI = QStringLiteral("Durdurma hatası: %1");

// A success line stands only once the state that bears it out is shown;
// when the final state says otherwise, these stand instead (%1 the state's
// internal name).
inline const QString METIN_OLUSTURMA_TEYITSIZ = QStringLiteral("Servis oluşturuldu, ancak artık bulunamıyor (durum: %1).");
inline const QString METIN_BASLATMA_TEYITSIZ =
    QStringLiteral("Başlatma komutu kabul edildi, ancak servis çalışmıyor (durum: %1).");
inline const QString METIN_DURDURMA_TEYITSIZ =
    QStringLiteral("Durdurma komutu kabul edildi, ancak servis durmadı (durum: %1).");
inline const QString METIN_KALDIRMA_TEYITSIZ =
    QStringLiteral("Kaldırma komutları bitti, ancak servis hâlâ kayıtlı (durum: %1).");

// Removal: the question box, then the job's lines (%1 service name, %2 code).
inline const QString METIN_KALDIRMA_ONAY_BASLIGI = QStringLiteral("Onay");
inline const QString METIN_KALDIRMA_ONAY_SORUSU =
    QStringLiteral("Ostrafen servisi ve WinDivert sürücüsü kaldırılacak.\n\nDevam edilsin mi?");
inline const QString METIN_KALDIRMA_BASLADI = QStringLiteral("Servis kaldırma başladı…");
inline const QString METIN_AD_DURDURULDU = QStringLiteral("%1 durduruldu (kod: %2)");
inline const QString METIN_AD_SILINDI = QStringLiteral("%1 silindi (kod: %2)");
inline const QString METIN_KALDIRMA_TAMAM = QStringLiteral("Kaldırma işlemi tamamlandı!");
// When a step failed for a reason other than "nothing to stop or delete";
// %1 the failed steps, joined by METIN_ADIM_AYIRACI.
inline const QString METIN_KALDIRMA_EKSIK = QStringLiteral("Kaldırma işlemi tamamlanamadı! Başarısız: %1");
// One failed step: %1 service name, %2 exit code.
inline const QString METIN_ADIM_DURDURMA = QStringLiteral("%1 durdurma (kod: %2)");
inline const QString METIN_ADIM_SILME = QStringLiteral("%1 silme (kod: %2)");
inline const QString METIN_ADIM_AYIRACI = QStringLiteral(", ");

// The removal's last step: the copies of the engine it made (%1 each
// copy's folder). A file of a copy that could not be deleted (%1) is one
// warning each and a failed step. Files it did not make stay, told once
// (%1 the root).
inline const QString METIN_KOPYA_SILINDI = QStringLiteral("Korumalı motor kopyası silindi: %1");
inline const QString METIN_KOPYA_KILITLI =
    QStringLiteral("Silinemedi: %1 — dosya kullanımda olabilir; bilgisayarı yeniden başlatıp kaldırmayı tekrarlayın.");
inline const QString METIN_ADIM_DOSYA_SILME = QStringLiteral("%1 silme");
inline const QString METIN_KOK_KALDI = QStringLiteral("%1 içinde panelin yapmadığı dosyalar var; onlara dokunulmadı.");

// A press while another service operation (or a failover) is under way.
inline const QString METIN_ISLEM_SURUYOR =
    QStringLiteral("Başka bir servis işlemi sürüyor. Bitmesini bekleyin ve yeniden deneyin.");

// The engine file is missing; %1 its path. At `hata` before an operation
// (which then runs no command), at `uyari` once at start-up.
inline const QString METIN_MOTOR_YOK =
    QStringLiteral("Motor dosyası bulunamadı: %1 — Ostrafen motor dosyaları (ostrafen.exe ve WinDivert "
                   "dosyaları) panelin yanındaki klasörde olmalı.");

// The reason of an sc command ended at its time limit; %1 the limit in seconds.
inline const QString METIN_SC_ZAMAN_ASIMI = QStringLiteral("Komut %1 sn içinde bitmedi; zaman aşımı, sonlandırıldı.");

} // namespace ostrafen
