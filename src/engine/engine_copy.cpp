/*
 * Builds, verifies, swaps in and deletes a copy of an engine folder. kopya_hazirla fills yeni(),
 * compares it with the source and writes the record last; kopyayi_yerlestir then moves the folder
 * in place to eski() and yeni() to hedef(), and yerlestirmeyi_geri_al reverses that. The record on
 * disk is what ties the steps together: its presence marks a folder as a copy, and its names drive
 * the removal. Nothing is kept in memory between calls and nothing is locked here, so a caller
 * passes the same paths and suffix through build, swap and undo and keeps other runs out
 * meanwhile.
 */
#include "engine/engine_copy.h"

#include "engine/service_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace ostrafen {

namespace {

// Hidden and system entries are included so that the link search in baglanti_nedeni does not pass
// over them.
constexpr QDir::Filters ALL = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QString native_join(const QString& dir, const QString& name)
{
    return QDir::toNativeSeparators(QDir::fromNativeSeparators(dir) + QLatin1Char('/') + name);
}

QString slash(const QString& path)
{
    return QDir::fromNativeSeparators(path);
}

bool do_copy(const DosyaIslemleri& ops, const QString& from, const QString& to)
{
    return ops.copy ? ops.copy(from, to) : QFile::copy(from, to);
}

bool do_remove(const DosyaIslemleri& ops, const QString& path)
{
    return ops.remove ? ops.remove(path) : QFile::remove(path);
}

// The paths of a MotorKopyasi carry native separators, while QDir and an injected rename both get
// '/' here.
bool do_rename(const DosyaIslemleri& ops, const QString& from, const QString& to)
{
    return ops.rename ? ops.rename(slash(from), slash(to)) : QDir().rename(slash(from), slash(to));
}

// Relative paths of every file under `root`, sorted; the record left out.
QStringList files_under(const QString& root)
{
    QStringList files;
    const QDir base(root);
    // Without FollowSymlinks the iterator does not descend into linked folders, so their files
    // would be missing from the list.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = base.relativeFilePath(it.next());
        // Left out so that a source and its copy list the same names whether or not either holds a
        // record. Only the record in the root matches; the same name in a subfolder is listed.
        if (rel != KOPYA_KAYDI)
            files << rel;
    }
    // The iterator promises no order, and kopya_hazirla compares two of these lists element by
    // element.
    files.sort();
    return files;
}

// With *ok false the returned hash covers nothing or only part of the file, so callers must look
// at *ok before they compare.
QByteArray digest(const QString& path, bool* ok)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = f.open(QIODevice::ReadOnly) && hash.addData(&f);
    return hash.result();
}

// The files a record lists, relative to its folder; none without a record.
QStringList record_files(const QString& folder)
{
    QStringList files;
    QFile f(slash(folder) + QLatin1Char('/') + KOPYA_KAYDI);
    if (!f.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The hex digest holds no blanks, so the first double blank ends it and a name may contain
        // more of them: "ab12  a  b.sys" gives "a  b.sys". The empty piece after the last newline
        // has no gap and is skipped.
        const qsizetype gap = line.indexOf("  ");
        if (gap <= 0)
            continue;
        // Cleaned before the test below, so that a path climbing out midway shows it at the front:
        // "x/../../y" becomes "../y" and is dropped.
        const QString rel = QDir::cleanPath(QString::fromUtf8(line.mid(gap + 2)));
        // A record names files inside its own folder only.
        if (rel.isEmpty() || rel.startsWith(QLatin1String("../")) || rel == QLatin1String("..")
            || QDir::isAbsolutePath(rel))
            continue;
        files << rel;
    }
    return files;
}

// Removes the folders under `root` (deepest first) and `root`, each only
// when empty.
void remove_empty_dirs(const QString& root)
{
    // The folders are collected first and removed afterwards, so the iterator does not walk a tree
    // that is changing under it.
    QStringList dirs;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dirs << it.next();
    // A folder's path is longer than its parent's, so sorting by length puts children first:
    // "r/a/b" goes before "r/a". rmdir refuses a folder that still holds something, which keeps
    // foreign files where they are.
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    dirs << root;
    for (const QString& dir : dirs)
        QDir().rmdir(dir);
}

