// The launch-and-read job of the one-shot session, against the engine
// stand-in: what it reports and in which order, the handle's running test,
// and kills from another thread.
#include "engine/engine_script.h"
#include "engine/oneshot_session.h"
#include "engine/oneshot_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>
#include <thread>

using namespace ostrafen;
using namespace std::chrono_literals;

namespace {

// What the job reported, from its own thread.
class Reports {
public:
    void add(const QString& r)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _items << r;
    }
    // A list of its own: a shared copy would be released here while the
    // job's next add() decides whether to copy it.
    QStringList items() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return QStringList(_items.cbegin(), _items.cend());
    }
    bool contains(const QString& r) const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _items.contains(r);
    }

private:
    mutable std::mutex _mutex;
    QStringList _items;
};

struct Session {
    QTemporaryDir dir;
    std::shared_ptr<TekSeferlikProses> proses = std::make_shared<TekSeferlikProses>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::thread job;

    QString base() const { return dir.path(); }

    TekBaslatma launch(const QStringList& args = {QStringLiteral("-9")}) const
    {
        return TekBaslatma{QStringList{base() + QStringLiteral("/x86_64/ostrafen.exe")} + args,
                           base() + QStringLiteral("/x86_64")};
    }

    void start(const TekBaslatma& b)
    {
        TekOturumBildirimleri cb;
        auto r = reports;
        auto p = proses;
        // The running test as each report is made, to pin down when it flips.
        cb.basladi = [r, p] { r->add(p->running() ? QStringLiteral("basladi, running") : QStringLiteral("basladi")); };
        cb.satir = [r](const QString& s) { r->add(QStringLiteral("satir: ") + s); };
        cb.bitti = [r, p] { r->add(p->running() ? QStringLiteral("bitti, running") : QStringLiteral("bitti")); };
        cb.hata = [r](const QString& h) { r->add(QStringLiteral("hata: ") + h); };
        job = std::thread([p, b, cb] { tek_seferlik_isi(p, b, cb); });
    }

    // Waits for the job to end; kills the engine first if a test failed
    // before it could.
    ~Session()
    {
        proses->kill();
        if (job.joinable())
            job.join();
    }
};

