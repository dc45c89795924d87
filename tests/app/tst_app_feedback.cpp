// What the window says where the user looks, pressing its buttons against
// the sc simulator: the busy look of a service procedure from its press to
// its final state, the mode the installed service really runs, refusals
// under the pressed button, the refresh button's short busy look, the old
// service told of only when there was one, and the interval box.
#include "cards_fixture.h"

#include "engine/modes.h"
#include "engine/service_texts.h"
#include "probe/finder_texts.h"
#include "ui/antifailover_card.h"
#include "ui/card_texts.h"
#include "ui/finder_panel.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/palette.h"
#include "ui/refusal_notice.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/status_led.h"
#include "ui/kit/wrap_label.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;

namespace {

const QString SVC = QStringLiteral("Ostrafen");

QString image_of(const CardsFixture& f, int mode)
{
    // As this panel installs it: the protected engine.
    return servis_imaj_yolu(KALICI_MODLAR.at(mode), engine_home(f.app->services().paths).motor());
}

QJsonObject saved(const CardsFixture& f)
{
    QFile file(f.app->services().paths.CONFIG_DOSYASI);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Whether the log holds `msg` once everything queued has been drawn.
bool logged(const CardsFixture& f, const QString& msg)
{
    f.app->log->_flush();
    return f.has_line(msg);
}

} // namespace

class TestAppFeedback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From the press until the job's final state: the pressed button is not
    // pressable and says what is under way, the lamp blinks, and states that
    // arrive meanwhile change neither.
    void install_is_busy_until_its_final_state()
    {
        CardsFixture f;
        f.sim.hang(QStringLiteral("stop")); // hold the job at its first command
        ModernButton* b = f.app->_service_card->_kalici_btn;
        CardsFixture::press(b);
        QCOMPARE(b->text(), QStringLiteral("Yükleniyor…"));
        QVERIFY(!b->isEnabled());
        StatusLED* led = f.app->_status_card->_led;
        QVERIFY(led->blink_pending());
        QCOMPARE(led->color(), C::amber);

        // A periodic query meanwhile leaves the busy look.
        f.app->_periodic_refresh();
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);
        // The job's own read of the old configuration, and none for the
        // periodic answer.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("qc")), 1);
        QApplication::processEvents();
        QCOMPARE(b->text(), QStringLiteral("Yükleniyor…"));
        QVERIFY(!b->isEnabled());
        QVERIFY(led->blink_pending());

