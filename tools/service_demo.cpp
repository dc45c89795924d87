// service-demo — runs the panel's real service procedures, engine copy and
// watchdog against the sc simulator (tools/sc_simulator.cpp, "sc" on PATH)
// and prints what they did, for three cases shown by hand:
//
//   service-demo WORKDIR removal    a removal with other files under the root
//   service-demo WORKDIR failover   a failover after the user's engine changed
//   service-demo WORKDIR no-copy    an install whose copy cannot be made
//
// WORKDIR (created, must be empty) holds the panel's folder, a stand-in
// Program Files and the simulator's state. Sleeps are skipped.

#include "engine/antifailover.h"
#include "engine/engine_home.h"
#include "engine/modes.h"
#include "engine/running_mode.h"
#include "engine/sc_runner.h"
#include "engine/service_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace ostrafen;

namespace {

// Shared by the helpers and main. Lines end in Qt::endl, which flushes, so each step shows up as
// it happens. Errors go to stderr instead.
QTextStream out(stdout);

// Creates missing parent folders first, since QFile::open does not, and replaces the content of an
// existing file.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// An unopenable file gives "(yok)", so a missing file can be told apart from an empty one, which
// gives no bytes.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(yok)");
}

// Builds the environment handed to the service procedures: commands go through the real runner,
// waits return at once, and log and state messages are printed, indented under the step that
// caused them.
ServisOrtami ortam()
{
    return ServisOrtami{&sc_komutu_calistir, [](std::chrono::milliseconds) {},
                        [](const QString& msg, const QString& tur) {
                            out << "  [" << tur << "] " << msg << Qt::endl;
                        },
                        [](const QString& durum) { out << "  durum: " << durum << Qt::endl; }};
}

// Prints paths relative to root. Only files are listed, so a subfolder left empty does not appear;
// an existing root without files prints just the heading.
void show_tree(const QString& root)
{
    out << "files under " << root << ":" << Qt::endl;
    if (!QFileInfo::exists(root)) {
        out << "  (the folder is gone)" << Qt::endl;
        return;
    }
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting keeps the listings before and after a step
    // comparable.
    files.sort();
    for (const QString& f : files)
        out << "  " << f << Qt::endl;
}

// Asks sc afresh on each call, so calling it before and after a step shows what that step changed.
// When the query fails, the binary path is printed as "-".
void show_service()
{
    const CommandResult qc = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("qc"), SERVIS_ADI});
    out << "sc qc Ostrafen -> " << qc.exit_code << Qt::endl;
    out << "  BINARY_PATH_NAME: " << (qc.exit_code == 0 ? binary_path_name(qc.output) : QStringLiteral("-"))
        << Qt::endl;
    out << "  state: " << servis_durumu_kontrol(&sc_komutu_calistir) << Qt::endl;
}

} // namespace

