/*
 * Builds the main window over a settings file in a temporary folder and checks what is read at
 * start-up, what is written back and at which moments. A test puts bytes in place with
 * write_file(), lets open() construct the window, works the widgets and compares the file byte for
 * byte with the text dosya() renders. The load happens during construction, so the file has to be
 * written before open(). Commands fail at once and sleeps block on a shared gate, which keeps
 * background work parked while the file is examined. The gate opens after the window has been
 * destroyed.
 */
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/antifailover.h"
#include "ui/antifailover_card.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/kit_button.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace ostrafen;

namespace {

// Every sleep waits until the window is gone, so a watchdog switched on by a
// test never gets to poll.
struct Kapi {
    std::mutex m;
    std::condition_variable cv;
    bool acik = false;
    // The condition is looked at before waiting and after each wake-up, so a stray wake-up goes
    // back to sleep and a call made after ac() returns at once.
    void bekle()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return acik; });
    }
    // The flag changes under the mutex; otherwise a thread that had just found it false could miss
    // the notification and sleep on. It is not set back, so the gate opens once for all waiters.
    void ac()
    {
        std::lock_guard<std::mutex> l(m);
        acik = true;
        cv.notify_all();
    }
};

// A window over a private folder: sc answers "not installed" at once and
// sleeps hold, so only the settings file matters.
struct Pencere {
    // Shared with the sleep service, so a thread still leaving bekle() keeps the gate alive after
    // this struct is gone.
    std::shared_ptr<Kapi> kapi = std::make_shared<Kapi>();
    QTemporaryDir dir;
    // Computed from dir, so it must stay declared after it.
    RuntimePaths paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
    // Counts calls of the save hook. The hook is called for a write that fails too, so this counts
    // attempts, not files written.
    std::shared_ptr<int> saves = std::make_shared<int>(0);
    QWidget root;
    std::unique_ptr<OstrafenApp> app;

