#include "engine/antifailover.h"

#include "engine/handoff.h"
#include "engine/sc_runner.h"
#include "engine/service_control.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ostrafen {

using namespace std::chrono_literals;

namespace {

using Durum = AntifailoverMotoru::Durum;

bool saglikli(const QString& durum)
{
    return durum == ServiceState::RUNNING || durum == ServiceState::STARTING;
}

// True while this loop is still the current, switched-on one.
bool devam_et(Durum& d, std::uint64_t nesil)
{
    std::lock_guard<std::mutex> lock(d._lock);
    return d.aktif && d.nesil == nesil;
}

void _failover(Durum& d, std::uint64_t nesil)
{
    int hedef = 0;
    {
        std::lock_guard<std::mutex> lock(d._lock);
        hedef = (d.mevcut_mod_index + 1) % static_cast<int>(d.modlar.size());
    }
    // Never two command sequences at once: the user's procedure goes on,
    // and the counter, left as it is, brings the failover back at the next
    // failed poll.
    const ServisIslemKilidi::Tutucu tutucu = ServisIslemKilidi::al(d.kilit);
    if (!tutucu) {
        d.log(METIN_AF_ERTELENDI, LogLevel::UYARI);
        return;
    }
    const MotorYeri& yer = d.yer;
    const MotorKopyasi& kopya = yer.kopya();
    const bool kopya_gerek = !yer.yerinde() && !kopya_yerinde(kopya);
    // Deleting a service that cannot be created again helps nobody.
    // The check asked for looks at the engine folder beside the panel; a
    // verified copy already in place needs only its own engine.
    AntifailoverMotoru::MotorSorunuFn motor_sorunu;
    if (kopya_gerek || yer.yerinde()) {
        std::lock_guard<std::mutex> lock(d._lock);
        motor_sorunu = d.motor_sorunu_fn;
    }
    const QString gereken = kopya_gerek ? kopya.kaynak_motor() : yer.motor();
    const QString sorun = motor_sorunu ? motor_sorunu()
        : motor_dosyasi_var(gereken)   ? QString()
                                       : METIN_MOTOR_YOK.arg(gereken);
    if (!sorun.isEmpty()) {
        d.log(sorun, LogLevel::HATA);
        return;
    }
    const ModKaydi& mod = d.modlar.at(hedef);
    d.log(METIN_AF_FAILOVER.arg(mod.isim), LogLevel::UYARI);

    ServisDegisimi degisim;
    degisim.imaj_yolu = servis_imaj_yolu(mod, yer.motor());
    if (kopya_gerek) {
        const KopyaHatasi hata = kopyayi_degisime_bagla(yer, degisim);
        if (hata.var()) {
            d.log(METIN_AF_BASARISIZ.arg(METIN_DEGISIM_HATASI.arg(hata.adim, hata.neden)), LogLevel::HATA);
            return;
        }
        d.log(METIN_KOPYALANDI.arg(kopya.hedef()), LogLevel::BILGI);
    }
    const DegisimSonucu sonuc = servisi_degistir(ServisOrtami{d.runner, d.sleep, d.log, {}}, degisim);
    if (kopya_gerek)
        kaybeden_kopyayi_sil(yer, sonuc);

    // The counter stays at max_hata or above after a failure, so the next
    // failed poll tries the same target again.
    if (!sonuc.olusturuldu()) {
        d.log(METIN_AF_BASARISIZ.arg(sonuc.adim == METIN_ADIM_OLUSTURMA
                                         ? sonuc.neden
                                         : METIN_DEGISIM_HATASI.arg(sonuc.adim, sonuc.neden)),
              LogLevel::HATA);
        return;
    }
    const CommandResult baslat = d.runner(sc_start_args());
    if (baslat.exit_code != 0) {
        d.log(METIN_AF_BASARISIZ.arg(hata_nedeni(baslat)), LogLevel::HATA);
        return;
    }
    AntifailoverMotoru::FailoverFn bildir;
    {
        std::lock_guard<std::mutex> lock(d._lock);
        if (d.nesil == nesil) {
            d.mevcut_mod_index = hedef;
            d.hata_sayaci = 0;
            bildir = d.failover_fn;
        }
    }
    d.log(METIN_AF_BASARILI.arg(mod.isim), LogLevel::BASARI);
    if (bildir)
        bildir(mod);
}

void _dongu(const std::shared_ptr<Durum>& dp, std::uint64_t nesil)
{
    Durum& d = *dp;
    for (;;) {
        if (!devam_et(d, nesil))
            break;
        std::int64_t aralik = 0;
        {
            std::lock_guard<std::mutex> lock(d._lock);
            aralik = std::clamp<std::int64_t>(d.kontrol_araligi, 0, AF_EN_UZUN_ARALIK);
        }
        d.sleep(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(aralik)));
        if (!devam_et(d, nesil))
            break;

        // From here the poll runs to its end, failover included, even if
        // the watchdog is switched off meanwhile.
        const ServisSorgusu sorgu = servis_sorgula(d.runner);
        d.durum_guncelle(sorgu.durum);
        // sc could not be run: the service may be fine, so this poll says
        // nothing about it either way.
        if (!sorgu.calisti) {
            d.log(METIN_AF_SORGU_YAPILAMADI.arg(sorgu.neden), LogLevel::UYARI);
            continue;
        }

        const bool saglam = saglikli(sorgu.durum);
        int sayac = 0;
        bool sifirlandi = false;
        {
            std::lock_guard<std::mutex> lock(d._lock);
            // Switched off and on again while this poll ran: the counter is
            // the new loop's now.
            if (d.nesil != nesil)
                break;
            if (saglam) {
                sifirlandi = d.hata_sayaci > 0;
                d.hata_sayaci = 0;
            } else {
                sayac = ++d.hata_sayaci;
            }
        }
        if (!saglam) {
            d.log(METIN_AF_YANIT_YOK.arg(QString::number(sayac), QString::number(d.max_hata), sorgu.durum),
                  LogLevel::UYARI);
            if (sayac >= d.max_hata) {
                d.log(METIN_AF_MAKSIMUM, LogLevel::HATA);
                _failover(d, nesil);
            }
        } else if (sifirlandi) {
            d.log(METIN_AF_TEKRAR_CALISIYOR, LogLevel::BASARI);
        }
    }
    std::lock_guard<std::mutex> lock(d._lock);
    --d.yasayan_dongu;
}

} // namespace

