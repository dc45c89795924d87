/*
 * Drives the procedures that install, stop and remove the Ostrafen service against a simulated sc
 * and a temporary folder tree, and compares what they did, step by step. A Recorder supplies the
 * procedures' surroundings and puts commands, waits, log lines and reported states into one list,
 * so a test checks their order across all four kinds. Before each row, init makes a new simulator
 * and an engine folder and sets the globals YER, KOPYA and EXE, from which helpers such as
 * image_path and install_prefix build the expected events. Data functions run before init, so
 * their rows must not use those globals. Faults come in three ways: through the simulator, through
 * a replaced command runner, or through replaced file operations.
 */
#include "engine_fixture.h"
#include "engine/sc_runner.h"
#include "engine/service_control.h"

#include "sc_simulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ostrafen;
using sctest::exit_code_of;
using sctest::ScSimulator;

namespace {

// The engine folder beside the panel (a user's folder, Turkish letters and
// spaces) and the protected copy the service runs; set up per test.
MotorYeri YER;
// Gives the paths the tests look at: kaynak is the source folder, hedef() the protected copy,
// yeni() the new copy while it is being made, and eski() where the earlier copy is moved during
// the swap.
MotorKopyasi KOPYA;
QString EXE; // the copy's engine: what the image path names
// An absolute path with nothing at it, so PATH is not searched and the start itself fails. That
// differs from an sc that runs and reports an error.
const QString MISSING_PROGRAM = QStringLiteral("/nonexistent/ostrafen-test/sc");

using enginefix::read_file;
using enginefix::write_file;

// Every call a job makes, in order, as one readable line each.
struct Recorder {
    // The callbacks made below hold a pointer to this recorder, so it has to outlive the call it
    // is passed to and must not be moved meanwhile.
    QStringList events;

    // Both texts are filled in by a single arg call, so a percent marker inside a message is not
    // replaced a second time.
    LogFn log()
    {
        return [this](const QString& msg, const QString& tur) { events << QStringLiteral("[%1] %2").arg(tur, msg); };
    }

    // Waits are only written down and return at once, so a procedure that waits 15 s takes no such
    // time here. The runner is captured by value, which lets a caller pass a temporary.
    ServisOrtami ortam(CommandRunner runner = sc_komutu_calistir)
    {
        return ServisOrtami{
            [this, runner](const QStringList& arglar) {
                // Recorded before the command runs, so one that cannot even be started still
                // appears. The first element is the program name, which gives lines such as "sc
                // stop Ostrafen".
                events << arglar.join(QLatin1Char(' '));
                return runner(arglar);
            },
            [this](std::chrono::milliseconds d) { events << QStringLiteral("sleep %1").arg(qint64(d.count())); },
            log(),
            [this](const QString& durum) { events << QStringLiteral("durum ") + durum; },
        };
    }
};

// Runs every command with a program that does not exist.
CommandResult broken_runner(QStringList arglar)
{
    // Changes its own copy of the list, so the recorder, which has already noted the call, still
    // shows "sc". The list must not be empty.
    arglar[0] = MISSING_PROGRAM;
    return sc_komutu_calistir(arglar);
}

// Has to keep the same format as Recorder::log, because the tests compare whole lines.
QString log_line(const QString& tur, const QString& msg)
{
    return QStringLiteral("[%1] %2").arg(tur, msg);
}

// Composes the expected path by hand rather than with the engine's servis_imaj_yolu, so the two
// check each other. The quotes matter: the copy lies under "Program Files", and without them the
// path would break at the blank.
QString image_path(const ModKaydi& mod)
{
    return QLatin1Char('"') + EXE + QStringLiteral("\" ") + mod.argumanlar.join(QLatin1Char(' '));
}

// Has no leading "sc", so the image path is element 3 here and in the simulator's log, but element
// 4 in what a runner receives.
QStringList create_args(const ModKaydi& mod)
{
    return {QStringLiteral("create"), QStringLiteral("Ostrafen"), QStringLiteral("binPath="), image_path(mod),
            QStringLiteral("start="), QStringLiteral("auto")};
}

// Joining with blanks hides where one argument ends and the next begins. A test that cares about
// that compares the simulator's command log as well.
QString as_event(const QStringList& args)
{
    return QStringLiteral("sc ") + args.join(QLatin1Char(' '));
}

// The events of an install-and-start up to and including the create command,
// over a service in state `previous` (empty: none): the copy is built and
// verified first; then the old configuration is read, the old service
// stopped, its stop confirmed, and it is deleted. It is told of only for
// what there was: stopped if it ran, deleted if it was there, else one line
// that there was none.
QStringList install_prefix(const ModKaydi& mod, bool uyari, const QString& previous = {})
{
    // This line is written by kalici_yukle_ilk_adim. Tests that call only kalici_yukle_isi drop it
    // with mid(1).
    QStringList e{log_line(QStringLiteral("sistem"), QStringLiteral("Kalıcı mod yükleniyor: ") + mod.isim
                                                         + QStringLiteral(" — ") + mod.aciklama)};
    if (uyari)
        e << log_line(QStringLiteral("uyari"), QStringLiteral("Bu mod için Windows'tan DNS değişikliği yapmanız gerekiyor!"));
    e << log_line(QStringLiteral("bilgi"), QStringLiteral("Motor klasörü korumalı konuma kopyalandı ve doğrulandı: ")
                                               + KOPYA.hedef());
    // The stop is sent whether or not a service exists, and so are the query and the delete. Only
    // the log lines between them depend on what was there.
    e << QStringLiteral("sc qc Ostrafen") << QStringLiteral("sc stop Ostrafen");
    if (previous == QLatin1String("RUNNING"))
        e << log_line(QStringLiteral("bilgi"), QStringLiteral("Eski servis durduruldu."));
    // The query comes a second after the stop and before the delete, so the old service is removed
    // only once it is seen stopped or gone.
    e << QStringLiteral("sleep 1000") << QStringLiteral("sc query Ostrafen") << QStringLiteral("sc delete Ostrafen");
    e << (previous.isEmpty() ? log_line(QStringLiteral("bilgi"), QStringLiteral("Kurulu eski servis yoktu."))
                             : log_line(QStringLiteral("bilgi"), QStringLiteral("Eski servis silindi.")));
    e << QStringLiteral("sleep 1000") << as_event(create_args(mod));
    return e;
}

// The usual end of a procedure whose first query finds a settled state: a wait of 2 s, one query,
// one reported state. Pending states add further waits and queries, which
// success_waits_for_its_state covers.
QStringList final_query(const QString& durum)
{
    return {QStringLiteral("sleep 2000"), QStringLiteral("sc query Ostrafen"), QStringLiteral("durum ") + durum};
}

} // namespace