    // The file is closed when f goes out of scope, so the bytes are on disk when open() reads
    // them.
    void write_file(const QByteArray& bytes) const
    {
        QFile f(paths.CONFIG_DOSYASI);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives "<missing>", which lets a test compare absence like any
    // other content and tell it from an empty file.
    QByteArray file() const
    {
        QFile f(paths.CONFIG_DOSYASI);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Runs no pass of the event loop: what a test sees right afterwards was done by the
    // constructor itself, and a timer it started is still pending.
    void open()
    {
        AppServices s;
        s.paths = paths;
        s.runner = [](const QStringList&) { return CommandResult{-1, {}, QStringLiteral("yok")}; };
        s.sleep = [kapi = kapi](std::chrono::milliseconds) { kapi->bekle(); };
        s.open_url = [](const QUrl&) {};
        s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
        s.on_config_save = [saves = saves] { ++*saves; };
        root.resize(1340, 850);
        app = std::make_unique<OstrafenApp>(&root, s);
    }
    QString log_text()
    {
        app->log->_flush();
        QStringList lines;
        const LogView* view = app->log->text_view();
        for (qsizetype i = 0; i < view->line_count(); ++i)
            lines << view->line_text(i);
        return lines.join(QLatin1Char('\n'));
    }
    ~Pencere()
    {
        // The window goes while the sleepers are still held, and the gate opens after that. In the
        // other order a watchdog could wake and poll during the teardown; this order also means
        // the teardown cannot wait for a sleeping thread.
        app.reset();
        kapi->ac();
    }
};

// The exact text the program writes when there are no custom servers: four keys in fixed order,
// two spaces of indent, the interval as quoted text and no newline at the end. A comparison with
// it therefore also proves that the custom server key is absent.
QByteArray dosya(int kalici, int tek, bool aktif, const char* aralik)
{
    return QStringLiteral("{\n  \"kalici_mod_index\": %1,\n  \"tek_mod_index\": %2,\n  \"antifailover_aktif\": %3,\n"
                          "  \"antifailover_aralik\": \"%4\"\n}")
        .arg(kalici)
        .arg(tek)
        .arg(aktif ? QStringLiteral("true") : QStringLiteral("false"), QString::fromUtf8(aralik))
        .toUtf8();
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void load_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<int>("kalici");
        QTest::addColumn<int>("tek");
        QTest::addColumn<QString>("aralik");
        QTest::addColumn<bool>("loaded_line");
        QTest::addColumn<QByteArray>("after"); // "<same>": left untouched
        QTest::addColumn<bool>("resume");

        const QByteArray same("<same>");
        // Without a file the defaults stand, nothing is logged and no file is created by the load.
        QTest::newRow("no file") << QByteArray() << 0 << 0 << "5" << false << QByteArray("<missing>") << false;
        QTest::newRow("everything, watchdog on")
            << QByteArray(R"({"kalici_mod_index": 1, "tek_mod_index": 5, "antifailover_aktif": true,
                             "antifailover_aralik": "12"})")
            << 1 << 5 << "12" << true << dosya(1, 5, true, "12") << true;
        // A number out of range costs just its own key: the permanent mode stays at 0, while index
        // 3 and interval 7 are still taken and the file is rewritten with the 0.
        QTest::newRow("permanent index 9 is skipped")
            << QByteArray(R"({"kalici_mod_index": 9, "tek_mod_index": 3, "antifailover_aralik": "7"})") << 0 << 3
            << "7" << true << dosya(0, 3, false, "7") << false;
        QTest::newRow("numeric interval becomes text")
            << QByteArray(R"({"antifailover_aralik": 10})") << 0 << 0 << "10" << true << dosya(0, 0, false, "10")
            << false;
        // The box shows, and the file then keeps, the interval in use.
        QTest::newRow("an interval that is no number shows 5")
            << QByteArray(R"({"antifailover_aralik": "beş"})") << 0 << 0 << QStringLiteral("5") << true
            << dosya(0, 0, false, "5") << false;
        QTest::newRow("interval 0 shows 3")
            << QByteArray(R"({"antifailover_aralik": "0"})") << 0 << 0 << QStringLiteral("3") << true
            << dosya(0, 0, false, "3") << false;
        // In this row and the next two the content is refused as a whole. Defaults are shown, no
        // line is logged and the file stays as the user left it.
        QTest::newRow("not JSON") << QByteArray("{nope") << 0 << 0 << "5" << false << same << false;
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"kalici_mod_index\": 2}") << 0 << 0 << "5" << false << same << false;
        QTest::newRow("not an object") << QByteArray("[1, 2]") << 0 << 0 << "5" << false << same << false;
        // Unlike a number out of range, a wrong type stops the reading where it stands. Index 4
        // was already applied; the one-shot index, the interval and the watchdog keep their
        // defaults, and the file is not rewritten.
        QTest::newRow("text index ends the load")
            << QByteArray(R"({"kalici_mod_index": 4, "tek_mod_index": "3", "antifailover_aralik": "9",
                             "antifailover_aktif": true})")
            << 4 << 0 << "5" << false << same << false;
    }
    void load()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, kalici);
        QFETCH(int, tek);
        QFETCH(QString, aralik);
        QFETCH(bool, loaded_line);
        QFETCH(QByteArray, after);
        QFETCH(bool, resume);

        Pencere p;
        if (!before.isEmpty())
            p.write_file(before);
        p.open();

        QCOMPARE(p.app->_service_card->_kalici_combo->currentIndex(), kalici);
        QCOMPARE(p.app->_oneshot_card->_tek_combo->currentIndex(), tek);
        QCOMPARE(p.app->_af_card->aralik_text(), aralik);
        // The DNS warning has to follow the loaded index and not the one the card was built with,
        // so it is compared with the table entry for that mode.
        QCOMPARE(p.app->_service_card->_kalici_desc_lbl->text().contains(QStringLiteral("⚠ Manuel DNS gerekli")),
                 KALICI_MODLAR.at(kalici).dns_gerekli);
        QCOMPARE(p.log_text().contains(QStringLiteral("Yapılandırma yüklendi.")), loaded_line);
        QCOMPARE(p.file(), after == "<same>" ? before : after);
        QCOMPARE(p.app->_af_resume_timer.isActive(), resume);
        // Holds for the rows with resume set as well: the load arms the timer and leaves the start
        // of the watchdog to it.
        QVERIFY(!p.app->antifailover->aktif());
    }

    // Custom servers are kept in the settings file under a key of their
    // own and come back at the next start; a file without the key loads as
    // before and is written without it while there are none.
    void custom_servers_survive_a_restart()
    {
        Pencere p;
        p.open();
        PlatformCard* card = p.app->_platform_card;
        // The texts cover non-ASCII letters, a scheme with port and path, a bracketed IPv6 address
        // with a port, and one entry meant to be removed again.
        for (const QString& typed : {QStringLiteral("örnek-şğü.test"), QStringLiteral("https://oyun.test:8443/giris"),
                                     QStringLiteral("[::1]:9000"), QStringLiteral("b.test")}) {
            card->_custom_url_var->setText(typed);
            QTest::keyClick(card->_custom_url_var, Qt::Key_Return);
        }
        // An added server is saved at once: a removal, which saves too,
        // must not be what brings it into the file.
        QVERIFY2(p.file().contains("\"[::1]:9000\", \"b.test\"]"), p.file().constData());
        QTest::mousePress(card->_rows.back().remove, Qt::LeftButton); // b.test goes again
        const QByteArray file = p.file();
        // The list is the last key of the file. The second entry has lost its path "/giris" but
        // keeps scheme and port, and the letters are written as plain UTF-8, not as escapes.
        QVERIFY2(file.endsWith(QStringLiteral(",\n  \"ozel_sunucular\": [\"örnek-şğü.test\", \"https://oyun.test:8443\", "
                                              "\"[::1]:9000\"]\n}").toUtf8()),
                 file.constData());

        // A second window with a folder of its own, so the list can reach it through the copied
        // bytes alone.
        Pencere again;
        again.write_file(file);
        again.open();
        PlatformCard* restored = again.app->_platform_card;
        QCOMPARE(restored->_extra_platforms, card->_extra_platforms);
        // Ten built-in rows and three custom ones; the custom rows come after the built-in ones,
        // so the first of them is at 10.
        QCOMPARE(restored->_rows.size(), size_t(13));
        QCOMPARE(restored->_rows.at(10).name->text(), QStringLiteral("örnek-şğü.test"));
        QVERIFY(restored->_extra_platforms.at(1).https);
        // Restoring is not a change: the file was rewritten only by the
        // load's own write of the interval, with the same list.
        QCOMPARE(again.file(), file);
    }

    void custom_servers_key_read_whatever_else_the_file_holds_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no key: as before") << QByteArray(R"({"kalici_mod_index": 2})") << QStringList{};
        // Left out are "a b" for its space, 7 for not being text, the second "a.test" as a
        // duplicate and "c.test:0" for its port. The two that remain keep their order.
        QTest::newRow("texts that no longer read are left out")
            << QByteArray(R"({"ozel_sunucular": ["a.test", "a b", 7, "a.test", "c.test:0", "d.test:81"]})")
            << QStringList{QStringLiteral("a.test"), QStringLiteral("d.test:81")};
        // An index that ends the load does not cost the list.
        QTest::newRow("a broken index")
            << QByteArray(R"({"kalici_mod_index": "x", "ozel_sunucular": ["a.test"]})") << QStringList{"a.test"};
        // A value of the wrong type counts as an empty list.
        QTest::newRow("not a list") << QByteArray(R"({"ozel_sunucular": "a.test"})") << QStringList{};
    }
    void custom_servers_key_read_whatever_else_the_file_holds()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, rows);
        Pencere p;
        p.write_file(before);
        p.open();
        QStringList names;
        for (const PlatformEntry& e : p.app->_platform_card->_extra_platforms)
            names << e.name;
        QCOMPARE(names, rows);
    }

    void watchdog_resumes_after_the_load()
    {
        Pencere p;
        p.write_file(dosya(6, 0, true, "12"));
        p.open();
        QVERIFY(p.app->_af_resume_timer.isActive());
        QCOMPARE(p.app->_af_resume_timer.interval(), 600);
        // The load has written the file by now and the watchdog is still off, yet the key says
        // true: what is saved is the wish to resume, not the present state.
        QCOMPARE(p.file(), dosya(6, 0, true, "12"));

        p.app->_af_resume_timer.setInterval(0); // fire now instead of in 600 ms
        // The timer fires from the event loop, which this waiting check keeps running.
        QTRY_VERIFY(p.app->antifailover->aktif());
        QCOMPARE(p.app->antifailover->kontrol_araligi(), 12);
        // Switching on must not change the stored values, neither the interval nor the flag.
        QCOMPARE(p.file(), dosya(6, 0, true, "12"));
        const QString log = p.log_text();
        QVERIFY(log.indexOf(QStringLiteral("Yapılandırma yüklendi.")) <
                log.indexOf(QStringLiteral("Anti-failover motoru başlatıldı.")));
        QVERIFY(log.contains(QStringLiteral("Anti-failover aktif. Kontrol aralığı: 12 sn")));
        QCOMPARE(p.app->_af_card->_af_badge->text(), QStringLiteral("● AKTİF"));
    }

    // Until the watchdog is back on, the file keeps saying it is on: a close
    // in the gap, or a save by a pick in it, does not lose the setting.
    void the_gap_before_the_resume_keeps_it_on_data()
    {
        QTest::addColumn<bool>("pick"); // the user picks a one-shot mode in the gap
        QTest::newRow("closed in the gap") << false;
        QTest::newRow("a pick in the gap, then closed") << true;
    }
    void the_gap_before_the_resume_keeps_it_on()
    {
        QFETCH(bool, pick);
        Pencere p;
        p.write_file(dosya(2, 0, true, "5"));
        p.open();
        QVERIFY(p.app->_af_resume_timer.isActive());
        QVERIFY(!p.app->antifailover->aktif());
        if (pick) {
            // setCurrentIndex() does not emit activated(), which Qt sends for a choice by the
            // user. A pick is therefore played in two steps, selection first, because the save
            // reads the selection.
            p.app->_oneshot_card->_tek_combo->setCurrentIndex(4);
            Q_EMIT p.app->_oneshot_card->_tek_combo->activated(4);
        }
        // No event loop has run since open(), so the resume timer cannot have fired and the window
        // closes inside the gap.
        p.app.reset();
        QCOMPARE(p.file(), dosya(2, pick ? 4 : 0, true, "5"));
    }

    void built_and_closed_without_a_write()
    {
        Pencere p;
        p.open();
        // Checked before and after the close, so that a write at build time is not mistaken for
        // one at closing.
        QCOMPARE(*p.saves, 0);
        p.app.reset();
        QCOMPARE(*p.saves, 0);
        QVERIFY(!QFile::exists(p.paths.CONFIG_DOSYASI));
    }

    void user_picks_save_the_whole_file()
    {
        Pencere p;
        p.open();
        Q_EMIT p.app->_service_card->_kalici_combo->activated(3);
        // The file shows 0 although the signal carried 3: the save takes the index from the box
        // and not from the signal's argument.
        QCOMPARE(p.file(), dosya(0, 0, false, "5")); // activated alone does not move the selection
        p.app->_service_card->_kalici_combo->setCurrentIndex(3);
        Q_EMIT p.app->_service_card->_kalici_combo->activated(3);
        p.app->_oneshot_card->_tek_combo->setCurrentIndex(6);
        Q_EMIT p.app->_oneshot_card->_tek_combo->activated(6);
        QCOMPARE(p.file(), dosya(3, 6, false, "5"));
        // One save for each of the three signals; moving a selection by setCurrentIndex() adds
        // none.
        QCOMPARE(*p.saves, 3);
    }

    void failing_write_keeps_the_panel_running()
    {
        Pencere p;
        // The settings path is taken by a folder: every write fails.
        QVERIFY(QDir().mkpath(p.paths.CONFIG_DOSYASI));
        // A folder with something in it cannot be removed or replaced by a simple rename, so the
        // path stays blocked. The temporary QFile creates the entry and closes it at the end of
        // the statement.
        QVERIFY(QFile(QDir(p.paths.CONFIG_DOSYASI).filePath(QStringLiteral("keep"))).open(QIODevice::WriteOnly));
        p.open();
        p.app->_service_card->_kalici_combo->setCurrentIndex(2);
        Q_EMIT p.app->_service_card->_kalici_combo->activated(2);
        p.app->_af_baslat();
        // One attempt from the pick and one from switching the watchdog on. Building the window
        // over the unreadable path added none.
        QCOMPARE(*p.saves, 2);
        QVERIFY(QFileInfo(p.paths.CONFIG_DOSYASI).isDir());
        QVERIFY(QFile::exists(QDir(p.paths.CONFIG_DOSYASI).filePath(QStringLiteral("keep"))));
        // The watchdog runs although its setting could not be stored: starting does not depend on
        // the result of the save.
        QVERIFY(p.app->antifailover->aktif());
        QVERIFY(p.log_text().contains(QStringLiteral("Anti-failover aktif.")));
        p.app->_af_durdur();
    }
};

QTEST_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
