// The status card and the permanent-service card in the window: applying a
// state, the state queries, the toggle and the three service procedures,
// against the sc simulator with recorded sleeps.
#include "cards_fixture.h"

#include "engine/modes.h"
#include "engine/service_control.h"
#include "ui/oneshot_card.h"
#include "ui/kit/palette.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/status_led.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;

// Each test builds its own fixture, so no state passes from one to the next. `f.sim` plays sc and
// can hold a command until it is released, while `f.rec` records questions and sleeps and supplies
// the answers. Opening the window sends two queries, so the query counts below start from two.
// Work started by a press finishes later, which is why results are awaited with the QTRY macros
// and only what the press itself does is compared directly.
class TestServiceCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void before_the_first_state()
    {
        CardsFixture f(false);
        // Until a query answers: the built look and `unknown`.
        f.sim.hang(QStringLiteral("query"));
        StatusCard* card = f.app->_status_card;
        QCOMPARE(f.app->_service_status, QStringLiteral("unknown"));
        QCOMPARE(card->_status_lbl->text(), QStringLiteral("Kontrol ediliyor…"));
        QCOMPARE(card->_status_lbl->palette().color(QPalette::WindowText), C::txt_hi);
        QCOMPARE(card->_service_detail->text(), QStringLiteral("—"));
        QCOMPARE(f.app->_service_card->_kalici_btn->text(), QStringLiteral("▶  Servisi Yükle ve Başlat"));
        // The held queries are let go first, because start-up cannot finish without their answers.
        f.sim.release(QStringLiteral("query"));
        f.wait_startup();
    }

    void startup_queries_log_one_state_line()
    {
        CardsFixture f;
        QTRY_COMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("KURULU DEĞİL"));
        const QStringList lines = f.log_lines();
        QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("◈ Ostrafen GUI başlatıldı."),
                                                QStringLiteral("ℹ Mimari: x86_64 | Dizin: ") +
                                                    f.app->services().paths.BASE_DIR,
                                                QStringLiteral("ℹ Servis durumu: not_installed")}));
        // Two queries run at start-up, but only one of them may write a state line.
        QCOMPARE(lines.filter(QStringLiteral("Servis durumu")).size(), 1);
        // The periodic query is armed for 8000 ms, once.
        QVERIFY(f.app->_periodic_timer.isActive());
        // Being single shot, the timer does not repeat by itself: each periodic refresh has to arm
        // the next one.
        QVERIFY(f.app->_periodic_timer.isSingleShot());
        QCOMPARE(f.app->_periodic_timer.interval(), 8000);
    }

    void apply_status_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("lamp");
        QTest::addColumn<bool>("blinks");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("style");
        const QString install = QStringLiteral("▶  Servisi Yükle ve Başlat");
        // Of all the rows only this one gets the stop button in the danger style; every other
        // state offers the installation.
        QTest::newRow("running") << "running" << "ÇALIŞIYOR" << C::green << C::green << false
                                 << "■  Servisi Durdur" << "danger";
        QTest::newRow("stopped") << "stopped" << "DURDURULDU" << C::red << C::red << false << install << "success";
        // The two passing states share the amber colour and are the only ones whose lamp blinks.
        QTest::newRow("starting") << "starting" << "BAŞLATILIYOR…" << C::amber << C::amber << true << install
                                  << "success";
        QTest::newRow("stopping") << "stopping" << "DURDURULUYOR…" << C::amber << C::amber << true << install
                                  << "success";
        QTest::newRow("not_installed") << "not_installed" << "KURULU DEĞİL" << C::txt_lo << C::txt_lo << false
                                       << install << "success";
        QTest::newRow("unknown") << "unknown" << "BİLİNMİYOR" << C::txt_lo << C::txt_lo << false << install
                                 << "success";
        // State names are matched by case: "running" is known, while sc's own spelling "RUNNING"
        // falls through to "?" with the grey lamp and the install button.
        QTest::newRow("outside the vocabulary") << "RUNNING" << "?" << C::txt_lo << C::txt_lo << false << install
                                                << "success";
    }
    void apply_status()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QColor, lamp);
        QFETCH(bool, blinks);
        QFETCH(QString, button);
        QFETCH(QString, style);
        CardsFixture f;
        // Start from the opposite look, so every step shows.
        f.app->_apply_status(state == QLatin1String("running") ? QStringLiteral("stopping") : QStringLiteral("running"));
        // Draws the one-shot button as if a test were running. The checks at the end then prove
        // that applying a state redraws this button as well, and not just the two service cards.
        f.app->_oneshot_card->render_button(true);

        f.app->_apply_status(state);
        StatusCard* card = f.app->_status_card;
        QCOMPARE(f.app->_service_status, state);
        QCOMPARE(card->_status_lbl->text(), text);
        QCOMPARE(card->_status_lbl->palette().color(QPalette::WindowText), color);
        QCOMPARE(card->_led->color(), lamp);
        QCOMPARE(card->_led->blink_pending(), blinks);
        QCOMPARE(card->_service_detail->text(), QStringLiteral("Servis: Ostrafen  ·  x86_64"));
        ModernButton* b = f.app->_service_card->_kalici_btn;
        QCOMPARE(b->text(), button);
        // The three colours are compared with the style table's row and not with fixed values, so
        // a change of the palette does not break the test, while a wrong style name does.
        QCOMPARE(b->ring_color(), ModernButton::style_row(style).border);
        QCOMPARE(b->bg_color(), ModernButton::style_row(style).bg);
        QCOMPARE(b->fg_color(), ModernButton::style_row(style).fg);
        // Step 6: the one-shot button follows its running test (no session).
        QCOMPARE(f.app->_oneshot_card->_tek_toggle_btn->text(), QStringLiteral("▶  Başlat"));
        QCOMPARE(f.app->_oneshot_card->_tek_toggle_btn->bg_color(), C::cyan_dark);
    }

    void refresh_button_logs_the_internal_state_name()
    {
        CardsFixture f;
        // Installed after start-up has seen no service, so the press has a real change to find.
        // sc's START_PENDING has to arrive as the internal name `starting`.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("START_PENDING"));
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: starting")));
        QCOMPARE(f.app->_service_status, QStringLiteral("starting"));
        QCOMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("BAŞLATILIYOR…"));
        // The state is applied before its line is written.
        QCOMPARE(f.log_lines().filter(QStringLiteral("Servis durumu")),
                 (QStringList{QStringLiteral("ℹ Servis durumu: not_installed"),
                              QStringLiteral("ℹ Servis durumu: starting")}));
    }

    void periodic_query_never_logs()
    {
        CardsFixture f;
        const QStringList before = f.log_lines();
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        // The timer's own path, as when 8000 ms have passed.
        f.app->_periodic_timer.stop();
        // The signal is raised by name because QTimer::timeout is private and cannot be emitted
        // from here. The connected slot runs within this call, so the next line can check at once
        // that the timer was armed again.
        QVERIFY(QMetaObject::invokeMethod(&f.app->_periodic_timer, "timeout"));
        QVERIFY(f.app->_periodic_timer.isActive());
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        f.app->_periodic_refresh();
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("stopped"));
        // Writes out whatever the log still holds back; otherwise a line added by mistake could be
        // missed by the comparison.
        f.app->log->_flush();
        QCOMPARE(f.log_lines(), before);
        // Two queries from start-up, one from the raised signal and one from the direct call make
        // four, so both refreshes really asked sc and still stayed silent.
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 4);
    }

    void periodic_query_is_rescheduled_before_it_answers()
    {
        CardsFixture f;
        f.sim.hang(QStringLiteral("query"));
        // Stopped first, so that an active timer afterwards can only come from the refresh.
        f.app->_periodic_timer.stop();
        f.app->_periodic_refresh();
        // Armed again at once, while its query still hangs.
        QVERIFY(f.app->_periodic_timer.isActive());
        QCOMPARE(f.app->_periodic_timer.remainingTime() > 0, true);
        // The third query, after start-up's two, has reached the simulator and is held there. The
        // state below must therefore still be the old one.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);
        QCOMPARE(f.app->_service_status, QStringLiteral("not_installed"));
        // Changed while the query is held: the answer given after the release has to report the
        // service as it is then.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        f.sim.release(QStringLiteral("query"));
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
    }

    void ui_thread_never_waits_on_sc()
    {
        CardsFixture f;
        f.sim.hang(QStringLiteral("query"));
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        f.app->_periodic_refresh();
        // Both queries hang; the window keeps running its timers and its log.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        // Ten ticks at 5 ms need about 50 ms of a running event loop. If the window's thread were
        // waiting for sc, neither the ticks nor the log line would come while the queries are
        // held.
        ticker.start(5);
        f.app->log->log(QStringLiteral("bekleme sırasında"));
        QTRY_VERIFY(ticks >= 10 && f.has_line(QStringLiteral("bekleme sırasında")));
        // Both jobs reach sc in their own time; a slow process start is theirs.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 4);
        // Two queries from start-up, one from the press and one from the periodic refresh are
        // counted by now, but the last two have no answer yet, so the state must not have moved.
        QCOMPARE(f.app->_service_status, QStringLiteral("not_installed"));
        f.sim.release(QStringLiteral("query"));
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: running")));
        QCOMPARE(f.app->_service_status, QStringLiteral("running"));
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("installs");
        // An empty state means that none is applied, which leaves the window at `unknown`.
        QTest::newRow("before the first state") << QString() << true;
        QTest::newRow("starting") << "starting" << true;
        QTest::newRow("stopped") << "stopped" << true;
        QTest::newRow("running") << "running" << false;
    }
    void toggle()
    {
        QFETCH(QString, state);
        QFETCH(bool, installs);
        // Nothing answers the start-up queries: `unknown` stays unless set.
        CardsFixture f(false);
        f.sim.hang(QStringLiteral("query"));
        // Both start-up queries must be held before the press. Only then does a count of three
        // further down mean that the job itself has reached its first query.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 2);
        // The simulated service runs in every row, whatever state the window shows. In the row
        // "stopped" the press still installs, which proves that the button follows the window's
        // state and does not ask sc first.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        if (!state.isEmpty())
            f.app->_apply_status(state);
        QCOMPARE(f.app->_service_card->_kalici_btn->text(),
                 installs ? QStringLiteral("▶  Servisi Yükle ve Başlat") : QStringLiteral("■  Servisi Durdur"));

        CardsFixture::press(f.app->_service_card->_kalici_btn);
        // Its first line is written by the press itself.
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), installs ? QStringLiteral("◈ Kalıcı mod yükleniyor: Ana Mod  —  Önerilen — "
                                                                 "Çoğu engeli aşar. Discord, Roblox için idealdir. "
                                                                 "Otomatik DNS kullanır.")
                                                : QStringLiteral("◈ Servis durduruluyor…"));
        // The job runs up to its first query (the install's check that the
        // old service stopped, the stop's final one), which hangs with the
        // others.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);
        // Both procedures begin by stopping the service. The installation must not create anything
        // while the query that confirms the stop is still open.
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("create")), 0);
        f.sim.release(QStringLiteral("query"));
        // The recorded waits are part of the procedure and their order counts: 1000, 1000 and 2000
        // ms for an installation, a single 2000 ms for a stop.
        QTRY_COMPARE(f.rec->sleeps(), installs ? (QList<qint64>{1000, 1000, 2000}) : (QList<qint64>{2000}));
        QTRY_COMPARE(f.app->_service_status, installs ? QStringLiteral("running") : QStringLiteral("stopped"));
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis durumu: "), true));
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("create")), installs ? 1 : 0);
    }

    void install_uses_the_mode_selected_at_the_press()
    {
        CardsFixture f;
        // Index 6 is a mode that needs a manual DNS change, so the press writes a warning as its
        // second line.
        f.app->_service_card->set_selected_index(6);
        f.sim.hang(QStringLiteral("stop")); // hold the job at its first command
        CardsFixture::press(f.app->_service_card->_kalici_btn);
        f.app->log->_flush();
        const QStringList first = f.log_lines().mid(f.log_lines().size() - 2);
        QCOMPARE(first, (QStringList{QStringLiteral("◈ Kalıcı mod yükleniyor: Alternatif 6  —  Güçlü Bypass — "
                                                    "En agresif mod. DNS'i kendiniz değiştirmeniz gerekir."),
                                     QStringLiteral("⚠ Bu mod için Windows'tan DNS değişikliği yapmanız gerekiyor!")}));
        // Once the stop command is counted, the job is under way and held, so the new selection
        // below comes after its start.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);
        f.app->_service_card->set_selected_index(0); // too late for the job
        f.sim.release(QStringLiteral("stop"));
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        // The service runs the protected copy, not the engine beside the panel.
        const RuntimePaths& paths = f.app->services().paths;
        const QString copy = service_engine_copy(paths).hedef();
        // The path is quoted so that spaces in it do not split it, and the mode's arguments
        // follow. "-9" belongs to the mode chosen at the press; had the job read the selection
        // later, the arguments of index 0 would stand here.
        QCOMPARE(f.sim.service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath")),
                 QLatin1Char('"') + service_engine_copy(paths).hedef_motor() + QStringLiteral("\" -9"));
        QVERIFY(copy.startsWith(paths.KORUMALI_KOK));
        // The copy is made on the real file system, not only reported in the log.
        QVERIFY(QFileInfo(service_engine_copy(paths).hedef_motor()).isFile());
        QTRY_COMPARE(f.lines_from(QStringLiteral("Motor klasörü korumalı konuma kopyalandı ve doğrulandı: ") + copy),
                 (QStringList{QStringLiteral("ℹ Motor klasörü korumalı konuma kopyalandı ve doğrulandı: ") + copy,
                              QStringLiteral("ℹ Kurulu eski servis yoktu."),
                              QStringLiteral("✓ Servis oluşturuldu."), QStringLiteral("✓ Servis başlatıldı!")}));
        QCOMPARE(f.app->_service_card->_kalici_btn->text(), QStringLiteral("■  Servisi Durdur"));
    }

    void removal_answered_no_does_nothing()
    {
        CardsFixture f;
        f.app->log->_flush();
        const QStringList lines = f.log_lines();
        // Lines and commands are both kept from before the press, since a job could betray itself
        // in either.
        const QList<QStringList> cmds = f.sim.commands();
        f.rec->answer = false;
        CardsFixture::press(f.app->_status_card->_remove_btn);
        // The recorder joins title and text with "|", so one comparison covers both and also shows
        // that the question was asked just once.
        QCOMPARE(f.rec->questions,
                 QStringList{QStringLiteral("Onay|Ostrafen servisi ve WinDivert sürücüsü kaldırılacak.\n\n"
                                            "Devam edilsin mi?")});
        f.app->log->_flush();
        QCOMPARE(f.log_lines(), lines);
        // A job, had one been started, would have sent its first command
        // before a query started after it has answered.
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        // One state line comes from start-up and the second from this refresh, so a count of two
        // means that the refresh has finished.
        QTRY_COMPARE(f.log_lines().filter(QStringLiteral("Servis durumu")).size(), 2);
        const QList<QStringList> after = cmds + QList<QStringList>{QStringList{QStringLiteral("query"), QStringLiteral("Ostrafen")}};
        // The whole list is compared: the refresh's query is the only command added, so any stop
        // or delete sent after the "no" would fail here.
        QCOMPARE(f.sim.commands(), after);
        QCOMPARE(f.log_lines().mid(lines.size()), QStringList{QStringLiteral("ℹ Servis durumu: not_installed")});
    }

    void removal_answered_yes()
    {
        CardsFixture f;
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        // The driver is registered as a service of its own, and the removal has to deal with it
        // besides Ostrafen.
        f.sim.install(QStringLiteral("WinDivert"), QStringLiteral("RUNNING"));
        f.rec->answer = true;
        CardsFixture::press(f.app->_status_card->_remove_btn);
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), QStringLiteral("◈ Servis kaldırma başladı…"));
        // Start-up's two queries and a single one from the removal.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);
        QTRY_VERIFY(f.has_line(QStringLiteral("Kaldırma işlemi tamamlandı!")));
        const QStringList job = f.lines_from(QStringLiteral("Ostrafen durduruldu (kod: 0)"));
        // Seven lines from the first stop to the closing message; the first two and the last are
        // checked by their text, the rest only by number.
        QCOMPARE(job.size(), 7);
        QCOMPARE(job.at(1), QStringLiteral("ℹ Ostrafen silindi (kod: 0)"));
        QCOMPARE(job.at(6), QStringLiteral("✓ Kaldırma işlemi tamamlandı!"));
        QTRY_COMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("KURULU DEĞİL"));
        // Three waits of 500 ms during the removal, then 2000 ms, in exactly this order.
        QCOMPARE(f.rec->sleeps(), (QList<qint64>{500, 500, 500, 2000}));
        // The simulator returns an empty record for a service that does not exist, so the service
        // is really gone and not merely stopped.
        QVERIFY(f.sim.service(QStringLiteral("Ostrafen")).isEmpty());
    }

    // A service whose engine lies outside a protected folder gets a warning
    // line naming the path; one that runs a protected engine, or none at
    // all, does not.
    void unprotected_service_line_data()
    {
        QTest::addColumn<QString>("state");   // empty: not installed
        QTest::addColumn<QString>("program"); // %1: the fixture's Program Files
        QTest::addColumn<bool>("warned");
        QTest::newRow("an older panel's service in Downloads")
            << "RUNNING" << "C:\\Users\\ali\\Downloads\\Ostrafen 3.2\\x86_64\\ostrafen.exe" << true;
        QTest::newRow("stopped, in Downloads") << "STOPPED" << "C:\\Users\\ali\\Downloads\\ostrafen.exe" << true;
        // This folder begins with the same characters as the real one: if Program Files were
        // /t/pf, the path would start with /t/pf-eski. A bare comparison of the beginning would
        // take it for protected, so whole folder names have to match.
        QTest::newRow("a folder named like Program Files") << "RUNNING" << "%1-eski/Ostrafen/x86_64/ostrafen.exe" << true;
        QTest::newRow("the protected copy") << "RUNNING" << "%1/Ostrafen/x86_64/ostrafen.exe" << false;
        QTest::newRow("not installed") << "" << "" << false;
    }
    void unprotected_service_line()
    {
        QFETCH(QString, state);
        QFETCH(QString, program);
        QFETCH(bool, warned);
        CardsFixture f;
        // Rows without "%1" pass through unchanged.
        const QString path = QString(program).replace(QStringLiteral("%1"), f.app->services().paths.PROGRAM_FILES);
        if (!state.isEmpty())
            f.sim.install(QStringLiteral("Ostrafen"), state, QLatin1Char('"') + path + QStringLiteral("\" -5 --set-ttl 5"));
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        // Waiting for the second state line shows that the refresh is over. The state alone would
        // not do in the row "not installed", where it already has its final value before the
        // press.
        QTRY_COMPARE(f.log_lines().filter(QStringLiteral("Servis durumu")).size(), 2);
        // Lower case gives the internal name only for the states used here, RUNNING and STOPPED;
        // START_PENDING, for example, becomes `starting`.
        QTRY_COMPARE(f.app->_service_status, state.isEmpty() ? ServiceState::NOT_INSTALLED : state.toLower());
        ModernButton* line = f.app->_status_card->_korumasiz_btn;
        QCOMPARE(line->isVisible(), warned);
        if (warned) {
            QCOMPARE(line->text(), QStringLiteral("⚠ Servis korumasız bir klasörden çalışıyor"));
            // The tooltip holds the bare path, without the quotes and arguments of the service's
            // command line.
            QCOMPARE(line->toolTip(), path);
        }
    }

    // Pressing the warning offers to install the service again, with the
    // mode it holds, from the protected engine.
    void unprotected_service_is_installed_again()
    {
        CardsFixture f;
        // The arguments are those of the permanent mode at index 3. They are all the window has to
        // recognise the mode by, since the path is not one of its own.
        const QString old = QStringLiteral("\"C:\\Users\\ali\\Downloads\\ostrafen.exe\" ")
            + KALICI_MODLAR.at(3).argumanlar.join(QLatin1Char(' '));
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"), old);
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        QTRY_VERIFY(f.app->_status_card->_korumasiz_btn->isVisible());
        f.rec->answer = true;
        CardsFixture::press(f.app->_status_card->_korumasiz_btn);
        QCOMPARE(f.rec->questions.size(), 1);
        QVERIFY(f.rec->questions.first().startsWith(QStringLiteral("Korumasız servis|")));
        // The question has to name the recognised mode, so the user sees what will be installed
        // again.
        QVERIFY(f.rec->questions.first().contains(KALICI_MODLAR.at(3).isim));
        QTRY_VERIFY(f.has_line(QStringLiteral("Servis başlatıldı!")));
        const MotorYeri yer = engine_home(f.app->services().paths);
        // The same mode as before, now with the engine from the protected folder: only the path in
        // the command line may have changed.
        QCOMPARE(f.sim.service(QStringLiteral("Ostrafen")).value(QStringLiteral("binPath")),
                 servis_imaj_yolu(KALICI_MODLAR.at(3), yer.motor()));
        // The warning goes away once the state after the installation has been read, which can be
        // later than the log line awaited above.
        QTRY_VERIFY(!f.app->_status_card->_korumasiz_btn->isVisible());
    }

    // A state that no longer tells what the service holds forgets the mode
    // it had named, and the warning with it.
    void unknown_state_forgets_the_running_mode()
    {
        CardsFixture f;
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"),
                      QStringLiteral("\"C:\\Users\\ali\\ostrafen.exe\" ") + KALICI_MODLAR.at(1).argumanlar.join(QLatin1Char(' ')));
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        // The mode line appears because the service's arguments match the mode at index 1. Both
        // lines must be visible first, or their absence at the end would prove nothing.
        QTRY_VERIFY(f.app->_status_card->_running_mode->isVisible());
        QVERIFY(f.app->_status_card->_korumasiz_btn->isVisible());
        // Applied directly, without a query, so the checks can follow at once.
        f.app->_apply_status(ServiceState::UNKNOWN);
        QVERIFY(!f.app->_status_card->_running_mode->isVisible());
        QVERIFY(!f.app->_status_card->_korumasiz_btn->isVisible());
        // The stored mode is cleared too, not just its label, so later steps cannot use a mode
        // that may no longer be true.
        QCOMPARE(f.app->_calisan_mod.tur, CalisanMod::Tur::yok);
    }

    // The removal is a destructive step: it asks through the question whose
    // default answer is "Hayır".
    void removal_asks_with_no_as_default()
    {
        // Shared between the test and the replaced function, so the list lives as long as either
        // of them needs it.
        auto asked = std::make_shared<QStringList>();
        CardsFixture f(true, [asked](AppServices& s) {
            s.ask_destructive = [asked](QWidget*, const QString& title, const QString&) {
                *asked << title;
                // Answering no keeps the removal from starting; only the way of asking is tested
                // here.
                return false;
            };
        });
        CardsFixture::press(f.app->_status_card->_remove_btn);
        QCOMPARE(*asked, QStringList{QStringLiteral("Onay")});
        // The fixture's recorder saw nothing, so the question was asked through the replaced
        // function alone.
        QVERIFY(f.rec->questions.isEmpty());
        // The program's own services must provide this function as well, otherwise the replacement
        // above would say nothing about the real window.
        QVERIFY(AppServices::real().ask_destructive);
    }
};

// Creates the QApplication that widgets need before the tests run. The .moc file is included after
// the class because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(TestServiceCards)
#include "tst_service_cards.moc"
