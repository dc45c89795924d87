// The one-shot card in the window, against the engine stand-in: the log of
// a session, start and stop, the running test, launch failures, two quick
// presses, and what closing the window does to a running engine.
#include "cards_fixture.h"

#include "engine/engine_script.h"
#include "engine/engine_watch.h"
#include "engine/modes.h"
#include "engine/oneshot_session.h"
#include "engine/service_texts.h"
#include "ui/kit/palette.h"
#include "ui/oneshot_card.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

const QString START = QStringLiteral("▶  Başlat");
const QString STOP = QStringLiteral("■  Çalışıyor — Durdur");

struct Oneshot : CardsFixture {
    // Writes this window's engine with the stand-in's switches.
    void engine(const QStringList& env, const QString& prelude = {})
    {
        enginetest::write_engine(base(), QStringLiteral("x86_64"), env, prelude);
    }
    ModernButton* button() const { return app->_oneshot_card->_tek_toggle_btn; }
    // An executable file whose interpreter does not exist: the engine
    // check passes, the launch fails.
    static bool unstartable(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("#!/yok/boyle/bir/kabuk\n") < 0)
            return false;
        f.close();
        return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void press() const { CardsFixture::press(button()); }
    bool shows_stop() const { return button()->text() == STOP && button()->bg_color() == C::red_dark; }
    bool shows_start() const { return button()->text() == START && button()->bg_color() == C::cyan_dark; }
    int count(const QString& msg) const
    {
        int n = 0;
        for (const QString& l : log_lines())
            n += l.mid(2) == msg;
        return n;
    }
    QJsonArray engine_args() const
    {
        QFile f(base() + QStringLiteral("/args.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("args")).toArray();
    }
};

const QString BASLATILIYOR_ANA = QStringLiteral("◈ Tek seferlik başlatılıyor: Ana Mod  —  Önerilen");

} // namespace

class TestOneshotCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engine_that_prints_nothing_and_exits()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_LINES=0")});
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        QCOMPARE(f.lines_from(QStringLiteral("Tek seferlik başlatılıyor: Ana Mod  —  Önerilen")),
                 (QStringList{BASLATILIYOR_ANA, QStringLiteral("✓ Ostrafen çalışıyor."),
                              QStringLiteral("⚠ Ostrafen oturumu sona erdi.")}));
        QVERIFY(f.shows_start());
        // The ended process stays in the field, reading not running.
        QVERIFY(f.app->tek_seferlik_proses);
        QVERIFY(!f.app->_tek_running());
        // The engine got the mode's arguments in its own folder.
        QCOMPARE(f.engine_args().size(), 11);
    }

    void engine_lines_reach_the_log_stripped()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_LINES=8")});
        f.app->_oneshot_card->set_selected_index(6);
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        // Padded lines without their padding, blank ones gone, lone CRs
        // splitting lines, code page 1254 decoded; all at bilgi.
        QCOMPARE(f.lines_from(QStringLiteral("Tek seferlik başlatılıyor: Alternatif 6  —  Güçlü Bypass")),
                 (QStringList{QStringLiteral("◈ Tek seferlik başlatılıyor: Alternatif 6  —  Güçlü Bypass"),
                              QStringLiteral("✓ Ostrafen çalışıyor."),
                              QStringLiteral("ℹ Ostrafen 4.0 paket motoru başlatılıyor"),
                              QStringLiteral("ℹ Argümanlar: -9"), QStringLiteral("ℹ WinDivert sürücüsü açıldı"),
                              QStringLiteral("ℹ İmza gizleme etkin"), QStringLiteral("ℹ Bağlantı filtresi hazır"),
                              QStringLiteral("ℹ Paketler işleniyor..."),
                              QStringLiteral("⚠ Ostrafen oturumu sona erdi.")}));
    }

    void start_then_stop()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        QVERIFY(f.shows_start());
        f.press();
        QTRY_VERIFY(f.shows_stop());
        QVERIFY(f.app->_tek_running());
        const qint64 pid = f.app->tek_seferlik_proses->pid();
        QVERIFY(enginetest::alive(pid));

        // A start while it runs is refused.
        f.app->_tek_baslat();
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), QStringLiteral("⚠ Zaten çalışan bir oturum var. Önce durdurun."));

        f.press(); // stop: no waiting for the engine
        QVERIFY(!f.app->tek_seferlik_proses);
        QVERIFY(f.shows_start());
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), QStringLiteral("⚠ Tek seferlik oturum durduruldu."));
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        QCOMPARE(f.lines_from(QStringLiteral("Tek seferlik oturum durduruldu.")),
                 (QStringList{QStringLiteral("⚠ Tek seferlik oturum durduruldu."),
                              QStringLiteral("⚠ Ostrafen oturumu sona erdi.")}));
        QTRY_VERIFY(!enginetest::alive(pid));
        QVERIFY(f.shows_start());

        // A stop with nothing running only says so.
        f.app->_tek_durdur();
        f.app->log->_flush();
        QCOMPARE(f.log_lines().last(), QStringLiteral("⚠ Çalışan bir oturum bulunamadı."));
        QVERIFY(f.shows_start());
    }

    void stop_then_immediate_restart()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.shows_stop());
        // Counted below: the engine notes its start a moment after it runs,
        // and a stop before that would leave one start unnoted.
        QTRY_COMPARE(enginetest::starts(f.base()), 1);
        const qint64 old_pid = f.app->tek_seferlik_proses->pid();
        f.press(); // stop
        f.press(); // start again before the old session's end has arrived
        QVERIFY(!f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        // The old job's late end line arrives and renders the new session.
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        QTRY_COMPARE(f.count(QStringLiteral("Ostrafen çalışıyor.")), 2);
        QTRY_VERIFY(f.shows_stop());
        QVERIFY(f.app->_tek_running());
        QVERIFY(f.app->tek_seferlik_proses->pid() != old_pid);
        QTRY_VERIFY(!enginetest::alive(old_pid));
        QTRY_COMPARE(enginetest::starts(f.base()), 2); // the script notes its start a moment later
        QCOMPARE(f.count(QStringLiteral("Ostrafen oturumu sona erdi.")), 1);
        // And the first refresh after it keeps showing the running session.
        f.app->_apply_status(QStringLiteral("stopped"));
        QVERIFY(f.shows_stop());
        f.press();
        QVERIFY(f.shows_start());
        QTRY_COMPARE(f.count(QStringLiteral("Ostrafen oturumu sona erdi.")), 2);
    }

    void changing_the_mode_while_it_runs()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.shows_stop());
        QTRY_COMPARE(f.engine_args().size(), 11); // mode 0
        QComboBox* combo = f.app->_oneshot_card->_tek_combo;
        combo->setFocus();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 6);
        QCOMPARE(f.app->_oneshot_card->_tek_desc_lbl->text(), QStringLiteral("En agresif mod. DNS değiştirmez."));
        // The running engine keeps its arguments and keeps running.
        QVERIFY(f.app->_tek_running());
        QCOMPARE(f.engine_args().size(), 11);
        QCOMPARE(enginetest::starts(f.base()), 1);
        // The next start takes the new mode.
        f.press();
        f.press();
        QTRY_COMPARE(f.engine_args(), (QJsonArray{QStringLiteral("-9")}));
        QTRY_VERIFY(f.shows_stop());
        f.press();
    }

    void session_that_ended_restarts_with_one_press()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_LINES=0")});
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        QVERIFY(f.app->tek_seferlik_proses);
        QVERIFY(f.shows_start());
        f.press();
        QTRY_COMPARE(f.count(QStringLiteral("Ostrafen oturumu sona erdi.")), 2);
        QCOMPARE(f.count(QStringLiteral("Tek seferlik başlatılıyor: Ana Mod  —  Önerilen")), 2);
        QCOMPARE(f.count(QStringLiteral("Çalışan bir oturum bulunamadı.")), 0);
        QCOMPARE(enginetest::starts(f.base()), 2);
    }

    // Without the engine file nothing is started: one error line naming
    // the folder and what is missing.
    void missing_engine()
    {
        Oneshot f;
        QVERIFY(QFile::remove(f.app->services().paths.EXE_PATH));
        f.press();
        f.app->log->_flush();
        const QString error = QStringLiteral("✗ ") + f.app->_motor->son().ozet();
        QVERIFY(error.startsWith(QStringLiteral("✗ Motor bulunamadı: ")));
        QCOMPARE(f.log_lines().last(), error);
        QVERIFY(!f.has_line(QStringLiteral("Tek seferlik başlatılıyor: "), true));
        QVERIFY(!f.app->_tek_launching);
        QVERIFY(f.shows_start());
        QVERIFY(!f.app->tek_seferlik_proses);
        // Pressing again checks again.
        f.press();
        f.app->log->_flush();
        QCOMPARE(f.log_lines().filter(error).size(), 2);
        QCOMPARE(f.count(QStringLiteral("Zaten çalışan bir oturum var. Önce durdurun.")), 0);
    }

    // A file that passes the check but cannot be started (its interpreter
    // is missing) is a launch failure.
    void engine_that_cannot_start()
    {
        Oneshot f;
        QVERIFY(f.unstartable(f.app->services().paths.EXE_PATH));
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Başlatma hatası: "), true));
        const QStringList tail = f.lines_from(QStringLiteral("Tek seferlik başlatılıyor: Ana Mod  —  Önerilen"));
        QCOMPARE(tail.size(), 2);
        QVERIFY(tail.at(1).startsWith(QStringLiteral("✗ Başlatma hatası: ")));
        QVERIFY(tail.at(1).size() > QStringLiteral("✗ Başlatma hatası: ").size());
        QVERIFY(f.shows_start());
        QVERIFY(!f.app->tek_seferlik_proses);
        // Pressing again tries again.
        f.press();
        QTRY_COMPARE(f.log_lines().filter(QStringLiteral("Başlatma hatası: ")).size(), 2);
        QCOMPARE(f.count(QStringLiteral("Zaten çalışan bir oturum var. Önce durdurun.")), 0);
        QVERIFY(!f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
    }

    void failed_launch_keeps_the_ended_session()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_LINES=0")});
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        const std::shared_ptr<TekSeferlikProses> ended = f.app->tek_seferlik_proses;
        // There, but no longer startable.
        QVERIFY(f.unstartable(f.base() + QStringLiteral("/x86_64/ostrafen.exe")));
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Başlatma hatası: "), true));
        QCOMPARE(f.app->tek_seferlik_proses, ended);
        QVERIFY(f.shows_start());
    }

    void two_quick_presses_start_one_engine()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        f.press(); // before the first launch has created its process
        f.app->log->_flush();
        QCOMPARE(f.log_lines().mid(f.log_lines().size() - 2),
                 (QStringList{BASLATILIYOR_ANA, QStringLiteral("⚠ Zaten çalışan bir oturum var. Önce durdurun.")}));
        QTRY_VERIFY(f.shows_stop());
        QTRY_COMPARE(enginetest::starts(f.base()), 1);
        QTRY_COMPARE(f.count(QStringLiteral("Ostrafen çalışıyor.")), 1);
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        QCOMPARE(enginetest::starts(f.base()), 1);
    }

    void state_applications_render_the_button()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.shows_stop());
        f.app->_apply_status(QStringLiteral("running"));
        QVERIFY(f.shows_stop());
        f.press();
        QTRY_VERIFY(f.has_line(QStringLiteral("Ostrafen oturumu sona erdi.")));
        f.app->_apply_status(QStringLiteral("running"));
        QVERIFY(f.shows_start());
    }

    void closing_the_window_ends_a_running_engine()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.shows_stop());
        const std::shared_ptr<TekSeferlikProses> session = f.app->tek_seferlik_proses;
        const qint64 pid = session->pid();
        QVERIFY(enginetest::alive(pid));
        f.app.reset();
        // The kill was issued before the window was gone: the program may end
        // right after (main does not wait for anything).
        QVERIFY(session->kill_and_wait(std::chrono::milliseconds(0)));
        QTRY_VERIFY(!enginetest::alive(pid));
    }

    void closing_the_window_during_a_launch_ends_the_engine()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        const std::shared_ptr<TekSeferlikProses> launching = f.app->_tek_launching;
        QVERIFY(launching);
        f.app.reset(); // the process may not exist yet
        QVERIFY(launching->kill_and_wait(std::chrono::milliseconds(0)));
        // Either the launch was given up before the engine was created, or
        // the engine it created was ended at once.
        QTRY_VERIFY(!launching->running());
        const qint64 pid = launching->pid();
        QCOMPARE(enginetest::starts(f.base()) > 0 || pid > 0, pid > 0);
        if (pid > 0)
            QTRY_VERIFY(!enginetest::alive(pid));
    }

    void closing_the_window_after_a_stop_ends_the_old_engine()
    {
        Oneshot f;
        f.engine({QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.shows_stop());
        const std::shared_ptr<TekSeferlikProses> session = f.app->tek_seferlik_proses;
        f.press(); // the kill is on its way to the session's thread
        f.app.reset();
        QVERIFY(session->kill_and_wait(std::chrono::milliseconds(0)));
        QTRY_VERIFY(!enginetest::alive(session->pid()));
    }
};

QTEST_MAIN(TestOneshotCard)
#include "tst_oneshot_card.moc"
