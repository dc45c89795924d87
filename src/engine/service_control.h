#pragma once
// The Ostrafen service and the driver services, driven through sc: the
// command vectors, the state query and the three procedures behind the
// service buttons. Each procedure is split into its short UI-thread first
// step and a blocking job that runs on a background thread.

#include "engine/collaborators.h"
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

// A query result as one of the ServiceState names. A failed query means the
// service is not installed, whatever it printed.
QString servis_durumu_sinifla(const CommandResult& sonuc);

// Runs the query vector and classifies it. Blocks.
QString servis_durumu_kontrol(const CommandRunner& runner);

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

// The jobs. Each ends by querying the state and passing it to `durum`.
// Install-and-start always re-creates the service with `mod`, whose record
// the caller copied at the click, so a later change of selection does not
// reach a running job.
void kalici_yukle_isi(const ServisOrtami& ortam, const ModKaydi& mod, const QString& exe_path);
void kalici_durdur_isi(const ServisOrtami& ortam);
void servisi_kaldir_isi(const ServisOrtami& ortam);

} // namespace ostrafen
