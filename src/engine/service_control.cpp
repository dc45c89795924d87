/*
 * Drives the service through sc: argument vectors go to the injected runner, small text helpers
 * classify what comes back, and the jobs decide by that what to do and log. The install job
 * prepares an engine copy where one is needed, hands its swap and undo as callbacks to
 * servisi_degistir, and afterwards removes the copy that lost. servisi_degistir reads the old
 * configuration before it stops and deletes anything, because a failure past the delete is
 * repaired from that reading. Each job ends in son_durumu_bildir, which publishes the state before
 * the lines that depend on it.
 */
#include "engine/service_control.h"

#include "engine/running_mode.h"

#include <QDir>
#include <QFileInfo>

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

// A line that waits for the final state: `satir` when that state is one of
// `durumlar`, else `aksi` with the state filled in.
struct Teyit {
    QString satir;
    QString seviye;
    // Empty when the line does not depend on the state; `satir` is then logged as it stands and
    // `aksi` is not used.
    QStringList durumlar;
    QString aksi;
};

// Any of these shows that the service exists. NOT_INSTALLED and UNKNOWN are left out, so neither
// can confirm a creation.
const QStringList KURULU_DURUMLAR = {ServiceState::RUNNING, ServiceState::STOPPED, ServiceState::STARTING,
                                     ServiceState::STOPPING};
// How often a state still on its way (starting, stopping) is asked again,
// a second apart, before it counts as final.
constexpr int BEKLEYEN_SORGU = 8;

