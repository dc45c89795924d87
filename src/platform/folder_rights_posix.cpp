// Off Windows the folder's mode stands in for its access list: the owner
// (this user, as the panel "runs elevated" here, or root) and write bits
// for the group and everyone else.
#include "platform/folder_rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrafen {

namespace {

QString errno_text()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

KlasorHaklari klasor_haklarini_oku(const QString& klasor)
{
    KlasorHaklari h;
    struct stat st {};
    if (::stat(QFile::encodeName(QDir::fromNativeSeparators(klasor)).constData(), &st) != 0) {
        h.okunabildi = false;
        h.hata = errno_text();
        return h;
    }
    h.sahip = QStringLiteral("uid %1").arg(st.st_uid);
    h.sahip_yonetici = st.st_uid == 0 || st.st_uid == ::geteuid();
    h.girdiler << HakGirdisi{QStringLiteral("grup (gid %1)").arg(st.st_gid), st.st_gid == 0, true,
                             (st.st_mode & S_IWGRP) != 0, false};
    h.girdiler << HakGirdisi{QStringLiteral("herkes"), false, true, (st.st_mode & S_IWOTH) != 0, false};
    return h;
}

QString korumali_klasor_olustur(const QString& klasor)
{
    // The stand-in Program Files of a test may not exist yet.
    const QString parent = QFileInfo(QDir::fromNativeSeparators(klasor)).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return QStringLiteral("%1 oluşturulamadı").arg(QDir::toNativeSeparators(parent));
    const QByteArray p = QFile::encodeName(QDir::fromNativeSeparators(klasor));
    if (::mkdir(p.constData(), 0755) != 0 || ::chmod(p.constData(), 0755) != 0)
        return errno_text();
    return {};
}

QString korumali_haklari_uygula(const QString& klasor)
{
    const QByteArray p = QFile::encodeName(QDir::fromNativeSeparators(klasor));
    struct stat st {};
    if (::stat(p.constData(), &st) != 0)
        return errno_text();
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return QStringLiteral("sahibi değiştirilemiyor (uid %1)").arg(st.st_uid);
    if (::chmod(p.constData(), 0755) != 0)
        return errno_text();
    return {};
}

} // namespace ostrafen