QJsonObject args_file(const QString& base)
{
    QFile f(base + QStringLiteral("/args.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

class TestOneshotSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_every_line_until_the_engine_ends()
    {
        Session s;
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_LINES=8")});
        s.start(s.launch({QStringLiteral("-5"), QStringLiteral("--set-ttl"), QStringLiteral("5")}));
        s.job.join();
        QCOMPARE(s.reports->items(),
                 (QStringList{QStringLiteral("basladi, running"),
                              QStringLiteral("satir: Ostrafen 4.0 paket motoru başlatılıyor"),
                              QStringLiteral("satir: Argümanlar: -5 --set-ttl 5"),
                              QStringLiteral("satir: WinDivert sürücüsü açıldı"),
                              QStringLiteral("satir: İmza gizleme etkin"),
                              QStringLiteral("satir: Bağlantı filtresi hazır"),
                              QStringLiteral("satir: Paketler işleniyor..."), QStringLiteral("bitti")}));
        QVERIFY(!s.proses->running());
        QVERIFY(s.proses->pid() > 0);
        // Each argument arrives as its own, in the architecture folder.
        const QJsonObject seen = args_file(s.base());
        QCOMPARE(seen.value(QStringLiteral("args")).toArray(),
                 (QJsonArray{QStringLiteral("-5"), QStringLiteral("--set-ttl"), QStringLiteral("5")}));
        QCOMPARE(QDir(seen.value(QStringLiteral("cwd")).toString()).canonicalPath(),
                 QDir(s.base() + QStringLiteral("/x86_64")).canonicalPath());
    }

    void ends_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("prelude");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("prints nothing and exits")
            << QStringList{QStringLiteral("OSTRAFEN_ENGINE_LINES=0")} << QString()
            << QStringList{QStringLiteral("basladi, running"), QStringLiteral("bitti")};
        QTest::newRow("exit code is not looked at")
            << QStringList{QStringLiteral("OSTRAFEN_ENGINE_LINES=1"), QStringLiteral("OSTRAFEN_ENGINE_EXIT_CODE=3")}
            << QString()
            << QStringList{QStringLiteral("basladi, running"),
                           QStringLiteral("satir: Ostrafen 4.0 paket motoru başlatılıyor"), QStringLiteral("bitti")};
        QTest::newRow("standard error shares the pipe")
            << QStringList{QStringLiteral("OSTRAFEN_ENGINE_LINES=0")}
            << QStringLiteral("printf '  hata kanal\\375  \\r\\n' >&2")
            << QStringList{QStringLiteral("basladi, running"), QStringLiteral("satir: hata kanalı"),
                           QStringLiteral("bitti")};
        QTest::newRow("last line without a line end")
            << QStringList{QStringLiteral("OSTRAFEN_ENGINE_LINES=0")} << QStringLiteral("printf 'son'")
            << QStringList{QStringLiteral("basladi, running"), QStringLiteral("satir: son"), QStringLiteral("bitti")};
    }
    void ends()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, prelude);
        QFETCH(QStringList, reports);
        Session s;
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), env, prelude);
        s.start(s.launch());
        s.job.join();
        QCOMPARE(s.reports->items(), reports);
        QVERIFY(!s.proses->running());
    }

    void launch_failures_data()
    {
        QTest::addColumn<bool>("engine_file");
        QTest::newRow("engine file missing") << false;
        QTest::newRow("architecture folder missing") << true;
    }
    void launch_failures()
    {
        QFETCH(bool, engine_file);
        Session s;
        TekBaslatma b = s.launch();
        if (engine_file) {
            // The engine exists elsewhere, but the working folder does not.
            b.arglar[0] = enginetest::write_engine(s.base(), QStringLiteral("x86"), {QStringLiteral("OSTRAFEN_ENGINE_LINES=0")});
        }
        s.start(b);
        s.job.join();
        const QStringList r = s.reports->items();
        QCOMPARE(r.size(), 1);
        QVERIFY2(r.first().startsWith(QStringLiteral("hata: ")) && r.first().size() > 6, qPrintable(r.first()));
        QCOMPARE(enginetest::starts(s.base()), 0);
        QVERIFY(!s.proses->running());
        QCOMPARE(s.proses->pid(), 0);
        // Nothing to wait for: the launch is over.
        QVERIFY(s.proses->kill_and_wait(0ms));
    }

    void kill_from_another_thread_ends_the_engine()
    {
        Session s;
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        s.start(s.launch());
        QTRY_VERIFY(s.proses->running());
        const qint64 pid = s.proses->pid();
        QVERIFY(enginetest::alive(pid));
        s.proses->kill(); // returns at once
        s.job.join();
        QCOMPARE(s.reports->items(), (QStringList{QStringLiteral("basladi, running"), QStringLiteral("bitti")}));
        QVERIFY(!s.proses->running());
        QVERIFY(!enginetest::alive(pid));
    }

    void kill_and_wait_returns_once_the_kill_is_issued()
    {
        Session s;
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        s.start(s.launch());
        QTRY_VERIFY(s.proses->running());
        const qint64 pid = s.proses->pid();
        QVERIFY(s.proses->kill_and_wait(5s));
        s.job.join();
        QVERIFY(!enginetest::alive(pid));
        QVERIFY(s.reports->contains(QStringLiteral("bitti")));
    }

    // A kill asked for before the process exists (a window that has gone,
    // a cancelled search): the job creates no engine at all, one that
    // nobody would be left to stop, and still reports its end, once.
    void kill_before_the_launch_creates_no_engine()
    {
        Session s;
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        s.proses->kill(); // before the process exists
        QVERIFY(!s.proses->running());
        s.start(s.launch());
        s.job.join();
        QCOMPARE(enginetest::starts(s.base()), 0);
        QCOMPARE(s.reports->items(), QStringList{QStringLiteral("hata: ") + METIN_TEK_BASLATMA_IPTAL});
        QCOMPARE(s.proses->pid(), 0);
        QVERIFY(!s.proses->running());
        QVERIFY(s.proses->sona_erdi());
        // Whoever waits for the kill is not held up.
        QVERIFY(s.proses->kill_and_wait(0ms));
    }

    void lines_printed_before_a_kill_are_still_read()
    {
        Session s;
        // Eight lines, then the stand-in runs until killed.
        enginetest::write_engine(s.base(), QStringLiteral("x86_64"), {},
                                 QStringLiteral("printf 'erken satir\\n'"));
        s.start(s.launch());
        QTRY_VERIFY(s.reports->contains(QStringLiteral("satir: Paketler işleniyor...")));
        s.proses->kill();
        s.job.join();
        const QStringList r = s.reports->items();
        QCOMPARE(r.first(), QStringLiteral("basladi, running"));
        QVERIFY(r.contains(QStringLiteral("satir: erken satir")));
        QCOMPARE(r.last(), QStringLiteral("bitti"));
    }
};

QTEST_GUILESS_MAIN(TestOneshotSession)
#include "tst_oneshot_session.moc"
