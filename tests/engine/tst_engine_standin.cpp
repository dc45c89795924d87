// The engine stand-in must print what the one-shot reader has to cope with
// and obey its environment switches, or the session tests prove nothing.
#include "platform/codepage1254.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrafen;

namespace {

QString engine(const QString& arch)
{
    // The macro is joined to its neighbours as adjacent string literals, so the build must define
    // it as a quoted string. cleanPath then resolves the ".." step.
    return QDir::cleanPath(QStringLiteral(OSTRAFEN_SIMBIN_DIR "/../bin/") + arch + QStringLiteral("/ostrafen.exe"));
}

// The way the panel reads engine output: 1254, any line end, trimmed, blank
// lines dropped.
QStringList lines_of(const QByteArray& bytes)
{
    QStringList out;
    // Line ends are unified before the split. Otherwise a lone CR would leave two lines glued
    // together, and trimming would not part them.
    for (const QString& line : normalize_line_ends(cp1254_decode(bytes)).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    }
    return out;
}

// Starts from the environment of the test process, so the engine still finds what it needs from
// the system, and then sets or overrides the given variables.
QProcessEnvironment env_with(std::initializer_list<std::pair<const char*, QString>> vars)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : vars)
        env.insert(QString::fromLatin1(name), value);
    return env;
}

} // namespace

class TestEngineStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void script_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::newRow("x86_64") << QStringLiteral("x86_64");
        QTest::newRow("x86") << QStringLiteral("x86");
    }

    void script()
    {
        QFETCH(QString, arch);
        QProcess p;
        // The limit counts lines before blank ones are dropped: eight are asked for here and six
        // with text remain.
        p.setProcessEnvironment(env_with({{"OSTRAFEN_ENGINE_LINES", QStringLiteral("8")}}));
        p.start(engine(arch), {QStringLiteral("-5"), QStringLiteral("--set-ttl"), QStringLiteral("5")});
        // -1 waits without a time limit. A program that could not be started makes the wait return
        // false, and the error text then tells why.
        QVERIFY2(p.waitForFinished(-1), qPrintable(p.errorString()));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        const QByteArray raw = p.readAllStandardOutput();
        // These checks look at the raw bytes because lines_of would hide the very line ends and
        // blank lines they are about.
        QVERIFY(raw.contains("\r\n"));
        QVERIFY(raw.contains("d\xfd\r\xddmza")); // a lone CR between two lines
        QVERIFY(raw.contains("  \t  \n"));
        QCOMPARE(lines_of(raw), (QStringList{QStringLiteral("Ostrafen 4.0 paket motoru başlatılıyor"),
                                             QStringLiteral("Argümanlar: -5 --set-ttl 5"),
                                             QStringLiteral("WinDivert sürücüsü açıldı"),
                                             QStringLiteral("İmza gizleme etkin"),
                                             QStringLiteral("Bağlantı filtresi hazır"),
                                             QStringLiteral("Paketler işleniyor...")}));
    }

    void exits_at_once_silently()
    {
        QProcess p;
        // Zero is a real limit and ends the engine at once, unlike an unset variable, which lets
        // it run on. The exit code is set separately.
        p.setProcessEnvironment(env_with({{"OSTRAFEN_ENGINE_LINES", QStringLiteral("0")},
                                          {"OSTRAFEN_ENGINE_EXIT_CODE", QStringLiteral("3")}}));
        p.start(engine(QStringLiteral("x86_64")), {});
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitCode(), 3);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    // The script repeats when more lines are asked for than it holds.
    void exits_after_n_lines()
    {
        QProcess p;
        p.setProcessEnvironment(env_with({{"OSTRAFEN_ENGINE_LINES", QStringLiteral("10")}}));
        p.start(engine(QStringLiteral("x86_64")), {});
        QVERIFY(p.waitForFinished(-1));
        const QStringList lines = lines_of(p.readAllStandardOutput());
        // Ten lines are asked for: one full pass gives the six with text, and the repeat adds one
        // more before the limit, which must be the first line of the script again.
        QCOMPARE(lines.size(), 6 + 1);
        QCOMPARE(lines.last(), QStringLiteral("Ostrafen 4.0 paket motoru başlatılıyor"));
    }

    // Without a line limit it prints its script and stays until killed.
    void runs_until_killed()
    {
        QProcess p;
        // No line limit is added, so this test needs the variable to be unset in the environment
        // it is started from.
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(engine(QStringLiteral("x86_64")), {});
        QByteArray raw;
        // Output arrives in pieces of any size, so all the bytes so far are decoded again each
        // time. If the engine ended early, waitForReadyRead would return false and end the loop
        // instead of hanging.
        while (lines_of(raw).size() < 6 && p.waitForReadyRead(-1))
            raw += p.readAllStandardOutput();
        // Only the number is compared, since the sixth line may not have arrived completely.
        QCOMPARE(lines_of(raw).size(), 6);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        QVERIFY(p.waitForFinished(-1));
        // Qt reports a killed process as CrashExit, which tells it apart from one that ended by
        // itself.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    }

    void quiet_prints_nothing()
    {
        QProcess p;
        // The line limit still has to end a quiet engine; without it the unlimited wait below
        // would never return.
        p.setProcessEnvironment(env_with({{"OSTRAFEN_ENGINE_QUIET", QStringLiteral("1")},
                                          {"OSTRAFEN_ENGINE_LINES", QStringLiteral("5")}}));
        p.start(engine(QStringLiteral("x86_64")), {});
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    void records_arguments_and_folder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("argv.json"));
        // A space, quotes, an empty argument and letters outside ASCII are the cases that get lost
        // or split when a command line is built or read carelessly.
        const QStringList args = {QStringLiteral("--dns-addr"), QStringLiteral("a b \"c\""), QString(),
                                  QStringLiteral("Türkçe")};
        QProcess p;
        p.setProcessEnvironment(env_with({{"OSTRAFEN_ENGINE_ARGS_FILE", file}, {"OSTRAFEN_ENGINE_LINES", QStringLiteral("0")}}));
        p.setWorkingDirectory(dir.path());
        p.start(engine(QStringLiteral("x86")), args);
        QVERIFY(p.waitForStarted(-1));
        // The pid has to be read before waiting for the end, because processId() returns 0 once
        // QProcess has noticed that the process is gone.
        const qint64 pid = p.processId();
        QVERIFY(p.waitForFinished(-1));

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(o.value(QStringLiteral("args")).toVariant().toStringList(), args);
        // The temporary folder may be reached through a symbolic link, and the engine may report
        // the resolved path, so both sides are resolved before comparing.
        QCOMPARE(QDir(o.value(QStringLiteral("cwd")).toString()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // Readers tell by the pid whether it still runs.
        QCOMPARE(o.value(QStringLiteral("pid")).toInteger(), pid);
    }
};

QTEST_GUILESS_MAIN(TestEngineStandin)
#include "tst_engine_standin.moc"
