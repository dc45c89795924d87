/*
 * Takes engine folders from a place the user chose into the panel's base folder, all architectures
 * or none. motoru_ice_aktar finds the sources, has each one checked, copies each into a temporary
 * sibling of its destination and compares the hashes, and only when every copy stands does it
 * start renaming. A Yer carries one architecture through these phases, and its fields tell the
 * rollback what to undo. Errors end the import with the earlier folders put back by rename, while
 * an old folder that cannot be deleted afterwards is only a warning.
 */
#include "engine/engine_import.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace ostrafen {

namespace {

// These names serve as subfolder names in the source and the destination, and are compared with
// the folder name exactly, case included.
const QStringList ARCHES = {QStringLiteral("x86_64"), QStringLiteral("x86")};

struct Kaynak {
    QString arch;
    QString klasor; // '/' separators
};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool has_engine(const QString& dir)
{
    return QFileInfo(dir + QLatin1Char('/') + MOTOR_DOSYASI).isFile();
}

// The release's architecture folders, the machine's first; or the chosen
// folder itself as one architecture's files, named by its folder name, else
// by the engine's PE header, else taken as the machine's.
QList<Kaynak> kaynaklari_bul(const QString& secilen, const QString& arch)
{
    // Architecture subfolders win; the chosen folder itself counts only when neither of them holds
    // an engine.
    QList<Kaynak> found;
    for (const QString& a : ARCHES) {
        const QString sub = secilen + QLatin1Char('/') + a;
        if (has_engine(sub))
            found << Kaynak{a, sub};
    }
    if (found.isEmpty() && has_engine(secilen)) {
        QString a = QDir(secilen).dirName();
        if (!ARCHES.contains(a)) {
            const std::optional<std::uint16_t> makine = pe_makine_turu(secilen + QLatin1Char('/') + MOTOR_DOSYASI);
            // A folder called "motor" whose engine has machine 0x014c becomes "x86". An unreadable
            // header or another machine falls back to `arch`, and the check that follows decides
            // whether that holds.
            a = makine && !pe_mimarisi(*makine).isEmpty() ? pe_mimarisi(*makine) : arch;
        }
        found << Kaynak{a, secilen};
    }
    // The caller looks only at the first entry to learn whether the machine's architecture is
    // there. For "x86" the list x86_64, x86 becomes x86, x86_64.
    std::stable_partition(found.begin(), found.end(), [&arch](const Kaynak& k) { return k.arch == arch; });
    return found;
}

QStringList files_under(const QString& root)
{
    QStringList files;
    const QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // Sorted because copy_and_verify compares two lists by position and the iterator gives no
    // fixed order.
    files.sort();
    return files;
}

// The hash means something only when *ok is true; an unreadable file still yields a value.
QByteArray sha256(const QString& path, bool* ok)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = f.open(QIODevice::ReadOnly) && hash.addData(&f);
    return hash.result();
}

// Copies `from` whole into the empty folder `to`, then reads both back.
QString copy_and_verify(const QString& from, const QString& to, const DosyaIslemleri& ops)
{
    const QStringList files = files_under(from);
    for (const QString& rel : files) {
        const QString target = to + QLatin1Char('/') + rel;
        // The parent folders are made from each file's path, since QFile::copy makes none. Folders
        // without files are therefore not carried over.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return METIN_AKTARIM_KLASOR_YOK.arg(native(QFileInfo(target).absolutePath()));
        const QString source = from + QLatin1Char('/') + rel;
        if (!(ops.copy ? ops.copy(source, target) : QFile::copy(source, target)))
            return METIN_AKTARIM_KOPYA.arg(native(source));
        // Keeps the execute bit, which a stand-in engine lives by.
        QFile::setPermissions(target, QFileInfo(source).permissions() | QFile::WriteOwner);
    }
    // Catches files that were added or went missing while copying; the hashes below then cover the
    // contents.
    if (files_under(to) != files)
        return METIN_AKTARIM_DOGRULAMA.arg(native(from));
    for (const QString& rel : files) {
        bool read_from = false;
        bool read_to = false;
        const QByteArray a = sha256(from + QLatin1Char('/') + rel, &read_from);
        const QByteArray b = sha256(to + QLatin1Char('/') + rel, &read_to);
        if (!read_from || !read_to || a != b)
            return METIN_AKTARIM_DOGRULAMA.arg(native(from + QLatin1Char('/') + rel));
    }
    return {};
}

// Counts up to the first free name, so a folder left by an earlier import is not in the way: with
// ".x86_64-eski-0" taken, the next is ".x86_64-eski-1".
QString unused_name(const QString& base)
{
    for (int i = 0;; ++i) {
        const QString name = base + QStringLiteral("-eski-") + QString::number(i);
        if (!QFileInfo::exists(name))
            return name;
    }
}

struct Yer {
    QString hedef;   // the engine folder
    // Deletes its folder when destroyed, which cleans up after every early return. Once the folder
    // has been renamed into place, the old path no longer exists and the destructor has nothing to
    // take.
    std::unique_ptr<QTemporaryDir> gecici; // the verified copy
    QString eski;    // where the folder it replaced waits, if there was one
    // Set only after both renames went through; the rollback touches no other entries.
    bool yerlesti = false;
};

