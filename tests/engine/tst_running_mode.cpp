// The running mode is read from the service's configuration, not from the
// list the user picked in: the layout of `sc qc` as Windows prints it, image
// paths with blanks and Turkish letters, and arguments no mode has.
#include "engine/modes.h"
#include "engine/running_mode.h"
#include "engine/sc_runner.h"
#include "engine/service_control.h"

#include "sc_simulator.h"

#include <QTest>

using namespace ostrafen;

namespace {

// `sc qc` output in Windows' layout around `bin` (CR LF already folded by
// the runner).
QString qc_output(const QString& bin)
{
    // Only the image path varies. old_service_configuration_data() swaps the text "2   AUTO_START"
    // for other start types with replace(), which does nothing when the text is absent, so the
    // blanks inside it have to stay as they are.
    return QStringLiteral("[SC] QueryServiceConfig SUCCESS\n\n"
                          "SERVICE_NAME: Ostrafen\n"
                          "        TYPE               : 10  WIN32_OWN_PROCESS\n"
                          "        START_TYPE         : 2   AUTO_START\n"
                          "        ERROR_CONTROL      : 1   NORMAL\n"
                          "        BINARY_PATH_NAME   : ")
        + bin
        + QStringLiteral("\n"
                         "        LOAD_ORDER_GROUP   :\n"
                         "        TAG                : 0\n"
                         "        DISPLAY_NAME       : Ostrafen\n"
                         "        DEPENDENCIES       :\n"
                         "        SERVICE_START_NAME : LocalSystem");
}

// Joins with single blanks, the form in which parse() expects the arguments back. The index must
// lie inside KALICI_MODLAR, as at() does not accept one outside it.
QString args_of(int index)
{
    return KALICI_MODLAR.at(index).argumanlar.join(QLatin1Char(' '));
}

} // namespace