// Deletes a tree this run made itself, file by file.
void remove_own_tree(const QString& root, const DosyaIslemleri& ops)
{
    // Works from the files found, not from a record, because a build can fail before its record is
    // written. files_under hides the record, hence the separate removal after the loop, which may
    // find nothing to delete.
    for (const QString& rel : files_under(root))
        do_remove(ops, root + QLatin1Char('/') + rel);
    do_remove(ops, root + QLatin1Char('/') + KOPYA_KAYDI);
    remove_empty_dirs(root);
}

// Clears the way for a folder of ours at `path`: nothing there, or an
// earlier copy's folder that can be deleted. Returns the reason otherwise.
QString clear_own(const QString& path, const DosyaIslemleri& ops)
{
    // An empty answer means that no recorded file was left behind. A folder with unrecorded files
    // in it can still exist then, so kopya_hazirla looks again before its mkdir, and in the swap
    // the rename would fail.
    if (!QFileInfo::exists(slash(path)))
        return {};
    if (!bizim_kopyamiz(path))
        return METIN_KOPYA_YABANCI.arg(QDir::toNativeSeparators(path));
    const QStringList left = kopya_klasorunu_sil(path, ops);
    if (!left.isEmpty())
        return METIN_KOPYA_ESKISI_SILINEMEDI.arg(left.first());
    return {};
}

// A folder that an earlier panel version copied, before copies kept a
// record: no installed panel in the root, and nothing in it that the engine
// folder does not hold. It gets the record it lacks, so the swap and a later
// removal treat it as the copy it is.
bool adopt_earlier_copy(const MotorKopyasi& kopya)
{
    const QString target = slash(kopya.hedef());
    const QFileInfo info(target);
    if (!info.isDir() || info.isSymLink() || info.isJunction() || bizim_kopyamiz(target))
        return false;
    // A panel program in the root marks an installation, whose engine folder must not be taken for
    // a copy and later deleted.
    if (QFileInfo::exists(slash(kopya.korumali_kok) + QStringLiteral("/ostrafen-gui.exe")))
        return false;
    const QStringList own = files_under(target);
    const QStringList source = files_under(slash(kopya.kaynak));
    // An empty folder offers no evidence of being a copy, and the loop below would accept it
    // without a single test.
    if (own.isEmpty())
        return false;
    // The hashes are those of the files in place, not of the source. Only the names have to match,
    // so an engine of another release can be adopted, but one extra file or link is enough to
    // refuse.
    QByteArray record;
    for (const QString& rel : own) {
        bool ok = false;
        const QByteArray hash = digest(target + QLatin1Char('/') + rel, &ok);
        if (!source.contains(rel) || !ok || QFileInfo(target + QLatin1Char('/') + rel).isSymLink())
            return false;
        record += hash.toHex() + "  " + rel.toUtf8() + '\n';
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial record
    // that would name just some of the files.
    QSaveFile f(target + QLatin1Char('/') + KOPYA_KAYDI);
    return f.open(QIODevice::WriteOnly) && f.write(record) == record.size() && f.commit();
}

} // namespace

QString MotorKopyasi::hedef() const
{
    return native_join(korumali_kok, arch);
}

QString MotorKopyasi::hedef_motor() const
{
    return native_join(hedef(), QStringLiteral("ostrafen.exe"));
}

QString MotorKopyasi::kaynak_motor() const
{
    return native_join(kaynak, QStringLiteral("ostrafen.exe"));
}

QString MotorKopyasi::yeni() const
{
    return hedef() + yeni_eki;
}

QString MotorKopyasi::eski() const
{
    return hedef() + QStringLiteral(".eski");
}

// The architecture is the name of the engine's folder: "C:\P\x86_64\ostrafen.exe" gives the source
// "C:\P\x86_64" and the arch "x86_64", so hedef() ends in "\x86_64".
MotorKopyasi motor_kopyasi(const QString& exe_path, const QString& korumali_kok)
{
    const QFileInfo exe(QDir::fromNativeSeparators(exe_path));
    MotorKopyasi k;
    k.kaynak = QDir::toNativeSeparators(exe.absolutePath());
    k.korumali_kok = QDir::toNativeSeparators(korumali_kok);
    k.arch = exe.dir().dirName();
    return k;
}