// Rows are independent because init rebuilds the folders and the globals for each. A test that
// changes the source folder or injects a fault therefore needs no undoing.
class TestServiceProcedures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        _sim = std::make_unique<ScSimulator>();
        QVERIFY(_sim->is_valid());
        _dir = std::make_unique<QTemporaryDir>();
        // The last part, x86_64, is the engine folder and its parent the panel's folder. The names
        // hold Turkish letters and blanks, so a path that is split or wrongly encoded shows up.
        const QString source = _dir->filePath(QStringLiteral("Çağrı Şahin/İndirilenler/Ostrafen 4.0/x86_64"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/drivers")));
        QVERIFY(write_file(source + QStringLiteral("/ostrafen.exe"), "engine"));
        QVERIFY(write_file(source + QStringLiteral("/WinDivert64.sys"), "driver"));
        QVERIFY(write_file(source + QStringLiteral("/drivers/WinDivert.dll"), "driver library"));
        // Starts out empty, so no protected copy exists until a test makes one.
        QVERIFY(QDir().mkpath(_dir->filePath(QStringLiteral("Program Files"))));
        // The order is fixed: KOPYA comes from YER and EXE from KOPYA. Changing one later does not
        // update the others.
        YER = MotorYeri(QFileInfo(source).absolutePath(), source, _dir->filePath(QStringLiteral("Program Files")));
        KOPYA = YER.kopya();
        EXE = KOPYA.hedef_motor();
    }

    // The globals keep paths into the deleted folder until the next init, so nothing may use them
    // between two rows.
    void cleanup()
    {
        _sim.reset();
        _dir.reset();
    }

    // The index picks an entry of KALICI_MODLAR, and uyari says whether installing that mode must
    // log the DNS warning.
    void install_and_start_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("previous"); // state of an existing service, empty: none
        QTest::addColumn<bool>("uyari");
        QTest::newRow("nothing installed, mode 0") << 0 << QString() << false;
        QTest::newRow("nothing installed, mode 1 needs DNS") << 1 << QString() << true;
        QTest::newRow("nothing installed, mode 2 needs DNS") << 2 << QString() << true;
        QTest::newRow("over a running service, mode 6") << 6 << QStringLiteral("RUNNING") << true;
        QTest::newRow("over a stopped service, mode 4") << 4 << QStringLiteral("STOPPED") << false;
    }

    // Checks a full install from two sides: the recorder shows what the procedure did and said,
    // the simulator what arrived and what was stored. The copied files are then read back from
    // disk.
    void install_and_start()
    {
        QFETCH(int, index);
        QFETCH(QString, previous);
        QFETCH(bool, uyari);
        const ModKaydi mod = KALICI_MODLAR.at(index);
        // The old image path differs from the new one, so the binPath check at the end also shows
        // that the earlier service was replaced.
        if (!previous.isEmpty())
            _sim->install(QStringLiteral("Ostrafen"), previous, QStringLiteral("\"old\" -5"));

        Recorder r;
        // Logs the opening line, and the DNS warning if the mode needs one. The work itself begins
        // with the next call, which is why the two share one recorder.
        kalici_yukle_ilk_adim(mod, r.log());
        kalici_yukle_isi(r.ortam(), mod, YER);

        // The text is a single argument although it holds blanks. Its last element is compared
        // with the description the simulator stored.
        const QStringList description = {QStringLiteral("description"), QStringLiteral("Ostrafen"),
                                         QStringLiteral("Türkiye için DNS zorlamasını kaldırır. ") + mod.isim};
        // The success lines wait for the state that bears them out.
        const QStringList expected = install_prefix(mod, uyari, previous)
            + QStringList{as_event(description), QStringLiteral("sc start Ostrafen")}
            + final_query(ServiceState::RUNNING)
            + QStringList{log_line(QStringLiteral("basari"), QStringLiteral("Servis oluşturuldu.")),
                          log_line(QStringLiteral("basari"), QStringLiteral("Servis başlatıldı!"))};
        QCOMPARE(r.events, expected);

        // What reached sc, element by element.
        QCOMPARE(_sim->commands(), (QList<QStringList>{{QStringLiteral("qc"), QStringLiteral("Ostrafen")},
                                                       {QStringLiteral("stop"), QStringLiteral("Ostrafen")},
                                                       {QStringLiteral("query"), QStringLiteral("Ostrafen")},
                                                       {QStringLiteral("delete"), QStringLiteral("Ostrafen")},
                                                       create_args(mod),
                                                       description,
                                                       {QStringLiteral("start"), QStringLiteral("Ostrafen")},
                                                       {QStringLiteral("query"), QStringLiteral("Ostrafen")}}));
        const auto service = _sim->service(QStringLiteral("Ostrafen"));
        QCOMPARE(service.value(QStringLiteral("binPath")), image_path(mod));
        QCOMPARE(service.value(QStringLiteral("start")), QStringLiteral("auto"));
        QCOMPARE(service.value(QStringLiteral("description")), description.last());
        // The service runs the copy, whole, and nothing from the user's folder.
        QVERIFY(EXE.startsWith(_dir->filePath(QStringLiteral("Program Files/Ostrafen/x86_64"))));
        QCOMPARE(read_file(EXE), QByteArray("engine"));
        QCOMPARE(read_file(KOPYA.hedef() + QStringLiteral("/WinDivert64.sys")), QByteArray("driver"));
        QCOMPARE(read_file(KOPYA.hedef() + QStringLiteral("/drivers/WinDivert.dll")), QByteArray("driver library"));
    }

    // An install the user starts renews the copy: an older copy of ours
    // is replaced whole, and nothing of it stays beside the new files.
    void install_replaces_an_older_copy()
    {
        // Builds the older copy from the source itself: an extra file and another engine go in,
        // hazirla copies them, then the source is put back. The install that follows thus finds an
        // outdated copy with one file too many.
        QVERIFY(write_file(KOPYA.kaynak + QStringLiteral("/eski.dll"), "older file"));
        QVERIFY(write_file(KOPYA.kaynak_motor(), "old engine"));
        // An empty hata means that the copy was made. Without this check a failed preparation
        // would leave nothing to replace, and the test would pass for the wrong reason.
        QCOMPARE(YER.hazirla().hata, QString());
        QVERIFY(QFile::remove(KOPYA.kaynak + QStringLiteral("/eski.dll")));
        QVERIFY(write_file(KOPYA.kaynak_motor(), "engine"));
        Recorder r;
        kalici_yukle_isi(r.ortam(), KALICI_MODLAR.at(0), YER);
        QVERIFY(!QFile::exists(KOPYA.hedef() + QStringLiteral("/eski.dll")));
        QCOMPARE(read_file(EXE), QByteArray("engine"));
        // Neither working folder may outlive the swap: the earlier copy moved aside and the new
        // one under its temporary name.
        QVERIFY(!QFileInfo::exists(KOPYA.eski()));
        QVERIFY(!QFileInfo::exists(KOPYA.yeni()));
        QCOMPARE(_sim->service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath")), image_path(KALICI_MODLAR.at(0)));
    }

    // Whatever fails on the way, the service that was installed stays as
    // it was: before its delete untouched (started again if the change had
    // stopped it), after the delete created again from the configuration
    // read first. One error line names the step and the reason, and the
    // protected folder is left as it was.
    void failure_leaves_the_old_service_data()
    {
        QTest::addColumn<QString>("fault");
        // The paths are markers here because this function runs before init has chosen them. The
        // test fills them in.
        QTest::addColumn<QString>("line");    // %1 the copy, %2 the source, %3 the new copy, %4 Program Files
        // True means that "sc stop" was sent, not that it worked: in the row where STOPPED does
        // not come, the service runs on throughout.
        QTest::addColumn<bool>("touched");    // the old service was stopped on the way
        QTest::addColumn<bool>("recreated");  // deleted, then created again
        // The step and the reason go in with one arg call, which does not look into the inserted
        // text. A %1 to %4 within the reason therefore survives for the test to replace.
        const QString degisim = QStringLiteral("Servis değiştirilemedi (adım: %1): %2 — kurulu servis olduğu gibi bırakıldı.");
        const auto row = [&](const char* name, const char* fault, const QString& adim, const QString& neden, bool touched,
                             bool recreated) {
            QTest::newRow(name) << fault << degisim.arg(adim, neden) << touched << recreated;
        };
        // The rows about copying and checking expect false twice: the new copy is complete and
        // verified before sc is asked to stop anything.
        row("the copy: a driver file fails", "copy fails", "kopyalama", "%3/WinDivert64.sys yazılamadı", false, false);
        row("the check: a file arrives changed", "copy differs", "doğrulama",
            "kopya kaynakla aynı değil (%3/drivers/WinDivert.dll)", false, false);
        row("the copy: no engine folder", "no source", "kopyalama", "kaynak klasör yok (%2)", false, false);
        row("the copy: no Program Files folder", "no root", "kopyalama", "Program Files klasörü bulunamadı", false, false);
        row("the copy: the root cannot be made", "root is a file", "kopyalama",
            "%4/Ostrafen klasörü oluşturulamadı: %4 oluşturulamadı", false, false);
        row("the copy: a linked folder", "link", "kopyalama",
            "%2/drivers bir bağlantı (sembolik bağ ya da junction); motor klasöründe bağlantı kabul edilmez", false,
            false);
        // The state is asked for until 15 s have passed, then the change is given up. The delete
        // has not been sent by then, so nothing has to be created again.
        row("STOPPED never comes", "never stops", "durmasını bekleme", "servis 15 sn içinde durmadı (durum: running)",
            true, false);
        row("the delete is refused", "delete refused", "eski servisi silme",
            "[SC] DeleteService FAILED 5:\nAccess is denied.", true, false);
        // The folders are swapped only after the old service has been deleted. A failed swap
        // therefore has to create that service again as well as leave its files in place.
        row("the old engine is locked", "old locked", "klasör değişimi",
            "%1 taşınamadı (içindeki bir dosya kullanımda olabilir)", true, true);
        row("the swap fails", "swap fails", "klasör değişimi",
            "%3 taşınamadı (içindeki bir dosya kullanımda olabilir)", true, true);
        // Written out without the helper because a refused create has its own error line, not the
        // one that names a step.
        QTest::newRow("the create is refused") << "create refused" << QStringLiteral("Servis oluşturma hatası [5]: Erişim engellendi.")
                                               << true << true;
    }
    // Sets up one fault by its name, installs over a running service and expects the starting
    // point back: the same image path, the same start type, running, and the protected folder
    // unchanged. A name that matches no branch injects nothing and fails at the check for the
    // error line.
    void failure_leaves_the_old_service()
    {
        QFETCH(QString, fault);
        QFETCH(QString, line);
        QFETCH(bool, touched);
        QFETCH(bool, recreated);
        const QString source = KOPYA.kaynak;
        QString pf = _dir->filePath(QStringLiteral("Program Files"));
        // The branches replace single operations; those left alone keep their defaults. It has to
        // be filled before yer is built from it.
        DosyaIslemleri islemler;
        CommandRunner runner = sc_komutu_calistir;
        // ASCII: the simulator prints UTF-8, which the runner reads as code
        // page 1254, as it reads Windows' sc.
        const QString old_bin = QStringLiteral("\"C:\\Users\\ali\\Downloads\\ostrafen.exe\" -9");
        if (fault == QLatin1String("copy fails")) {
            islemler.copy = [](const QString& from, const QString& to) {
                // Answers false for the .sys file without writing it, and copies the others for
                // real, so the failure comes in the middle of the work.
                return !from.endsWith(QLatin1String(".sys")) && QFile::copy(from, to);
            };
        } else if (fault == QLatin1String("copy differs")) {
            islemler.copy = [](const QString& from, const QString& to) {
                // Writes other content and still reports success, so only the comparison with the
                // source can notice it.
                return from.endsWith(QLatin1String(".dll")) ? write_file(to, "tampered") : QFile::copy(from, to);
            };
        } else if (fault == QLatin1String("no source")) {
            QVERIFY(QDir(source).removeRecursively());
        } else if (fault == QLatin1String("no root")) {
            // An empty path means that the Program Files folder is not known.
            pf.clear();
        } else if (fault == QLatin1String("root is a file")) {
            // With a plain file in place of the folder, no folder can be made below it.
            QVERIFY(QDir(pf).removeRecursively());
            QVERIFY(write_file(pf, "not a folder"));
        } else if (fault == QLatin1String("link")) {
            // The linked folder holds a file of the expected name. If links were followed, a
            // library from outside the engine folder would end up in the protected copy.
            QVERIFY(QDir(source + QStringLiteral("/drivers")).removeRecursively());
            QVERIFY(write_file(_dir->filePath(QStringLiteral("elsewhere/WinDivert.dll")), "elsewhere"));
            QVERIFY(QFile::link(_dir->filePath(QStringLiteral("elsewhere")), source + QStringLiteral("/drivers")));
        } else if (fault == QLatin1String("never stops")) {
            // The stop fails with 1061 and the state stays RUNNING, so each query until the limit
            // finds the service still running.
            _sim->fail(QStringLiteral("stop"), 1061);
        } else if (fault == QLatin1String("delete refused")) {
            _sim->fail(QStringLiteral("delete"), 5);
        } else if (fault == QLatin1String("old locked")) {
            // An older copy of ours is in place and its engine still runs.
            islemler.rename = [eski = QDir::fromNativeSeparators(KOPYA.eski())](const QString& from, const QString& to) {
                return to != eski && QDir().rename(from, to);
            };
        } else if (fault == QLatin1String("swap fails")) {
            // Refuses only the move onto the final place. This row has no earlier copy, so no move
            // back to the same path is needed, which would be refused as well.
            islemler.rename = [hedef = QDir::fromNativeSeparators(KOPYA.hedef())](const QString& from, const QString& to) {
                return to != hedef && QDir().rename(from, to);
            };
        } else if (fault == QLatin1String("create refused")) {
            // Refuses a create only if its image path is not the old one. The create that restores
            // the earlier service carries old_bin and goes through to the simulator.
            runner = [old_bin](const QStringList& arglar) {
                if (arglar.value(1) == QLatin1String("create") && arglar.value(4) != old_bin)
                    return CommandResult{5, QString(), QStringLiteral("Erişim engellendi.")};
                return sc_komutu_calistir(arglar);
            };
        }
        // Built after the branches, since they may have changed pf or the file operations. The
        // global YER would work with neither.
        const MotorYeri yer(QFileInfo(source).absolutePath(), source, pf, islemler);
        if (fault == QLatin1String("old locked")) {
            // Succeeds in spite of the replaced rename, because with no copy in place there is
            // nothing to move aside. The source then gets a newer engine, so a copy that was
            // wrongly swapped in would show in the content of EXE.
            QCOMPARE(yer.hazirla().hata, QString());
            QVERIFY(write_file(KOPYA.kaynak_motor(), "newer engine"));
        }
        // Taken after the first copy and before the install, to be compared at the end. Only the
        // row with the locked engine has a copy at this point.
        const QByteArray copy_before = read_file(EXE);
        const bool copy_existed = QFileInfo::exists(KOPYA.hedef());
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"), old_bin);

        Recorder r;
        kalici_yukle_isi(r.ortam(runner), KALICI_MODLAR.at(2), yer);

        const QString expected_line = QString(line)
                                          .replace(QStringLiteral("%1"), KOPYA.hedef())
                                          .replace(QStringLiteral("%2"), source)
                                          .replace(QStringLiteral("%3"), KOPYA.yeni())
                                          .replace(QStringLiteral("%4"), pf);
        // Requires exactly one error line. Warnings and information lines may stand beside it.
        QCOMPARE(r.events.filter(QStringLiteral("[hata] ")), QStringList{log_line(QStringLiteral("hata"), expected_line)});
        // The earlier service, installed as it was and running again.
        const auto service = _sim->service(QStringLiteral("Ostrafen"));
        QCOMPARE(service.value(QStringLiteral("binPath")), old_bin);
        QCOMPARE(service.value(QStringLiteral("start")), QStringLiteral("auto"));
        QCOMPARE(service.value(QStringLiteral("state")), QStringLiteral("RUNNING"));
        QCOMPARE(r.events.contains(QStringLiteral("sc stop Ostrafen")), touched);
        QCOMPARE(r.events.contains(log_line(QStringLiteral("uyari"),
                                            QStringLiteral("Eski servis önceki yapılandırmasıyla yeniden oluşturuldu."))),
                 recreated);
        // Counts creates for the new engine that reached the simulator. The refused one is
        // answered by the runner and does not get there, so 0 holds for that row too.
        int creates = 0;
        for (const QStringList& c : _sim->commands())
            creates += c.first() == QLatin1String("create") && c.value(3) != old_bin;
        QCOMPARE(creates, 0);
        // The protected folder as it was; nothing half-made stays.
        QCOMPARE(QFileInfo::exists(KOPYA.hedef()), copy_existed);
        QCOMPARE(read_file(EXE), copy_before);
        // The half-made copy has to be cleared away after a failure, just as after a success.
        QVERIFY(!QFileInfo::exists(KOPYA.yeni()));
        QVERIFY(!QFileInfo::exists(KOPYA.eski()));
    }

    // With no service to restore, a refused create ends in "not installed". The byte FE in the
    // error text is ş in code page 1254, and the line end after it is trimmed from the logged
    // line.
    void failed_create_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("delete_fails");
        QTest::addColumn<int>("create_fault"); // 0: no injected create failure
        QTest::addColumn<QByteArray>("create_stderr");
        QTest::addColumn<QString>("old_lines"); // what the first stop and delete logged
        QTest::addColumn<QString>("expected_line");
        QTest::addColumn<QString>("expected_state");
        QTest::newRow("refused, 1254 error text")
            << QString() << false << 5 << QByteArray("Eri\xfeim engellendi.\r\n")
            << log_line(QStringLiteral("bilgi"), QStringLiteral("Kurulu eski servis yoktu."))
            << QStringLiteral("Servis oluşturma hatası [%1]: Erişim engellendi.").arg(exit_code_of(5))
            << ServiceState::NOT_INSTALLED;
    }

    // Differs from a full install after the create: the error is logged at once, then the state is
    // read, and neither the description nor the start is sent.
    void failed_create()
    {
        QFETCH(QString, previous);
        QFETCH(bool, delete_fails);
        QFETCH(int, create_fault);
        QFETCH(QByteArray, create_stderr);
        QFETCH(QString, old_lines);
        QFETCH(QString, expected_line);
        QFETCH(QString, expected_state);
        if (!previous.isEmpty())
            _sim->install(QStringLiteral("Ostrafen"), previous);
        if (delete_fails)
            _sim->fail(QStringLiteral("delete"), 5);
        if (create_fault != 0)
            _sim->fail(QStringLiteral("create"), create_fault, create_stderr);

        const ModKaydi mod = KALICI_MODLAR.at(0);
        Recorder r;
        kalici_yukle_ilk_adim(mod, r.log());
        kalici_yukle_isi(r.ortam(), mod, YER);

        QStringList expected = install_prefix(mod, false, previous);
        // Element 7 is the line about the old service: opening, copy, qc, stop, wait, query and
        // delete are 0 to 6. This holds without a DNS warning and without a line for a stopped
        // service; each of them would shift it by one.
        expected[7] = old_lines;
        QCOMPARE(r.events, expected + QStringList{log_line(QStringLiteral("hata"), expected_line)}
                               + final_query(expected_state));
        QCOMPARE(_sim->commands().last(), (QStringList{QStringLiteral("query"), QStringLiteral("Ostrafen")}));
    }

    // A create that cannot run at all shows -1 and the runner's reason.
    void create_cannot_run()
    {
        // Takes the text from a real failed start, because the wording depends on the platform.
        const QString reason = sc_komutu_calistir({MISSING_PROGRAM}).error;
        QVERIFY(!reason.isEmpty());
        // Only the create cannot run; the commands before it and the final query reach the
        // simulator. So the state read last is a real "not installed", not an unknown one.
        const CommandRunner create_broken = [](const QStringList& arglar) {
            return arglar.value(1) == QLatin1String("create") ? broken_runner(arglar) : sc_komutu_calistir(arglar);
        };

        const ModKaydi mod = KALICI_MODLAR.at(5);
        Recorder r;
        kalici_yukle_isi(r.ortam(create_broken), mod, YER);

        QCOMPARE(r.events, install_prefix(mod, false).mid(1)
                               + QStringList{log_line(QStringLiteral("hata"),
                                                      QStringLiteral("Servis oluşturma hatası [-1]: ") + reason)}
                               + final_query(ServiceState::NOT_INSTALLED));
    }

    // Covers both sources of the reason. With standard error empty, sc's message from standard
    // output is used, its blank line dropped; otherwise the error text is used, trimmed at both
    // ends.
    void failed_start_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("stderr_bytes");
        QTest::addColumn<QString>("expected_line");
        QTest::newRow("empty error text: sc's message")
            << 1053 << QByteArray()
            << QStringLiteral("Başlatma hatası: [SC] StartService FAILED 1053:\nThe service did not respond to the "
                              "start or control request in a timely fashion.");
        // FD is ı in code page 1254. 81 has no character there and becomes U+FFFD instead of
        // ending or emptying the text.
        QTest::newRow("1254 text with an undefined byte")
            << 2 << QByteArray("  Sistem belirtilen dosyay\xfd bulam\xfdyor.\x81\r\n")
            << QStringLiteral("Başlatma hatası: Sistem belirtilen dosyayı bulamıyor.\uFFFD");
    }

    // The create has worked when the start fails, so the service stays installed and stopped. Its
    // success line and the start's error both come after the final state, unlike a create's error,
    // which is logged at once.
    void failed_start()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, stderr_bytes);
        QFETCH(QString, expected_line);
        _sim->fail(QStringLiteral("start"), code, stderr_bytes);

        const ModKaydi mod = KALICI_MODLAR.at(3);
        Recorder r;
        kalici_yukle_isi(r.ortam(), mod, YER);

        const QStringList description = {QStringLiteral("description"), QStringLiteral("Ostrafen"),
                                         QStringLiteral("Türkiye için DNS zorlamasını kaldırır. ") + mod.isim};
        const QStringList expected = install_prefix(mod, false).mid(1)
            + QStringList{as_event(description), QStringLiteral("sc start Ostrafen")}
            + final_query(ServiceState::STOPPED)
            + QStringList{log_line(QStringLiteral("basari"), QStringLiteral("Servis oluşturuldu.")),
                          log_line(QStringLiteral("hata"), expected_line)};
        QCOMPARE(r.events, expected);
    }

    // A stop with nothing to stop is an error here, whether the service is absent (1060) or
    // already stopped (1062). The removal counts the same two codes as success.
    void stop_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("stderr_bytes");
        QTest::addColumn<bool>("sc_missing");
        QTest::addColumn<QString>("expected_line");
        QTest::addColumn<QString>("expected_state");
        QTest::newRow("running") << QStringLiteral("RUNNING") << 0 << QByteArray() << false
                                 << log_line(QStringLiteral("basari"), QStringLiteral("Servis durduruldu."))
                                 << ServiceState::STOPPED;
        QTest::newRow("not installed") << QString() << 0 << QByteArray() << false
                                       << log_line(QStringLiteral("hata"),
                                                   QStringLiteral("Durdurma hatası: [SC] OpenService FAILED 1060:\n"
                                                                  "The specified service does not exist as an "
                                                                  "installed service."))
                                       << ServiceState::NOT_INSTALLED;
        QTest::newRow("already stopped") << QStringLiteral("STOPPED") << 0 << QByteArray() << false
                                         << log_line(QStringLiteral("hata"),
                                                     QStringLiteral("Durdurma hatası: [SC] ControlService FAILED "
                                                                    "1062:\nThe service has not been started."))
                                         << ServiceState::STOPPED;
        QTest::newRow("refused with a message")
            << QStringLiteral("RUNNING") << 5 << QByteArray("Eri\xfeim engellendi.\r\n") << false
            << log_line(QStringLiteral("hata"), QStringLiteral("Durdurma hatası: Erişim engellendi."))
            << ServiceState::RUNNING;
        // The final query cannot run either, so the state is unknown although the simulated
        // service is still running.
        QTest::newRow("sc cannot run") << QStringLiteral("RUNNING") << 0 << QByteArray() << true
                                       << log_line(QStringLiteral("hata"), QStringLiteral("Durdurma hatası: ")
                                                                               + sc_komutu_calistir({MISSING_PROGRAM}).error)
                                       << ServiceState::UNKNOWN;
    }

    void stop()
    {
        QFETCH(QString, previous);
        QFETCH(int, fault);
        QFETCH(QByteArray, stderr_bytes);
        QFETCH(bool, sc_missing);
        QFETCH(QString, expected_line);
        QFETCH(QString, expected_state);
        if (!previous.isEmpty())
            _sim->install(QStringLiteral("Ostrafen"), previous);
        if (fault != 0)
            _sim->fail(QStringLiteral("stop"), fault, stderr_bytes);

        Recorder r;
        kalici_durdur_ilk_adim(r.log());
        // Both arms are wrapped to give the conditional expression one type.
        kalici_durdur_isi(r.ortam(sc_missing ? CommandRunner(broken_runner) : CommandRunner(sc_komutu_calistir)));

        // A success stands after the state that bears it out; a failure at once.
        const bool basari = expected_line.startsWith(QLatin1String("[basari]"));
        QStringList expected{log_line(QStringLiteral("sistem"), QStringLiteral("Servis durduruluyor…")),
                             QStringLiteral("sc stop Ostrafen")};
        if (basari)
            expected << final_query(expected_state) << expected_line;
        else
            expected << expected_line << final_query(expected_state);
        QCOMPARE(r.events, expected);
        // The service stays installed.
        QCOMPARE(_sim->service(QStringLiteral("Ostrafen")).isEmpty(), previous.isEmpty());
    }

    // A success line stands only when the final state bears it out; a state
    // on its way is asked again, a second apart, a bounded number of times.
    void success_waits_for_its_state_data()
    {
        QTest::addColumn<QString>("procedure");      // stop, install, removal
        // An empty string means that the service is gone, which the runner below answers with
        // 1060.
        QTest::addColumn<QStringList>("queries");    // states the queries find, the last one repeats
        QTest::addColumn<int>("asked");              // queries made
        QTest::addColumn<QString>("final_state");
        QTest::addColumn<QStringList>("tail");       // the lines after the final state
        const QString stopped = QStringLiteral("STOPPED"), running = QStringLiteral("RUNNING"),
                      stop_pending = QStringLiteral("STOP_PENDING"), start_pending = QStringLiteral("START_PENDING");
        // The first query comes after 2 s and each repeat 1 s later, so the third answer arrives
        // after 4 s of waiting.
        QTest::newRow("stop, stopped after two pending answers")
            << "stop" << QStringList{stop_pending, stop_pending, stopped} << 3 << ServiceState::STOPPED
            << QStringList{log_line(QStringLiteral("basari"), QStringLiteral("Servis durduruldu."))};
        QTest::newRow("stop, still running")
            << "stop" << QStringList{running} << 1 << ServiceState::RUNNING
            << QStringList{log_line(QStringLiteral("uyari"), QStringLiteral("Durdurma komutu kabul edildi, ancak servis "
                                                                            "durmadı (durum: running)."))};
        // Gives the limit: one query and eight repeats, 2 s + 8 x 1 s = 10 s in all. After that
        // the pending state is reported as the final one, with a warning.
        QTest::newRow("stop, pending for good")
            << "stop" << QStringList{stop_pending} << 9 << ServiceState::STOPPING
            << QStringList{log_line(QStringLiteral("uyari"), QStringLiteral("Durdurma komutu kabul edildi, ancak servis "
                                                                            "durmadı (durum: stopping)."))};
        QTest::newRow("install, starting then running")
            << "install" << QStringList{start_pending, running} << 2 << ServiceState::RUNNING
            << QStringList{log_line(QStringLiteral("basari"), QStringLiteral("Servis oluşturuldu.")),
                           log_line(QStringLiteral("basari"), QStringLiteral("Servis başlatıldı!"))};
        // Create and start are judged separately: a service that is there but stopped confirms the
        // first and not the second.
        QTest::newRow("install, stopped again")
            << "install" << QStringList{stopped} << 1 << ServiceState::STOPPED
            << QStringList{log_line(QStringLiteral("basari"), QStringLiteral("Servis oluşturuldu.")),
                           log_line(QStringLiteral("uyari"), QStringLiteral("Başlatma komutu kabul edildi, ancak servis "
                                                                            "çalışmıyor (durum: stopped)."))};
        QTest::newRow("install, gone again")
            << "install" << QStringList{QString()} << 1 << ServiceState::NOT_INSTALLED
            << QStringList{log_line(QStringLiteral("uyari"),
                                    QStringLiteral("Servis oluşturuldu, ancak artık bulunamıyor (durum: not_installed).")),
                           log_line(QStringLiteral("uyari"), QStringLiteral("Başlatma komutu kabul edildi, ancak servis "
                                                                            "çalışmıyor (durum: not_installed)."))};
        // Both commands reported success, yet the service is still listed. The state read last
        // outweighs the exit codes.
        QTest::newRow("removal, still there")
            << "removal" << QStringList{stopped} << 1 << ServiceState::STOPPED
            << QStringList{log_line(QStringLiteral("uyari"), QStringLiteral("Kaldırma komutları bitti, ancak servis "
                                                                            "hâlâ kayıtlı (durum: stopped)."))};
    }

    void success_waits_for_its_state()
    {
        QFETCH(QString, procedure);
        QFETCH(QStringList, queries);
        QFETCH(int, asked);
        QFETCH(QString, final_state);
        QFETCH(QStringList, tail);

        // Every command succeeds; the final queries answer from the script
        // (the install's check that the old service stopped finds it gone).
        int query = 0;
        bool created = false;
        // Captures by reference, so the counters stay readable after the run. It answers without
        // the simulator, whose states settle too soon to show a pending one for several queries.
        const CommandRunner runner = [&](const QStringList& arglar) {
            created = created || arglar.value(1) == QLatin1String("create");
            if (arglar.value(1) != QLatin1String("query"))
                return CommandResult{0, QString(), QString()};
            // The query before the create belongs to the check on the old service. It must not use
            // up an entry of the script or be counted in asked.
            if (procedure == QLatin1String("install") && !created)
                return CommandResult{exit_code_of(1060), QStringLiteral("[SC] FAILED 1060:"), QString()};
            // The index stops at the last entry. With three states, queries 1 to 3 read entries 0
            // to 2, and a fourth would read entry 2 again.
            const QString state = queries.at(std::min<qsizetype>(query++, queries.size() - 1));
            if (state.isEmpty())
                return CommandResult{exit_code_of(1060), QStringLiteral("[SC] FAILED 1060:"), QString()};
            // The number is 4 whatever the state, so the rows pass only if the state is read from
            // the word after it.
            return CommandResult{0, QStringLiteral("STATE              : 4  ") + state, QString()};
        };
        Recorder r;
        if (procedure == QLatin1String("stop"))
            kalici_durdur_isi(r.ortam(runner));
        else if (procedure == QLatin1String("install"))
            kalici_yukle_isi(r.ortam(runner), KALICI_MODLAR.at(0), YER);
        else
            servisi_kaldir_isi(r.ortam(runner), KOPYA.korumali_kok);

        QCOMPARE(query, asked);
        // Splits the events at the reported final state. What follows must equal the row's tail
        // exactly, so a success line written too early is missing there.
        const qsizetype at = r.events.indexOf(QStringLiteral("durum ") + final_state);
        QVERIFY2(at >= 0, qPrintable(r.events.join(QLatin1Char('\n'))));
        QCOMPARE(r.events.mid(at + 1), tail);
        // Before the final state: the first wait of 2 s, then 1 s per repeat.
        QStringList waits;
        for (const QString& e : r.events.mid(0, at)) {
            // Forgets the install's own waits around stop and delete, and keeps the 2 s wait with
            // those after it.
            if (e == QLatin1String("sleep 2000"))
                waits.clear();
            if (e.startsWith(QLatin1String("sleep")))
                waits << e;
        }
        QStringList expected_waits{QStringLiteral("sleep 2000")};
        for (int i = 1; i < asked; ++i)
            expected_waits << QStringLiteral("sleep 1000");
        QCOMPARE(waits, expected_waits);
    }

    // Pins the wording of the question, including the empty line between the warning and the
    // question itself.
    void removal_question()
    {
        QCOMPARE(METIN_KALDIRMA_ONAY_BASLIGI, QStringLiteral("Onay"));
        QCOMPARE(METIN_KALDIRMA_ONAY_SORUSU.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("Ostrafen servisi ve WinDivert sürücüsü kaldırılacak."), QString(),
                              QStringLiteral("Devam edilsin mi?")}));
    }

    // The removal succeeds when every step did, or failed only because
    // there was nothing to stop or delete; otherwise its last line names
    // what failed.
    void removal_data()
    {
        QTest::addColumn<QStringList>("states"); // Ostrafen, WinDivert, WinDivert14; empty: absent
        // Three words with a blank between them: "delete WinDivert14 1072" makes only the delete
        // of that service fail, with 1072.
        QTest::addColumn<QStringList>("faults"); // "CMD NAME CODE": an injected failure
        QTest::addColumn<bool>("sc_missing");
        QTest::addColumn<QList<int>>("stop_codes");   // as Windows gives them; -1: could not run
        QTest::addColumn<QList<int>>("delete_codes");
        QTest::addColumn<QString>("last_line");       // "[tur] message"
        QTest::addColumn<QStringList>("left");        // services still installed afterwards
        const QString tamam = log_line(QStringLiteral("basari"), QStringLiteral("Kaldırma işlemi tamamlandı!"));
        const auto eksik = [](const QString& adimlar) {
            return log_line(QStringLiteral("uyari"), QStringLiteral("Kaldırma işlemi tamamlanamadı! Başarısız: ") + adimlar);
        };
        // Each stop and each delete answers 1060, and the removal still counts as complete, since
        // there was nothing to remove.
        QTest::newRow("nothing installed") << QStringList{QString(), QString(), QString()} << QStringList{} << false
                                           << QList<int>{1060, 1060, 1060} << QList<int>{1060, 1060, 1060} << tamam
                                           << QStringList{};
        QTest::newRow("all running") << QStringList{QStringLiteral("RUNNING"), QStringLiteral("RUNNING"),
                                                    QStringLiteral("RUNNING")}
                                     << QStringList{} << false << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << tamam
                                     << QStringList{};
        QTest::newRow("mixed") << QStringList{QStringLiteral("RUNNING"), QStringLiteral("STOPPED"), QString()}
                               << QStringList{} << false << QList<int>{0, 1062, 1060} << QList<int>{0, 0, 1060}
                               << tamam << QStringList{};
        // A driver already marked for deletion (1072) counts as done. The simulator keeps it in
        // its list because the injected failure stands in the way of the delete, hence the entry
        // in the last column.
        QTest::newRow("driver already marked for deletion")
            << QStringList{QString(), QStringLiteral("STOPPED"), QStringLiteral("STOPPED")}
            << QStringList{QStringLiteral("delete WinDivert14 1072")} << false << QList<int>{1060, 1062, 1062}
            << QList<int>{1060, 0, 1072} << tamam << QStringList{QStringLiteral("WinDivert14")};
        // The last line collects the failed steps in the order they were taken. The other services
        // are still removed: one refusal does not end the work.
        QTest::newRow("driver refuses to stop and to go")
            << QStringList{QStringLiteral("RUNNING"), QStringLiteral("RUNNING"), QString()}
            << QStringList{QStringLiteral("stop WinDivert 5"), QStringLiteral("delete WinDivert 5")} << false
            << QList<int>{0, 5, 1060} << QList<int>{0, 5, 1060}
            << eksik(QStringLiteral("WinDivert durdurma (kod: 5), WinDivert silme (kod: 5)"))
            << QStringList{QStringLiteral("WinDivert")};
        // The delete is judged by its own result, not by the stop before it.
        QTest::newRow("service stops but may not be deleted")
            << QStringList{QStringLiteral("RUNNING"), QString(), QString()}
            << QStringList{QStringLiteral("delete Ostrafen 5")} << false << QList<int>{0, 1060, 1060}
            << QList<int>{5, 1060, 1060} << eksik(QStringLiteral("Ostrafen silme (kod: 5)"))
            << QStringList{QStringLiteral("Ostrafen")};
        // A command that could not run is a failure, not a sign that nothing was there. So all six
        // steps are listed although no service is installed.
        QTest::newRow("sc cannot run") << QStringList{QString(), QString(), QString()} << QStringList{} << true
                                       << QList<int>{-1, -1, -1} << QList<int>{-1, -1, -1}
                                       << eksik(QStringLiteral("Ostrafen durdurma (kod: -1), Ostrafen silme (kod: -1), "
                                                               "WinDivert durdurma (kod: -1), WinDivert silme (kod: -1), "
                                                               "WinDivert14 durdurma (kod: -1), WinDivert14 silme (kod: -1)"))
                                       << QStringList{};
    }

    // Builds the events from the two code lists, in the fixed order Ostrafen, WinDivert,
    // WinDivert14. For each of them the delete follows the stop whatever the stop returned.
    void removal()
    {
        QFETCH(QStringList, states);
        QFETCH(QStringList, faults);
        QFETCH(bool, sc_missing);
        QFETCH(QList<int>, stop_codes);
        QFETCH(QList<int>, delete_codes);
        QFETCH(QString, last_line);
        QFETCH(QStringList, left);
        const QStringList names = {QStringLiteral("Ostrafen"), QStringLiteral("WinDivert"), QStringLiteral("WinDivert14")};
        for (int i = 0; i < 3; ++i) {
            if (!states[i].isEmpty())
                _sim->install(names[i], states[i]);
        }
        for (const QString& f : faults) {
            const QStringList p = f.split(QLatin1Char(' '));
            _sim->fail(p[0], p[2].toInt(), {}, p[1]);
        }

        Recorder r;
        servisi_kaldir_ilk_adim(r.log());
        servisi_kaldir_isi(r.ortam(sc_missing ? CommandRunner(broken_runner) : CommandRunner(sc_komutu_calistir)),
                           KOPYA.korumali_kok);

        // -1 marks a command that did not run and is no exit status, so it must not be converted
        // like the Windows codes.
        const auto seen = [](int code) { return code == -1 ? -1 : exit_code_of(code); };
        QStringList expected{log_line(QStringLiteral("sistem"), QStringLiteral("Servis kaldırma başladı…"))};
        for (int i = 0; i < 3; ++i) {
            expected << QStringLiteral("sc stop ") + names[i]
                     << log_line(QStringLiteral("bilgi"),
                                 QStringLiteral("%1 durduruldu (kod: %2)").arg(names[i]).arg(seen(stop_codes[i])))
                     << QStringLiteral("sleep 500") << QStringLiteral("sc delete ") + names[i]
                     << log_line(delete_codes[i] == 0 ? QStringLiteral("bilgi") : QStringLiteral("uyari"),
                                 QStringLiteral("%1 silindi (kod: %2)").arg(names[i]).arg(seen(delete_codes[i])));
        }
        // The state read last is the panel's service's, stopped where it stayed.
        const QString final_state = sc_missing                 ? ServiceState::UNKNOWN
                                    : left.contains(names[0]) ? ServiceState::STOPPED
                                                              : ServiceState::NOT_INSTALLED;
        expected << final_query(final_state) << last_line;
        QCOMPARE(r.events, expected);
        for (const QString& name : names)
            QVERIFY2(_sim->service(name).isEmpty() != left.contains(name), qPrintable(name));
    }

    // After the services, the removal deletes the protected copy and says
    // so; a file it cannot delete (an engine still running) is a warning
    // naming it, and the removal does not read as complete.
    void removal_deletes_the_protected_copy_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("all deleted") << false;
        QTest::newRow("engine still locked") << true;
    }
    void removal_deletes_the_protected_copy()
    {
        QFETCH(bool, locked);
        // A recorder of its own keeps the install's events out of the list that is checked for the
        // removal.
        Recorder install;
        kalici_yukle_isi(install.ortam(), KALICI_MODLAR.at(0), YER);
        QVERIFY(QFile::exists(EXE));
        DosyaIslemleri islemler;
        if (locked)
            islemler.remove = [](const QString& path) {
                return !path.endsWith(QLatin1String("ostrafen.exe")) && QFile::remove(path);
            };

        Recorder r;
        servisi_kaldir_isi(r.ortam(), KOPYA.korumali_kok, islemler);

        QVERIFY(!r.events.contains(QStringLiteral("sc create Ostrafen")));
        // The delete of WinDivert14 is the last service step, and nothing by that name was
        // installed, hence 1060. What comes after it concerns the copy and the final state.
        const qsizetype last_delete = r.events.lastIndexOf(log_line(QStringLiteral("uyari"), QStringLiteral("WinDivert14 silindi (kod: %1)").arg(exit_code_of(1060))));
        QVERIFY(last_delete > 0);
        QStringList expected;
        if (locked) {
            expected << log_line(QStringLiteral("uyari"),
                                 QStringLiteral("Silinemedi: %1 — dosya kullanımda olabilir; bilgisayarı yeniden başlatıp "
                                                "kaldırmayı tekrarlayın.").arg(EXE))
                     << final_query(ServiceState::NOT_INSTALLED)
                     << log_line(QStringLiteral("uyari"), QStringLiteral("Kaldırma işlemi tamamlanamadı! Başarısız: ")
                                                              + EXE + QStringLiteral(" silme"));
        } else {
            // The success line waits for the state that bears it out.
            expected << log_line(QStringLiteral("bilgi"), QStringLiteral("Korumalı motor kopyası silindi: ") + KOPYA.hedef())
                     << final_query(ServiceState::NOT_INSTALLED)
                     << log_line(QStringLiteral("basari"), QStringLiteral("Kaldırma işlemi tamamlandı!"));
        }
        QCOMPARE(r.events.mid(last_delete + 1), expected);
        // The protected root goes with the copy, but it has to stay while the locked engine is
        // still in it.
        QCOMPARE(QFileInfo::exists(KOPYA.korumali_kok), locked);
        QVERIFY(!QFile::exists(KOPYA.hedef() + QStringLiteral("/WinDivert64.sys")));
        // The user's folder stays as it was.
        QVERIFY(QFile::exists(KOPYA.kaynak_motor()));
    }

    // The removal deletes only what a copy made: other files under the
    // root, beside the copy or inside its folder, stay, and nothing reports
    // them as failures.
    void removal_keeps_foreign_files()
    {
        Recorder install;
        kalici_yukle_isi(install.ortam(), KALICI_MODLAR.at(0), YER);
        QVERIFY(QFile::exists(EXE));
        // A file beside the copy, in another folder under the same root. The note in the next line
        // lies inside the copy's own folder, so neither place may be deleted wholesale.
        const QString other_panel = KOPYA.korumali_kok + QStringLiteral("/Panel 4.1/gui_config.json");
        const QString note = KOPYA.hedef() + QStringLiteral("/notlar.txt");
        QVERIFY(write_file(other_panel, "{\"kalici_mod\": 3}"));
        QVERIFY(write_file(note, "kullanıcının notu"));

        Recorder r;
        servisi_kaldir_isi(r.ortam(), KOPYA.korumali_kok);

        QCOMPARE(read_file(other_panel), QByteArray("{\"kalici_mod\": 3}"));
        QCOMPARE(read_file(note), QByteArray("kullanıcının notu"));
        QVERIFY(!QFileInfo::exists(EXE));
        QVERIFY(!QFileInfo::exists(KOPYA.hedef() + QStringLiteral("/drivers/WinDivert.dll")));
        // The file named by KOPYA_KAYDI belongs to the copy and goes with it; left behind, it
        // would be one more file in a folder that only foreign files should keep alive.
        QVERIFY(!QFileInfo::exists(KOPYA.hedef() + QLatin1Char('/') + KOPYA_KAYDI));
        QCOMPARE(r.events.filter(QStringLiteral("[uyari] Silinemedi")), QStringList());
        QVERIFY(r.events.contains(log_line(QStringLiteral("bilgi"), KOPYA.korumali_kok
                                                                        + QStringLiteral(" içinde panelin yapmadığı dosyalar "
                                                                                         "var; onlara dokunulmadı."))));
        // Files that are not the panel's leave the result complete. They are mentioned in an
        // information line, not counted as a step that failed.
        QCOMPARE(r.events.last(), log_line(QStringLiteral("basari"), QStringLiteral("Kaldırma işlemi tamamlandı!")));
    }

    // A panel installed under Program Files runs the engine beside it: no
    // second copy, and the removal leaves the panel and its engine folder.
    void installed_panel_runs_its_own_engine()
    {
        const QString installed = _dir->filePath(QStringLiteral("Program Files/Ostrafen"));
        QVERIFY(write_file(installed + QStringLiteral("/ostrafen-gui.exe"), "panel"));
        QVERIFY(write_file(installed + QStringLiteral("/gui_config.json"), "{}"));
        QVERIFY(write_file(installed + QStringLiteral("/x86_64/ostrafen.exe"), "installed engine"));
        // The panel's folder is also the place where a protected copy would go. Copying would
        // replace the engine with itself, so yerinde() has to be true and the service gets the
        // path of the engine already there.
        const MotorYeri yer(installed, installed + QStringLiteral("/x86_64"), _dir->filePath(QStringLiteral("Program Files")));
        QVERIFY(yer.yerinde());
        const ModKaydi mod = KALICI_MODLAR.at(0);
        Recorder r;
        kalici_yukle_isi(r.ortam(), mod, yer);
        QCOMPARE(_sim->service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath")),
                 servis_imaj_yolu(mod, installed + QStringLiteral("/x86_64/ostrafen.exe")));
        QVERIFY(r.events.filter(QStringLiteral("kopyalandı")).isEmpty());
        // Lists hidden entries too, so a record or a working folder left beside the panel's own
        // three entries would be noticed.
        QCOMPARE(QDir(_dir->filePath(QStringLiteral("Program Files/Ostrafen"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("gui_config.json"), QStringLiteral("ostrafen-gui.exe"), QStringLiteral("x86_64")}));

        Recorder removal;
        // The root passed here is the panel's own folder. The services are removed, while the
        // panel, its settings and its engine must survive.
        servisi_kaldir_isi(removal.ortam(), installed);
        QCOMPARE(read_file(installed + QStringLiteral("/x86_64/ostrafen.exe")), QByteArray("installed engine"));
        QCOMPARE(read_file(installed + QStringLiteral("/ostrafen-gui.exe")), QByteArray("panel"));
        QCOMPARE(read_file(installed + QStringLiteral("/gui_config.json")), QByteArray("{}"));
        QCOMPARE(removal.events.last(), log_line(QStringLiteral("basari"), QStringLiteral("Kaldırma işlemi tamamlandı!")));
    }

    // The reason shown for a failed command, and the Windows code read
    // from sc's own message where the exit code may have been cut short.
    void failure_reason_data()
    {
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("code");
        QTest::newRow("error text wins") << 5 << QStringLiteral("[SC] X FAILED 5:") << QStringLiteral("Erişim engellendi.")
                                         << QStringLiteral("Erişim engellendi.") << 5;
        // 36 is what remains of 1060 in eight bits (1060 - 4 x 256). The full code is therefore
        // taken from the text after FAILED.
        QTest::newRow("sc's message, blank lines dropped, lines trimmed")
            << 36 << QStringLiteral("[SC] OpenService FAILED 1060:\n\n  The specified service does not exist.  \n\n")
            << QString() << QStringLiteral("[SC] OpenService FAILED 1060:\nThe specified service does not exist.")
            << 1060;
        // An error text of blanks alone counts as empty, so the reason comes from the output.
        QTest::newRow("blank error text") << 38 << QStringLiteral("[SC] ControlService FAILED 1062:")
                                          << QStringLiteral(" \n ") << QStringLiteral("[SC] ControlService FAILED 1062:")
                                          << 1062;
        QTest::newRow("FAILED glued to a word is not sc's line")
            << 9 << QStringLiteral("NOTFAILED 5:") << QString() << QStringLiteral("NOTFAILED 5:") << 9;
        // The first FAILED is followed by no number. The search has to go on to the next one
        // instead of settling for the exit code 9.
        QTest::newRow("a mention without a code, then sc's line")
            << 9 << QStringLiteral("FAILED x:\n[SC] StartService FAILED 1053:") << QString()
            << QStringLiteral("FAILED x:\n[SC] StartService FAILED 1053:") << 1053;
        // Without the colon the number is not taken for sc's code, so the exit code stands.
        QTest::newRow("a code without its colon") << 9 << QStringLiteral("FAILED 1060") << QString()
                                                  << QStringLiteral("FAILED 1060") << 9;
        QTest::newRow("nothing said at all") << 7 << QString() << QString() << QString() << 7;
        QTest::newRow("could not run") << -1 << QString() << QStringLiteral("No such file")
                                       << QStringLiteral("No such file") << -1;
        // With exit code 0 the text is not searched at all: even a well-formed FAILED 1060: in it
        // does not turn a success into an error.
        QTest::newRow("success keeps 0") << 0 << QStringLiteral("FAILED 1060: only quoted") << QString()
                                         << QStringLiteral("FAILED 1060: only quoted") << 0;
    }

    // Works on a ready-made result: no command runs, so the rows can hold pairs of exit code and
    // text that the simulator would not give.
    void failure_reason()
    {
        QFETCH(int, exit_code);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        QFETCH(int, code);
        const CommandResult r{exit_code, output, error};
        QCOMPARE(hata_nedeni(r), reason);
        QCOMPARE(sc_hata_kodu(r), code);
    }

private:
    std::unique_ptr<ScSimulator> _sim;
    // Holds the source folder and the Program Files folder of one test. Destroying it deletes
    // both, with the copies made in them.
    std::unique_ptr<QTemporaryDir> _dir;
};

// The procedures are called directly on the test's thread and no window is opened, so an
// application without a GUI is enough.
QTEST_GUILESS_MAIN(TestServiceProcedures)
#include "tst_service_procedures.moc"