bool remove_tree(const QString& root, const DosyaIslemleri& ops)
{
    if (!ops.remove)
        return QDir(root).removeRecursively();
    // The removal stands before "&& all", so one refused file does not stop the attempts on the
    // rest. The folders go only when every file did.
    bool all = true;
    for (const QString& rel : files_under(root))
        all = ops.remove(root + QLatin1Char('/') + rel) && all;
    return all && QDir(root).removeRecursively();
}

} // namespace

// `denetim` must hold a function, as calling an empty std::function throws.
MotorAktarimi motoru_ice_aktar(const QString& secilen, const QString& base_dir, const QString& arch,
                               const MotorDenetimi& denetim, const DosyaIslemleri& islemler)
{
    MotorAktarimi sonuc;
    const QString chosen = QDir::cleanPath(QDir::fromNativeSeparators(secilen));
    const QString base = QDir::cleanPath(QDir::fromNativeSeparators(base_dir));

    const QList<Kaynak> kaynaklar = kaynaklari_bul(chosen, arch);
    if (kaynaklar.isEmpty()) {
        sonuc.hata = METIN_AKTARIM_MOTOR_YOK.arg(native(chosen));
        return sonuc;
    }
    // An import that lacks the machine's own architecture is refused, even if the other one is
    // complete.
    if (kaynaklar.first().arch != arch) {
        sonuc.hata = METIN_AKTARIM_MIMARI_YOK.arg(kaynaklar.first().arch, arch);
        return sonuc;
    }
    // Every architecture is checked before anything is written.
    for (const Kaynak& k : kaynaklar) {
        const MotorKontrolu kontrol = denetim(k.klasor, k.arch);
        if (!kontrol.hazir()) {
            sonuc.hata = METIN_AKTARIM_DENETIM.arg(native(k.klasor), kontrol.eksikler());
            return sonuc;
        }
    }

    if (!QDir().mkpath(base)) {
        sonuc.hata = METIN_AKTARIM_KLASOR_YOK.arg(native(base));
        return sonuc;
    }
    // Copying and swapping are separate loops, so a bad second architecture is discovered before
    // the first has replaced anything.
    std::vector<Yer> yerler;
    for (const Kaynak& k : kaynaklar) {
        Yer y;
        y.hedef = base + QLatin1Char('/') + k.arch;
        // A sibling, so that the swap below is a rename on one volume.
        y.gecici = std::make_unique<QTemporaryDir>(base + QStringLiteral("/.") + k.arch + QStringLiteral("-yeni-XXXXXX"));
        if (!y.gecici->isValid()) {
            sonuc.hata = METIN_AKTARIM_KLASOR_YOK.arg(native(y.gecici->path()));
            return sonuc;
        }
        const QString hata = copy_and_verify(k.klasor, y.gecici->path(), islemler);
        if (!hata.isEmpty()) {
            sonuc.hata = hata;
            return sonuc;
        }
        yerler.push_back(std::move(y));
    }

    // The swap: each old folder steps aside, the verified copy takes its
    // name; one that will not move undoes the swaps made before it.
    QString hata;
    for (Yer& y : yerler) {
        if (QFileInfo::exists(y.hedef)) {
            // The old folder waits beside its destination under a hidden name, for instance
            // "base/.x86_64-eski-0", so moving it back is again a plain rename.
            y.eski = unused_name(QFileInfo(y.hedef).absolutePath() + QStringLiteral("/.") + QFileInfo(y.hedef).fileName());
            if (!QDir().rename(y.hedef, y.eski)) {
                y.eski.clear();
                hata = METIN_AKTARIM_YERLESTIRME.arg(native(y.hedef));
                break;
            }
        }
        if (!QDir().rename(y.gecici->path(), y.hedef)) {
            // This entry is restored on the spot because its yerlesti is still false and the
            // rollback below will skip it.
            if (!y.eski.isEmpty())
                QDir().rename(y.eski, y.hedef);
            y.eski.clear();
            hata = METIN_AKTARIM_YERLESTIRME.arg(native(y.hedef));
            break;
        }
        y.yerlesti = true;
    }
    if (!hata.isEmpty()) {
        // If x86_64 was swapped and x86 then failed, the new x86_64 is deleted and its old folder
        // gets the name back. The deletion has to come first, since the rename needs the name
        // free.
        for (Yer& y : yerler) {
            if (!y.yerlesti)
                continue;
            QDir(y.hedef).removeRecursively();
            if (!y.eski.isEmpty())
                QDir().rename(y.eski, y.hedef);
        }
        sonuc.hata = hata;
        return sonuc;
    }
    for (Yer& y : yerler) {
        sonuc.alinanlar << native(y.hedef);
        // Old folders are deleted only after every swap has succeeded; until then they are what
        // the rollback needs.
        if (!y.eski.isEmpty() && !remove_tree(y.eski, islemler))
            sonuc.uyarilar << METIN_AKTARIM_ESKI_KALDI.arg(native(y.eski));
    }
    return sonuc;
}

} // namespace ostrafen
