// The panel when sc misbehaves: sc missing from the system, sc hanging on a
// command, and sc failing every command with odd exit codes and bytes that
// are no text. Each time every procedure ends and says so in the log, the
// state shown stays consistent, the window keeps running, and once sc
// behaves again the next action works.
#include "cards_fixture.h"
#include "faults_util.h"

#include "engine/engine_script.h"
#include "engine/service_control.h"
#include "engine/service_lock.h"
#include "platform/codepage1254.h"
#include "ui/oneshot_card.h"
#include "ui/service_card.h"
#include "ui/status_card.h"

#include <QLabel>
#include <QTimer>

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;
using faulttest::log_text;
using faulttest::random_bytes;
using faulttest::ScSwitch;

namespace {

const QString INSTALL = QStringLiteral("▶  Servisi Yükle ve Başlat");

// A window whose sc goes through a ScSwitch.
struct Fixture : CardsFixture {
    std::shared_ptr<ScSwitch> sw;

    explicit Fixture(const std::shared_ptr<ScSwitch>& s, bool wait = true)
        : CardsFixture(wait, [s](AppServices& services) { services.runner = ScSwitch::runner(s); })
        , sw(s)
    {
        // Calls are counted: no periodic query may slip in.
        app->_periodic_timer.stop();
    }
    static std::shared_ptr<ScSwitch> with_sc(bool present)
    {
        auto s = std::make_shared<ScSwitch>();
        s->present = present;
        return s;
    }
    // Every command issued so far has ended.
    bool idle(int calls) const { return sw->calls.load() == calls && sw->in_flight.load() == 0; }
    int lines_starting(const QString& msg) const
    {
        int n = 0;
        for (const QString& l : log_lines())
            n += l.mid(2).startsWith(msg);
        return n;
    }
    // The text after `prefix` on the last log line that starts with it.
    QString after(const QString& prefix) const
    {
        const QStringList lines = log_lines();
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].mid(2).startsWith(prefix))
                return lines[i].mid(2 + prefix.size());
        }
        return QStringLiteral("<none>");
    }
    // The state shown everywhere is "not installed" (no such service), or
    // "unknown" when sc could not answer or failed otherwise.
    bool shows_not_installed() const
    {
        return app->_service_status == ServiceState::NOT_INSTALLED
               && app->_status_card->_status_lbl->text() == QStringLiteral("KURULU DEĞİL")
               && app->_service_card->_kalici_btn->text() == INSTALL;
    }
    bool shows_unknown() const
    {
        return app->_service_status == ServiceState::UNKNOWN
               && app->_status_card->_status_lbl->text() == QStringLiteral("BİLİNMİYOR")
               && app->_service_card->_kalici_btn->text() == INSTALL;
    }
    void install_and_wait_running()
    {
        // The last procedure lets its lock go just after its final query.
        QTRY_VERIFY_WITH_TIMEOUT(!app->_servis_kilidi->mesgul(), 30000);
        // The button is pressable again once the busy look has gone, just after.
        QTRY_VERIFY_WITH_TIMEOUT(app->_service_card->_kalici_btn->isEnabled(), 30000);
        press(app->_service_card->_kalici_btn);
        // Six sc runs and a state query: generous for a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(app->_service_status, ServiceState::RUNNING, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(has_line(QStringLiteral("Servis başlatıldı!")), 30000);
        // The label says "KURULUYOR…" until the procedure has ended, a
        // moment after its last line.
        QTRY_COMPARE_WITH_TIMEOUT(app->_status_card->_status_lbl->text(), QStringLiteral("ÇALIŞIYOR"), 30000);
        QVERIFY(!app->_servis_kilidi->mesgul());
    }
};

// What the log shows of bytes sc wrote: code page 1254, LF, trimmed.
QString shown(const QByteArray& bytes)
{
    return normalize_line_ends(cp1254_decode(bytes)).trimmed();
}

// A literal's bytes, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

} // namespace