std::int64_t aralik_coz(const QString& metin)
{
    const QString t = metin.trimmed();
    qsizetype i = 0;
    bool negatif = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negatif = t[i] == QLatin1Char('-');
        ++i;
    }
    const QStringView rakamlar = QStringView(t).mid(i);
    if (rakamlar.isEmpty())
        return 5;
    for (const QChar c : rakamlar) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 5;
    }
    if (negatif)
        return 3;
    // Too many digits for the type is still a whole number: the longest
    // interval stands in for it.
    bool ok = false;
    const qlonglong n = rakamlar.toLongLong(&ok);
    if (!ok || n > AF_EN_UZUN_ARALIK)
        return AF_EN_UZUN_ARALIK;
    return std::max<std::int64_t>(n, 3);
}

AntifailoverMotoru::AntifailoverMotoru(LogFn log_fn, StatusFn durum_fn, MotorYeri yer, CommandRunner runner,
                                       SleepFn sleep, std::shared_ptr<ServisIslemKilidi> kilit)
    : _d(std::make_shared<Durum>())
{
    _d->log = std::move(log_fn);
    _d->durum_guncelle = std::move(durum_fn);
    _d->yer = std::move(yer);
    _d->kilit = kilit ? std::move(kilit) : std::make_shared<ServisIslemKilidi>();
    _d->runner = runner ? std::move(runner) : CommandRunner(&sc_komutu_calistir);
    _d->sleep = sleep ? std::move(sleep) : SleepFn([](std::chrono::milliseconds ms) {
        std::this_thread::sleep_for(ms);
    });
}

void AntifailoverMotoru::baslat(int baslangic_mod_index)
{
    std::uint64_t nesil = 0;
    {
        std::lock_guard<std::mutex> lock(_d->_lock);
        if (_d->aktif)
            return;
        _d->aktif = true;
        _d->mevcut_mod_index = baslangic_mod_index;
        _d->hata_sayaci = 0;
        nesil = ++_d->nesil;
        ++_d->yasayan_dongu;
    }
    detached_job([d = _d, nesil] { _dongu(d, nesil); });
    _d->log(METIN_AF_BASLATILDI, LogLevel::SISTEM);
}

void AntifailoverMotoru::durdur()
{
    {
        std::lock_guard<std::mutex> lock(_d->_lock);
        _d->aktif = false;
    }
    _d->log(METIN_AF_DURDURULDU, LogLevel::SISTEM);
}

bool AntifailoverMotoru::aktif() const
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    return _d->aktif;
}

void AntifailoverMotoru::set_kontrol_araligi(std::int64_t saniye)
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    _d->kontrol_araligi = saniye;
}

std::int64_t AntifailoverMotoru::kontrol_araligi() const
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    return _d->kontrol_araligi;
}

int AntifailoverMotoru::hata_sayaci() const
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    return _d->hata_sayaci;
}

int AntifailoverMotoru::mevcut_mod_index() const
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    return _d->mevcut_mod_index;
}

void AntifailoverMotoru::set_failover_fn(FailoverFn fn)
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    _d->failover_fn = std::move(fn);
}

void AntifailoverMotoru::set_motor_sorunu_fn(MotorSorunuFn fn)
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    _d->motor_sorunu_fn = std::move(fn);
}

int AntifailoverMotoru::max_hata() const
{
    return _d->max_hata;
}

int AntifailoverMotoru::yasayan_dongu_sayisi() const
{
    std::lock_guard<std::mutex> lock(_d->_lock);
    return _d->yasayan_dongu;
}

} // namespace ostrafen