        // A press on the busy button starts nothing. The job reaches its
        // held stop on its own time (slow under a sanitizer), so wait first.
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);
        CardsFixture::press(b);
        QApplication::processEvents();
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);

        f.sim.release(QStringLiteral("stop"));
        QTRY_VERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("■  Servisi Durdur"));
        QCOMPARE(f.app->_service_status, QStringLiteral("running"));
        QVERIFY(!led->blink_pending());
        QCOMPARE(led->color(), C::green);
        QVERIFY(logged(f, QStringLiteral("Servis başlatıldı!")));
    }

    // The issue's own case: during a stop the card read ÇALIŞIYOR while the
    // log already said the service had stopped.
    void stop_success_line_waits_for_the_stopped_state()
    {
        CardsFixture f;
        f.sim.install(SVC, QStringLiteral("RUNNING"), image_of(f, 0));
        f.app->_status_refresh();
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        QTRY_VERIFY(f.app->_status_card->_refresh_btn->isEnabled());

        const int queries = count_of(f.sim.commands(), QStringLiteral("query"));
        f.sim.hang(QStringLiteral("query")); // the job's final query waits
        ModernButton* b = f.app->_service_card->_kalici_btn;
        CardsFixture::press(b);
        QCOMPARE(b->text(), QStringLiteral("Durduruluyor…"));
        QVERIFY(!b->isEnabled());
        QCOMPARE(f.app->_status_card->_led->color(), C::amber);
        QVERIFY(f.app->_status_card->_led->blink_pending());
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), queries + 1);
        // The stop has gone through; the card says it is under way, not done.
        QCOMPARE(f.sim.service(SVC).value(QStringLiteral("state")), QStringLiteral("STOPPED"));
        QCOMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("DURDURULUYOR…"));
        QTest::qWait(100); // a log drain or more
        QVERIFY(!logged(f, QStringLiteral("Servis durduruldu.")));

        // The success line comes with the state that bears it out.
        bool stopped_shown = false;
        bool line_before_state = false;
        QObject::connect(f.app.get(), &OstrafenApp::status_applied, f.app.get(), [&](const QString& durum) {
            if (durum == QLatin1String("stopped") && !stopped_shown) {
                stopped_shown = true;
                line_before_state = logged(f, QStringLiteral("Servis durduruldu."));
            }
        });
        f.sim.release(QStringLiteral("query"));
        QTRY_VERIFY(logged(f, QStringLiteral("Servis durduruldu.")));
        QVERIFY(stopped_shown);
        QVERIFY(!line_before_state);
        // The label keeps "DURDURULUYOR…" until the procedure has ended, which
        // the job posts a moment after its last line.
        QTRY_COMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("DURDURULDU"));
        QTRY_VERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("▶  Servisi Yükle ve Başlat"));
    }

    // A procedure's end comes after its job let the lock go; one begun in
    // that gap keeps its own busy look, and the ended one's button is freed
    // unless the newer one uses it.
    void an_end_leaves_a_newer_procedure_busy_data()
    {
        QTest::addColumn<int>("older");
        QTest::addColumn<int>("newer");
        using I = ServiceBusy::Islem;
        QTest::newRow("install, then removal") << int(I::yukleme) << int(I::kaldirma);
        QTest::newRow("install, then stop") << int(I::yukleme) << int(I::durdurma);
        QTest::newRow("removal, then install") << int(I::kaldirma) << int(I::yukleme);
    }
    void an_end_leaves_a_newer_procedure_busy()
    {
        QFETCH(int, older);
        QFETCH(int, newer);
        const auto o = static_cast<ServiceBusy::Islem>(older);
        const auto n = static_cast<ServiceBusy::Islem>(newer);
        CardsFixture f;
        ServiceBusy& busy = *f.app->_busy;
        busy.begin(o);
        ModernButton* old_btn = busy.button();
        busy.begin(n);
        ModernButton* new_btn = busy.button();
        busy.end(o);
        QCOMPARE(busy.islem(), n);
        QVERIFY(!new_btn->isEnabled());
        QCOMPARE(old_btn->isEnabled(), old_btn != new_btn);
        busy.end(n);
        QVERIFY(!busy.active());
        QVERIFY(old_btn->isEnabled());
        QVERIFY(new_btn->isEnabled());
    }

    void removal_is_busy_until_its_final_state()
    {
        CardsFixture f;
        f.rec->answer = true;
        f.sim.hang(QStringLiteral("stop"), SVC);
        ModernButton* b = f.app->_status_card->_remove_btn;
        CardsFixture::press(b);
        QCOMPARE(b->text(), QStringLiteral("Kaldırılıyor…"));
        QVERIFY(!b->isEnabled());
        QVERIFY(f.app->_status_card->_led->blink_pending());
        f.sim.release(QStringLiteral("stop"), SVC);
        QTRY_VERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("✕  Servisi ve Sürücüyü Kaldır"));
        QCOMPARE(f.app->_status_card->_status_lbl->text(), QStringLiteral("KURULU DEĞİL"));
    }

    // While a procedure runs the state label says what is happening, also
    // over a state that a periodic query applies meanwhile; at the end it
    // shows the state the procedure's final query read.
    void state_label_says_the_transition_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("during");
        QTest::addColumn<QString>("after");
        QTest::newRow("install") << "install" << false << "KURULUYOR…" << "ÇALIŞIYOR";
        QTest::newRow("reinstall over a stopped one") << "install" << true << "KURULUYOR…" << "ÇALIŞIYOR";
        QTest::newRow("stop") << "stop" << true << "DURDURULUYOR…" << "DURDURULDU";
        QTest::newRow("removal") << "remove" << true << "KALDIRILIYOR…" << "KURULU DEĞİL";
    }
    void state_label_says_the_transition()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, installed);
        QFETCH(QString, during);
        QFETCH(QString, after);
        CardsFixture f;
        f.rec->answer = true;
        if (installed) {
            f.sim.install(SVC, procedure == QLatin1String("install") ? QStringLiteral("STOPPED") : QStringLiteral("RUNNING"),
                          image_of(f, 0));
            f.app->_status_refresh();
            QTRY_VERIFY(f.app->_service_status != QLatin1String("not_installed"));
            QTRY_VERIFY(f.app->_status_card->_refresh_btn->isEnabled());
        }
        QLabel* label = f.app->_status_card->_status_lbl;
        f.sim.hang(QStringLiteral("stop")); // every procedure begins with a stop
        CardsFixture::press(procedure == QLatin1String("remove") ? f.app->_status_card->_remove_btn
                                                                 : f.app->_service_card->_kalici_btn);
        QCOMPARE(label->text(), during);
        QCOMPARE(label->palette().color(QPalette::WindowText), C::amber);

        const int answers = f.answers;
        f.app->_periodic_refresh();
        QTRY_VERIFY(f.answers > answers);
        QCOMPARE(label->text(), during);

        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("stop")), 1);
        f.sim.release(QStringLiteral("stop"));
        QTRY_VERIFY(!f.app->_busy->active());
        QCOMPARE(label->text(), after);
        QCOMPARE(label->palette().color(QPalette::WindowText), status_label(f.app->_service_status).color);
    }

    // The mode the installed service holds, read with sc qc on each query,
    // on the status card; beside the permanent list when it differs.
    void running_mode_from_the_system_data()
    {
        QTest::addColumn<QString>("state");   // empty: not installed
        QTest::addColumn<int>("mode");        // -1: arguments of no mode
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("line");    // empty: hidden
        QTest::addColumn<QString>("note");    // empty: hidden
        const QString alt1 = QStringLiteral("Alternatif 1 — Hafif Bypass");
        QTest::newRow("running, as listed") << "RUNNING" << 1 << 1 << "Çalışan mod: " + alt1 << "";
        QTest::newRow("running, another than listed")
            << "RUNNING" << 1 << 0 << "Çalışan mod: " + alt1 << "⚠ Servisteki mod farklı: " + alt1;
        QTest::newRow("stopped, another than listed")
            << "STOPPED" << 6 << 2 << "Kurulu mod: Alternatif 6 — Güçlü Bypass"
            << "⚠ Servisteki mod farklı: Alternatif 6 — Güçlü Bypass";
        QTest::newRow("unknown arguments") << "RUNNING" << -1 << 0 << "Çalışan mod: bilinmeyen argümanlar"
                                           << "⚠ Servisteki mod farklı: bilinmeyen argümanlar";
        QTest::newRow("not installed") << "" << 0 << 3 << "" << "";
    }
    void running_mode_from_the_system()
    {
        QFETCH(QString, state);
        QFETCH(int, mode);
        QFETCH(int, selected);
        QFETCH(QString, line);
        QFETCH(QString, note);
        CardsFixture f;
        if (!state.isEmpty())
            f.sim.install(SVC, state, mode < 0 ? QStringLiteral("\"C:\\x\\ostrafen.exe\" -5 --yeni") : image_of(f, mode));
        f.app->_service_card->set_selected_index(selected);
        const int qcs = count_of(f.sim.commands(), QStringLiteral("qc"));
        CardsFixture::press(f.app->_status_card->_refresh_btn);
        QTRY_VERIFY(f.app->_status_card->_refresh_btn->isEnabled());
        // One configuration read per query that found the service.
        QCOMPARE(count_of(f.sim.commands(), QStringLiteral("qc")), qcs + (state.isEmpty() ? 0 : 1));

        QLabel* mode_line = f.app->_status_card->_running_mode;
        QCOMPARE(mode_line->isVisible(), !line.isEmpty());
        if (!line.isEmpty())
            QCOMPARE(mode_line->text(), line);
        WrapLabel* mode_note = f.app->_service_card->_mode_note;
        QCOMPARE(mode_note->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(mode_note->text(), note);
    }

    // A failover (or anything else) that re-creates the service shows at
    // the next query; the user's pick in the list is matched at once.
    void running_mode_follows_the_service_and_the_list()
    {
        CardsFixture f;
        CardsFixture::press(f.app->_service_card->_kalici_btn);
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("running"));
        QTRY_VERIFY(f.app->_service_card->_kalici_btn->isEnabled());
        QCOMPARE(f.app->_status_card->_running_mode->text(), QStringLiteral("Çalışan mod: Ana Mod — Önerilen"));
        QVERIFY(!f.app->_service_card->_mode_note->isVisible());

        // Re-created with the next mode behind the card's back.
        f.sim.install(SVC, QStringLiteral("RUNNING"), image_of(f, 1));
        f.app->_periodic_refresh();
        QTRY_COMPARE(f.app->_status_card->_running_mode->text(),
                     QStringLiteral("Çalışan mod: Alternatif 1 — Hafif Bypass"));
        QVERIFY(f.app->_service_card->_mode_note->isVisible());

        // The user picks the running mode in the list: nothing differs.
        f.app->_service_card->_kalici_combo->setCurrentIndex(1);
        Q_EMIT f.app->_service_card->_kalici_combo->activated(1);
        QVERIFY(!f.app->_service_card->_mode_note->isVisible());
        // Gone: the line goes too.
        f.sim.fail(QStringLiteral("query"), 1060);
        f.app->_periodic_refresh();
        QTRY_COMPARE(f.app->_service_status, QStringLiteral("not_installed"));
        QVERIFY(!f.app->_status_card->_running_mode->isVisible());
    }

    // The mode line takes its room from the gap under the row: the controls
    // below stay where they were (fixed click points depend on them).
    void the_mode_line_moves_nothing_below()
    {
        CardsFixture f;
        QApplication::processEvents();
        QWidget* remove = f.app->_status_card->_remove_btn;
        QWidget* toggle = f.app->_service_card->_kalici_btn;
        const QPoint remove_at = remove->mapTo(&f.root, QPoint());
        const QPoint toggle_at = toggle->mapTo(&f.root, QPoint());
        f.sim.install(SVC, QStringLiteral("RUNNING"), image_of(f, 0));
        f.app->_periodic_refresh();
        QTRY_VERIFY(f.app->_status_card->_running_mode->isVisible());
        QApplication::processEvents();
        QCOMPARE(remove->mapTo(&f.root, QPoint()), remove_at);
        QCOMPARE(toggle->mapTo(&f.root, QPoint()), toggle_at);
    }

    // A refused press says why right under the pressed button, for a while,
    // and in the log.
    void refusal_shows_under_the_pressed_button_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("reason");
        QTest::newRow("removal while an install runs") << "remove" << METIN_ISLEM_SURUYOR;
        QTest::newRow("finder while the service runs") << "finder" << FinderText::REFUSE_SERVICE;
        QTest::newRow("watchdog switched on twice") << "watchdog" << METIN_AF_ZATEN_CALISIYOR;
    }
    void refusal_shows_under_the_pressed_button()
    {
        QFETCH(QString, which);
        QFETCH(QString, reason);
        CardsFixture f;
        ModernButton* b = nullptr;
        if (which == QLatin1String("remove")) {
            f.sim.hang(QStringLiteral("stop"));
            CardsFixture::press(f.app->_service_card->_kalici_btn);
            b = f.app->_status_card->_remove_btn;
        } else if (which == QLatin1String("finder")) {
            f.app->_apply_status(QStringLiteral("running"));
            b = f.app->_finder_panel->_finder_btn;
        } else {
            f.app->_af_baslat();
            b = f.app->_af_card->_baslat_btn;
        }
        RefusalNotice* notice = f.app->_refusal;
        QVERIFY(!notice->isVisible());
        CardsFixture::press(b);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), reason);
        QCOMPARE(notice->anchor(), b);
        // Right under the button, as wide as it, over whatever lies there.
        const QPoint under = b->mapTo(&f.root, QPoint(0, b->height()));
        QCOMPARE(notice->x(), under.x());
        QVERIFY(notice->y() >= under.y() && notice->y() <= under.y() + 4);
        QCOMPARE(notice->width(), b->width());
        QVERIFY(f.root.rect().contains(notice->geometry()));
        QVERIFY(logged(f, reason));
        // For a few seconds: it goes when its timer runs out.
        QVERIFY(notice->expiring());
        QCOMPARE(RefusalNotice::SHOW_MS, 4000);
        notice->expire();
        QVERIFY(!notice->isVisible());
        if (which == QLatin1String("remove"))
            f.sim.release(QStringLiteral("stop"));
        if (which == QLatin1String("watchdog"))
            f.app->_af_durdur();
    }

    void refresh_button_is_busy_until_its_query_returns()
    {
        CardsFixture f;
        ModernButton* b = f.app->_status_card->_refresh_btn;
        QCOMPARE(b->text(), QStringLiteral("⟳"));
        const int width = b->width();
        f.sim.hang(QStringLiteral("query"));
        CardsFixture::press(b);
        QVERIFY(!b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("…"));
        QCOMPARE(b->width(), width);
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("query")), 3);
        QApplication::processEvents();
        QVERIFY(!b->isEnabled());
        f.sim.release(QStringLiteral("query"));
        QTRY_VERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("⟳"));
    }

    // Only true lines about an old service.
    void install_tells_of_the_old_service_only_when_there_was_one_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << QString() << QStringList{QStringLiteral("ℹ Kurulu eski servis yoktu.")};
        QTest::newRow("stopped") << QStringLiteral("STOPPED") << QStringList{QStringLiteral("ℹ Eski servis silindi.")};
        QTest::newRow("running") << QStringLiteral("RUNNING")
                                 << QStringList{QStringLiteral("ℹ Eski servis durduruldu."),
                                                QStringLiteral("ℹ Eski servis silindi.")};
    }
    void install_tells_of_the_old_service_only_when_there_was_one()
    {
        QFETCH(QString, previous);
        QFETCH(QStringList, lines);
        CardsFixture f;
        if (!previous.isEmpty())
            f.sim.install(SVC, previous, image_of(f, 2));
        f.app->log->_flush();
        const qsizetype before = f.log_lines().size();
        f.app->_kalici_yukle();
        QTRY_VERIFY(logged(f, QStringLiteral("Servis başlatıldı!")));
        const QStringList job = f.log_lines().mid(before);
        QCOMPARE(job.filter(QStringLiteral("eski servis"), Qt::CaseInsensitive), lines);
    }

    // The interval box takes digits only and shows, once an edit is done,
    // the interval in use; that is what is saved. A running watchdog keeps
    // its interval, and the box takes no edits meanwhile.
    void interval_box_shows_the_interval_in_use_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters are not taken") << "abc" << "5";
        QTest::newRow("zero becomes the shortest interval") << "0" << "3";
        QTest::newRow("a number is kept") << "12" << "12";
        QTest::newRow("digits among letters") << "1a2" << "12";
        QTest::newRow("leading zeros dropped") << "007" << "7";
    }
    void interval_box_shows_the_interval_in_use()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CardsFixture f;
        IntervalBox* box = f.app->_af_card->_aralik_var;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->metin(), shown);
        QCOMPARE(saved(f).value(QStringLiteral("antifailover_aralik")).toString(), shown);

        f.app->_af_baslat();
        QVERIFY(logged(f, QStringLiteral("Anti-failover aktif. Kontrol aralığı: %1 sn").arg(shown)));
        QVERIFY(!box->isEnabled());
        f.app->_af_durdur();
        QVERIFY(box->isEnabled());
        QCOMPARE(box->metin(), shown);
    }

    // A watchdog switched on while the box holds a half-typed text shows,
    // and saves, the interval it took.
    void switch_on_ends_an_edit()
    {
        CardsFixture f;
        IntervalBox* box = f.app->_af_card->_aralik_var;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1"));
        QCOMPARE(box->metin(), QStringLiteral("1"));
        QCOMPARE(saved(f).value(QStringLiteral("antifailover_aralik")).toString(), QStringLiteral("3"));
        CardsFixture::press(f.app->_af_card->_baslat_btn);
        QCOMPARE(box->metin(), QStringLiteral("3"));
        QCOMPARE(saved(f).value(QStringLiteral("antifailover_aralik")).toString(), QStringLiteral("3"));
        QCOMPARE(saved(f).value(QStringLiteral("antifailover_aktif")).toBool(), true);
        f.app->_af_durdur();
    }
};

QTEST_MAIN(TestAppFeedback)
#include "tst_app_feedback.moc"
