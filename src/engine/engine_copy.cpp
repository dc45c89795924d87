#include "engine/engine_copy.h"

#include "engine/service_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ostrafen {

namespace {

constexpr QDir::Filters ALL = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QString native_join(const QString& dir, const QString& name)
{
    return QDir::toNativeSeparators(QDir::fromNativeSeparators(dir) + QLatin1Char('/') + name);
}

bool do_copy(const DosyaIslemleri& ops, const QString& from, const QString& to)
{
    return ops.copy ? ops.copy(from, to) : QFile::copy(from, to);
}

bool do_remove(const DosyaIslemleri& ops, const QString& path)
{
    return ops.remove ? ops.remove(path) : QFile::remove(path);
}

// Relative paths of every file under `root`, sorted.
QStringList files_under(const QString& root)
{
    QStringList files;
    const QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray digest(const QString& path, bool* ok)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = f.open(QIODevice::ReadOnly) && hash.addData(&f);
    return hash.result();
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

MotorKopyasi motor_kopyasi(const QString& exe_path, const QString& korumali_kok)
{
    const QFileInfo exe(QDir::fromNativeSeparators(exe_path));
    MotorKopyasi k;
    k.kaynak = QDir::toNativeSeparators(exe.absolutePath());
    k.korumali_kok = QDir::toNativeSeparators(korumali_kok);
    k.arch = exe.dir().dirName();
    return k;
}

QString motor_klasorunu_kopyala(const MotorKopyasi& kopya)
{
    const QString source = QDir::fromNativeSeparators(kopya.kaynak);
    const QString target = QDir::fromNativeSeparators(kopya.hedef());
    if (kopya.korumali_kok.isEmpty())
        return METIN_KOPYA_KOK_YOK;
    if (!QFileInfo(source).isDir())
        return METIN_KOPYA_KAYNAK_YOK.arg(kopya.kaynak);
    // A panel unpacked into the protected folder itself already runs from
    // there; replacing "the older copy" would delete the source.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return {};

    // An older copy goes first, so no file of it stays beside the new one.
    if (QFileInfo::exists(target)) {
        const QStringList left = korumali_klasoru_sil(kopya.hedef(), kopya.islemler);
        if (!left.isEmpty())
            return METIN_KOPYA_ESKISI_SILINEMEDI.arg(left.first());
    }
    if (!QDir().mkpath(target))
        return METIN_KOPYA_KLASOR_YOK.arg(kopya.hedef());

    const QStringList files = files_under(source);
    QDirIterator dirs(source, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (dirs.hasNext()) {
        const QString rel = QDir(source).relativeFilePath(dirs.next());
        if (!QDir(target).mkpath(rel))
            return METIN_KOPYA_KLASOR_YOK.arg(native_join(kopya.hedef(), rel));
    }
    for (const QString& rel : files) {
        if (!do_copy(kopya.islemler, source + QLatin1Char('/') + rel, target + QLatin1Char('/') + rel))
            return METIN_KOPYA_DOSYA.arg(native_join(kopya.hedef(), rel));
    }

    // Read back: the service must run exactly what the user unpacked.
    if (files_under(target) != files)
        return METIN_KOPYA_DOGRULANAMADI.arg(kopya.hedef());
    for (const QString& rel : files) {
        bool read_source = false;
        bool read_target = false;
        const QByteArray a = digest(source + QLatin1Char('/') + rel, &read_source);
        const QByteArray b = digest(target + QLatin1Char('/') + rel, &read_target);
        if (!read_source || !read_target || a != b)
            return METIN_KOPYA_DOGRULANAMADI.arg(native_join(kopya.hedef(), rel));
    }
    if (!QFileInfo(target + QStringLiteral("/ostrafen.exe")).isFile())
        return METIN_KOPYA_DOGRULANAMADI.arg(kopya.hedef_motor());
    return {};
}

bool klasor_icinde(const QString& yol, const QString& klasor)
{
    const QString a = QFileInfo(QDir::fromNativeSeparators(yol)).canonicalFilePath();
    const QString b = QFileInfo(QDir::fromNativeSeparators(klasor)).canonicalFilePath();
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

QStringList korumali_klasoru_sil(const QString& korumali_kok, const DosyaIslemleri& islemler)
{
    const QString root = QDir::fromNativeSeparators(korumali_kok);
    QStringList left;
    if (!QFileInfo::exists(root))
        return left;
    for (const QString& rel : files_under(root)) {
        const QString path = root + QLatin1Char('/') + rel;
        if (!do_remove(islemler, path))
            left << QDir::toNativeSeparators(path);
    }
    // Deepest folders first; one still holding a file left behind stays,
    // and that file already names it.
    QStringList dirs;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dirs << it.next();
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    dirs << root;
    for (const QString& dir : dirs) {
        if (!QDir().rmdir(dir) && QDir(dir).isEmpty(ALL))
            left << QDir::toNativeSeparators(dir);
    }
    return left;
}

} // namespace ostrafen