// The final state goes to the screen first and the lines that depend on it
// after, so the log never tells what the card does not yet show.
void son_durumu_bildir(const ServisOrtami& ortam, const QList<Teyit>& teyitler = {})
{
    ortam.sleep(2s);
    QString durum = servis_durumu_kontrol(ortam.runner);
    // With the first query this makes at most 9 queries and 10 s of sleep (2 s, then 8 times 1 s).
    // A state still pending after that is reported as it is.
    for (int i = 0; i < BEKLEYEN_SORGU && (durum == ServiceState::STARTING || durum == ServiceState::STOPPING); ++i) {
        ortam.sleep(1s);
        durum = servis_durumu_kontrol(ortam.runner);
    }
    ortam.durum(durum);
    for (const Teyit& t : teyitler) {
        if (t.durumlar.isEmpty() || t.durumlar.contains(durum))
            ortam.log(t.satir, t.seviye);
        else
            ortam.log(t.aksi.arg(durum), LogLevel::UYARI);
    }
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
    // sc takes "binPath=" and its value as two separate arguments, and likewise "start=" and
    // "auto"; joined into one element they would not be understood.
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

QString hata_nedeni(const CommandResult& sonuc)
{
    if (!sonuc.error.trimmed().isEmpty())
        return sonuc.error;
    QStringList satirlar;
    for (const QString& satir : sonuc.output.split(QLatin1Char('\n'))) {
        if (!satir.trimmed().isEmpty())
            satirlar << satir.trimmed();
    }
    return satirlar.join(QLatin1Char('\n'));
}

int sc_hata_kodu(const CommandResult& sonuc)
{
    // Read by hand rather than with QRegularExpression: this runs on the
    // jobs' own threads, and the expression engine's per-thread state
    // crashed the MinGW build of the panel when such a thread ended.
    if (sonuc.exit_code != 0 && sonuc.exit_code != -1) {
        // 0 is a success and -1 the runner's own code for a tool that did not start, crashed or
        // ran out of time; both are returned as they are. For "[SC] OpenService FAILED 1060:" the
        // search below reads the digits up to the colon and returns 1060.
        const QLatin1String FAILED("FAILED ");
        const QString& out = sonuc.output;
        for (qsizetype at = out.indexOf(FAILED); at >= 0; at = out.indexOf(FAILED, at + 1)) {
            // A longer word that merely ends in FAILED is not the message.
            if (at > 0 && (out.at(at - 1).isLetterOrNumber() || out.at(at - 1) == QLatin1Char('_')))
                continue;
            qsizetype end = at + FAILED.size();
            // isDigit() also accepts the digits of other scripts, hence the limit to ASCII.
            while (end < out.size() && out.at(end).isDigit() && out.at(end).unicode() < 128)
                ++end;
            if (end == at + FAILED.size() || end >= out.size() || out.at(end) != QLatin1Char(':'))
                continue;
            bool ok = false;
            const int kod = out.mid(at + FAILED.size(), end - at - FAILED.size()).toInt(&ok);
            // A number too large for int leaves ok false, and the search goes on to the next
            // match.
            if (ok)
                return kod;
        }
    }
    return sonuc.exit_code;
}

bool kaldirma_zararsiz(const CommandResult& sonuc)
{
    constexpr int ERROR_SERVICE_DOES_NOT_EXIST = 1060;
    constexpr int ERROR_SERVICE_NOT_ACTIVE = 1062;
    constexpr int ERROR_SERVICE_MARKED_FOR_DELETE = 1072;
    const int kod = sc_hata_kodu(sonuc);
    // -1 is not in this list, so an sc that could not run or that hung counts as a failed removal
    // step.
    return kod == 0 || kod == ERROR_SERVICE_DOES_NOT_EXIST || kod == ERROR_SERVICE_NOT_ACTIVE
        || kod == ERROR_SERVICE_MARKED_FOR_DELETE;
}

QString servis_durumu_sinifla(const CommandResult& sonuc)
{
    // Only "the service does not exist" says it is not installed; access
    // denied, a manager that does not answer or any other failure says
    // nothing about it.
    constexpr int ERROR_SERVICE_DOES_NOT_EXIST = 1060;
    if (sonuc.exit_code != 0)
        return sc_hata_kodu(sonuc) == ERROR_SERVICE_DOES_NOT_EXIST ? ServiceState::NOT_INSTALLED
                                                                   : ServiceState::UNKNOWN;
    for (const DurumKalibi& k : DURUM_KALIPLARI) {
        // The match is on capitals as sc prints them; a flag such as STOPPABLE in the same output
        // does not contain STOPPED.
        if (sonuc.output.contains(k.metin, Qt::CaseSensitive))
            return k.durum;
    }
    return ServiceState::UNKNOWN;
}

ServisSorgusu servis_sorgula(const CommandRunner& runner)
{
    const CommandResult sonuc = runner(sc_query_args());
    // Only -1 counts as not run. An sc that ran and reported an error, 1060 for one, gives calisti
    // true and an empty neden; its meaning is in the state alone.
    return ServisSorgusu{servis_durumu_sinifla(sonuc), sonuc.exit_code != -1,
                         sonuc.exit_code == -1 ? hata_nedeni(sonuc) : QString()};
}

QString servis_durumu_kontrol(const CommandRunner& runner)
{
    return servis_sorgula(runner).durum;
}

bool motor_dosyasi_var(const QString& exe_path)
{
    // A folder of that name does not count.
    return QFileInfo(exe_path).isFile();
}

void kalici_yukle_ilk_adim(const ModKaydi& mod, const LogFn& log)
{
    // The two-text form of arg() fills both places in one pass, so a "%2" inside the mode's name
    // would not be taken for a place.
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

EskiServis eski_servis_coz(const CommandResult& qc)
{
    EskiServis eski;
    if (qc.exit_code != 0)
        return eski;
    eski.imaj_yolu = binary_path_name(qc.output);
    // Without an image path the service could not be created again, so `var` stays false and
    // eskiyi_geri_kur does nothing.
    if (eski.imaj_yolu.isNull())
        return eski;
    eski.var = true;
    // "2   AUTO_START": the number is what sc's "start=" takes by name.
    const QString tur = qc_degeri(qc.output, QStringLiteral("START_TYPE")).simplified().section(QLatin1Char(' '), 0, 0);
    // The position in the list is the number Windows gives the start type, so the order must stay.
    // "2   AUTO_START" is reduced to "2", which picks "auto".
    static const QStringList ADLAR = {QStringLiteral("boot"), QStringLiteral("system"), QStringLiteral("auto"),
                                      QStringLiteral("demand"), QStringLiteral("disabled")};
    bool ok = false;
    const int n = tur.toInt(&ok);
    // A start type that is missing, not a number or outside 0 to 4 falls back to auto.
    eski.baslangic = ok && n >= 0 && n < ADLAR.size() ? ADLAR.at(n) : QStringLiteral("auto");
    return eski;
}

namespace {

constexpr int ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr int ERROR_SERVICE_NOT_ACTIVE = 1062;

// Brings the old service back after a failure past its delete.
void eskiyi_geri_kur(const ServisOrtami& ortam, const EskiServis& eski, bool calisiyordu)
{
    if (!eski.var)
        return;
    const CommandResult olustur = ortam.runner(
        {QStringLiteral("sc"), QStringLiteral("create"), SERVIS_ADI, QStringLiteral("binPath="), eski.imaj_yolu,
         QStringLiteral("start="), eski.baslangic});
    if (olustur.exit_code != 0) {
        ortam.log(METIN_ESKI_GERI_KURULAMADI.arg(hata_nedeni(olustur)), LogLevel::HATA);
        return;
    }
    // The result of this start is not looked at; the line below tells only that the service was
    // created again.
    if (calisiyordu)
        ortam.runner(sc_start_args());
    ortam.log(METIN_ESKI_GERI_KURULDU, LogLevel::UYARI);
}

} // namespace

DegisimSonucu servisi_degistir(const ServisOrtami& ortam, const ServisDegisimi& degisim)
{
    // Has to come before the delete, after which sc has no configuration left to show.
    const EskiServis eski = eski_servis_coz(ortam.runner(sc_qc_args()));

    // The old service goes only once it has stopped: a running engine
    // holds its files, and a delete would only mark it.
    const CommandResult durdur = ortam.runner(sc_stop_args(SERVIS_ADI));
    const int durdur_kodu = sc_hata_kodu(durdur);
    // True only when sc accepted the stop. A service that was already stopped answers 1062 and is
    // therefore not started again when the change is given up.
    const bool calisiyordu = durdur_kodu == 0;
    if (degisim.eskiyi_anlat) {
        if (durdur_kodu == 0)
            ortam.log(METIN_ESKI_DURDURULDU, LogLevel::BILGI);
        else if (durdur_kodu != ERROR_SERVICE_DOES_NOT_EXIST && durdur_kodu != ERROR_SERVICE_NOT_ACTIVE)
            ortam.log(METIN_ESKI_DURDURULAMADI.arg(hata_nedeni(durdur)), LogLevel::UYARI);
    }
    QString durum;
    // sc returns once the stop request is accepted, not once the service has stopped, hence the
    // polling. A service that does not exist reads NOT_INSTALLED at the first query and leaves the
    // loop after a second; UNKNOWN keeps it waiting.
    for (int i = 0; i < DURMA_BEKLEME_SN; ++i) {
        ortam.sleep(std::chrono::seconds(1));
        const ServisSorgusu sorgu = servis_sorgula(ortam.runner);
        // A query sc cannot even run will not tell later either.
        if (!sorgu.calisti)
            return {METIN_ADIM_BEKLEME, sorgu.neden, {}};
        durum = sorgu.durum;
        if (durum == ServiceState::STOPPED || durum == ServiceState::NOT_INSTALLED)
            break;
    }
    if (durum != ServiceState::STOPPED && durum != ServiceState::NOT_INSTALLED)
        return {METIN_ADIM_BEKLEME, METIN_DURMADI.arg(QString::number(DURMA_BEKLEME_SN), durum), {}};

    const CommandResult sil = ortam.runner(sc_delete_args(SERVIS_ADI));
    const int sil_kodu = sc_hata_kodu(sil);
    // 1060 is fine here, as there was nothing to delete. 1072, which kaldirma_zararsiz accepts, is
    // a failure here: a service marked for deletion still holds its name, and the create would be
    // refused.
    if (sil_kodu != 0 && sil_kodu != ERROR_SERVICE_DOES_NOT_EXIST) {
        if (degisim.eskiyi_anlat)
            ortam.log(METIN_ESKI_SILINEMEDI.arg(hata_nedeni(sil)), LogLevel::UYARI);
        if (calisiyordu)
            ortam.runner(sc_start_args());
        return {METIN_ADIM_SILME_ESKI, hata_nedeni(sil), {}};
    }
    if (degisim.eskiyi_anlat) {
        // The "none there" line needs 1060 from the stop as well; a service that vanished between
        // stop and delete gets neither line.
        if (sil_kodu == 0)
            ortam.log(METIN_ESKI_SILINDI, LogLevel::BILGI);
        else if (durdur_kodu == ERROR_SERVICE_DOES_NOT_EXIST)
            ortam.log(METIN_ESKI_YOK, LogLevel::BILGI);
    }
    // Windows drops a deleted service only when its last open handle is closed, so the create is
    // held back a little.
    ortam.sleep(std::chrono::seconds(1));

    if (degisim.yerlestir) {
        // A non-empty text means the swap failed. The undo belongs to a swap that succeeded, so
        // only the service is rebuilt here.
        if (const QString hata = degisim.yerlestir(); !hata.isEmpty()) {
            eskiyi_geri_kur(ortam, eski, calisiyordu);
            return {METIN_ADIM_DEGISIM, hata, {}};
        }
    }
    const CommandResult olustur = ortam.runner(sc_create_args(degisim.imaj_yolu));
    if (olustur.exit_code != 0) {
        // The undo comes before the rebuild: the old image path has to lead to the old engine
        // again before the service is created and perhaps started from it.
        if (degisim.geri_al)
            degisim.geri_al();
        eskiyi_geri_kur(ortam, eski, calisiyordu);
        return {METIN_ADIM_OLUSTURMA, hata_nedeni(olustur), olustur};
    }
    return {{}, {}, olustur};
}

KopyaHatasi kopyayi_degisime_bagla(const MotorYeri& yer, ServisDegisimi& degisim)
{
    const MotorKopyasi& kopya = yer.kopya();
    KopyaHatasi hata;
    {
        // Held only while the copy is built. The callbacks below take the same lock when they run,
        // and std::mutex is not recursive, so a caller that held it across servisi_degistir would
        // deadlock.
        std::lock_guard<std::mutex> lock(yer.kilit());
        hata = kopya_hazirla(kopya);
    }
    // `degisim` is left without callbacks here, so the caller must give up the change rather than
    // run it.
    if (hata.var())
        return hata;
    // Both callbacks hold references, not copies: `yer` and its copy object must outlive
    // `degisim`.
    degisim.yerlestir = [&yer, &kopya] {
        std::lock_guard<std::mutex> lock(yer.kilit());
        return kopyayi_yerlestir(kopya);
    };
    degisim.geri_al = [&yer, &kopya] {
        std::lock_guard<std::mutex> lock(yer.kilit());
        yerlestirmeyi_geri_al(kopya);
    };
    return hata;
}

QStringList kaybeden_kopyayi_sil(const MotorYeri& yer, const DegisimSonucu& sonuc)
{
    const MotorKopyasi& kopya = yer.kopya();
    std::lock_guard<std::mutex> lock(yer.kilit());
    // Call it only after servisi_degistir has returned. Until then the old folder may still be
    // needed by the undo, and the new one by the create.
    return kopya_klasorunu_sil(sonuc.olusturuldu() ? kopya.eski() : kopya.yeni(), kopya.islemler);
}

void kalici_yukle_isi(const ServisOrtami& ortam, const ModKaydi& mod, const MotorYeri& yer)
{
    // The new folder first: until it stands verified, nothing of the
    // installed service is touched.
    const MotorKopyasi& kopya = yer.kopya();
    ServisDegisimi degisim;
    degisim.imaj_yolu = servis_imaj_yolu(mod, yer.motor());
    degisim.eskiyi_anlat = true;
    // An engine that is used in place needs no copy; the callbacks then stay unset and
    // servisi_degistir skips both swap and undo.
    if (!yer.yerinde()) {
        const KopyaHatasi hata = kopyayi_degisime_bagla(yer, degisim);
        if (hata.var()) {
            ortam.log(METIN_DEGISIM_HATASI.arg(hata.adim, hata.neden), LogLevel::HATA);
            // No sc command has been sent up to here, so this reports the installed service as it
            // was before the click.
            son_durumu_bildir(ortam);
            return;
        }
        ortam.log(METIN_KOPYALANDI.arg(kopya.hedef()), LogLevel::BILGI);
    }

    const DegisimSonucu sonuc = servisi_degistir(ortam, degisim);
    // Runs after success and failure alike, before the outcome is logged, since either way one of
    // the two copies is left over.
    if (!yer.yerinde()) {
        // What the losing copy's removal cannot delete is told.
        for (const QString& dosya : kaybeden_kopyayi_sil(yer, sonuc))
            ortam.log(METIN_KOPYA_KILITLI.arg(dosya), LogLevel::UYARI);
    }
    if (!sonuc.olusturuldu()) {
        // Only a failed create has a command result to quote an exit code from; the other steps
        // return an empty `olustur`.
        if (sonuc.adim == METIN_ADIM_OLUSTURMA)
            ortam.log(METIN_OLUSTURMA_HATASI.arg(QString::number(sonuc.olustur.exit_code), sonuc.neden),
                      LogLevel::HATA);
        else
            ortam.log(METIN_DEGISIM_HATASI.arg(sonuc.adim, sonuc.neden), LogLevel::HATA);
        son_durumu_bildir(ortam);
        return;
    }

    // Collected instead of logged at once, because exit code 0 only says that sc accepted the
    // request. If both create and start return 0 but the final state is STOPPED, the creation is
    // confirmed and the start line becomes a warning naming STOPPED.
    QList<Teyit> teyitler;
    teyitler << Teyit{METIN_OLUSTURULDU, LogLevel::BASARI, KURULU_DURUMLAR, METIN_OLUSTURMA_TEYITSIZ};
    // The result is ignored on purpose of the flow: a service without its description starts just
    // the same.
    ortam.runner(sc_description_args(mod.isim));
    const CommandResult baslat = ortam.runner(sc_start_args());
    if (baslat.exit_code == 0)
        teyitler << Teyit{METIN_BASLATILDI, LogLevel::BASARI, {ServiceState::RUNNING}, METIN_BASLATMA_TEYITSIZ};
    else
        teyitler << Teyit{METIN_BASLATMA_HATASI.arg(hata_nedeni(baslat)), LogLevel::HATA, {}, {}};
    son_durumu_bildir(ortam, teyitler);
}

void kalici_durdur_isi(const ServisOrtami& ortam)
{
    const CommandResult durdur = ortam.runner(sc_stop_args(SERVIS_ADI));
    if (durdur.exit_code == 0) {
        // Success is claimed only if the final query reads STOPPED; any other state gives the
        // unconfirmed line instead.
        son_durumu_bildir(ortam, {{METIN_DURDURULDU, LogLevel::BASARI, {ServiceState::STOPPED}, METIN_DURDURMA_TEYITSIZ}});
        return;
    }
    ortam.log(METIN_DURDURMA_HATASI.arg(hata_nedeni(durdur)), LogLevel::HATA);
    son_durumu_bildir(ortam);
}

void servisi_kaldir_isi(const ServisOrtami& ortam, const QString& korumali_kok, const DosyaIslemleri& islemler)
{
    // Failures are gathered while the loop goes on, so one stubborn service does not keep the
    // others from being removed.
    QStringList basarisiz;
    for (const QString& ad : KALDIRILACAK_SERVISLER) {
        const CommandResult durdur = ortam.runner(sc_stop_args(ad));
        const QString durdur_kodu = QString::number(durdur.exit_code);
        ortam.log(METIN_AD_DURDURULDU.arg(ad, durdur_kodu), LogLevel::BILGI);
        // A service that was not installed answers 1060 to stop and delete: both codes are logged,
        // the delete's as a warning, but neither counts as a failure.
        if (!kaldirma_zararsiz(durdur))
            basarisiz << METIN_ADIM_DURDURMA.arg(ad, durdur_kodu);
        ortam.sleep(500ms);
        // Sent even when the stop failed; whether the removal worked is judged from each code
        // separately.
        const CommandResult sil = ortam.runner(sc_delete_args(ad));
        const QString sil_kodu = QString::number(sil.exit_code);
        ortam.log(METIN_AD_SILINDI.arg(ad, sil_kodu), sil.exit_code == 0 ? LogLevel::BILGI : LogLevel::UYARI);
        if (!kaldirma_zararsiz(sil))
            basarisiz << METIN_ADIM_SILME.arg(ad, sil_kodu);
    }
    // After the services: a driver still loaded holds its file. Only the
    // copies this panel made go; an installed panel, its engine folders
    // and anything else under the root stay.
    const KopyaSilmeSonucu kopyalar = korumali_kopyalari_sil(korumali_kok, islemler);
    for (const QString& klasor : kopyalar.silinen)
        ortam.log(METIN_KOPYA_SILINDI.arg(klasor), LogLevel::BILGI);
    for (const QString& dosya : kopyalar.silinemeyen) {
        ortam.log(METIN_KOPYA_KILITLI.arg(dosya), LogLevel::UYARI);
        // A file left behind counts like a failed service step and rules out the success line at
        // the end.
        basarisiz << METIN_ADIM_DOSYA_SILME.arg(dosya);
    }
    // Told only when this run deleted a copy and something foreign keeps the root in place.
    if (kopyalar.yabanci_kaldi && !kopyalar.silinen.isEmpty())
        ortam.log(METIN_KOK_KALDI.arg(QDir::toNativeSeparators(korumali_kok)), LogLevel::BILGI);
    // Success needs an empty failure list and a final NOT_INSTALLED. That query asks about the
    // engine service only; the driver services are covered by their codes from the loop.
    if (basarisiz.isEmpty())
        son_durumu_bildir(ortam, {{METIN_KALDIRMA_TAMAM, LogLevel::BASARI, {ServiceState::NOT_INSTALLED},
                                   METIN_KALDIRMA_TEYITSIZ}});
    else
        son_durumu_bildir(ortam, {{METIN_KALDIRMA_EKSIK.arg(basarisiz.join(METIN_ADIM_AYIRACI)), LogLevel::UYARI, {}, {}}});
}

} // namespace ostrafen
