#pragma once
// Whether an engine folder holds an engine that can run: functions over the
// folder's files only, so any thread may call them and tests drive them with
// small files. Two rule sets: Windows asks for a Windows program of the
// folder's architecture with the driver files beside it; elsewhere the
// engine is a stand-in (a script or a test program) and only has to exist
// and be executable.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace ostrafen {

enum class MotorKurali {
    calistirilabilir, // the file exists and may be executed
    windows,          // PE machine type of the folder's architecture, driver files beside it
};

#ifdef Q_OS_WIN
inline constexpr MotorKurali BU_SISTEMIN_KURALI = MotorKurali::windows;
#else
inline constexpr MotorKurali BU_SISTEMIN_KURALI = MotorKurali::calistirilabilir;
#endif

inline const QString MOTOR_DOSYASI = QStringLiteral("ostrafen.exe");

// IMAGE_FILE_HEADER.Machine values the engine folders hold.
inline constexpr std::uint16_t PE_MAKINE_X64 = 0x8664;
inline constexpr std::uint16_t PE_MAKINE_I386 = 0x014c;

// The machine type of the Windows program at `yol`; none when the file
// cannot be read or is no PE file (no "MZ", no "PE\0\0" where e_lfanew
// points, or cut short before the machine field).
std::optional<std::uint16_t> pe_makine_turu(const QString& yol);

// The engine folder a PE machine type belongs in ("x86_64", "x86"); empty
// for any other machine.
QString pe_mimarisi(std::uint16_t makine);

// The files the engine of `arch` loads from its own folder.
QStringList surucu_dosyalari(const QString& arch);

struct MotorSorunu {
    enum class Tur {
        klasor_yok,          // the folder itself is missing
        motor_yok,           // no ostrafen.exe
        calistirilamaz,      // there, but not executable
        windows_programi_degil,
        baska_mimari,        // `ayrinti`: the architecture (or machine) it was built for
        surucu_yok,          // `ayrinti`: the missing files, ", "-joined
    };
    Tur tur;
    QString ayrinti;

    // The problem as the notice and the log name it.
    QString metin() const;
    bool operator==(const MotorSorunu&) const = default;
};

// The outcome of one check, plain enough for a problem report.
struct MotorKontrolu {
    QString klasor; // native separators
    QString arch;
    QList<MotorSorunu> sorunlar;

    bool hazir() const { return sorunlar.isEmpty(); }
    // The problems, "; "-joined; empty when ready.
    QString eksikler() const;
    // One line: "Motor hazır: <folder>" or "Motor bulunamadı: <folder> — <problems>. <what to do>"
    QString ozet() const;
    bool operator==(const MotorKontrolu&) const = default;
};

// Checks the engine folder `klasor` of architecture `arch` by `kural`.
MotorKontrolu motoru_kontrol_et(const QString& klasor, const QString& arch, MotorKurali kural);

// A check as the running panel makes it: folder and architecture in, the
// outcome out. Tests and tools put their own rule (or answer) here.
using MotorDenetimi = std::function<MotorKontrolu(const QString& klasor, const QString& arch)>;
MotorDenetimi motor_denetimi(MotorKurali kural = BU_SISTEMIN_KURALI);

// Texts of the check, word for word.
inline const QString METIN_MOTOR_HAZIR = QStringLiteral("Motor hazır: %1");
// %1 the folder.
inline const QString METIN_MOTOR_BULUNAMADI = QStringLiteral("Motor bulunamadı: %1");
inline const QString METIN_MOTOR_NE_YAPMALI =
    QStringLiteral("Ostrafen motorunun sürümünü indirip bir klasöre açın ve “Motor klasörünü seç…” ile o "
                   "klasörü seçin; panel dosyaları denetleyip motor klasörüne kopyalar.");
inline const QString METIN_SORUN_KLASOR_YOK = QStringLiteral("klasör yok");
inline const QString METIN_SORUN_MOTOR_YOK = QStringLiteral("ostrafen.exe yok");
inline const QString METIN_SORUN_CALISTIRILAMAZ = QStringLiteral("ostrafen.exe çalıştırılabilir değil");
inline const QString METIN_SORUN_PE_DEGIL =
    QStringLiteral("ostrafen.exe bir Windows programı değil (dosya bozuk ya da eksik)");
// %1 what it was built for, %2 what the folder needs.
inline const QString METIN_SORUN_BASKA_MIMARI = QStringLiteral("ostrafen.exe %1 için derlenmiş; bu klasöre %2 motoru gerekir");
// %1 the missing files.
inline const QString METIN_SORUN_SURUCU_YOK = QStringLiteral("sürücü dosyaları yok: %1");

} // namespace ostrafen
