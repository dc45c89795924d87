/*
 * Puts together the text of the problem report and takes the profile folder's name out of it.
 * problem_report_from turns the source functions and the service text into titled sections, which
 * a ProblemReport holds unscrubbed. Only write passes them, and then the log lines, through scrub
 * on their way to the device, using patterns the constructor built once. The free section
 * functions supply bodies and keep no state.
 */
#include "app/problem_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtGlobal>

#include <algorithm>

#ifndef OSTRAFEN_VERSION
#define OSTRAFEN_VERSION "?"
#endif
#ifndef OSTRAFEN_BUILD_TYPE
#define OSTRAFEN_BUILD_TYPE "?"
#endif

namespace ostrafen {

namespace R = report_texts;

namespace {

// Clang is asked about first because it also defines __GNUC__, and on Windows often _MSC_VER.
QString compiler()
{
#if defined(__clang__)
    return QStringLiteral("Clang ") + QStringLiteral(__clang_version__).trimmed();
#elif defined(__GNUC__)
    return QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#elif defined(_MSC_VER)
    return QStringLiteral("MSVC ") + QString::number(_MSC_FULL_VER);
#else
    return QStringLiteral("?");
#endif
}

QString without_trailing_breaks(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

ProblemReport::ProblemReport(const QStringList& profile_folders)
{
    for (QString f : profile_folders) {
        f = QDir::fromNativeSeparators(f.trimmed());
        // "C:/" shrinks to "C:" here and a lone "/" to nothing, so the length check below drops
        // both.
        while (f.endsWith(QLatin1Char('/')))
            f.chop(1);
        // A profile at a drive's root ("C:") would take every path with it.
        if (f.size() < 3 || QDir(f).isRoot() || _folders.contains(f, Qt::CaseInsensitive))
            continue;
        _folders << f;
    }
    // Longest first, because patterns run in this order: were "C:/Users/ali" replaced before
    // "C:/Users/ali/Home", the longer one could no longer match and "Home" would stay in the text.
    std::sort(_folders.begin(), _folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& f : _folders) {
        // Either separator between the parts, any case (Windows paths are
        // not case-sensitive), and only where the folder's name ends: the
        // profile "C:\Users\ali" is not a part of "C:\Users\alican".
        QStringList parts = f.split(QLatin1Char('/'));
        // Escaped so that a dot in a folder name matches only a dot.
        for (QString& p : parts)
            p = QRegularExpression::escape(p);
        // The Unicode option makes \w cover letters such as "ş", so the profile "ali" does not
        // match inside "aliş".
        _patterns.append(QRegularExpression(parts.join(QStringLiteral("[\\\\/]")) + QStringLiteral("(?![\\w.\\-])"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::UseUnicodePropertiesOption));
    }
}

void ProblemReport::add(const QString& title, const QString& body)
{
    _sections.append({title, without_trailing_breaks(body)});
}

QString ProblemReport::scrub(const QString& text) const
{
    QString out = text;
    for (const QRegularExpression& re : _patterns)
        out.replace(re, R::PROFIL);
    return out;
}

void ProblemReport::write(QIODevice& out, const QDateTime& when, qsizetype lines,
                          const std::function<QString(qsizetype)>& line) const
{
    QString head = R::BASLIK + QLatin1Char('\n')
        + R::OLUSTURULMA.arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + QStringLiteral("\n\n");
    // Bodies are appended, not passed through arg, so a "%1" inside one stays as it is.
    for (const ReportSection& s : _sections)
        head += R::BOLUM.arg(s.title) + QLatin1Char('\n') + s.body + QStringLiteral("\n\n");
    head += R::BOLUM.arg(R::LOG.arg(lines)) + QLatin1Char('\n');
    out.write(scrub(head).toUtf8());

    // The log goes out in pieces of about 1 MiB (1048576 bytes), so a long one is never held whole
    // here. A line is not split: the buffer may exceed the limit by its last line.
    constexpr qsizetype CHUNK = qsizetype(1) << 20;
    QByteArray buffer;
    for (qsizetype i = 0; i < lines; ++i) {
        buffer += scrub(line(i)).toUtf8();
        buffer += '\n';
        if (buffer.size() >= CHUNK) {
            out.write(buffer);
            buffer.clear();
        }
    }
    // What is left below the limit, possibly nothing.
    out.write(buffer);
}

QStringList ProblemReport::machine_profile_folders()
{
    // Both often name the same folder, and an unset variable reads as empty; the constructor drops
    // duplicates and empties.
    return {QDir::homePath(), qEnvironmentVariable("USERPROFILE")};
}

ProblemReport problem_report_from(const ProblemReportSources& sources, const QString& service,
                                  const QStringList& profile_folders)
{
    const auto text = [](const std::function<QString()>& source, const QString& none = QString()) {
        // Calling an empty std::function would throw, so an unset source counts as blank text.
        const QString t = source ? source() : QString();
        return t.trimmed().isEmpty() ? none : t;
    };
    ProblemReport report(profile_folders);
    report.add(R::PANEL, text(sources.panel));
    report.add(R::SISTEM, text(sources.system));
    report.add(R::MOTOR, text(sources.engine));
    // Taken as given: sources.service is not called here, and blank text gets no substitute.
    report.add(R::SERVIS, service);
    report.add(R::AYARLAR, text(sources.settings));
    report.add(R::PLATFORM_TESTI, text(sources.platform_test, R::TEST_YOK));
    report.add(R::MOD_ARAMASI, text(sources.finder, R::ARAMA_YOK));
    return report;
}

QString panel_section()
{
    const QString build = QStringList{QStringLiteral(OSTRAFEN_BUILD_TYPE), compiler(), QSysInfo::buildAbi()}.join(
        QStringLiteral(", "));
    // The Qt loaded at run time, then the one compiled against; they can differ when the DLLs are
    // replaced.
    return QStringList{R::SURUM.arg(QStringLiteral(OSTRAFEN_VERSION)), R::DERLEME.arg(build),
                       R::QT_SURUMU.arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR))}
        .join(QLatin1Char('\n'));
}

QString system_section()
{
    return QStringList{R::WINDOWS.arg(QSysInfo::prettyProductName()),
                       R::CEKIRDEK.arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
                       R::ISLEMCI.arg(QSysInfo::currentCpuArchitecture()),
                       R::PANEL_MIMARISI.arg(QSysInfo::buildCpuArchitecture())}
        .join(QLatin1Char('\n'));
}

QString engine_files_section(const QString& exe_path, const QString& arch)
{
    const QFileInfo exe(exe_path);
    QStringList files{exe.fileName(), QStringLiteral("WinDivert.dll"), QStringLiteral("WinDivert64.sys")};
    // Added to the 64-bit driver, not in its place: a 32-bit engine on 64-bit Windows still needs
    // a 64-bit driver.
    if (arch == QLatin1String("x86"))
        files << QStringLiteral("WinDivert32.sys");
    QStringList lines{R::MOTOR_MIMARISI.arg(arch), R::MOTOR_KLASORU.arg(QDir::toNativeSeparators(exe.absolutePath()))};
    for (const QString& f : files)
        lines << R::MOTOR_DOSYASI.arg(f, exe.dir().exists(f) ? R::VAR : R::YOK);
    return lines.join(QLatin1Char('\n'));
}

QString settings_section(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return R::DOSYA_YOK;
    if (!f.open(QIODevice::ReadOnly))
        return R::OKUNAMADI.arg(f.errorString());
    return QString::fromUtf8(f.readAll());
}

} // namespace ostrafen
