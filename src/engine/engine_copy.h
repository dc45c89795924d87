#pragma once
// The engine folder the permanent service runs from. The service runs as
// LocalSystem, so its files must live where only administrators can write:
// the install copies the machine's engine folder (engine and driver files)
// from beside the panel to "<Program Files>\Ostrafen\<arch>\" and points the
// service there; the removal deletes that copy again. The one-shot session
// keeps running the engine beside the panel.

#include <QString>
#include <QStringList>

#include <functional>

namespace ostrafen {

// File operations the copy goes through; tests make single files fail.
struct DosyaIslemleri {
    std::function<bool(const QString& from, const QString& to)> copy; // unset: QFile::copy
    std::function<bool(const QString& path)> remove;                 // unset: QFile::remove
};

struct MotorKopyasi {
    QString kaynak;       // the engine folder beside the panel (…\x86_64)
    QString korumali_kok; // "<Program Files>\Ostrafen"
    QString arch;         // "x86_64" or "x86"
    DosyaIslemleri islemler;

    // "<korumali_kok>\<arch>" and the engine in it, native separators.
    QString hedef() const;
    QString hedef_motor() const;
    QString kaynak_motor() const;
};

// The copy for an engine at `exe_path` (its folder is copied, named after
// the folder) under `korumali_kok`.
MotorKopyasi motor_kopyasi(const QString& exe_path, const QString& korumali_kok);

// Replaces any older copy with the source folder, whole, then reads every
// file of both back and compares them; nothing to do when the source is the
// copy's folder itself. Returns the reason it failed; empty
// on success. Blocks.
QString motor_klasorunu_kopyala(const MotorKopyasi& kopya);

// Whether `yol` is `klasor` or lies inside it (both must exist).
bool klasor_icinde(const QString& yol, const QString& klasor);

// Deletes `korumali_kok` with everything in it. Returns the files (and
// folders) that could not be deleted, a running engine for one; an absent
// folder leaves nothing. Blocks.
QStringList korumali_klasoru_sil(const QString& korumali_kok, const DosyaIslemleri& islemler = {});

} // namespace ostrafen
