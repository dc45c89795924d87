#pragma once
// The Ostrafen service and the driver services, driven through sc: the
// command vectors, the state query and the three procedures behind the
// service buttons. Each procedure is split into its short UI-thread first
// step and a blocking job that runs on a background thread.

#include "engine/collaborators.h"
#include "engine/engine_copy.h"
#include "engine/engine_home.h"
#include "engine/modes.h"
#include "engine/service_texts.h"

#include <QString>
#include <QStringList>

namespace ostrafen {

inline const QString SERVIS_ADI = QStringLiteral("Ostrafen");
// Removal order: the engine service, then the two driver services.
inline const QStringList KALDIRILACAK_SERVISLER = {SERVIS_ADI, QStringLiteral("WinDivert"),
                                                   QStringLiteral("WinDivert14")};

// The only sc vectors the program sends.
QStringList sc_query_args();
QStringList sc_stop_args(const QString& servis);
QStringList sc_delete_args(const QString& servis);
QStringList sc_create_args(const QString& imaj_yolu); // see servis_imaj_yolu()
QStringList sc_description_args(const QString& isim);
QStringList sc_start_args();

// The reason a failed command gives: its error text, or, when that is empty
// (sc writes its own failures on standard output), its output with each
// line trimmed and blank lines left out.
QString hata_nedeni(const CommandResult& sonuc);

// The Windows error code of a failed sc command: the one its "FAILED nnnn:"
// message names when it printed one (an exit code may be cut short by the
// system), else the exit code.
int sc_hata_kodu(const CommandResult& sonuc);

// True when a removal step failed only because there was nothing to stop or
// delete: the service does not exist, is not running, or is already marked
// for deletion (as a driver service in use stays until the next boot).
bool kaldirma_zararsiz(const CommandResult& sonuc);

// A query result as one of the ServiceState names. A query that failed with
// 1060 (no such service) means the service is not installed, whatever it
// printed; any other failure, and a query that could not run at all (exit
// code -1), tells nothing: `unknown`.
QString servis_durumu_sinifla(const CommandResult& sonuc);

struct ServisSorgusu {
    QString durum;
    bool calisti = true; // false: sc could not be run, `neden` says why
    QString neden;
};

// Runs the query vector and classifies it. Blocks.
ServisSorgusu servis_sorgula(const CommandRunner& runner);
QString servis_durumu_kontrol(const CommandRunner& runner);

// Whether the engine file is where the service and the one-shot session
// will look for it.
bool motor_dosyasi_var(const QString& exe_path);

// What a procedure's job works with. `log` and `durum` are called on the
// job's thread; the UI wraps them in its hand-off.
struct ServisOrtami {
    CommandRunner runner;
    SleepFn sleep;
    LogFn log;
    StatusFn durum;
};

// UI-thread first steps: only log lines, no command.
void kalici_yukle_ilk_adim(const ModKaydi& mod, const LogFn& log);
void kalici_durdur_ilk_adim(const LogFn& log);
// Call only after the user answered yes to the removal question
// (METIN_KALDIRMA_ONAY_BASLIGI / METIN_KALDIRMA_ONAY_SORUSU).
void servisi_kaldir_ilk_adim(const LogFn& log);

// The old service as `sc qc` showed it before a change, so that a change
// that fails after its delete can create it again.
struct EskiServis {
    bool var = false;
    QString imaj_yolu;
    QString baslangic; // the value for "start=": auto, demand, disabled, boot, system
};
EskiServis eski_servis_coz(const CommandResult& qc);

// A service change, the same for the install and the failover: with the
// new engine folder already built and verified, it reads the old service's
// configuration, stops it and waits (bounded) until it is STOPPED, deletes
// it, swaps the engine folders and creates the new service. A failure
// leaves the old service as it was: before the delete, not deleted (and
// started again if it ran); after it, created again from its configuration.
struct ServisDegisimi {
    QString imaj_yolu;
    // The engine folder side; unset when the folder stays as it is.
    std::function<QString()> yerlestir; // the swap; the reason on failure
    std::function<void()> geri_al;      // undoes the swap
    bool eskiyi_anlat = false;          // log the old service's stop and delete
};
struct DegisimSonucu {
    QString adim; // the failed step; empty: the new service was created
    QString neden;
    CommandResult olustur; // the create command's result, once it ran
    bool olusturuldu() const { return adim.isEmpty(); }
};
// How often the stop is checked, a second apart, before it counts as failed.
inline constexpr int DURMA_BEKLEME_SN = 15;
DegisimSonucu servisi_degistir(const ServisOrtami& ortam, const ServisDegisimi& degisim);
// The copy side of a change that needs a new copy: builds and verifies it
// under the home's lock and gives `degisim` the swap and its undo; the
// error when the copy could not be made.
KopyaHatasi kopyayi_degisime_bagla(const MotorYeri& yer, ServisDegisimi& degisim);
// After the change, deletes the copy that lost (the old one after a
// success, the new one after a failure); the files it could not delete.
QStringList kaybeden_kopyayi_sil(const MotorYeri& yer, const DegisimSonucu& sonuc);

// The jobs. Each ends by querying the state and passing it to `durum`.
// Install-and-start always re-creates the service with `mod`, whose record
// the caller copied at the click, so a later change of selection does not
// reach a running job. The service runs the engine of `yer`: an installed
// panel's own, else a fresh protected copy, built and verified before the
// old service is touched.
void kalici_yukle_isi(const ServisOrtami& ortam, const ModKaydi& mod, const MotorYeri& yer);
void kalici_durdur_isi(const ServisOrtami& ortam);
// Deletes the three services, then the engine copies under `korumali_kok`
// that a copy made, and the root only when nothing else is in it.
void servisi_kaldir_isi(const ServisOrtami& ortam, const QString& korumali_kok, const DosyaIslemleri& islemler = {});

} // namespace ostrafen