// Hands made-up sc results to the decoders as plain values; only reads_what_create_wrote() goes
// through a runner. Each slot ending in _data fills the table for the slot named without that
// ending, which then runs once per row and fetches the columns by name and type.
class TestRunningMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fall into three groups: a catalogue mode with its index, a service whose image path
    // fits no mode, and output with no image path to read. The last two expect index -1.
    void parse_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("kind");  // CalisanMod::Tur
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("args");

        const int YOK = int(CalisanMod::Tur::yok), BILINMEYEN = int(CalisanMod::Tur::bilinmeyen),
                  KATALOG = int(CalisanMod::Tur::katalog);
        const QString pf = QStringLiteral("\"C:\\Program Files\\Ostrafen\\x86_64\\ostrafen.exe\" ");

        // Each mode has to come back under its own index, and a mode added to the list gets its
        // row here by itself. The rows below use fixed positions instead: index 1 stands for
        // "--set-ttl 3", 2 for "-5" and 6 for "-9", so reordering the list breaks them.
        for (int i = 0; i < KALICI_MODLAR.size(); ++i)
            QTest::addRow("mode %d as created", i) << 0 << qc_output(servis_imaj_yolu(KALICI_MODLAR.at(i),
                                                                                      "C:\\Ostrafen\\ostrafen.exe"))
                                                   << KATALOG << i << args_of(i);
        // The closing quote ends the program, so the blank in "Program Files" does not start the
        // arguments.
        QTest::newRow("path with blanks") << 0 << qc_output(pf + args_of(5)) << KATALOG << 5 << args_of(5);
        QTest::newRow("path with Turkish letters")
            << 0 << qc_output(QStringLiteral("\"D:\\Kullanıcılar\\Şükrü Öğüt\\İndirilenler\\ostrafen.exe\" ") + args_of(1))
            << KATALOG << 1 << args_of(1);
        // Without quotes the program runs up to and including ".exe". A cut at the first blank
        // would leave "C:\Program" as the program and "Files\Ostrafen\ostrafen.exe ..." as
        // arguments, which match no mode.
        QTest::newRow("unquoted path with blanks")
            << 0 << qc_output(QStringLiteral("C:\\Program Files\\Ostrafen\\ostrafen.exe ") + args_of(2)) << KATALOG << 2
            << args_of(2);
        QTest::newRow("unquoted path, EXE in capitals")
            << 0 << qc_output(QStringLiteral("C:\\Ostrafen\\OSTRAFEN.EXE ") + args_of(6)) << KATALOG << 6 << args_of(6);
        // With neither quotes nor ".exe" to go by, the first blank is the border: "/opt/ostrafen"
        // and "-9".
        QTest::newRow("unquoted, no .exe") << 0 << qc_output(QStringLiteral("/opt/ostrafen -9")) << KATALOG << 6
                                           << QStringLiteral("-9");
        // The three blanks come back as one, so the arguments are compared as a list and not as
        // raw text.
        QTest::newRow("blanks doubled between arguments")
            << 0 << qc_output(pf + QStringLiteral("--set-ttl   3")) << KATALOG << 1 << QStringLiteral("--set-ttl 3");
        // A carriage return kept in the last argument would give "-5\r", which is not the "-5" of
        // mode 2.
        QTest::newRow("CR left at the line end")
            << 0 << qc_output(pf + QStringLiteral("-5\r")) << KATALOG << 2 << QStringLiteral("-5");
        // Only the first colon of the line separates key from value; the value here holds two
        // more, after the drive letter and in the folder name.
        QTest::newRow("colon inside the path") << 0 << qc_output(QStringLiteral("\"C:\\a:b\\ostrafen.exe\" -9")) << KATALOG
                                               << 6 << QStringLiteral("-9");

        // From here on a path is found but no mode fits. The whole list has to match: "-5" alone
        // is mode 2, yet "-5 --foo" is unknown. The arguments are still returned as read.
        QTest::newRow("unknown argument") << 0 << qc_output(pf + QStringLiteral("-5 --foo")) << BILINMEYEN << -1
                                          << QStringLiteral("-5 --foo");
        QTest::newRow("arguments in another order")
            << 0 << qc_output(pf + QStringLiteral("5 --set-ttl -5")) << BILINMEYEN << -1
            << QStringLiteral("5 --set-ttl -5");
        QTest::newRow("a mode's arguments cut short")
            << 0 << qc_output(pf + QStringLiteral("-5 --set-ttl 5")) << BILINMEYEN << -1
            << QStringLiteral("-5 --set-ttl 5");
        // trimmed() drops the blank that ends pf, so the value stops right at the closing quote.
        QTest::newRow("no arguments") << 0 << qc_output(pf.trimmed()) << BILINMEYEN << -1 << QString();
        QTest::newRow("another program") << 0 << qc_output(QStringLiteral("C:\\Windows\\notepad.exe")) << BILINMEYEN
                                         << -1 << QString();
        // The end of the program cannot be told, so no arguments are reported, although "-9"
        // stands in the text. The ".exe" rule for unquoted paths is not tried instead.
        QTest::newRow("quote never closed") << 0 << qc_output(QStringLiteral("\"C:\\x\\ostrafen.exe -9")) << BILINMEYEN
                                            << -1 << QString();

        // From here on there is no image path at all, which is kept apart from an unknown mode.
        // The code 36 is what one byte keeps of 1060: 1060 - 4 * 256 = 36.
        QTest::newRow("not installed") << 36 << QStringLiteral("[SC] OpenService FAILED 1060:\n\nThe specified service "
                                                               "does not exist as an installed service.")
                                       << YOK << -1 << QString();
        QTest::newRow("sc not run") << -1 << QString() << YOK << -1 << QString();
        // Exit code 0 is not enough by itself; without the BINARY_PATH_NAME line the result is the
        // same as for a missing service.
        QTest::newRow("success without the field")
            << 0 << QStringLiteral("[SC] QueryServiceConfig SUCCESS\n\nSERVICE_NAME: Ostrafen") << YOK << -1 << QString();
        // A plain starts-with test would accept this key and read "-9" from it, so the key has to
        // match up to its end.
        QTest::newRow("key only as a prefix of another")
            << 0 << QStringLiteral("BINARY_PATH_NAMES  : \"x.exe\" -9") << YOK << -1 << QString();
    }

    // Standard error is left empty for each row, so the outcome rests on the exit code and the
    // output alone. The kind travels through the table as an int and is cast the same way for the
    // comparison.
    void parse()
    {
        QFETCH(int, code);
        QFETCH(QString, output);
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(QString, args);

        const CalisanMod m = calisan_mod_coz(CommandResult{code, output, QString()}, KALICI_MODLAR);
        QCOMPARE(int(m.tur), kind);
        QCOMPARE(m.index, index);
        QCOMPARE(m.argumanlar, args);
    }

    // Through the runner and the simulator: what create wrote, qc reads.
    void reads_what_create_wrote()
    {
        sctest::ScSimulator sim;
        QVERIFY(sim.is_valid());
        // The reader gets the real runner, so this covers the process call as well as the
        // decoding. With nothing installed yet, the first read has to give yok.
        const CalisanModOkuyucu okuyucu(&sc_komutu_calistir);
        QCOMPARE(int(okuyucu.oku().tur), int(CalisanMod::Tur::yok));

        // The blank in the folder name makes the quoting by servis_imaj_yolu() matter: the path
        // has to survive being stored, printed by qc and split again.
        sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"),
                    servis_imaj_yolu(KALICI_MODLAR.at(4), QStringLiteral("/tmp/Program Files/ostrafen.exe")));
        const CalisanMod m = okuyucu.oku();
        QCOMPARE(int(m.tur), int(CalisanMod::Tur::katalog));
        QCOMPARE(m.index, 4);
        // The simulator records arguments without the leading "sc". The reader must ask with qc,
        // as a status query would not show the image path.
        QCOMPARE(sim.commands().last(), (QStringList{QStringLiteral("qc"), QStringLiteral("Ostrafen")}));
    }

    // The program part of an image path, which decides whether the
    // service runs a protected engine.
    void program_of_an_image_path_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("program");
        QTest::newRow("quoted, blanks") << "\"C:\\Program Files\\Ostrafen\\x86_64\\ostrafen.exe\" -5 --set-ttl 5"
                                        << "C:\\Program Files\\Ostrafen\\x86_64\\ostrafen.exe";
        QTest::newRow("unquoted, blanks, up to .exe") << "C:\\Users\\Ali Veli\\Downloads\\ostrafen.exe -9"
                                                      << "C:\\Users\\Ali Veli\\Downloads\\ostrafen.exe";
        QTest::newRow("no arguments") << "\"D:\\İndirilenler\\ostrafen.exe\"" << "D:\\İndirilenler\\ostrafen.exe";
        QTest::newRow("unquoted, no .exe") << "/opt/ostrafen -9" << "/opt/ostrafen";
    }
    // The same image path is taken apart twice, directly and from within a full qc output, and
    // both ways must agree. The first row's arguments are ones parse_data() lists as unknown, so
    // the program is filled in even when no mode fits.
    void program_of_an_image_path()
    {
        QFETCH(QString, image);
        QFETCH(QString, program);
        QCOMPARE(imaj_programi(image), program);
        QCOMPARE(calisan_mod_coz(CommandResult{0, qc_output(image), {}}, KALICI_MODLAR).program, program);
    }

    // What a failed change needs to create the old service again.
    void old_service_configuration_data()
    {
        // The start column holds the words that sc create takes after "start=", not the number or
        // the name that qc prints: "2   AUTO_START" becomes "auto".
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("start");
        QTest::newRow("automatic") << 0 << qc_output(QStringLiteral("\"C:\\x\\ostrafen.exe\" -5")) << true << "auto";
        QTest::newRow("on demand") << 0
                                   << qc_output(QStringLiteral("\"C:\\x\\ostrafen.exe\" -5"))
                                          .replace(QStringLiteral("2   AUTO_START"), QStringLiteral("3   DEMAND_START"))
                                   << true << "demand";
        QTest::newRow("disabled") << 0
                                  << qc_output(QStringLiteral("\"C:\\x\\ostrafen.exe\" -5"))
                                         .replace(QStringLiteral("2   AUTO_START"), QStringLiteral("4   DISABLED"))
                                  << true << "disabled";
        QTest::newRow("not installed") << 36 << QStringLiteral("[SC] OpenService FAILED 1060:") << false << "";
    }
    void old_service_configuration()
    {
        QFETCH(int, code);
        QFETCH(QString, output);
        QFETCH(bool, exists);
        QFETCH(QString, start);
        const EskiServis eski = eski_servis_coz(CommandResult{code, output, {}});
        QCOMPARE(eski.var, exists);
        QCOMPARE(eski.baslangic, start);
        // The path is expected word for word, with its quotes and arguments, unlike the bare
        // program that imaj_programi() returns. It is checked only for a service that exists.
        if (exists)
            QCOMPARE(eski.imaj_yolu, QStringLiteral("\"C:\\x\\ostrafen.exe\" -5"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included after
// the class because its code needs the full definition.
QTEST_GUILESS_MAIN(TestRunningMode)
#include "tst_running_mode.moc"