// Looks at the entries below the folder, not at the folder itself, and stops at the first link.
QString baglanti_nedeni(const QString& klasor)
{
    const QString root = slash(klasor);
    QDirIterator it(root, ALL, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || info.isJunction())
            return METIN_KOPYA_BAGLANTI.arg(QDir::toNativeSeparators(info.filePath()));
    }
    return {};
}

// An absent root is created with its rights in one step. An existing one is judged by
// kok_hak_karari and corrected only when it fails that judgement, so a root already in order is
// not written to.
QString korumali_kok_hazirla(const QString& kok, const KokIslemleri& islemler)
{
    using Islem = std::function<QString(const QString&)>;
    const auto oku = islemler.oku ? islemler.oku : std::function<KlasorHaklari(const QString&)>(&klasor_haklarini_oku);
    const Islem olustur = islemler.olustur ? islemler.olustur : Islem(&korumali_klasor_olustur);
    const Islem duzelt = islemler.duzelt ? islemler.duzelt : Islem(&korumali_haklari_uygula);
    const QString native = QDir::toNativeSeparators(kok);
    const QFileInfo info(slash(kok));
    if (!info.exists()) {
        const QString hata = olustur(native);
        return hata.isEmpty() ? QString() : METIN_KOPYA_KOK_OLUSTURULAMADI.arg(native, hata);
    }
    if (!info.isDir())
        return METIN_KOPYA_KOK_OLUSTURULAMADI.arg(native, METIN_KOPYA_KLASOR_DEGIL);
    const HakKarari karar = kok_hak_karari(oku(native));
    if (karar.guvenli)
        return {};
    // Corrected and read again: only what the folder then says counts.
    const QString hata = duzelt(native);
    // A failed correction is not followed by a second reading; its error text becomes the second
    // reason. The message thus names what was wrong before and what still is.
    const HakKarari sonra = hata.isEmpty() ? kok_hak_karari(oku(native)) : HakKarari{false, hata};
    if (sonra.guvenli)
        return {};
    return METIN_KOPYA_KOK_HAKLARI.arg(native, karar.neden, sonra.neden);
}

