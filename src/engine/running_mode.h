#pragma once
// Which mode the installed service really runs: its configuration as
// `sc qc Ostrafen` prints it, the image path (BINARY_PATH_NAME) taken apart,
// and its arguments matched against a mode catalogue. The permanent-mode
// list only says what the user picked; a failover of the watchdog, an
// install the user declined or another program may have set another one.

#include "engine/collaborators.h"
#include "engine/modes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrafen {

// `sc qc Ostrafen`.
QStringList sc_qc_args();

struct CalisanMod {
    enum class Tur {
        yok,        // no configuration to read (not installed, sc failed)
        bilinmeyen, // installed with arguments no mode of the catalogue has
        katalog,    // installed with the arguments of mode `index`
    };
    Tur tur = Tur::yok;
    int index = -1;
    // The arguments as the configuration holds them, one space apart.
    QString argumanlar;
    // The program the image path names, without quotes.
    QString program;

    friend bool operator==(const CalisanMod&, const CalisanMod&) = default;
};

// The value of field `anahtar` in the output of `sc qc`; a null text when
// the output has no such line.
QString qc_degeri(const QString& qc_ciktisi, const QString& anahtar);
// The same for BINARY_PATH_NAME.
QString binary_path_name(const QString& qc_ciktisi);

// The program of a service image path (see imaj_argumanlari), unquoted.
QString imaj_programi(const QString& imaj_yolu);

// The arguments of a service image path: what follows the program, which is
// either quoted or runs up to its ".exe" (a path with spaces that was not
// quoted) or else to the first blank.
QStringList imaj_argumanlari(const QString& imaj_yolu);

// The mode a `sc qc` result names, matched by arguments against `modlar`.
CalisanMod calisan_mod_coz(const CommandResult& qc, const QList<ModKaydi>& modlar);

// Reads the running mode through the sc runner. Blocks: background jobs only.
class CalisanModOkuyucu {
public:
    explicit CalisanModOkuyucu(CommandRunner runner, QList<ModKaydi> modlar = KALICI_MODLAR);

    CalisanMod oku() const;

private:
    CommandRunner _runner;
    QList<ModKaydi> _modlar;
};

} // namespace ostrafen
