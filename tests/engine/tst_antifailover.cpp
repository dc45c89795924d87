#include "engine/antifailover.h"
#include "engine/sc_runner.h"
#include "engine/sc_simulator.h"
#include "engine/service_control.h"
#include "stepped_sleep.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace ostrafen;
using namespace std::chrono_literals;

namespace {

// The engine file the failover checks for, beside the panel, and the
// protected copy the service is re-created from; written by initTestCase.
QString EXE;
MotorKopyasi KOPYA;

struct Kayit {
    QString msg;
    QString tur;
    bool operator==(const Kayit& o) const { return msg == o.msg && tur == o.tur; }
};

// Log and state sinks that the watchdog thread writes into.
struct Toplayici {
    mutable std::mutex m;
    QList<Kayit> satirlar;
    QStringList durumlar;

    LogFn log()
    {
        return [this](const QString& msg, const QString& tur) {
            std::lock_guard<std::mutex> l(m);
            satirlar.append({msg, tur});
        };
    }
    StatusFn durum()
    {
        return [this](const QString& d) {
            std::lock_guard<std::mutex> l(m);
            durumlar << d;
        };
    }
    QList<Kayit> kayitlar() const
    {
        std::lock_guard<std::mutex> l(m);
        return QList<Kayit>(satirlar.cbegin(), satirlar.cend()); // unshared, as in stepped_sleep.h
    }
    QStringList mesajlar() const
    {
        QStringList out;
        for (const Kayit& k : kayitlar())
            out << k.msg;
        return out;
    }
};

QString yanit_yok(int n, const QString& durum)
{
    return METIN_AF_YANIT_YOK.arg(QString::number(n), QStringLiteral("3"), durum);
}

QStringList create_vector(int mod)
{
    return sc_create_args(servis_imaj_yolu(KALICI_MODLAR.at(mod), KOPYA.hedef_motor())).mid(1);
}

// A watchdog wired to the simulator through the real runner, walked one
// sleep at a time.
struct Duzen {
    sctest::ScSimulator sim;
    Toplayici top;
    std::shared_ptr<SteppedSleep> uyku = std::make_shared<SteppedSleep>();
    AntifailoverMotoru motor{top.log(), top.durum(), KOPYA, &sc_komutu_calistir, SteppedSleep::fn(uyku)};

    ~Duzen()
    {
        motor.durdur();
        uyku->open();
        // Let the loop retire before the simulator's folder goes away.
        QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 0, 20000);
    }

    QList<QStringList> komutlar(const QString& ad) const
    {
        QList<QStringList> out;
        for (const QStringList& c : sim.commands())
            if (c.value(0) == ad)
                out << c;
        return out;
    }
};

// The sleeps of the polls pass one at a time; the failover's pause at once.
SleepFn polls_stepped(const std::shared_ptr<SteppedSleep>& uyku)
{
    return [step = SteppedSleep::fn(uyku)](std::chrono::milliseconds d) {
        if (d != 2s)
            step(d);
    };
}

// Lets a loop of a test's own motor retire before the test's fixtures go.
void retire(AntifailoverMotoru& motor, SteppedSleep& uyku)
{
    motor.durdur();
    uyku.open();
    QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 0, 20000);
}

} // namespace

