/*
 * Turns what sc prints about the service's configuration into a mode: the image path is picked out
 * of the text, cut into program and arguments, and the arguments are compared with a catalogue.
 * imaj_programi and imaj_argumanlari share one cut position, program_sonu, and both trim the path
 * first, so the two halves meet without overlapping. The parsing works on text alone; only oku
 * runs a command, through the runner it was given.
 */
#include "engine/running_mode.h"

#include "engine/service_control.h"

namespace ostrafen {

namespace {

const QString ANAHTAR = QStringLiteral("BINARY_PATH_NAME");
const QString EXE = QStringLiteral(".exe");

} // namespace

QStringList sc_qc_args()
{
    return {QStringLiteral("sc"), QStringLiteral("qc"), SERVIS_ADI};
}

QString binary_path_name(const QString& qc_ciktisi)
{
    return qc_degeri(qc_ciktisi, ANAHTAR);
}

QString qc_degeri(const QString& qc_ciktisi, const QString& anahtar)
{
    // By hand, not with QRegularExpression: this runs on the jobs' threads
    // (see sc_hata_kodu).
    for (const QString& satir : qc_ciktisi.split(QLatin1Char('\n'))) {
        const QString t = satir.trimmed();
        if (!t.startsWith(anahtar))
            continue;
        const QStringView geri = QStringView(t).sliced(anahtar.size());
        const qsizetype iki_nokta = geri.indexOf(QLatin1Char(':'));
        // Only blanks may stand between the key and its colon.
        if (iki_nokta < 0 || !geri.first(iki_nokta).trimmed().isEmpty())
            continue;
        // Cut at the first colon only, so a drive letter's colon stays in the value:
        // "BINARY_PATH_NAME   : C:\a.exe -5" gives "C:\a.exe -5".
        return geri.sliced(iki_nokta + 1).trimmed().toString();
    }
    return QString();
}

namespace {

// Where the program part of an image path ends.
qsizetype program_sonu(const QString& t)
{
    qsizetype son = -1;
    if (t.startsWith(QLatin1Char('"'))) {
        const qsizetype kapanis = t.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote the whole text counts as the program, which leaves no arguments.
        son = kapanis < 0 ? t.size() : kapanis + 1;
    } else {
        for (qsizetype at = t.indexOf(EXE, 0, Qt::CaseInsensitive); at >= 0;
             at = t.indexOf(EXE, at + 1, Qt::CaseInsensitive)) {
            // ".exe" ends the program only before a blank or at the end of the text. In "C:\a
            // b.exe -5" it stands at 6, so the cut is at 10; in "C:\x.exe.d\y.exe" the first one
            // is passed over.
            const qsizetype sonra = at + EXE.size();
            if (sonra == t.size() || t.at(sonra).isSpace()) {
                son = sonra;
                break;
            }
        }
        if (son < 0) {
            son = 0;
            while (son < t.size() && !t.at(son).isSpace())
                ++son;
        }
    }
    return son;
}

} // namespace

QStringList imaj_argumanlari(const QString& imaj_yolu)
{
    const QString t = imaj_yolu.trimmed();
    // SkipEmptyParts makes a path without arguments an empty list instead of a list with one empty
    // text, which would not equal a mode with no arguments.
    return t.mid(program_sonu(t)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString imaj_programi(const QString& imaj_yolu)
{
    const QString t = imaj_yolu.trimmed();
    QString program = t.left(program_sonu(t));
    if (program.startsWith(QLatin1Char('"')))
        program = program.mid(1);
    if (program.endsWith(QLatin1Char('"')))
        program.chop(1);
    return program;
}

CalisanMod calisan_mod_coz(const CommandResult& qc, const QList<ModKaydi>& modlar)
{
    CalisanMod mod;
    if (qc.exit_code != 0)
        return mod;
    const QString yol = binary_path_name(qc.output);
    if (yol.isNull())
        return mod;
    const QStringList argumanlar = imaj_argumanlari(yol);
    mod.argumanlar = argumanlar.join(QLatin1Char(' '));
    mod.program = imaj_programi(yol);
    // Set before the search, so arguments that match no mode leave it standing, with index still
    // -1.
    mod.tur = CalisanMod::Tur::bilinmeyen;
    for (qsizetype i = 0; i < modlar.size(); ++i) {
        // List equality wants the same arguments in the same order and case; the first mode that
        // fits wins.
        if (modlar.at(i).argumanlar == argumanlar) {
            mod.tur = CalisanMod::Tur::katalog;
            mod.index = int(i);
            break;
        }
    }
    return mod;
}

CalisanModOkuyucu::CalisanModOkuyucu(CommandRunner runner, QList<ModKaydi> modlar)
    : _runner(std::move(runner))
    , _modlar(std::move(modlar))
{
}

CalisanMod CalisanModOkuyucu::oku() const
{
    return calisan_mod_coz(_runner(sc_qc_args()), _modlar);
}

} // namespace ostrafen
