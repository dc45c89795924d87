/*
 * Checks how the outcome of a child process, whether it finished, failed, crashed or hung, ends up
 * in a CommandResult. init() sets up a new ScSimulator for each test, which the tests prepare with
 * install(), fail(), crash() or hang() before they call the runner. They then compare exit code,
 * output and error, and in places the commands the simulator recorded. Where a command yields no
 * result of its own, the code is -1 and the error says why; otherwise its own exit code stands. A
 * hang() is paired with a release() in a scope guard, so that a failed check lets the command go
 * too.
 */
#include "engine/sc_runner.h"

#include "sc_simulator.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace ostrafen;
using sctest::exit_code_of;
using sctest::ScSimulator;

class TestScRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row as well, so no row sees services or commands left by another. If
    // the check fails, Qt Test skips the test function itself.
    void init()
    {
        _sim = std::make_unique<ScSimulator>();
        QVERIFY(_sim->is_valid());
    }

    // Runs after a failed test too. Without it, the assignment in init() would build the next
    // simulator while the old one still existed.
    void cleanup() { _sim.reset(); }

    // A bare name is looked up on PATH, while a full path is tried as it is. The empty vector has
    // no program to take from its front and must give an ordinary error result.
    void cannot_start_data()
    {
        QTest::addColumn<QStringList>("arglar");
        QTest::newRow("not on PATH") << QStringList{QStringLiteral("ostrafen-no-such-tool"), QStringLiteral("query")};
        QTest::newRow("missing file") << QStringList{QStringLiteral("/nonexistent/dir/sc")};
        QTest::newRow("empty vector") << QStringList{};
    }

    void cannot_start()
    {
        QFETCH(QStringList, arglar);
        const CommandResult r = sc_komutu_calistir(arglar);
        QCOMPARE(r.exit_code, -1);
        QCOMPARE(r.output, QString());
        QVERIFY2(!r.error.isEmpty(), "the reason must be reported");
    }

    void not_executable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("plain-file"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // The script would exit with 0 if it ran, so -1 can only come from the refused start. The
        // missing execute permission is what causes it.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

        const CommandResult r = sc_komutu_calistir({path});
        QCOMPARE(r.exit_code, -1);
        QVERIFY(!r.error.isEmpty());
    }

    void crashed_command()
    {
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        _sim->crash(QStringLiteral("query"));
        // The service is installed, so without the crash this query would succeed. A crash looks
        // like a failed start to the caller: -1, no output and a reason.
        const CommandResult r = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")});
        QCOMPARE(r.exit_code, -1);
        QCOMPARE(r.output, QString());
        QVERIFY(!r.error.isEmpty());
    }

    // Windows' sc reports its own failures on stdout with CR LF and blank
    // lines around; they arrive with LF only and trimmed.
    void windows_message_on_stdout()
    {
        // Nothing is installed, hence error 1060. The blank line inside the message stays, and the
        // error field is empty although the command failed, so callers find the reason in the
        // output.
        const CommandResult r = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")});
        QCOMPARE(r.exit_code, exit_code_of(1060));
        QCOMPARE(r.output, QStringLiteral("[SC] EnumQueryServicesStatus:OpenService FAILED 1060:\n\n"
                                          "The specified service does not exist as an installed service."));
        QCOMPARE(r.error, QString());
    }

    void status_output_trimmed()
    {
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        const CommandResult r = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")});
        QCOMPARE(r.exit_code, 0);
        // The blank after "Ostrafen" is still there: trimming works on the two ends of the whole
        // text, not on each line.
        QVERIFY2(r.output.startsWith(QStringLiteral("SERVICE_NAME: Ostrafen \n        TYPE")), qPrintable(r.output));
        QVERIFY(r.output.contains(QStringLiteral("STATE              : 4  RUNNING \n")));
        QVERIFY(r.output.endsWith(QStringLiteral("WAIT_HINT          : 0x0")));
        QVERIFY(!r.output.contains(QLatin1Char('\r')));
        QCOMPARE(r.error, QString());
    }

    // Standard error is kept apart from standard output and decoded as 1254.
    void error_stream_decoded_data()
    {
        QTest::addColumn<QByteArray>("stderr_bytes");
        QTest::addColumn<QString>("expected");
        // In 1254 the bytes DD and FE are İ and ş; read as Latin-1 they would be Ý and þ. The
        // padding at both ends goes, while the line break in the middle stays as a single LF.
        QTest::newRow("turkish, CR LF, padding") << QByteArray(" \t\xddptal\r\nedildi \xfeimdi\r\n\r\n")
                                                 << QStringLiteral("İptal\nedildi şimdi");
        // A CR without LF counts as a line end too: the inner one becomes LF and the last is
        // trimmed away. Byte 81 has no character in 1254 and turns into U+FFFD instead of
        // vanishing.
        QTest::newRow("lone CR and undefined byte") << QByteArray("a\rb\x81\r") << QStringLiteral("a\nb\uFFFD");
        QTest::newRow("only white space") << QByteArray(" \r\n\t ") << QString();
        QTest::newRow("nothing") << QByteArray() << QString();
    }

    void error_stream_decoded()
    {
        QFETCH(QByteArray, stderr_bytes);
        QFETCH(QString, expected);
        _sim->fail(QStringLiteral("start"), 1053, stderr_bytes);
        const CommandResult r = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("start"), QStringLiteral("Ostrafen")});
        QCOMPARE(r.exit_code, exit_code_of(1053));
        QVERIFY2(r.output.startsWith(QStringLiteral("[SC] StartService FAILED 1053:\n\n")), qPrintable(r.output));
        QCOMPARE(r.error, expected);
    }

    // Each element is one argument at the other end, whatever it holds.
    void arguments_arrive_intact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("image path") << QStringLiteral(
            "\"C:\\Program Files\\Ostrafen Panel\\x86_64\\ostrafen.exe\" -5 --set-ttl 5 --dns-addr 77.88.8.8");
        QTest::newRow("description") << QStringLiteral("Türkiye için DNS zorlamasını kaldırır. Ana Mod  —  Önerilen");
        // When arguments are joined into one Windows command line, a backslash right before the
        // closing quote would escape that quote and swallow what follows.
        QTest::newRow("trailing backslash") << QStringLiteral("C:\\dir with space\\");
        QTest::newRow("escaped quotes") << QStringLiteral("a \\\"b\\\" \"c\" \\\\\"");
        QTest::newRow("tab") << QStringLiteral("a\tb");
        // An empty value must still take up its place; if it were dropped, "start=" would move up
        // and be read as the value of "binPath=".
        QTest::newRow("empty") << QString();
    }

    void arguments_arrive_intact()
    {
        QFETCH(QString, value);
        const QStringList sent = {QStringLiteral("sc"), QStringLiteral("create"), QStringLiteral("Ostrafen"),
                                  QStringLiteral("binPath="), value, QStringLiteral("start="), QStringLiteral("auto")};
        const CommandResult r = sc_komutu_calistir(sent);
        QCOMPARE(r.exit_code, 0);
        // Exactly one command is expected, without the program name that mid(1) cuts off. The next
        // check then confirms that the value was stored under its own key.
        QCOMPARE(_sim->commands(), QList<QStringList>{sent.mid(1)});
        QCOMPARE(_sim->service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath")), value);
    }

    // A command still running at its time limit is ended and reported as
    // failed, saying why; the tool's own limit is generous.
    void hung_command_ends_at_the_time_limit()
    {
        QCOMPARE(SC_SURE_SINIRI, std::chrono::milliseconds(60'000));
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        _sim->hang(QStringLiteral("query"));
        // Lets the simulated query go even if a check below fails and leaves the function early.
        const auto release = qScopeGuard([&] { _sim->release(QStringLiteral("query")); });
        // The short limit keeps the test quick and also shows up in the message: 300 ms is
        // reported as 0.3 sn.
        const CommandResult r = sure_sinirli_calistir(
            {QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")}, std::chrono::milliseconds(300));
        QCOMPARE(r.exit_code, -1);
        QCOMPARE(r.output, QString());
        QCOMPARE(r.error, QStringLiteral("Komut 0.3 sn içinde bitmedi; zaman aşımı, sonlandırıldı."));
        // One recorded command shows that the query did start before it was ended, and that the
        // runner did not try it again.
        QCOMPARE(_sim->commands().size(), qsizetype(1));

        // Within the limit the command's own result stands.
        _sim->release(QStringLiteral("query"));
        // The hang has been lifted, so the wide limit costs no time and only leaves room for a
        // slow machine.
        const CommandResult ok = sure_sinirli_calistir(
            {QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")}, std::chrono::milliseconds(20'000));
        QCOMPARE(ok.exit_code, 0);
        QVERIFY(ok.output.contains(QStringLiteral("RUNNING")));
    }

    // Background jobs call the runner on threads of their own; it waits for
    // as long as the command runs.
    void waits_on_a_background_thread()
    {
        _sim->install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        _sim->hang(QStringLiteral("query"));

        // The job holds its own references to both objects, so they live as long as either side
        // needs them.
        auto result = std::make_shared<CommandResult>();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread job([result, done] {
            *result = sc_komutu_calistir({QStringLiteral("sc"), QStringLiteral("query"), QStringLiteral("Ostrafen")});
            // Set only after the result is written. The main thread reads the result once it has
            // seen this flag, which is what keeps the two threads from touching it at the same
            // time.
            done->store(true);
        });
        // Joined on every way out, a failed check included.
        const auto join = qScopeGuard([&] {
            // Release comes before join: the other way round, join() would wait on a command that
            // is still held. On the normal path this is a second release.
            _sim->release(QStringLiteral("query"));
            job.join();
        });
        // Waits until the simulator has recorded the query. Only then does an unset flag mean that
        // the runner is waiting for the command, and not that the thread has yet to start.
        QTRY_COMPARE(_sim->commands().size(), qsizetype(1));
        QVERIFY(!done->load());

        _sim->release(QStringLiteral("query"));
        QTRY_VERIFY(done->load());
        QCOMPARE(result->exit_code, 0);
        QVERIFY(result->output.contains(QStringLiteral("STOPPED")));
    }

private:
    std::unique_ptr<ScSimulator> _sim;
};

QTEST_GUILESS_MAIN(TestScRunner)
#include "tst_sc_runner.moc"
