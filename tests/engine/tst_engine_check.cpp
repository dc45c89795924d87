// The engine folder check over small fixture files: the Windows rules (PE
// machine type of the folder's architecture, driver files beside it) and
// the stand-in rule (the file exists and may be executed).
#include "engine/engine_check.h"
#include "engine_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ostrafen;
using enginefix::pe_image;
using enginefix::write_file;

namespace {

// What a fixture folder holds: file name to contents; "+x" after the name
// marks it executable, and a name ending in "/" makes a folder.
using Files = QList<QPair<QString, QByteArray>>;

// Machine numbers as the PE format defines them: 0x8664 is x64, 0x014c is 32-bit x86. Both images
// are shared by many rows, so a row that needs a damaged one works on a copy.
const QByteArray X64 = pe_image(0x8664);
const QByteArray I386 = pe_image(0x014c);
const QByteArray SCRIPT = "#!/bin/sh\nexec sleep 1000\n";

// The text expected for missing driver files. Several names go into one message, joined with a
// comma and a space in the order the check reports them.
QString drivers_missing(const QString& names)
{
    return METIN_SORUN_SURUCU_YOK.arg(names);
}

} // namespace

// Lets the enum travel through a QtTest column and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace above.
Q_DECLARE_METATYPE(MotorKurali)

class TestEngineCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<MotorKurali>("kural");
        QTest::addColumn<QString>("arch");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<Files>("files");
        // The problem texts in the order they must be reported; an empty list means the folder is
        // ready.
        QTest::addColumn<QStringList>("problems");
        const MotorKurali W = MotorKurali::windows;
        const MotorKurali S = MotorKurali::calistirilabilir;
        const QString x64 = QStringLiteral("x86_64");
        const QString x86 = QStringLiteral("x86");
        const Files x64_drivers = {{"WinDivert.dll", "d"}, {"WinDivert64.sys", "s"}};
        const Files x86_drivers = {{"WinDivert.dll", "d"}, {"WinDivert32.sys", "s"}};
        // The first argument is what the file turned out to be, the second what the folder asks
        // for. The x86 row further down passes them the other way round.
        const QString wrong_arch_64 =
            METIN_SORUN_BASKA_MIMARI.arg(QStringLiteral("32 bit (x86)"), QStringLiteral("64 bit (x86_64)"));

        // A missing folder is the only problem reported: the engine and drivers that are then
        // missing too are not listed as well.
        QTest::newRow("windows: no folder") << W << x64 << false << Files{} << QStringList{METIN_SORUN_KLASOR_YOK};
        // Two problems, the engine before the drivers, and both driver files share one message.
        QTest::newRow("windows: empty folder")
            << W << x64 << true << Files{}
            << QStringList{METIN_SORUN_MOTOR_YOK, drivers_missing(QStringLiteral("WinDivert.dll, WinDivert64.sys"))};
        QTest::newRow("windows: x86_64 all present")
            << W << x64 << true << (Files{{"ostrafen.exe", X64}} + x64_drivers) << QStringList{};
        QTest::newRow("windows: x86 all present")
            << W << x86 << true << (Files{{"ostrafen.exe", I386}} + x86_drivers) << QStringList{};
        QTest::newRow("windows: drivers only, no exe")
            << W << x64 << true << x64_drivers << QStringList{METIN_SORUN_MOTOR_YOK};
        QTest::newRow("windows: 32-bit exe in x86_64")
            << W << x64 << true << (Files{{"ostrafen.exe", I386}} + x64_drivers) << QStringList{wrong_arch_64};
        QTest::newRow("windows: 64-bit exe in x86")
            << W << x86 << true << (Files{{"ostrafen.exe", X64}} + x86_drivers)
            << QStringList{METIN_SORUN_BASKA_MIMARI.arg(QStringLiteral("64 bit (x86_64)"), QStringLiteral("32 bit (x86)"))};
        // A machine type that is neither of the two known ones is named by its number, in
        // lower-case hex, so the message still tells what was found.
        QTest::newRow("windows: ARM64 exe")
            << W << x64 << true << (Files{{"ostrafen.exe", pe_image(0xAA64)}} + x64_drivers)
            << QStringList{METIN_SORUN_BASKA_MIMARI.arg(QStringLiteral("başka bir işlemci (makine türü 0xaa64)"),
                                                        QStringLiteral("64 bit (x86_64)"))};
        QTest::newRow("windows: the x86_64 driver missing")
            << W << x64 << true << Files{{"ostrafen.exe", X64}, {"WinDivert.dll", "d"}}
            << QStringList{drivers_missing(QStringLiteral("WinDivert64.sys"))};
        // The x86 folder needs the 32-bit driver; the 64-bit one beside it
        // does not stand in.
        QTest::newRow("windows: x86 with only the 64-bit driver")
            << W << x86 << true << Files{{"ostrafen.exe", I386}, {"WinDivert.dll", "d"}, {"WinDivert64.sys", "s"}}
            << QStringList{drivers_missing(QStringLiteral("WinDivert32.sys"))};
        QTest::newRow("windows: the DLL missing")
            << W << x64 << true << Files{{"ostrafen.exe", X64}, {"WinDivert64.sys", "s"}}
            << QStringList{drivers_missing(QStringLiteral("WinDivert.dll"))};
        // The trailing slash makes WinDivert64.sys a folder. The name exists, yet it counts as
        // missing, because a driver has to be a file.
        QTest::newRow("windows: a driver name that is a folder")
            << W << x64 << true << Files{{"ostrafen.exe", X64}, {"WinDivert.dll", "d"}, {"WinDivert64.sys/", {}}}
            << QStringList{drivers_missing(QStringLiteral("WinDivert64.sys"))};
        // 300 bytes of 0x5a are long enough for the headers, but the file does not begin with
        // "MZ", so it is rejected for its content and not for its length.
        QTest::newRow("windows: garbage exe")
            << W << x64 << true << (Files{{"ostrafen.exe", QByteArray(300, '\x5a')}} + x64_drivers)
            << QStringList{METIN_SORUN_PE_DEGIL};
        QTest::newRow("windows: empty exe") << W << x64 << true << (Files{{"ostrafen.exe", {}}} + x64_drivers)
                                            << QStringList{METIN_SORUN_PE_DEGIL};
        // The offset of the PE header, e_lfanew, takes bytes 0x3C to 0x3F. Cutting at 0x3E leaves
        // "MZ" intact and only half of that offset.
        QTest::newRow("windows: exe cut after MZ") << W << x64 << true
                                                   << (Files{{"ostrafen.exe", X64.left(0x3E)}} + x64_drivers)
                                                   << QStringList{METIN_SORUN_PE_DEGIL};
        // With the header at 0x80 the signature fills 0x80 to 0x83 and the machine field 0x84 and
        // 0x85. Keeping 0x85 bytes leaves the signature whole and one byte of the field.
        QTest::newRow("windows: exe cut inside the machine field")
            << W << x64 << true << (Files{{"ostrafen.exe", X64.left(0x80 + 5)}} + x64_drivers)
            << QStringList{METIN_SORUN_PE_DEGIL};
        // The DOS header is whole and still points to 0x80, but the file ends after 0x48 bytes, so
        // there is nothing to read at that offset.
        QTest::newRow("windows: e_lfanew past the end")
            << W << x64 << true << (Files{{"ostrafen.exe", pe_image(0x8664).left(0x40) + QByteArray(8, 0)}} + x64_drivers)
            << QStringList{METIN_SORUN_PE_DEGIL};
        // Only the signature is changed; the machine field behind it still says x64 and must not
        // be believed. The length 4 is given because the literal contains zero bytes, which would
        // otherwise end it after "NE".
        QTest::newRow("windows: MZ without PE signature")
            << W << x64 << true
            << (Files{{"ostrafen.exe", QByteArray(X64).replace(0x80, 4, QByteArray("NE\0\0", 4))}} + x64_drivers)
            << QStringList{METIN_SORUN_PE_DEGIL};
        QTest::newRow("windows: the stand-in script") << W << x64 << true
                                                      << (Files{{"ostrafen.exe+x", SCRIPT}} + x64_drivers)
                                                      << QStringList{METIN_SORUN_PE_DEGIL};
        // A folder with the engine's name is reported as a missing engine, not as a file that is
        // no PE image.
        QTest::newRow("windows: exe name is a folder")
            << W << x64 << true << (Files{{"ostrafen.exe/", {}}} + x64_drivers) << QStringList{METIN_SORUN_MOTOR_YOK};

        QTest::newRow("stand-in: executable script, no drivers")
            << S << x64 << true << Files{{"ostrafen.exe+x", SCRIPT}} << QStringList{};
        QTest::newRow("stand-in: not executable")
            << S << x64 << true << Files{{"ostrafen.exe", SCRIPT}} << QStringList{METIN_SORUN_CALISTIRILAMAZ};
        // The DLL is there so that the folder is not empty; under this rule only the engine file
        // counts, and no driver is reported missing.
        QTest::newRow("stand-in: missing") << S << x86 << true << Files{{"WinDivert.dll", "d"}}
                                           << QStringList{METIN_SORUN_MOTOR_YOK};
        QTest::newRow("stand-in: no folder") << S << x64 << false << Files{} << QStringList{METIN_SORUN_KLASOR_YOK};
        // The PE rules are Windows rules: another architecture's program
        // passes where only execution is asked.
        QTest::newRow("stand-in: 32-bit PE in x86_64")
            << S << x64 << true << Files{{"ostrafen.exe+x", I386}} << QStringList{};
    }
    void check()
    {
        QFETCH(MotorKurali, kural);
        QFETCH(QString, arch);
        QFETCH(bool, folder);
        QFETCH(Files, files);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        // The path is formed in every row but created only where the row asks for it, so the "no
        // folder" rows check a path that does not exist.
        const QString engine = dir.filePath(arch);
        if (folder)
            QVERIFY(QDir().mkpath(engine));
        for (const auto& [entry, data] : files) {
            QString name = entry;
            // The "+x" mark comes off before the slash is looked for and before the name is used,
            // so it never becomes part of a file name on disk.
            const bool exe = name.endsWith(QLatin1String("+x"));
            if (exe)
                name.chop(2);
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(engine + QLatin1Char('/') + name));
            else
                QVERIFY(write_file(engine + QLatin1Char('/') + name, data, exe));
        }
        const MotorKontrolu k = motoru_kontrol_et(engine, arch, kural);
        QStringList found;
        for (const MotorSorunu& s : k.sorunlar)
            found << s.metin();
        // Compares the texts as the user would read them, including their order, not just the
        // kinds of problem.
        QCOMPARE(found, problems);
        // Readiness has to agree with the list: ready exactly when no problem was found.
        QCOMPARE(k.hazir(), problems.isEmpty());
        // The folder goes in with forward slashes and is reported with the system's own
        // separators.
        QCOMPARE(k.klasor, QDir::toNativeSeparators(engine));
        QCOMPARE(k.arch, arch);
    }

    // The machine field as the header says, for the two the folders hold
    // and one they do not; the header may lie anywhere e_lfanew points.
    void machine_type_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("machine"); // -1: not a PE file
        // Compared only when a machine type was found. Empty for ARM64, which has a readable type
        // but no folder of its own.
        QTest::addColumn<QString>("arch");
        QTest::newRow("x64") << pe_image(0x8664) << 0x8664 << "x86_64";
        QTest::newRow("i386") << pe_image(0x014c) << 0x014c << "x86";
        QTest::newRow("ARM64, header far in") << pe_image(0xAA64, 0x400) << 0xAA64 << "";
        // 0x40 is the first byte after the 64-byte DOS header, the lowest place for a PE header
        // that does not overlap it.
        QTest::newRow("header right after the DOS header") << pe_image(0x014c, 0x40) << 0x014c << "x86";
        // Just the 64-byte DOS header; the test function writes the huge offset into it before
        // saving the file.
        QTest::newRow("e_lfanew near 4 GiB") << pe_image(0x8664).left(0x40) << -1 << "";
        QTest::newRow("one byte") << QByteArray("M") << -1 << "";
    }
    void machine_type()
    {
        QFETCH(QByteArray, image);
        QFETCH(int, machine);
        QFETCH(QString, arch);
        // 0xFFFFFFF0 lies far past the end of a 64-byte file, and read as a signed 32-bit number
        // it would be -16, a place before the start. Either way the answer must be "no PE file".
        // The change is made to the fetched image, so the table row keeps its bytes.
        if (QTest::currentDataTag() == QLatin1String("e_lfanew near 4 GiB"))
            qToLittleEndian<quint32>(0xFFFFFFF0u, image.data() + 0x3C);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ostrafen.exe"));
        QVERIFY(write_file(path, image));
        const std::optional<std::uint16_t> found = pe_makine_turu(path);
        // No machine type is turned into -1, which a 16-bit value can never be, so a real type
        // cannot be mistaken for it.
        QCOMPARE(found ? int(*found) : -1, machine);
        if (found)
            QCOMPARE(pe_mimarisi(*found), arch);
        // A file that does not exist gives no type, just like one that is not a PE file.
        QVERIFY(!pe_makine_turu(dir.filePath(QStringLiteral("yok.exe"))));
    }

    // One line for the log, the refusals and a problem report: what,
    // where, and what to do; or that the engine is ready.
    void summary()
    {
        QTemporaryDir dir;
        const QString engine = dir.filePath(QStringLiteral("x86_64"));
        // Nothing creates the x86_64 folder beforehand; the test relies on write_file to make it.
        QVERIFY(write_file(engine + QStringLiteral("/WinDivert.dll"), "d"));
        const MotorKontrolu missing = motoru_kontrol_et(engine, QStringLiteral("x86_64"), MotorKurali::windows);
        // Only the DLL is there, so both kinds of problem appear, joined by a semicolon, with the
        // advice once at the end. The advice is added after arg() has put in the path, so its own
        // text is not searched for placeholders.
        QCOMPARE(missing.ozet(),
                 QStringLiteral("Motor bulunamadı: %1 — ostrafen.exe yok; sürücü dosyaları yok: WinDivert64.sys. ")
                         .arg(QDir::toNativeSeparators(engine))
                     + METIN_MOTOR_NE_YAPMALI);
        // The advice has to name the button exactly as quoted here; renaming it in one place only
        // makes this fail.
        QVERIFY(METIN_MOTOR_NE_YAPMALI.contains(QStringLiteral("“Motor klasörünü seç…”")));

        // Fills the same folder with a complete engine. The check then has to look at the disk
        // again, since the result above still describes the earlier state.
        QVERIFY(enginefix::write_windows_engine(engine, QStringLiteral("x86_64")));
        const MotorKontrolu ready = motoru_kontrol_et(engine, QStringLiteral("x86_64"), MotorKurali::windows);
        QCOMPARE(ready.ozet(), QStringLiteral("Motor hazır: ") + QDir::toNativeSeparators(engine));
        QCOMPARE(ready.eksikler(), QString());
    }
};

QTEST_MAIN(TestEngineCheck)
#include "tst_engine_check.moc"