class TestFaultsSc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sc_missing_from_the_system()
    {
        Fixture f(Fixture::with_sc(false), false);
        // The start-up queries cannot run sc: nothing is known, at once.
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: unknown")));
        QTRY_VERIFY(f.idle(2));
        QTRY_VERIFY(f.shows_unknown());

        // Install: why the old service could not be stopped, then the
        // change ends where it cannot tell that the service stopped, with
        // the reason; nothing is deleted or created.
        Fixture::press(f.app->_service_card->_kalici_btn);
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis değiştirilemedi (adım: durmasını bekleme): "), true));
        QTRY_VERIFY(f.idle(6)); // qc, stop, the stop's check, the final query
        const QString reason = f.after(QStringLiteral("Eski servis durdurulamadı: "));
        QVERIFY2(!reason.trimmed().isEmpty(), "the reason must be shown");
        QCOMPARE(f.after(QStringLiteral("Servis değiştirilemedi (adım: durmasını bekleme): ")),
                 reason + QStringLiteral(" — kurulu servis olduğu gibi bırakıldı."));
        QVERIFY(!f.has_line(QStringLiteral("Servis oluşturma hatası"), true));
        QVERIFY(!f.has_line(QStringLiteral("Eski servis durduruldu.")));
        QVERIFY(!f.has_line(QStringLiteral("Eski servis silindi.")));
        QVERIFY(f.sim.commands().isEmpty()); // nothing reached any sc

        // Stop: the failure with the same reason.
        f.app->_kalici_durdur();
        QTRY_VERIFY(f.has_line(QStringLiteral("Durdurma hatası: "), true));
        QTRY_VERIFY(f.idle(8));
        QCOMPARE(f.after(QStringLiteral("Durdurma hatası: ")), reason);

        // Removal: every step with code -1, and an end that says it failed.
        f.rec->answer = true;
        Fixture::press(f.app->_status_card->_remove_btn);
        QTRY_VERIFY(f.has_line(QStringLiteral("Kaldırma işlemi tamamlanamadı! Başarısız: "), true));
        QVERIFY(!f.has_line(QStringLiteral("Kaldırma işlemi tamamlandı!")));
        QTRY_VERIFY(f.idle(15));
        for (const QString& name : {QStringLiteral("Ostrafen"), QStringLiteral("WinDivert"), QStringLiteral("WinDivert14")}) {
            QVERIFY(f.has_line(name + QStringLiteral(" durduruldu (kod: -1)")));
            QVERIFY(f.has_line(name + QStringLiteral(" silindi (kod: -1)")));
        }

        // The refresh button answers too.
        Fixture::press(f.app->_status_card->_refresh_btn);
        QTRY_COMPARE(f.lines_starting(QStringLiteral("Servis durumu: unknown")), 2);
        QVERIFY(f.shows_unknown());

        // Once sc is there again, the same button installs.
        f.sw->present = true;
        f.install_and_wait_running();
    }

    // A command that never ends holds only its own job: the window, the
    // other cards and other queries go on, and closing the window does not
    // wait for it.
    void sc_hanging()
    {
        Fixture f(Fixture::with_sc(true));
        enginetest::write_engine(f.base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.sim.hang(QStringLiteral("stop"));
        Fixture::press(f.app->_service_card->_kalici_btn);
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);

        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        ticker.start(5);
        // A state query of its own passes the hung job.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        Fixture::press(f.app->_status_card->_refresh_btn);
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: stopped")));
        QCOMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("KURULUYOR…"));
        // The one-shot card starts and stops its engine meanwhile.
        ModernButton* tek = f.app->_oneshot_card->_tek_toggle_btn;
        Fixture::press(tek);
        QTRY_COMPARE(tek->text(), QStringLiteral("■  Çalışıyor — Durdur"));
        Fixture::press(tek);
        QCOMPARE(tek->text(), QStringLiteral("▶  Başlat"));
        QTRY_VERIFY(ticks >= 10);
        // The hung job is still where it was.
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("delete")), 0);
        QVERIFY(f.sw->in_flight.load() >= 1);

        const qint64 ms = faulttest::close_ms(f.app);
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("closing took %1 ms").arg(ms)));

        // Released, the job runs to its end against a window that is gone.
        f.sim.release(QStringLiteral("stop"));
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("start")), 1);
        QTRY_VERIFY(count_of(f.sim.commands(), QStringLiteral("query")) >= 4 && f.sw->in_flight.load() == 0);
        QCoreApplication::processEvents();
    }

    // Every command fails with the code and the bytes of the row; the
    // panel shows each failure, "not installed" only for 1060 (else
    // "unknown"), and works again once sc does.
    void sc_failing_every_command_data()
    {
        QTest::addColumn<int>("code"); // what sc exits with; INT_MIN: it crashes
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("1060, Turkish in 1254, CR LF")
            << 1060 << QByteArray("[SC] OpenService FAILED 1060:\r\n\r\nBelirtilen hizmet y\xfckl\xfc de\xf0il.\r\n\r\n");
        QTest::newRow("5, bytes undefined in 1254") << 5 << QByteArray("Eri\xfeim engellendi \x81\x8d\x8e\x8f\x90\x9d\x9e");
        QTest::newRow("-1, placeholders and quotes") << -1 << QByteArray("%1 %2 {err} \\ \" ' `$(id)`");
        QTest::newRow("255, NUL and escape sequences") << 255 << bytes("\0\x01\x1b[31mk\xfdrm\xfdz\x1b[0m\0 \x7f");
        QTest::newRow("1, 4 KB of random bytes") << 1 << random_bytes(1254, 4096);
        QTest::newRow("1053, 256 KB of random bytes") << 1053 << random_bytes(7, 256 * 1024);
        QTest::newRow("crash") << INT_MIN << QByteArray();
    }
    void sc_failing_every_command()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, err);
        Fixture f(Fixture::with_sc(true));
        const QStringList verbs = {QStringLiteral("query"), QStringLiteral("stop"), QStringLiteral("delete"),
                                   QStringLiteral("create"), QStringLiteral("description"), QStringLiteral("start")};
        for (const QString& v : verbs) {
            if (code == INT_MIN)
                f.sim.crash(v);
            else
                f.sim.fail(v, code, err);
        }
        const bool crashes = code == INT_MIN;
        const int seen = crashes ? -1 : sctest::exit_code_of(code);
        int calls = f.sw->calls.load();

        Fixture::press(f.app->_service_card->_kalici_btn);
        // Only "no such service" lets the change go on to its create; any
        // other answer leaves it unknown whether the old service stopped,
        // and the change ends there, deleting nothing.
        const bool gone = code == 1060;
        const QString create_failed = QStringLiteral("Servis oluşturma hatası [%1]: ").arg(seen);
        const QString not_stopped = QStringLiteral("Servis değiştirilemedi (adım: durmasını bekleme): ");
        QTRY_VERIFY(f.lines_starting(gone ? create_failed : not_stopped) == 1);
        // qc and stop; then the stop's checks (one when the query cannot
        // even run); delete and create when the service is gone; the final query.
        calls += 2 + (gone || crashes ? 1 : DURMA_BEKLEME_SN) + (gone ? 2 : 0) + 1;
        QTRY_VERIFY(f.idle(calls));
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("description")), 0);
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("start")), 0);
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("delete")), gone ? 1 : 0);
        // The whole error text reaches the log, line breaks included.
        const QString text = log_text(*f.app);
        const QString reason_line = gone ? create_failed : QStringLiteral("Eski servis durdurulamadı: ");
        if (crashes) {
            QVERIFY(!f.after(reason_line).trimmed().isEmpty());
        } else {
            QVERIFY(text.contains(reason_line + shown(err)));
        }

        f.app->_kalici_durdur();
        QTRY_VERIFY(f.lines_starting(QStringLiteral("Durdurma hatası: ")) == 1);
        calls += 2; // stop, the final query
        QTRY_VERIFY(f.idle(calls));
        if (!crashes)
            QVERIFY(log_text(*f.app).contains(QStringLiteral("Durdurma hatası: ") + shown(err)));

        f.rec->answer = true;
        Fixture::press(f.app->_status_card->_remove_btn);
        // Only "no such service" counts as nothing left to remove.
        QTRY_VERIFY(code == 1060 ? f.has_line(QStringLiteral("Kaldırma işlemi tamamlandı!"))
                                 : f.has_line(QStringLiteral("Kaldırma işlemi tamamlanamadı! Başarısız: "), true));
        calls += 7; // stop and delete of three services, the final query
        QTRY_VERIFY(f.idle(calls));
        for (const QString& name : {QStringLiteral("Ostrafen"), QStringLiteral("WinDivert"), QStringLiteral("WinDivert14")}) {
            QVERIFY(f.has_line(QStringLiteral("%1 durduruldu (kod: %2)").arg(name).arg(seen)));
            QVERIFY(f.has_line(QStringLiteral("%1 silindi (kod: %2)").arg(name).arg(seen)));
        }

        Fixture::press(f.app->_status_card->_refresh_btn);
        // Only "no such service" (1060) reads "not installed"; a query that
        // crashed or failed otherwise says nothing of the service: unknown,
        // not "not installed" (which the start-up's query, before the
        // faults, found).
        const bool absent = code == 1060;
        const QString unknown = QStringLiteral("Servis durumu: unknown");
        const QString not_installed = QStringLiteral("Servis durumu: not_installed");
        QTRY_COMPARE(f.lines_starting(absent ? not_installed : unknown), absent ? 2 : 1);
        QCOMPARE(f.lines_starting(absent ? unknown : not_installed), absent ? 0 : 1);
        calls += 1; // the query
        QTRY_VERIFY(f.idle(calls));
        QVERIFY(absent ? f.shows_not_installed() : f.shows_unknown());
        QCOMPARE(f.app->_oneshot_card->_tek_toggle_btn->text(), QStringLiteral("▶  Başlat"));

        for (const QString& v : verbs)
            f.sim.clear_fail(v);
        f.install_and_wait_running();
    }
};

QTEST_MAIN(TestFaultsSc)
#include "tst_faults_sc.moc"
