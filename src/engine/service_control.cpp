#include "engine/service_control.h"

#include <chrono>

namespace ostrafen {

using namespace std::chrono_literals;

namespace {

const QString SC = QStringLiteral("sc");

// Searched in this order; a text naming several states reads as the first
// of them in this list, wherever it stands in the text.
struct DurumKalibi {
    QString metin;
    const QString& durum;
};
const DurumKalibi DURUM_KALIPLARI[] = {
    {QStringLiteral("RUNNING"), ServiceState::RUNNING},
    {QStringLiteral("STOPPED"), ServiceState::STOPPED},
    {QStringLiteral("START_PENDING"), ServiceState::STARTING},
    {QStringLiteral("STOP_PENDING"), ServiceState::STOPPING},
};

void son_durumu_bildir(const ServisOrtami& ortam)
{
    ortam.sleep(2s);
    ortam.durum(servis_durumu_kontrol(ortam.runner));
}

} // namespace

QStringList sc_query_args()
{
    return {SC, QStringLiteral("query"), SERVIS_ADI};
}

QStringList sc_stop_args(const QString& servis)
{
    return {SC, QStringLiteral("stop"), servis};
}

QStringList sc_delete_args(const QString& servis)
{
    return {SC, QStringLiteral("delete"), servis};
}

QStringList sc_create_args(const QString& imaj_yolu)
{
    return {SC, QStringLiteral("create"), SERVIS_ADI, QStringLiteral("binPath="), imaj_yolu,
            QStringLiteral("start="), QStringLiteral("auto")};
}

QStringList sc_description_args(const QString& isim)
{
    return {SC, QStringLiteral("description"), SERVIS_ADI, METIN_SERVIS_ACIKLAMASI.arg(isim)};
}

QStringList sc_start_args()
{
    return {SC, QStringLiteral("start"), SERVIS_ADI};
}

QString servis_durumu_sinifla(const CommandResult& sonuc)
{
    if (sonuc.exit_code != 0)
        return ServiceState::NOT_INSTALLED;
    for (const DurumKalibi& k : DURUM_KALIPLARI) {
        if (sonuc.output.contains(k.metin, Qt::CaseSensitive))
            return k.durum;
    }
    return ServiceState::UNKNOWN;
}

QString servis_durumu_kontrol(const CommandRunner& runner)
{
    return servis_durumu_sinifla(runner(sc_query_args()));
}

void kalici_yukle_ilk_adim(const ModKaydi& mod, const LogFn& log)
{
    log(METIN_KALICI_YUKLENIYOR.arg(mod.isim, mod.aciklama), LogLevel::SISTEM);
    if (mod.dns_gerekli)
        log(METIN_DNS_UYARISI, LogLevel::UYARI);
}

void kalici_durdur_ilk_adim(const LogFn& log)
{
    log(METIN_DURDURULUYOR, LogLevel::SISTEM);
}

void servisi_kaldir_ilk_adim(const LogFn& log)
{
    log(METIN_KALDIRMA_BASLADI, LogLevel::SISTEM);
}

void kalici_yukle_isi(const ServisOrtami& ortam, const ModKaydi& mod, const QString& exe_path)
{
    // Whatever is installed goes first; neither result matters beyond its
    // log line, so a missing service passes silently.
    ortam.runner(sc_stop_args(SERVIS_ADI));
    ortam.log(METIN_ESKI_DURDURULDU, LogLevel::BILGI);
    ortam.sleep(1s);
    ortam.runner(sc_delete_args(SERVIS_ADI));
    ortam.log(METIN_ESKI_SILINDI, LogLevel::BILGI);
    ortam.sleep(1s);

    const CommandResult olustur = ortam.runner(sc_create_args(servis_imaj_yolu(mod, exe_path)));
    if (olustur.exit_code == 0) {
        ortam.log(METIN_OLUSTURULDU, LogLevel::BASARI);
        ortam.runner(sc_description_args(mod.isim));
        const CommandResult baslat = ortam.runner(sc_start_args());
        if (baslat.exit_code == 0)
            ortam.log(METIN_BASLATILDI, LogLevel::BASARI);
        else
            ortam.log(METIN_BASLATMA_HATASI.arg(baslat.error), LogLevel::HATA);
    } else {
        ortam.log(METIN_OLUSTURMA_HATASI.arg(QString::number(olustur.exit_code), olustur.error), LogLevel::HATA);
    }
    son_durumu_bildir(ortam);
}

void kalici_durdur_isi(const ServisOrtami& ortam)
{
    const CommandResult durdur = ortam.runner(sc_stop_args(SERVIS_ADI));
    if (durdur.exit_code == 0)
        ortam.log(METIN_DURDURULDU, LogLevel::BASARI);
    else
        ortam.log(METIN_DURDURMA_HATASI.arg(durdur.error), LogLevel::HATA);
    son_durumu_bildir(ortam);
}

void servisi_kaldir_isi(const ServisOrtami& ortam)
{
    for (const QString& ad : KALDIRILACAK_SERVISLER) {
        const CommandResult durdur = ortam.runner(sc_stop_args(ad));
        ortam.log(METIN_AD_DURDURULDU.arg(ad, QString::number(durdur.exit_code)), LogLevel::BILGI);
        ortam.sleep(500ms);
        const CommandResult sil = ortam.runner(sc_delete_args(ad));
        ortam.log(METIN_AD_SILINDI.arg(ad, QString::number(sil.exit_code)),
                  sil.exit_code == 0 ? LogLevel::BILGI : LogLevel::UYARI);
    }
    ortam.log(METIN_KALDIRMA_TAMAM, LogLevel::BASARI);
    son_durumu_bildir(ortam);
}

} // namespace ostrafen