class TestAntifailover : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        const QString folder = _dir.filePath(QStringLiteral("Ostrafen Panel/x86_64"));
        QVERIFY(QDir().mkpath(folder));
        EXE = folder + QStringLiteral("/ostrafen.exe");
        QFile f(EXE);
        QVERIFY(f.open(QIODevice::WriteOnly));
        KOPYA = motor_kopyasi(EXE, _dir.filePath(QStringLiteral("Program Files/Ostrafen")));
    }

    void interval_rule_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<qint64>("saniye");
        QTest::newRow("2 is raised to 3") << "2" << qint64(3);
        QTest::newRow("0") << "0" << qint64(3);
        QTest::newRow("negative") << "-4" << qint64(3);
        QTest::newRow("letters") << "abc" << qint64(5);
        QTest::newRow("empty") << "" << qint64(5);
        QTest::newRow("blanks only") << "   " << qint64(5);
        QTest::newRow("fraction") << "3.5" << qint64(5);
        QTest::newRow("sign alone") << "+" << qint64(5);
        QTest::newRow("digits then letters") << "12a" << qint64(5);
        QTest::newRow("500, no upper limit") << "500" << qint64(500);
        QTest::newRow("blanks and sign") << "  +7 " << qint64(7);
        QTest::newRow("spin box upper bound") << "120" << qint64(120);
        QTest::newRow("too long for the type") << "99999999999999999999999" << qint64(AF_EN_UZUN_ARALIK);
    }
    void interval_rule()
    {
        QFETCH(QString, metin);
        QFETCH(qint64, saniye);
        QCOMPARE(qint64(aralik_coz(metin)), saniye);
    }

    void three_failures_then_failover_data()
    {
        QTest::addColumn<int>("baslangic");
        QTest::addColumn<int>("hedef");
        QTest::newRow("last mode wraps to the first") << 6 << 0;
        QTest::newRow("mode 2 goes to 3") << 2 << 3;
    }
    void three_failures_then_failover()
    {
        QFETCH(int, baslangic);
        QFETCH(int, hedef);
        Duzen t;
        QVERIFY(t.sim.is_valid());
        t.motor.set_kontrol_araligi(7);
        t.motor.baslat(baslangic);
        QVERIFY(t.uyku->wait_for_sleepers());
        // No poll before the first full interval.
        QVERIFY(t.sim.commands().isEmpty());

        QVERIFY(t.uyku->step());
        QVERIFY(t.uyku->step());
        QCOMPARE(t.motor.hata_sayaci(), 2);
        QVERIFY(t.uyku->step()); // third poll: failover, now in its 2 s pause
        QVERIFY(t.komutlar(QStringLiteral("create")).isEmpty());
        QVERIFY(t.uyku->step()); // create and start, then the next interval

        const QString isim = KALICI_MODLAR.at(hedef).isim;
        QCOMPARE(t.top.kayitlar(),
                 (QList<Kayit>{
                     {METIN_AF_BASLATILDI, LogLevel::SISTEM},
                     {yanit_yok(1, ServiceState::NOT_INSTALLED), LogLevel::UYARI},
                     {yanit_yok(2, ServiceState::NOT_INSTALLED), LogLevel::UYARI},
                     {yanit_yok(3, ServiceState::NOT_INSTALLED), LogLevel::UYARI},
                     {METIN_AF_MAKSIMUM, LogLevel::HATA},
                     {METIN_AF_FAILOVER.arg(isim), LogLevel::UYARI},
                     {METIN_AF_BASARILI.arg(isim), LogLevel::BASARI},
                 }));
        QCOMPARE(t.sim.commands(), (QList<QStringList>{
                                       {"query", "Ostrafen"},
                                       {"query", "Ostrafen"},
                                       {"query", "Ostrafen"},
                                       {"stop", "Ostrafen"},
                                       {"delete", "Ostrafen"},
                                       create_vector(hedef),
                                       {"start", "Ostrafen"},
                                   }));
        QCOMPARE(t.uyku->requested(), (QList<std::chrono::milliseconds>{7s, 7s, 7s, 2s, 7s}));
        QCOMPARE(t.top.durumlar, QStringList(3, ServiceState::NOT_INSTALLED));
        QCOMPARE(t.motor.hata_sayaci(), 0);
        QCOMPARE(t.motor.mevcut_mod_index(), hedef);
        QCOMPARE(t.sim.service(QStringLiteral("Ostrafen")).value(QStringLiteral("state")), QStringLiteral("RUNNING"));

        // The next poll finds it healthy and says nothing.
        QVERIFY(t.uyku->step());
        QCOMPARE(t.top.kayitlar().size(), 7);
        QCOMPARE(t.top.durumlar.last(), ServiceState::RUNNING);
    }

    void failed_create_is_retried_on_every_failed_poll()
    {
        Duzen t;
        t.sim.fail(QStringLiteral("create"), 5, "Eri\xFEim engellendi.");
        t.motor.baslat(0);
        QVERIFY(t.uyku->wait_for_sleepers());
        for (int i = 0; i < 3; ++i)
            QVERIFY(t.uyku->step());
        QVERIFY(t.uyku->step()); // through the failover's pause
        const QString hedef = KALICI_MODLAR.at(1).isim;
        QCOMPARE(t.top.mesajlar().last(), METIN_AF_BASARISIZ.arg(QStringLiteral("Erişim engellendi.")));
        QCOMPARE(t.top.kayitlar().last().tur, LogLevel::HATA);
        QCOMPARE(t.motor.hata_sayaci(), 3);
        QCOMPARE(t.motor.mevcut_mod_index(), 0);
        QVERIFY(t.komutlar(QStringLiteral("start")).isEmpty());

        for (int n : {4, 5}) {
            const qsizetype once = t.top.kayitlar().size();
            QVERIFY(t.uyku->step()); // poll
            QVERIFY(t.uyku->step()); // failover pause
            const QStringList yeni = t.top.mesajlar().mid(once);
            QCOMPARE(yeni, (QStringList{yanit_yok(n, ServiceState::NOT_INSTALLED), METIN_AF_MAKSIMUM,
                                        METIN_AF_FAILOVER.arg(hedef),
                                        METIN_AF_BASARISIZ.arg(QStringLiteral("Erişim engellendi."))}));
        }

        // Once create works again the same target is installed.
        t.sim.clear_fail(QStringLiteral("create"));
        QVERIFY(t.uyku->step());
        QVERIFY(t.uyku->step());
        QCOMPARE(t.top.mesajlar().last(), METIN_AF_BASARILI.arg(hedef));
        QCOMPARE(t.motor.hata_sayaci(), 0);
        QCOMPARE(t.motor.mevcut_mod_index(), 1);
        QCOMPARE(t.komutlar(QStringLiteral("create")).size(), 4);
        QCOMPARE(t.komutlar(QStringLiteral("create")).last(), create_vector(1));
    }

    void failures_then_healthy_reset_the_counter_data()
    {
        QTest::addColumn<int>("hatalar");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void failures_then_healthy_reset_the_counter()
    {
        QFETCH(int, hatalar);
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        t.motor.baslat(0);
        QVERIFY(t.uyku->wait_for_sleepers());
        for (int i = 0; i < hatalar; ++i)
            QVERIFY(t.uyku->step());
        QCOMPARE(t.motor.hata_sayaci(), hatalar);
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        QVERIFY(t.uyku->step());
        QCOMPARE(t.motor.hata_sayaci(), 0);
        QCOMPARE(t.top.kayitlar().last(), (Kayit{METIN_AF_TEKRAR_CALISIYOR, LogLevel::BASARI}));
        const qsizetype once = t.top.kayitlar().size();
        QVERIFY(t.uyku->step()); // healthy with the counter at 0: silent
        QCOMPARE(t.top.kayitlar().size(), once);
        QCOMPARE(t.top.mesajlar().filter(QStringLiteral("Servis yanıt vermiyor")).size(), hatalar);
    }

    void pending_states_data()
    {
        QTest::addColumn<QString>("sc_durumu");
        QTest::addColumn<QString>("durum");
        QTest::addColumn<bool>("failover");
        QTest::newRow("stuck starting is healthy") << "START_PENDING" << ServiceState::STARTING << false;
        QTest::newRow("stuck stopping fails over") << "STOP_PENDING" << ServiceState::STOPPING << true;
    }
    void pending_states()
    {
        QFETCH(QString, sc_durumu);
        QFETCH(QString, durum);
        QFETCH(bool, failover);
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), sc_durumu);
        t.motor.baslat(0);
        QVERIFY(t.uyku->wait_for_sleepers());
        for (int i = 0; i < 5; ++i) {
            QVERIFY(t.uyku->step());
            // A started failover re-creates the service; keep it stuck.
            t.sim.install(QStringLiteral("Ostrafen"), sc_durumu);
        }
        QCOMPARE(t.top.durumlar.first(), durum);
        QCOMPARE(!t.komutlar(QStringLiteral("create")).isEmpty(), failover);
        QCOMPARE(t.top.mesajlar().contains(METIN_AF_MAKSIMUM), failover);
        if (!failover) {
            QCOMPARE(t.top.kayitlar().size(), 1); // only the start line
            QCOMPARE(t.motor.hata_sayaci(), 0);
        }
    }

    void switching_off_during_a_poll_lets_it_finish()
    {
        Duzen t;
        std::atomic<int> sorgular{0};
        // Real runner; only counts the queries as they begin.
        auto runner = [&](const QStringList& a) {
            if (a.value(1) == QLatin1String("query"))
                ++sorgular;
            return sc_komutu_calistir(a);
        };
        auto uyku = std::make_shared<SteppedSleep>();
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), KOPYA, runner, SteppedSleep::fn(uyku));
        motor.baslat(3);
        QVERIFY(uyku->wait_for_sleepers());
        QVERIFY(uyku->step());
        QVERIFY(uyku->step());

        // Third poll: hold its query, switch off meanwhile.
        t.sim.hang(QStringLiteral("query"));
        uyku->release();
        QTRY_COMPARE_WITH_TIMEOUT(sorgular.load(), 3, 20000);
        motor.durdur();
        QVERIFY(!motor.aktif());
        t.sim.release(QStringLiteral("query"));

        // The poll and its failover still run to the end, start included.
        QVERIFY(uyku->wait_for_sleepers()); // the failover's 2 s pause
        uyku->release();
        QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 0, 20000);
        QCOMPARE(t.top.mesajlar().last(), METIN_AF_BASARILI.arg(KALICI_MODLAR.at(4).isim));
        QCOMPARE(t.komutlar(QStringLiteral("start")).size(), 1);
        QCOMPARE(sorgular.load(), 3);
        QCOMPARE(uyku->requested().size(), 4); // three intervals and the pause, no further poll
    }

    void switch_on_while_on_is_refused()
    {
        Duzen t;
        t.motor.baslat(2);
        t.motor.baslat(5);
        QCOMPARE(t.motor.yasayan_dongu_sayisi(), 1);
        QCOMPARE(t.motor.mevcut_mod_index(), 2);
        QCOMPARE(t.top.mesajlar(), QStringList{METIN_AF_BASLATILDI});
        t.motor.durdur();
        t.motor.durdur(); // off while off still logs
        QCOMPARE(t.top.mesajlar().count(METIN_AF_DURDURULDU), 2);
    }

    // The failover reports success only when the service was created and
    // started; otherwise the reason, which sc gives on its standard output.
    void failover_failure_reasons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("create refused") << "create" << 5 << QStringLiteral("[SC] CreateService FAILED 5:\nAccess is denied.");
        QTest::newRow("start does not answer")
            << "start" << 1053
            << QStringLiteral("[SC] StartService FAILED 1053:\nThe service did not respond to the start or control "
                              "request in a timely fashion.");
    }
    void failover_failure_reasons()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        QFETCH(QString, reason);
        Duzen t;
        t.sim.fail(command, code);
        t.motor.baslat(0);
        QVERIFY(t.uyku->wait_for_sleepers());
        for (int i = 0; i < 4; ++i) // three polls and the failover's pause
            QVERIFY(t.uyku->step());
        QCOMPARE(t.top.kayitlar().last(), (Kayit{METIN_AF_BASARISIZ.arg(reason), LogLevel::HATA}));
        QVERIFY(!t.top.mesajlar().contains(METIN_AF_BASARILI.arg(KALICI_MODLAR.at(1).isim)));
        // Nothing changed: the next failed poll tries the same target.
        QCOMPARE(t.motor.hata_sayaci(), 3);
        QCOMPARE(t.motor.mevcut_mod_index(), 0);
    }

    // A query that sc could not even run tells nothing about the service:
    // the poll shows `unknown`, warns, and is not counted.
    void query_that_cannot_run_is_not_counted()
    {
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        auto uyku = std::make_shared<SteppedSleep>();
        const CommandRunner runner = [](const QStringList& a) {
            return a.value(1) == QLatin1String("query") ? CommandResult{-1, QString(), QStringLiteral("sc yok")}
                                                        : sc_komutu_calistir(a);
        };
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), KOPYA, runner, SteppedSleep::fn(uyku));
        motor.baslat(0);
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < 4; ++i)
            QVERIFY(uyku->step());
        const Kayit uyari{METIN_AF_SORGU_YAPILAMADI.arg(QStringLiteral("sc yok")), LogLevel::UYARI};
        QCOMPARE(t.top.kayitlar(), (QList<Kayit>{{METIN_AF_BASLATILDI, LogLevel::SISTEM}, uyari, uyari, uyari, uyari}));
        QCOMPARE(t.top.durumlar, QStringList(4, ServiceState::UNKNOWN));
        QCOMPARE(motor.hata_sayaci(), 0);
        QVERIFY(t.sim.commands().isEmpty());
        retire(motor, *uyku);
    }

    // A failover never runs beside a service operation from the cards: it
    // is put off, and the next failed poll brings it back.
    void failover_waits_for_a_service_operation()
    {
        Duzen t;
        auto kilit = std::make_shared<ServisIslemKilidi>();
        auto uyku = std::make_shared<SteppedSleep>();
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), KOPYA, &sc_komutu_calistir, polls_stepped(uyku), kilit);
        ServisIslemKilidi::Tutucu islem = ServisIslemKilidi::al(kilit);
        QVERIFY(islem);
        motor.baslat(0);
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < 3; ++i)
            QVERIFY(uyku->step());
        QCOMPARE(t.top.mesajlar().mid(t.top.mesajlar().size() - 2),
                 (QStringList{METIN_AF_MAKSIMUM, METIN_AF_ERTELENDI}));
        QCOMPARE(t.top.kayitlar().last().tur, LogLevel::UYARI);
        QVERIFY(t.komutlar(QStringLiteral("stop")).isEmpty());
        QVERIFY(t.komutlar(QStringLiteral("create")).isEmpty());
        QCOMPARE(motor.hata_sayaci(), 3);

        islem.reset(); // the operation has ended
        QVERIFY(uyku->step());
        QCOMPARE(t.top.mesajlar().last(), METIN_AF_BASARILI.arg(KALICI_MODLAR.at(1).isim));
        QCOMPARE(t.komutlar(QStringLiteral("create")).size(), 1);
        // The failover held the lock only while it ran.
        QVERIFY(!kilit->mesgul());
        retire(motor, *uyku);
    }

    // Without the engine file a re-created service could not start: the
    // failover says so, naming the file, and leaves the service alone.
    void missing_engine_stops_the_failover()
    {
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        const QString yok = _dir.filePath(QStringLiteral("yok/x86_64/ostrafen.exe"));
        auto uyku = std::make_shared<SteppedSleep>();
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), motor_kopyasi(yok, KOPYA.korumali_kok), &sc_komutu_calistir, SteppedSleep::fn(uyku));
        motor.baslat(0);
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < 3; ++i)
            QVERIFY(uyku->step());
        QCOMPARE(t.top.kayitlar().last(), (Kayit{METIN_MOTOR_YOK.arg(yok), LogLevel::HATA}));
        QVERIFY(t.top.kayitlar().last().msg.contains(QStringLiteral("panelin yanındaki klasörde olmalı")));
        QCOMPARE(t.sim.commands(), QList<QStringList>(3, QStringList{"query", "Ostrafen"}));
        QCOMPARE(t.sim.service(QStringLiteral("Ostrafen")).value(QStringLiteral("state")), QStringLiteral("STOPPED"));
        retire(motor, *uyku);
    }

    // The engine check handed in decides instead of the file test: a
    // reason stops the failover before any command, logged at `hata`;
    // none lets it go on, even where the file test alone would stop it.
    void engine_problem_decides_data()
    {
        QTest::addColumn<QString>("sorun");
        QTest::addColumn<bool>("exe_var");
        QTest::newRow("a reason, the file there") << "Motor bulunamadı: X — ostrafen.exe bir Windows programı değil" << true;
        QTest::newRow("no reason, the file missing") << "" << false;
    }
    void engine_problem_decides()
    {
        QFETCH(QString, sorun);
        QFETCH(bool, exe_var);
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        const QString exe = exe_var ? EXE : _dir.filePath(QStringLiteral("yok/x86_64/ostrafen.exe"));
        auto uyku = std::make_shared<SteppedSleep>();
        std::atomic<int> asked{0};
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), motor_kopyasi(exe, KOPYA.korumali_kok),
                                 &sc_komutu_calistir, polls_stepped(uyku));
        motor.set_motor_sorunu_fn([&asked, sorun] {
            ++asked;
            return sorun;
        });
        motor.baslat(0);
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < 3; ++i)
            QVERIFY(uyku->step());
        QCOMPARE(asked.load(), 1);
        if (!sorun.isEmpty()) {
            QCOMPARE(t.top.kayitlar().last(), (Kayit{sorun, LogLevel::HATA}));
            QCOMPARE(t.sim.commands(), QList<QStringList>(3, QStringList{"query", "Ostrafen"}));
        } else {
            QCOMPARE(t.top.kayitlar().at(t.top.kayitlar().size() - 2).msg, METIN_AF_FAILOVER.arg(KALICI_MODLAR.at(1).isim));
            QCOMPARE(t.sim.commands().value(3), (QStringList{"stop", "Ostrafen"}));
        }
        retire(motor, *uyku);
    }

    // The re-created service runs the checked copy or nothing: a copy that
    // fails is logged with its reason and no service is created.
    void failed_copy_creates_no_service()
    {
        Duzen t;
        t.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        // Its parent is a file, so the protected folder cannot be made.
        const QString file = _dir.filePath(QStringLiteral("dosya"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const MotorKopyasi kopya = motor_kopyasi(EXE, file + QStringLiteral("/Ostrafen"));
        auto uyku = std::make_shared<SteppedSleep>();
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), kopya, &sc_komutu_calistir, SteppedSleep::fn(uyku));
        motor.baslat(0);
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < 4; ++i) // three failed polls, then the failover's pause
            QVERIFY(uyku->step());
        const QString why = METIN_KOPYA_HATASI.arg(kopya.hedef(), METIN_KOPYA_KLASOR_YOK.arg(kopya.hedef()));
        QCOMPARE(t.top.kayitlar().last(), (Kayit{METIN_AF_BASARISIZ.arg(why), LogLevel::HATA}));
        QCOMPARE(t.sim.commands(), (QList<QStringList>{{"query", "Ostrafen"},
                                                       {"query", "Ostrafen"},
                                                       {"query", "Ostrafen"},
                                                       {"stop", "Ostrafen"},
                                                       {"delete", "Ostrafen"}}));
        QVERIFY(t.sim.service(QStringLiteral("Ostrafen")).isEmpty());
        retire(motor, *uyku);
    }

    // A loop switched off and replaced while its poll or failover ran
    // writes neither counter nor mode index: they are the new loop's.
    void retired_loop_writes_nothing_data()
    {
        QTest::addColumn<QString>("held"); // the command the old loop is caught in
        QTest::newRow("during its query") << "query";
        QTest::newRow("during its failover") << "create";
    }
    void retired_loop_writes_nothing()
    {
        QFETCH(QString, held);
        Duzen t;
        auto uyku = std::make_shared<SteppedSleep>();
        AntifailoverMotoru motor(t.top.log(), t.top.durum(), KOPYA, &sc_komutu_calistir, polls_stepped(uyku));
        motor.baslat(2);
        QVERIFY(uyku->wait_for_sleepers());
        QVERIFY(uyku->step());
        QVERIFY(uyku->step());
        QCOMPARE(motor.hata_sayaci(), 2);

        t.sim.hang(held);
        uyku->release(); // the third poll: caught in the held command
        QTRY_VERIFY_WITH_TIMEOUT(!t.komutlar(held).isEmpty() && t.komutlar(held).size() == (held == QLatin1String("query") ? 3 : 1),
                                 20000);
        motor.durdur();
        motor.baslat(5);
        QVERIFY(uyku->wait_for_sleepers()); // the new loop's first interval
        t.sim.release(held);
        QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 1, 20000);
        QCOMPARE(motor.hata_sayaci(), 0);
        QCOMPARE(motor.mevcut_mod_index(), 5);
        retire(motor, *uyku);
    }

    // Many quick off-and-on switches while polls are under way leave exactly
    // one loop polling.
    void quick_toggles_leave_one_loop()
    {
        Toplayici top;
        std::mutex m;
        QList<std::thread::id> sorgulayanlar;
        auto runner = [&](const QStringList& a) {
            if (a.value(1) == QLatin1String("query")) {
                std::lock_guard<std::mutex> l(m);
                sorgulayanlar << std::this_thread::get_id();
            }
            return CommandResult{0, QStringLiteral("STATE : 4  RUNNING"), {}};
        };
        auto uyku = [](std::chrono::milliseconds) { std::this_thread::yield(); };
        AntifailoverMotoru motor(top.log(), top.durum(), KOPYA, runner, uyku);

        for (int i = 0; i < 300; ++i) {
            motor.baslat(i % 7);
            motor.durdur();
        }
        motor.baslat(0);
        QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 1, 20000);

        qsizetype once = 0;
        {
            std::lock_guard<std::mutex> l(m);
            once = sorgulayanlar.size();
        }
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     std::lock_guard<std::mutex> l(m);
                                     return sorgulayanlar.size() >= once + 50;
                                 }()),
                                 20000);
        QSet<std::thread::id> threads;
        {
            std::lock_guard<std::mutex> l(m);
            for (qsizetype i = once; i < sorgulayanlar.size(); ++i)
                threads.insert(sorgulayanlar[i]);
        }
        QCOMPARE(threads.size(), 1);
        motor.durdur();
        QTRY_COMPARE_WITH_TIMEOUT(motor.yasayan_dongu_sayisi(), 0, 20000);
    }

private:
    QTemporaryDir _dir;
};

QTEST_GUILESS_MAIN(TestAntifailover)
#include "tst_antifailover.moc"
