/*
 * Decides whether a folder holds an engine fit for a given architecture and words what is wrong
 * with it. The executable is judged by reading its PE header, without starting it. Findings are
 * collected in one result object, and the summary texts are built from that object on request. The
 * rule passed in selects between a plain executable-permission test and the Windows checks.
 */
#include "engine/engine_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace ostrafen {

namespace {

constexpr qint64 E_LFANEW_AT = 0x3C;

// `n` bytes at `at`, or fewer when the file ends first.
QByteArray read_at(QFile& f, qint64 at, qint64 n)
{
    // The offset can come from the file itself, so a damaged header may point past the end; the
    // empty result then fails the caller's size test.
    if (at < 0 || at > f.size() || !f.seek(at))
        return {};
    return f.read(n);
}

QString arch_name(const QString& arch)
{
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("64 bit (x86_64)");
    if (arch == QLatin1String("x86"))
        return QStringLiteral("32 bit (x86)");
    return arch;
}

} // namespace

std::optional<std::uint16_t> pe_makine_turu(const QString& yol)
{
    QFile f(QDir::fromNativeSeparators(yol));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (read_at(f, 0, 2) != QByteArrayLiteral("MZ"))
        return std::nullopt;
    const QByteArray lfanew = read_at(f, E_LFANEW_AT, 4);
    if (lfanew.size() != 4)
        return std::nullopt;
    // Read as unsigned and widened to 64 bits, so an offset of 0x80000000 or more stays positive.
    const qint64 pe_at = qFromLittleEndian<quint32>(lfanew.constData());
    // Six bytes cover the four-byte signature and the 16-bit machine type behind it, stored
    // little-endian: bytes 64 86 read as 0x8664.
    const QByteArray header = read_at(f, pe_at, 6);
    // QByteArrayLiteral keeps the two embedded zero bytes, so the whole four-byte signature is
    // compared.
    if (header.size() != 6 || !header.startsWith(QByteArrayLiteral("PE\0\0")))
        return std::nullopt;
    return qFromLittleEndian<quint16>(header.constData() + 4);
}

QString pe_mimarisi(std::uint16_t makine)
{
    switch (makine) {
    case PE_MAKINE_X64:
        return QStringLiteral("x86_64");
    case PE_MAKINE_I386:
        return QStringLiteral("x86");
    default:
        return {};
    }
}

QStringList surucu_dosyalari(const QString& arch)
{
    // Any value other than exactly "x86", an empty one included, selects the 64-bit driver.
    return {QStringLiteral("WinDivert.dll"),
            arch == QLatin1String("x86") ? QStringLiteral("WinDivert32.sys") : QStringLiteral("WinDivert64.sys")};
}

QString MotorSorunu::metin() const
{
    switch (tur) {
    case Tur::klasor_yok:
        return METIN_SORUN_KLASOR_YOK;
    case Tur::motor_yok:
        return METIN_SORUN_MOTOR_YOK;
    case Tur::calistirilamaz:
        return METIN_SORUN_CALISTIRILAMAZ;
    case Tur::windows_programi_degil:
        return METIN_SORUN_PE_DEGIL;
    case Tur::baska_mimari:
        return ayrinti;
    case Tur::surucu_yok:
        return METIN_SORUN_SURUCU_YOK.arg(ayrinti);
    }
    return {};
}

QString MotorKontrolu::eksikler() const
{
    QStringList parts;
    for (const MotorSorunu& s : sorunlar)
        parts << s.metin();
    return parts.join(QStringLiteral("; "));
}

QString MotorKontrolu::ozet() const
{
    if (hazir())
        return METIN_MOTOR_HAZIR.arg(klasor);
    return METIN_MOTOR_BULUNAMADI.arg(klasor) + QStringLiteral(" — ") + eksikler() + QStringLiteral(". ")
        + METIN_MOTOR_NE_YAPMALI;
}

MotorKontrolu motoru_kontrol_et(const QString& klasor, const QString& arch, MotorKurali kural)
{
    using Tur = MotorSorunu::Tur;
    MotorKontrolu k;
    k.klasor = QDir::toNativeSeparators(klasor);
    k.arch = arch;
    const QDir dir(QDir::fromNativeSeparators(klasor));
    if (!dir.exists()) {
        k.sorunlar << MotorSorunu{Tur::klasor_yok, {}};
        return k;
    }
    const QFileInfo exe(dir.filePath(MOTOR_DOSYASI));
    // A directory that happens to carry the engine's name counts as missing too.
    if (!exe.isFile()) {
        k.sorunlar << MotorSorunu{Tur::motor_yok, {}};
    } else if (kural == MotorKurali::calistirilabilir) {
        if (!exe.isExecutable())
            k.sorunlar << MotorSorunu{Tur::calistirilamaz, {}};
    } else if (const std::optional<std::uint16_t> makine = pe_makine_turu(exe.filePath()); !makine) {
        k.sorunlar << MotorSorunu{Tur::windows_programi_degil, {}};
    } else if (pe_mimarisi(*makine) != arch) {
        // A machine type without a name here is shown as hex padded to four digits, so 0x1c0
        // appears as 0x01c0.
        const QString built = pe_mimarisi(*makine);
        const QString name = built.isEmpty()
            ? QStringLiteral("başka bir işlemci (makine türü 0x%1)").arg(*makine, 4, 16, QLatin1Char('0'))
            : arch_name(built);
        k.sorunlar << MotorSorunu{Tur::baska_mimari, METIN_SORUN_BASKA_MIMARI.arg(name, arch_name(arch))};
    }
    // Runs even after an engine finding, so one pass can report both; absent driver files share a
    // single entry.
    if (kural == MotorKurali::windows) {
        QStringList missing;
        for (const QString& name : surucu_dosyalari(arch)) {
            if (!QFileInfo(dir.filePath(name)).isFile())
                missing << name;
        }
        if (!missing.isEmpty())
            k.sorunlar << MotorSorunu{Tur::surucu_yok, missing.join(QStringLiteral(", "))};
    }
    return k;
}

MotorDenetimi motor_denetimi(MotorKurali kural)
{
    // The rule is captured by value, so the returned function stays valid after this call ends.
    return [kural](const QString& klasor, const QString& arch) { return motoru_kontrol_et(klasor, arch, kural); };
}

} // namespace ostrafen
