#pragma once
// The protected copy of the engine folder. The service runs as LocalSystem
// and the one-shot session with the panel's administrator token, so the
// engine they run must live where only administrators can write: a panel
// started from anywhere but Program Files copies its machine's engine
// folder (engine and driver files) to "<Program Files>\Ostrafen\<arch>\".
//
// A copy is built beside the one in place ("<arch>.yeni"), read back and
// compared with its source, and only then swapped in; the one it replaces
// waits as "<arch>.eski" until the new service stands. Every folder a copy
// makes holds a record (KOPYA_KAYDI) of the files it wrote, so a removal
// deletes those and nothing else.

#include "platform/folder_rights.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ostrafen {

// The record's name inside a copy's folder: one "sha256-hex  relative/path"
// line per file the copy wrote.
inline const QString KOPYA_KAYDI = QStringLiteral(".ostrafen-kopya");

// File operations the copy goes through; tests make single ones fail.
struct DosyaIslemleri {
    std::function<bool(const QString& from, const QString& to)> copy;   // unset: QFile::copy
    std::function<bool(const QString& path)> remove;                   // unset: QFile::remove
    std::function<bool(const QString& from, const QString& to)> rename; // unset: QDir::rename (folders)
};

// The protected root's rights; unset members use the platform's
// (platform/folder_rights.h).
struct KokIslemleri {
    std::function<KlasorHaklari(const QString& klasor)> oku;
    std::function<QString(const QString& klasor)> olustur;
    std::function<QString(const QString& klasor)> duzelt;
};

struct MotorKopyasi {
    QString kaynak;       // the engine folder beside the panel (…\x86_64)
    QString korumali_kok; // "<Program Files>\Ostrafen"
    QString arch;         // "x86_64" or "x86"
    DosyaIslemleri islemler;
    KokIslemleri kok_islemleri;
    // The suffix of the folder a new copy is built in: an install and a
    // first-need copy each build in a folder of their own.
    QString yeni_eki = QStringLiteral(".yeni");

    // "<korumali_kok>\<arch>" and the engine in it, native separators.
    QString hedef() const;
    QString hedef_motor() const;
    QString kaynak_motor() const;
    // Where a new copy is built, and where the one it replaces waits.
    QString yeni() const;
    QString eski() const;
};

// The copy for an engine at `exe_path` (its folder is copied, named after
// the folder) under `korumali_kok`.
MotorKopyasi motor_kopyasi(const QString& exe_path, const QString& korumali_kok);

// A failed step of a copy: which one ("kopyalama", "doğrulama") and why.
struct KopyaHatasi {
    QString adim;
    QString neden;
    bool var() const { return !adim.isEmpty(); }
};

// The first link or junction in `klasor`, as a reason; empty when none.
// A linked folder would be listed as empty and its files never copied.
QString baglanti_nedeni(const QString& klasor);

// Makes sure `kok` exists with rights that let only administrators write:
// created with them, or an existing one corrected. Returns why it cannot
// be; empty on success.
QString korumali_kok_hazirla(const QString& kok, const KokIslemleri& islemler = {});

// Builds a fresh copy of the source in yeni() and verifies it (the file
// list and every file's SHA-256). Touches nothing in place. Blocks.
KopyaHatasi kopya_hazirla(const MotorKopyasi& kopya);

// Whether `klasor` holds a copy's record, i.e. this panel made it.
bool bizim_kopyamiz(const QString& klasor);
// Whether a verified copy is in place: hedef() made by a copy, with its engine.
bool kopya_yerinde(const MotorKopyasi& kopya);

// Swaps the copy built in yeni() in: an older copy of ours goes to eski(),
// the new one takes its place. A folder there that no copy made is left
// alone and refused, unless it is an earlier panel version's copy (no
// installed panel in the root, only files the engine folder holds). On failure nothing has moved. Returns the reason.
QString kopyayi_yerlestir(const MotorKopyasi& kopya);
// Undoes kopyayi_yerlestir: the new copy back to yeni(), the old one back.
QString yerlestirmeyi_geri_al(const MotorKopyasi& kopya);

// Deletes what a copy's record in `klasor` lists, the record, the folders
// it left empty and `klasor` itself when that is then empty. A folder
// without a record is not touched. Returns the listed files (and folders)
// that could not be deleted. Blocks.
QStringList kopya_klasorunu_sil(const QString& klasor, const DosyaIslemleri& islemler = {});

struct KopyaSilmeSonucu {
    QStringList silinen;      // copy folders deleted, whole
    QStringList silinemeyen;  // files of a copy that stayed (in use)
    bool yabanci_kaldi = false; // the root stays: something no copy made is in it
};

// The removal's part: every copy folder under `kok`, then `kok` itself
// when nothing else is in it.
KopyaSilmeSonucu korumali_kopyalari_sil(const QString& kok, const DosyaIslemleri& islemler = {});

// Whether `yol` is `klasor` or lies inside it, by text alone, for paths
// that need not exist here (a service's image path): separators of either
// kind, "." and ".." resolved, letters compared as the platform's file
// system does.
bool yol_altinda(const QString& yol, const QString& klasor);

} // namespace ostrafen