// Lays out the same starting files for each case, then runs the one named. It prints results
// without checking them: 0 means the case ran to its end, 2 a bad argument or a WORKDIR in use.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts too, so WORKDIR and the case make three.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: service-demo WORKDIR removal|failover|no-copy\n");
        return 2;
    }
    const QString work = QDir(args.at(1)).absolutePath();
    const QString which = args.at(2);
    if (QFileInfo::exists(work) && !QDir(work).isEmpty()) {
        std::fprintf(stderr, "WORKDIR must be empty or absent\n");
        return 2;
    }
    QDir().mkpath(work);
    // Must be set before the first sc command, because a child process inherits the environment as
    // it is at launch.
    qputenv("OSTRAFEN_SC_STATE", QFile::encodeName(work + QStringLiteral("/sc")));

    // The folder name holds a non-ASCII letter and spaces, so the paths built from it depend on
    // correct quoting and encoding.
    const QString panel = work + QStringLiteral("/İndirilenler/Ostrafen 4.0");
    const QString engine = panel + QStringLiteral("/x86_64");
    const QString pf = work + QStringLiteral("/Program Files");
    // The text serves as a marker: the failover case prints it to show which engine a file holds.
    write(engine + QStringLiteral("/ostrafen.exe"), "engine 4.0");
    write(engine + QStringLiteral("/WinDivert.dll"), "windivert dll");
    write(engine + QStringLiteral("/WinDivert64.sys"), "windivert driver");
    QDir().mkpath(pf);
    const MotorYeri yer(panel, engine, pf);
    out << "panel: " << panel << Qt::endl << "protected engine: " << yer.motor() << Qt::endl;

    if (which == QLatin1String("removal")) {
        out << "== install" << Qt::endl;
        kalici_yukle_isi(ortam(), KALICI_MODLAR.at(0), yer);
        // Written after the install, so these two files are ones the install did not put there;
        // the second listing shows what removal does with them.
        write(pf + QStringLiteral("/Ostrafen/Panel 4.1/gui_config.json"), "{\"kalici_mod\": 3}");
        write(pf + QStringLiteral("/Ostrafen/x86_64/notlar.txt"), "a file the user put there");
        show_tree(pf + QStringLiteral("/Ostrafen"));
        out << "== removal" << Qt::endl;
        servisi_kaldir_isi(ortam(), pf + QStringLiteral("/Ostrafen"));
        show_tree(pf + QStringLiteral("/Ostrafen"));
        show_service();
    } else if (which == QLatin1String("failover")) {
        out << "== install" << Qt::endl;
        kalici_yukle_isi(ortam(), KALICI_MODLAR.at(0), yer);
        out << "copy's engine: " << read(yer.motor()) << Qt::endl;
        out << "== another program swaps the engine beside the panel, the service stops" << Qt::endl;
        // Changes only the engine beside the panel. The copy at yer.motor() is a separate path,
        // and both are printed at the end for comparison.
        write(engine + QStringLiteral("/ostrafen.exe"), "swapped engine");
        sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("stop"), SERVIS_ADI});
        out << "== watchdog" << Qt::endl;
        // Atomic because the main thread only sleeps and polls below, so the callback has to raise
        // the count from another thread.
        std::atomic<int> failovers{0};
        // Unlike the empty wait in ortam(), this one sleeps 5 ms whatever is asked, which keeps
        // the repeated checks quick without spinning a core.
        AntifailoverMotoru motor(ortam().log, [](const QString&) {}, yer, &sc_komutu_calistir,
                                 [](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
        motor.set_failover_fn([&failovers](const ModKaydi&) { ++failovers; });
        motor.set_kontrol_araligi(3);
        motor.baslat(0);
        while (failovers.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        motor.durdur();
        // durdur() alone is not taken as the end: the files and the service are read once no loop
        // is left that could still change them.
        while (motor.yasayan_dongu_sayisi() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out << "copy's engine: " << read(yer.motor()) << Qt::endl;
        out << "user's engine: " << read(engine + QStringLiteral("/ostrafen.exe")) << Qt::endl;
        show_service();
    } else if (which == QLatin1String("no-copy")) {
        // The inner quotes keep a path with spaces as one item, apart from the -5 argument.
        const QString old = QStringLiteral("\"") + yer.motor() + QStringLiteral("\" -5");
        out << "== a service installed earlier, running" << Qt::endl;
        // sc expects "binPath=" and its value as separate arguments, and likewise "start=" and
        // "auto".
        sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("create"), SERVIS_ADI, QStringLiteral("binPath="), old,
                            QStringLiteral("start="), QStringLiteral("auto")});
        sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("start"), SERVIS_ADI});
        show_service();
        out << "== the engine folder holds a link, so no copy can be made; install" << Qt::endl;
        // Writing this file also creates the folder the link will point to, outside the engine
        // folder.
        write(work + QStringLiteral("/elsewhere/WinDivert.dll"), "foreign");
        QFile::link(work + QStringLiteral("/elsewhere"), engine + QStringLiteral("/drivers"));
        kalici_yukle_isi(ortam(), KALICI_MODLAR.at(3), yer);
        // Compare with the output before the install: same path and state mean the earlier service
        // was left as it was.
        show_service();
        out << "sc commands sent:" << Qt::endl;
        // Lies in the folder given to the simulator through OSTRAFEN_SC_STATE, so the two paths
        // must change together.
        QFile log(work + QStringLiteral("/sc/commands.log"));
        if (log.open(QIODevice::ReadOnly))
            out << log.readAll();
    } else {
        // Reached after the starting files were written, so a retry needs another WORKDIR or an
        // emptied one.
        std::fprintf(stderr, "unknown case\n");
        return 2;
    }
    return 0;
}
