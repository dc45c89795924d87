#pragma once
// Engine folders made of small files for the check and the import: Windows
// programs that are only a PE header with a machine type, driver files that
// only have to be there, and shell scripts for the stand-in rule.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace enginefix {

// The smallest file the check reads as a Windows program of `machine`.
inline QByteArray pe_image(std::uint16_t machine, quint32 lfanew = 0x80)
{
    QByteArray b(int(lfanew) + 24, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    qToLittleEndian<quint32>(lfanew, b.data() + 0x3C);
    std::memcpy(b.data() + lfanew, "PE\0\0", 4);
    qToLittleEndian<quint16>(machine, b.data() + lfanew + 4);
    return b;
}

inline bool write_file(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return false;
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    return f.setPermissions(p);
}

inline QByteArray read_file(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A complete Windows engine folder of `arch` at `dir`, its files marked by
// `mark` so that two folders can be told apart.
inline bool write_windows_engine(const QString& dir, const QString& arch, const QByteArray& mark = "v1")
{
    const bool x64 = arch == QLatin1String("x86_64");
    return write_file(dir + QStringLiteral("/ostrafen.exe"), pe_image(x64 ? 0x8664 : 0x014c) + mark, true)
        && write_file(dir + QStringLiteral("/WinDivert.dll"), "dll " + mark)
        && write_file(dir + (x64 ? QStringLiteral("/WinDivert64.sys") : QStringLiteral("/WinDivert32.sys")),
                      "sys " + mark);
}

// Every file under `dir` with its contents, "name=contents" sorted.
inline QStringList snapshot(const QString& dir)
{
    QStringList out;
    const QDir base(dir);
    const QFileInfoList entries = base.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries)
        out << fi.fileName() + QLatin1Char('=') + QString::fromLatin1(read_file(fi.filePath()).toHex());
    return out;
}

} // namespace enginefix
