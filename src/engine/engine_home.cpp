#include "engine/engine_home.h"

#include <QDir>

namespace ostrafen {

namespace {

QString native_join(const QString& dir, const QString& name)
{
    return QDir::toNativeSeparators(QDir::fromNativeSeparators(dir) + QLatin1Char('/') + name);
}

} // namespace

MotorYeri::MotorYeri(const QString& panel_klasoru, const QString& motor_klasoru, const QString& program_files,
                     DosyaIslemleri islemler, KokIslemleri kok_islemleri)
    : _program_files(QDir::toNativeSeparators(program_files))
{
    // Anything below Program Files only administrators can change; the
    // folder itself is not an installed program.
    _yerinde = !program_files.isEmpty() && yol_altinda(panel_klasoru, program_files)
        && !yol_altinda(program_files, panel_klasoru);
    _klasor = QDir::toNativeSeparators(motor_klasoru);
    _kopya = motor_kopyasi(native_join(motor_klasoru, QStringLiteral("ostrafen.exe")),
                           program_files.isEmpty() ? QString() : native_join(program_files, QStringLiteral("Ostrafen")));
    _kopya.islemler = std::move(islemler);
    _kopya.kok_islemleri = std::move(kok_islemleri);
    if (!_yerinde)
        _klasor = _kopya.hedef();
}

QString MotorYeri::klasor() const
{
    return _klasor;
}

QString MotorYeri::motor() const
{
    return native_join(_klasor, QStringLiteral("ostrafen.exe"));
}

bool MotorYeri::korumali(const QString& program) const
{
    return !_program_files.isEmpty() && yol_altinda(program, _program_files);
}

MotorYeri::Hazirlik MotorYeri::hazirla() const
{
    if (_yerinde)
        return {};
    std::lock_guard<std::mutex> lock(*_kilit);
    if (kopya_yerinde(_kopya))
        return {};
    // Not in the install's folder: an install may be building there.
    MotorKopyasi kopya = _kopya;
    kopya.yeni_eki = QStringLiteral(".ilk");
    const KopyaHatasi h = kopya_hazirla(kopya);
    if (h.var())
        return {h.neden, false};
    if (const QString hata = kopyayi_yerlestir(kopya); !hata.isEmpty()) {
        kopya_klasorunu_sil(kopya.yeni(), kopya.islemler);
        return {hata, false};
    }
    // Nothing was in place, so nothing waits as the older copy; a leftover
    // of an interrupted swap would.
    kopya_klasorunu_sil(kopya.eski(), kopya.islemler);
    return {{}, true};
}

} // namespace ostrafen
