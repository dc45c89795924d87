// The one-shot card when the engine misbehaves: it dies at once by a
// signal, prints bytes that are no text, one endless line, or thousands of
// lines in one burst. Every line it printed reaches the log, in order and
// none twice, between the session's start and end lines; the card is back
// at "Başlat", and the next session starts and stops as usual.
#include "cards_fixture.h"
#include "faults_util.h"

#include "engine/engine_home.h"
#include "engine/engine_script.h"
#include "engine/line_splitter.h"
#include "engine/oneshot_session.h"
#include "ui/oneshot_card.h"

using namespace ostrafen;
using cardtest::CardsFixture;
using faulttest::random_bytes;

namespace {

const QString START = QStringLiteral("▶  Başlat");
const QString STOP = QStringLiteral("■  Çalışıyor — Durdur");
const QString CALISIYOR = QStringLiteral("✓ Ostrafen çalışıyor.");
const QString SONA_ERDI = QStringLiteral("⚠ Ostrafen oturumu sona erdi.");

// A literal's bytes, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

QByteArray numbered_lines(int n, const char* end)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += "satir " + QByteArray::number(i) + end;
    return b;
}

} // namespace

class TestFaultsEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engine_misbehaves_data()
    {
        QTest::addColumn<QByteArray>("output");
        // How the engine ends after its output: "exit 3", "kill -SEGV $$", …
        QTest::addColumn<QString>("ending");
        const QString segv = QStringLiteral("kill -SEGV $$");
        QTest::newRow("segfault at once") << QByteArray() << segv;
        QTest::newRow("abort at once") << QByteArray() << QStringLiteral("kill -ABRT $$");
        QTest::newRow("killed at once") << QByteArray() << QStringLiteral("kill -KILL $$");
        QTest::newRow("lines then a segfault") << QByteArray("bir\niki\r\n\xfc\xe7 son sat\xfdr") << segv;
        QTest::newRow("bytes undefined in 1254")
            << QByteArray("ba\x81\x8d\x8e\r\n\x8f\x90 \x9d\x9e\n\xff\xfe\xfd\n") << QStringLiteral("exit 0");
        QTest::newRow("NUL and control bytes")
            << bytes("\0a\0\n\x01\x02\x1b[1m kal\xfdn \x1b[0m\x7f\n\0") << QStringLiteral("exit 1");
        QTest::newRow("256 KB of random bytes") << random_bytes(2024, 256 * 1024) << QStringLiteral("exit 0");
        QTest::newRow("1 MB line without a line end") << QByteArray(1024 * 1024, 'x') << QStringLiteral("exit 0");
        QTest::newRow("1 MB line then a segfault") << QByteArray(1024 * 1024, 'y') << segv;
        QTest::newRow("10 000 lines in a burst") << numbered_lines(10000, "\n") << QStringLiteral("exit 0");
        QTest::newRow("10 000 lone-CR lines then a segfault") << numbered_lines(10000, "\r") << segv;
    }
    void engine_misbehaves()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, ending);
        CardsFixture f;
        // The engine writes the bytes in one go and ends as the row says.
        const QString out_file = f.base() + QStringLiteral("/engine-output.bin");
        QFile out(out_file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(output), output.size());
        out.close();
        QVERIFY(!enginetest::write_engine(f.base(), QStringLiteral("x86_64"), {},
                                          QStringLiteral("cat %1\n%2").arg(enginetest::quoted(out_file), ending))
                     .isEmpty());
        ModernButton* button = f.app->_oneshot_card->_tek_toggle_btn;

        CardsFixture::press(button);
        QTRY_VERIFY_WITH_TIMEOUT(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")), 60000);
        QStringList session = f.lines_from(QStringLiteral("Ostrafen çalışıyor."));
        QVERIFY(!session.isEmpty());
        QCOMPARE(session.takeFirst(), CALISIYOR);
        QCOMPARE(session.takeLast(), SONA_ERDI);
        // Exactly the lines printed, each once, in order, at bilgi.
        const QStringList expected = LineSplitter::split_all(output);
        QCOMPARE(session.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (session[i] != QStringLiteral("ℹ ") + expected[i])
                QFAIL(qPrintable(QStringLiteral("line %1 differs").arg(i)));
        }
        QCOMPARE(button->text(), START);
        QVERIFY(!f.app->_tek_running());
        QCOMPARE(enginetest::starts(f.base()), 1);

        // The next session starts and stops as usual. It runs the protected
        // copy the first start made, which only an install renews.
        enginetest::write_engine(QFileInfo(engine_home(f.app->services().paths).klasor()).path(),
                                 QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        CardsFixture::press(button);
        QTRY_COMPARE(button->text(), STOP);
        const qint64 pid = f.app->tek_seferlik_proses->pid();
        CardsFixture::press(button);
        QCOMPARE(button->text(), START);
        QTRY_VERIFY(!enginetest::alive(pid));
        QTRY_COMPARE(f.lines_from(QStringLiteral("Tek seferlik oturum durduruldu.")),
                     (QStringList{QStringLiteral("⚠ Tek seferlik oturum durduruldu."), SONA_ERDI}));
        QVERIFY(!f.has_line(QStringLiteral("Başlatma hatası: "), true));
    }
};

QTEST_MAIN(TestFaultsEngine)
#include "tst_faults_engine.moc"