// The source is checked before the root is touched, and the root's rights are settled before a
// file is copied into it. Failures up to the mkdir leave no new build folder; later ones go
// through vazgec.
KopyaHatasi kopya_hazirla(const MotorKopyasi& kopya)
{
    const auto kopyalama = [](const QString& neden) { return KopyaHatasi{METIN_ADIM_KOPYALAMA, neden}; };
    const QString source = slash(kopya.kaynak);
    const QString target = slash(kopya.yeni());
    // MotorYeri passes an empty root when it knows no Program Files. Joined with the arch it would
    // become "/x86_64", a folder at the top of the drive.
    if (kopya.korumali_kok.isEmpty())
        return kopyalama(METIN_KOPYA_KOK_YOK);
    if (!QFileInfo(source).isDir())
        return kopyalama(METIN_KOPYA_KAYNAK_YOK.arg(kopya.kaynak));
    if (const QString baglanti = baglanti_nedeni(source); !baglanti.isEmpty())
        return kopyalama(baglanti);
    if (const QString kok = korumali_kok_hazirla(kopya.korumali_kok, kopya.kok_islemleri); !kok.isEmpty())
        return kopyalama(kok);
    // A half-built copy of an earlier attempt is ours to clear.
    if (const QString engel = clear_own(kopya.yeni(), kopya.islemler); !engel.isEmpty())
        return kopyalama(engel);
    // mkdir, unlike mkpath, fails on a folder that exists already. The build must start empty,
    // because vazgec deletes every file it finds there.
    if (QFileInfo::exists(target) || !QDir().mkdir(target))
        return kopyalama(METIN_KOPYA_KLASOR_YOK.arg(kopya.yeni()));

    // From here every file in the folder is this run's: a failure takes
    // the whole folder away again.
    const auto vazgec = [&](const QString& adim, const QString& neden) {
        remove_own_tree(target, kopya.islemler);
        return KopyaHatasi{adim, neden};
    };
    // Listed once and used for copying, comparing and the record alike, so all three steps speak
    // of the same files.
    const QStringList files = files_under(source);
    // QFile::copy creates no folders, so the tree is laid out first. Empty source folders are
    // carried over this way too, though the comparison below covers files only.
    QDirIterator dirs(source, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (dirs.hasNext()) {
        const QString rel = QDir(source).relativeFilePath(dirs.next());
        if (!QDir(target).mkpath(rel))
            return vazgec(METIN_ADIM_KOPYALAMA, METIN_KOPYA_KLASOR_YOK.arg(native_join(kopya.yeni(), rel)));
    }
    for (const QString& rel : files) {
        if (!do_copy(kopya.islemler, source + QLatin1Char('/') + rel, target + QLatin1Char('/') + rel))
            return vazgec(METIN_ADIM_KOPYALAMA, METIN_KOPYA_DOSYA.arg(native_join(kopya.yeni(), rel)));
    }

    // Read back: the engine must be exactly what the user unpacked.
    if (files_under(target) != files)
        return vazgec(METIN_ADIM_DOGRULAMA, METIN_KOPYA_DOGRULANAMADI.arg(kopya.yeni()));
    // Both sides are read again from disk, so a source file that changed after it was copied fails
    // here as well as a damaged copy.
    QByteArray record;
    for (const QString& rel : files) {
        bool read_source = false;
        bool read_target = false;
        const QByteArray a = digest(source + QLatin1Char('/') + rel, &read_source);
        const QByteArray b = digest(target + QLatin1Char('/') + rel, &read_target);
        if (!read_source || !read_target || a != b)
            return vazgec(METIN_ADIM_DOGRULAMA, METIN_KOPYA_DOGRULANAMADI.arg(native_join(kopya.yeni(), rel)));
        record += b.toHex() + "  " + rel.toUtf8() + '\n';
    }
    // A source without an engine would copy and compare cleanly, so the engine is asked for by
    // name.
    if (!QFileInfo(target + QStringLiteral("/ostrafen.exe")).isFile())
        return vazgec(METIN_ADIM_DOGRULAMA, METIN_KOPYA_DOGRULANAMADI.arg(native_join(kopya.yeni(), QStringLiteral("ostrafen.exe"))));
    // Written only after every comparison has passed, because from then on bizim_kopyamiz accepts
    // the folder on the record's presence alone.
    QSaveFile f(target + QLatin1Char('/') + KOPYA_KAYDI);
    if (!f.open(QIODevice::WriteOnly) || f.write(record) != record.size() || !f.commit())
        return vazgec(METIN_ADIM_KOPYALAMA, METIN_KOPYA_DOSYA.arg(native_join(kopya.yeni(), KOPYA_KAYDI)));
    return {};
}

bool bizim_kopyamiz(const QString& klasor)
{
    return QFileInfo(slash(klasor) + QLatin1Char('/') + KOPYA_KAYDI).isFile();
}

// Tests presence only and hashes nothing again, which keeps it cheap enough for MotorYeri::hazirla
// to ask at each start.
bool kopya_yerinde(const MotorKopyasi& kopya)
{
    return bizim_kopyamiz(kopya.hedef()) && QFileInfo(slash(kopya.hedef_motor())).isFile();
}

// Expects a finished build in yeni(). After success the older copy is still in eski(), and the
// caller decides whether to delete it or to undo the swap.
QString kopyayi_yerlestir(const MotorKopyasi& kopya)
{
    const QString hedef = kopya.hedef();
    // A leftover of an interrupted swap goes first.
    if (const QString engel = clear_own(kopya.eski(), kopya.islemler); !engel.isEmpty())
        return engel;
    // Remembered before the renames, since the rollback below must know whether eski() holds a
    // folder from this run.
    const bool eskisi_var = QFileInfo::exists(slash(hedef));
    if (eskisi_var) {
        if (!bizim_kopyamiz(hedef) && !adopt_earlier_copy(kopya))
            return METIN_KOPYA_YABANCI.arg(hedef);
        if (!do_rename(kopya.islemler, hedef, kopya.eski()))
            return METIN_KOPYA_YER_DEGISMEDI.arg(hedef);
    }
    // If the new copy cannot take the name, the older one gets it back, so that an engine stays in
    // place.
    if (!do_rename(kopya.islemler, kopya.yeni(), hedef)) {
        if (eskisi_var)
            do_rename(kopya.islemler, kopya.eski(), hedef);
        return METIN_KOPYA_YER_DEGISMEDI.arg(kopya.yeni());
    }
    return {};
}

// Meant for after a successful swap, with yeni() free again. The order matters: hedef() must be
// vacated before the older copy can return. A first copy has no eski(), and then only the first
// rename runs.
QString yerlestirmeyi_geri_al(const MotorKopyasi& kopya)
{
    if (!do_rename(kopya.islemler, kopya.hedef(), kopya.yeni()))
        return METIN_KOPYA_YER_DEGISMEDI.arg(kopya.hedef());
    if (QFileInfo::exists(slash(kopya.eski())) && !do_rename(kopya.islemler, kopya.eski(), kopya.hedef()))
        return METIN_KOPYA_YER_DEGISMEDI.arg(kopya.eski());
    return {};
}

// An empty result also stands for a folder without a record, where nothing was done.
QStringList kopya_klasorunu_sil(const QString& klasor, const DosyaIslemleri& islemler)
{
    QStringList left;
    const QString root = slash(klasor);
    if (!bizim_kopyamiz(root))
        return left;
    for (const QString& rel : record_files(root)) {
        const QString path = root + QLatin1Char('/') + rel;
        // Files already gone do not count as failures, so a removal that stopped halfway can be
        // repeated.
        if (QFileInfo(path).isSymLink() || !QFileInfo::exists(path))
            continue;
        if (!do_remove(islemler, path))
            left << QDir::toNativeSeparators(path);
    }
    // The record goes last, and only with every file it names: a copy
    // still in use is recognised again at the next removal.
    if (left.isEmpty() && !do_remove(islemler, root + QLatin1Char('/') + KOPYA_KAYDI))
        left << QDir::toNativeSeparators(root + QLatin1Char('/') + KOPYA_KAYDI);
    // Runs even when files stayed. If b.sys is in use, a.exe is deleted, b.sys and the record keep
    // the root alive, and only emptied subfolders disappear.
    remove_empty_dirs(root);
    return left;
}

KopyaSilmeSonucu korumali_kopyalari_sil(const QString& kok, const DosyaIslemleri& islemler)
{
    KopyaSilmeSonucu sonuc;
    const QString root = slash(kok);
    if (!QFileInfo(root).isDir())
        return sonuc;
    const QFileInfoList children = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& child : children) {
        // A link is passed over even if a record is visible through it, because deleting would
        // then reach files outside the root.
        if (child.isSymLink() || child.isJunction() || !bizim_kopyamiz(child.filePath()))
            continue;
        const QStringList left = kopya_klasorunu_sil(child.filePath(), islemler);
        sonuc.silinemeyen << left;
        if (left.isEmpty())
            sonuc.silinen << QDir::toNativeSeparators(child.filePath());
    }
    // rmdir succeeds only on an empty folder, so the root's survival is itself the test: if it
    // remains although no copy's file refused deletion, something else is in it.
    QDir().rmdir(root);
    sonuc.yabanci_kaldi = QFileInfo::exists(root) && sonuc.silinemeyen.isEmpty();
    return sonuc;
}

bool yol_altinda(const QString& yol, const QString& klasor)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // Both separators count on either side: an image path read from sc is
    // Windows' text, wherever the panel runs.
    const auto norm = [](QString p) {
        // Replaced by hand because fromNativeSeparators converts backslashes only on Windows.
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(p);
    };
    const QString a = norm(yol);
    const QString b = norm(klasor);
    if (a.isEmpty() || b.isEmpty() || b == QLatin1String("."))
        return false;
    if (a.compare(b, cs) == 0)
        return true;
    // The closing separator keeps siblings apart: "C:/Program Files (x86)/a" starts with
    // "C:/Program Files" but not with "C:/Program Files/". A root such as "C:/" keeps its own
    // slash after cleaning and must not get a second.
    const QString prefix = b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/');
    return a.startsWith(prefix, cs);
}

} // namespace ostrafen
