/*
 * Exercises the protected copy of the engine on real files in a temporary tree, from choosing its
 * place to deleting it. Before each test, and each row of a table, init() lays out a user's panel
 * folder with an engine and an empty "Program Files". MotorYeri is built from these paths and
 * decides whether the engine is used where it is or from a copy; hazirla() makes that copy, and
 * the delete functions take it away. Path and access rules are also tested alone, on plain text
 * and made-up rights, so those cases need no real access lists.
 */
#include "engine_fixture.h"
#include "engine/engine_copy.h"
#include "engine/engine_home.h"
#include "engine/service_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrafen;

namespace {

using enginefix::read_file;
using enginefix::write_file;

// Builds one access entry so that the table rows stay short. izin false makes it a deny entry, and
// sadece_miras marks one that is only passed on to what lies below the folder.
HakGirdisi entry(const QString& kim, bool yonetici, bool izin, bool yazabilir, bool sadece_miras = false)
{
    return HakGirdisi{kim, yonetici, izin, yazabilir, sadece_miras};
}

} // namespace

// Lets whole sets of rights be table values; QFETCH needs the type to be known to the meta-type
// system.
Q_DECLARE_METATYPE(KlasorHaklari)

class TestEngineCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // QtTest calls init() before each row, so each one starts from an untouched tree and may
        // freely change or delete files.
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        // The name has a letter outside ASCII and a space, so tests that copy from here also cover
        // such paths.
        _panel = _dir->filePath(QStringLiteral("İndirilenler/Ostrafen 4.0"));
        _pf = _dir->filePath(QStringLiteral("Program Files"));
        QVERIFY(write_file(_panel + QStringLiteral("/x86_64/ostrafen.exe"), "engine"));
        QVERIFY(write_file(_panel + QStringLiteral("/x86_64/WinDivert64.sys"), "driver"));
        // A file one level down, so a copy that takes only the top level of the engine folder is
        // noticed.
        QVERIFY(write_file(_panel + QStringLiteral("/x86_64/lib/WinDivert.dll"), "library"));
        // Only "Program Files" itself is made. The Ostrafen folder below it is left out, since its
        // absence is one of the cases tested.
        QVERIFY(QDir().mkpath(_pf));
    }

    // QtTest calls this after a failed test too; dropping the object deletes the temporary tree.
    void cleanup() { _dir.reset(); }

    // A path below a folder, by text: a folder whose name only begins like
    // the other one is not below it.
    void path_below_data()
    {
        // These paths need not exist: the answer comes from the text alone.
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("klasor");
        QTest::addColumn<bool>("below");
        QTest::newRow("inside") << "C:/Program Files/Ostrafen/x86_64/ostrafen.exe" << "C:/Program Files" << true;
        // The folder counts as below itself, and a slash at the end of the folder makes no
        // difference.
        QTest::newRow("the folder itself") << "C:/Program Files" << "C:/Program Files/" << true;
        QTest::newRow("backslashes on either side") << "C:\\Program Files\\Ostrafen\\ostrafen.exe" << "C:/Program Files"
                                                    << true;
        // "Ostrafen-1.4" begins with "Ostrafen", so a bare comparison of beginnings would say yes.
        // The match has to end at a separator.
        QTest::newRow("a sibling with the same beginning")
            << "C:/Program Files/Ostrafen-1.4/ostrafen.exe" << "C:/Program Files/Ostrafen" << false;
        QTest::newRow("Program Files (x86) is not Program Files")
            << "C:/Program Files (x86)/Ostrafen/ostrafen.exe" << "C:/Program Files" << false;
        // The path begins with the folder's name but resolves to C:/Users/u/ostrafen.exe, so the
        // dots must be worked out before comparing.
        QTest::newRow("dot-dot climbs out") << "C:/Program Files/../Users/u/ostrafen.exe" << "C:/Program Files"
                                            << false;
        QTest::newRow("user's downloads") << "C:/Users/u/Downloads/Ostrafen/x86_64/ostrafen.exe" << "C:/Program Files"
                                          << false;
        QTest::newRow("no folder known") << "C:/Program Files/x.exe" << "" << false;
    }
    void path_below()
    {
        QFETCH(QString, yol);
        QFETCH(QString, klasor);
        QFETCH(bool, below);
        QCOMPARE(yol_altinda(yol, klasor), below);
    }

    // The protected folder for this run: beside a panel installed under
    // Program Files, else the copy under Program Files\Ostrafen.
    void engine_home_data()
    {
        QTest::addColumn<QString>("panel"); // relative to the temporary folder
        // True when the panel's own engine folder is used, false when a copy is.
        QTest::addColumn<bool>("yerinde");
        QTest::newRow("installed") << "Program Files/Ostrafen" << true;
        // Depth does not matter: a panel two levels below Program Files keeps the engine beside
        // it.
        QTest::newRow("a second panel under the installed one") << "Program Files/Ostrafen/Panel 4.1" << true;
        QTest::newRow("unpacked in the user's folder") << "İndirilenler/Ostrafen 4.0" << false;
        QTest::newRow("a folder named like Program Files") << "Program Files-kopya/Ostrafen" << false;
        // Stricter than yol_altinda, which counts a folder as below itself: a panel lying directly
        // in Program Files still gets a copy in the Ostrafen folder.
        QTest::newRow("Program Files itself is no installed panel") << "Program Files" << false;
    }
    void engine_home()
    {
        QFETCH(QString, panel);
        QFETCH(bool, yerinde);
        const QString panel_dir = _dir->filePath(panel);
        // Takes the panel's folder, the engine folder beside it and Program Files. The panel
        // folders of the "installed" rows are never created, so the decision rests on the paths.
        const MotorYeri yer(panel_dir, panel_dir + QStringLiteral("/x86_64"), _pf);
        QCOMPARE(yer.yerinde(), yerinde);
        // "İndirilenler/Ostrafen 4.0" leads to "Program Files/Ostrafen/x86_64", whatever the
        // panel's folder is called; "Program Files/Ostrafen/Panel 4.1" keeps its own x86_64.
        const QString expected = yerinde ? panel_dir + QStringLiteral("/x86_64") : _pf + QStringLiteral("/Ostrafen/x86_64");
        QCOMPARE(yer.klasor(), QDir::toNativeSeparators(expected));
        QCOMPARE(yer.motor(), QDir::toNativeSeparators(expected + QStringLiteral("/ostrafen.exe")));
    }

    // Who may write the root decides whether it can hold the engine.
    void root_rights_data()
    {
        QTest::addColumn<KlasorHaklari>("haklar");
        QTest::addColumn<bool>("guvenli");
        QTest::addColumn<QString>("neden");
        const HakGirdisi system = entry(QStringLiteral("SYSTEM"), true, true, true);
        const HakGirdisi admins = entry(QStringLiteral("Administrators"), true, true, true);
        const HakGirdisi users_read = entry(QStringLiteral("Users"), false, true, false);
        // The acceptable starting point: rights were read, the owner is an administrator, and only
        // administrators may write. Most rows below copy it and alter one thing, so a different
        // verdict can only come from that change.
        KlasorHaklari ok{true, {}, QStringLiteral("Administrators"), true, {system, admins, users_read}};
        QTest::newRow("admins and SYSTEM write, users read") << ok << true << QString();
        // This entry may write and is no administrator's, but it applies only to what is created
        // below, not to the root, so it must not spoil the verdict.
        KlasorHaklari creator = ok;
        creator.girdiler << entry(QStringLiteral("CREATOR OWNER"), false, true, true, true);
        QTest::newRow("inherit-only creator owner") << creator << true << QString();
        KlasorHaklari users_write = ok;
        users_write.girdiler << entry(QStringLiteral("Users"), false, true, true);
        QTest::newRow("users may write") << users_write << false << QStringLiteral("Users yazabiliyor");
        // The write flag is set, yet the entry refuses instead of granting. Looking at that flag
        // alone would reject the root wrongly.
        KlasorHaklari denied = ok;
        denied.girdiler << entry(QStringLiteral("Everyone"), false, false, true);
        QTest::newRow("a deny entry widens nothing") << denied << true << QString();
        // The entries are unchanged and only the owner differs. That is enough to refuse, as an
        // owner can change the access list on Windows.
        KlasorHaklari owner = ok;
        owner.sahip = QStringLiteral("PC\\ali");
        owner.sahip_yonetici = false;
        QTest::newRow("owned by a user") << owner << false << QStringLiteral("sahibi PC\\ali");
        // Rights that could not be read count as unsafe, and the error text itself becomes the
        // reason. The owner flag is left true so that it is not what decides.
        KlasorHaklari unread{false, QStringLiteral("Erişim engellendi"), {}, true, {}};
        QTest::newRow("rights cannot be read") << unread << false << QStringLiteral("Erişim engellendi");
    }
    void root_rights()
    {
        QFETCH(KlasorHaklari, haklar);
        QFETCH(bool, guvenli);
        QFETCH(QString, neden);
        const HakKarari karar = kok_hak_karari(haklar);
        QCOMPARE(karar.guvenli, guvenli);
        QCOMPARE(karar.neden, neden);
    }

    // A missing root is created protected; an unsafe one is corrected, or
    // the copy is refused when the correction does not hold.
    void root_preparation_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("correction"); // "ok", "fails", "does not hold"
        // The operations in the order they must be called; an extra or missing call fails the row
        // just as a wrong result does.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("accepted");
        // A root that was just created is neither read nor corrected afterwards.
        QTest::newRow("missing: created") << false << false << "ok" << QStringList{"olustur"} << true;
        QTest::newRow("safe: left as it is") << true << true << "ok" << QStringList{"oku"} << true;
        // The second "oku" is the point: a correction is believed only after the rights have been
        // read again.
        QTest::newRow("users may write: corrected") << true << false << "ok" << QStringList{"oku", "duzelt", "oku"} << true;
        // When the correction itself reports an error there is no second reading; the root is
        // refused at once.
        QTest::newRow("correction fails: refused") << true << false << "fails" << QStringList{"oku", "duzelt"} << false;
        QTest::newRow("correction does not hold: refused")
            << true << false << "does not hold" << QStringList{"oku", "duzelt", "oku"} << false;
    }
    void root_preparation()
    {
        QFETCH(bool, exists);
        QFETCH(bool, safe);
        QFETCH(QString, correction);
        QFETCH(QStringList, calls);
        QFETCH(bool, accepted);
        const QString kok = _pf + QStringLiteral("/Ostrafen");
        if (exists)
            QVERIFY(QDir().mkpath(kok));
        QStringList seen;
        bool corrected = false;
        KokIslemleri ops;
        ops.oku = [&](const QString&) {
            seen << QStringLiteral("oku");
            KlasorHaklari h{true, {}, QStringLiteral("Administrators"), true, {}};
            // The user's write entry stays until a correction has run in an "ok" row. With "does
            // not hold" the correction reports success but the next reading still shows the entry.
            if (!safe && !(corrected && correction == QLatin1String("ok")))
                h.girdiler << entry(QStringLiteral("Users"), false, true, true);
            return h;
        };
        ops.olustur = [&](const QString& k) {
            seen << QStringLiteral("olustur");
            // mkdir makes one level only, so it depends on init() having created Program Files. An
            // empty string means success here, as it does for duzelt.
            return QDir().mkdir(k) ? QString() : QStringLiteral("mkdir");
        };
        ops.duzelt = [&](const QString&) {
            seen << QStringLiteral("duzelt");
            // Set even when the correction fails; that does no harm, because the reading above
            // also asks for "ok".
            corrected = true;
            return correction == QLatin1String("fails") ? QStringLiteral("Erişim engellendi") : QString();
        };
        const QString hata = korumali_kok_hazirla(kok, ops);
        QCOMPARE(seen, calls);
        QCOMPARE(hata.isEmpty(), accepted);
        // A refusal begins with the root's path and keeps the reason found at first, even where
        // the correction failed with an error of its own.
        if (!accepted) {
            QVERIFY2(hata.startsWith(QDir::toNativeSeparators(kok)), qPrintable(hata));
            QVERIFY2(hata.contains(QStringLiteral("Users yazabiliyor")), qPrintable(hata));
        }
    }

    // On this system the folder's mode stands for its access list: a root
    // others may write is corrected before a copy goes in.
    void root_mode_is_corrected()
    {
        const QString kok = _pf + QStringLiteral("/Ostrafen");
        QVERIFY(QDir().mkpath(kok));
        // The digits are hex, not octal: Qt keeps owner, user, group and others in one hex digit
        // each, and 7 is read, write and execute. The folder is thus open to all.
        QVERIFY(QFile::setPermissions(kok, QFileDevice::Permissions(0x7777)));
        QVERIFY(!kok_hak_karari(klasor_haklarini_oku(kok)).guvenli);
        // Without a second argument the real operations are used, so this changes the folder's
        // mode on disk.
        QCOMPARE(korumali_kok_hazirla(kok), QString());
        QVERIFY(kok_hak_karari(klasor_haklarini_oku(kok)).guvenli);
        // Checked through Qt as well, so the result does not rest only on the function that read
        // the rights before.
        QVERIFY(!(QFileInfo(kok).permissions() & QFileDevice::WriteOther));
    }

    // A link or junction in the engine folder is refused with its path;
    // nothing is copied.
    void links_are_refused_data()
    {
        QTest::addColumn<QString>("link");   // inside the engine folder
        QTest::addColumn<QString>("target"); // relative to the temporary folder
        QTest::newRow("a linked folder") << "drivers" << "elsewhere";
        QTest::newRow("a linked file") << "WinDivert.dll" << "elsewhere/WinDivert.dll";
    }
    void links_are_refused()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        // The links get a real target. Otherwise a dangling link could be turned down merely
        // because nothing can be read through it.
        QVERIFY(write_file(_dir->filePath(QStringLiteral("elsewhere/WinDivert.dll")), "foreign"));
        const QString at = _panel + QStringLiteral("/x86_64/") + link;
        QVERIFY(QFile::link(_dir->filePath(target), at));
        const MotorYeri yer(_panel, _panel + QStringLiteral("/x86_64"), _pf);
        // Called directly rather than through hazirla(), so the failed step and its reason can be
        // compared separately.
        const KopyaHatasi hata = kopya_hazirla(yer.kopya());
        QCOMPARE(hata.adim, METIN_ADIM_KOPYALAMA);
        QCOMPARE(hata.neden, METIN_KOPYA_BAGLANTI.arg(QDir::toNativeSeparators(at)));
        // Neither the folder the copy is built in nor the final one may be left behind after a
        // refusal.
        QVERIFY(!QFileInfo::exists(yer.kopya().yeni()));
        QVERIFY(!QFileInfo::exists(yer.kopya().hedef()));
    }

    // The one-shot and the finder make the copy on first need and then
    // keep it: a later change of the user's engine does not reach it.
    void first_need_makes_the_copy_once()
    {
        const MotorYeri yer(_panel, _panel + QStringLiteral("/x86_64"), _pf);
        const MotorYeri::Hazirlik ilk = yer.hazirla();
        QCOMPARE(ilk.hata, QString());
        QVERIFY(ilk.kopyalandi);
        QCOMPARE(read_file(yer.motor()), QByteArray("engine"));
        QCOMPARE(read_file(yer.klasor() + QStringLiteral("/lib/WinDivert.dll")), QByteArray("library"));
        QVERIFY(kopya_yerinde(yer.kopya()));

        // Changes the user's engine after the copy was made. The second hazirla() must find the
        // copy in place and leave it alone, so the old content is still expected below.
        QVERIFY(write_file(_panel + QStringLiteral("/x86_64/ostrafen.exe"), "swapped by another program"));
        const MotorYeri::Hazirlik ikinci = yer.hazirla();
        QCOMPARE(ikinci.hata, QString());
        QVERIFY(!ikinci.kopyalandi);
        QCOMPARE(read_file(yer.motor()), QByteArray("engine"));
    }

    // A folder where the copy would go that no copy made (an installed
    // panel's engine folder) is neither replaced nor deleted.
    void a_foreign_folder_in_place_is_kept()
    {
        const QString hedef = _pf + QStringLiteral("/Ostrafen/x86_64");
        QVERIFY(write_file(hedef + QStringLiteral("/ostrafen.exe"), "installed engine"));
        // The panel program in the root is what marks this as an installation and not as a copy
        // left without a record.
        QVERIFY(write_file(_pf + QStringLiteral("/Ostrafen/ostrafen-gui.exe"), "installed panel"));
        const MotorYeri yer(_panel, _panel + QStringLiteral("/x86_64"), _pf);
        const MotorYeri::Hazirlik h = yer.hazirla();
        QCOMPARE(h.hata, METIN_KOPYA_YABANCI.arg(QDir::toNativeSeparators(hedef)));
        QCOMPARE(read_file(hedef + QStringLiteral("/ostrafen.exe")), QByteArray("installed engine"));
        QVERIFY(!QFileInfo::exists(yer.kopya().yeni()));

        const KopyaSilmeSonucu silme = korumali_kopyalari_sil(_pf + QStringLiteral("/Ostrafen"));
        // The foreign folder is in neither list: it was not deleted, but leaving it is not a
        // failed deletion either. Only the flag says that something stayed.
        QVERIFY(silme.silinen.isEmpty());
        QVERIFY(silme.silinemeyen.isEmpty());
        QVERIFY(silme.yabanci_kaldi);
        QCOMPARE(read_file(hedef + QStringLiteral("/ostrafen.exe")), QByteArray("installed engine"));
    }

    // A copy an earlier panel version made has no record. It is taken for a
    // copy, replaced and later removed, unless the root holds an installed
    // panel or the folder holds anything the engine folder does not.
    void an_earlier_copy_is_taken_over_data()
    {
        // Path relative to the copy's folder; with "../" the file lands in the root beside it.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("taken");
        QTest::newRow("only engine files") << QString() << true;
        QTest::newRow("an installed panel in the root") << QStringLiteral("../ostrafen-gui.exe") << false;
        QTest::newRow("a file the engine folder lacks") << QStringLiteral("notes.txt") << false;
    }
    void an_earlier_copy_is_taken_over()
    {
        QFETCH(QString, extra);
        QFETCH(bool, taken);
        const QString hedef = _pf + QStringLiteral("/Ostrafen/x86_64");
        // No record is written, and lib/WinDivert.dll is absent as well. An earlier copy may hold
        // fewer files than the engine folder, just none that the engine folder lacks.
        QVERIFY(write_file(hedef + QStringLiteral("/ostrafen.exe"), "older engine"));
        QVERIFY(write_file(hedef + QStringLiteral("/WinDivert64.sys"), "older driver"));
        // cleanPath resolves the "../", so "../ostrafen-gui.exe" becomes Program
        // Files/Ostrafen/ostrafen-gui.exe.
        if (!extra.isEmpty())
            QVERIFY(write_file(QDir::cleanPath(hedef + QLatin1Char('/') + extra), "not the engine's"));
        const MotorYeri yer(_panel, _panel + QStringLiteral("/x86_64"), _pf);
        const MotorYeri::Hazirlik h = yer.hazirla();
        if (!taken) {
            QCOMPARE(h.hata, METIN_KOPYA_YABANCI.arg(QDir::toNativeSeparators(hedef)));
            QCOMPARE(read_file(hedef + QStringLiteral("/ostrafen.exe")), QByteArray("older engine"));
            return;
        }
        QCOMPARE(h.hata, QString());
        QCOMPARE(read_file(yer.motor()), QByteArray("engine"));
        QVERIFY(kopya_yerinde(yer.kopya()));
        // The older copy set aside during the replacement must be gone once the new one is in
        // place.
        QVERIFY(!QFileInfo::exists(yer.kopya().eski()));
        const KopyaSilmeSonucu silme = korumali_kopyalari_sil(_pf + QStringLiteral("/Ostrafen"));
        QVERIFY(silme.silinemeyen.isEmpty());
        // With its last copy removed the root goes too, so nothing of the panel remains under
        // Program Files.
        QVERIFY(!QFileInfo::exists(_pf + QStringLiteral("/Ostrafen")));
    }

    // A record may only name files inside its own folder.
    void a_record_reaches_nothing_outside()
    {
        const MotorYeri yer(_panel, _panel + QStringLiteral("/x86_64"), _pf);
        QCOMPARE(yer.hazirla().hata, QString());
        const QString outside = _dir->filePath(QStringLiteral("keep.txt"));
        QVERIFY(write_file(outside, "keep"));
        QFile record(yer.klasor() + QLatin1Char('/') + KOPYA_KAYDI);
        QVERIFY(record.open(QIODevice::Append));
        // Appended, so the true entries stay valid. Two ways out are tried: three steps up from
        // Program Files/Ostrafen/x86_64 is the temporary folder holding keep.txt, and the second
        // line names the same file by its full path.
        record.write("00  ../../../keep.txt\n00  " + QFile::encodeName(outside) + "\n");
        // Closing writes the lines to disk; the deletion below reads the record from there.
        record.close();
        // The empty list means nothing was left undeleted: the two outside entries are passed over
        // and not reported as failures.
        QCOMPARE(kopya_klasorunu_sil(yer.klasor()), QStringList());
        QVERIFY(!QFileInfo::exists(yer.klasor()));
        QCOMPARE(read_file(outside), QByteArray("keep"));
    }

private:
    // Owns the tree that both paths below point into; they are only valid between init() and
    // cleanup().
    std::unique_ptr<QTemporaryDir> _dir;
    // The panel as a user unpacked it, with its engine in x86_64.
    QString _panel;
    // Takes the place of Program Files, so no test touches the real one.
    QString _pf;
};

QTEST_GUILESS_MAIN(TestEngineCopy)
#include "tst_engine_copy.moc"
