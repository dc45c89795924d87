// The engine check as the window shows it: the notice at the top of the
// main panel while the engine folder holds no engine that can run, the
// refusals of every action that needs the engine (and none for the
// platform test), the notice following the folder on disk, and the import
// behind "Motor klasörünü seç…".
#include "cards_fixture.h"

#include "engine/antifailover.h"
#include "engine/engine_fixture.h"
#include "engine/engine_script.h"
#include "engine/engine_watch.h"
#include "engine/stepped_sleep.h"
#include "probe/mode_finder.h"
#include "ui/engine_notice.h"
#include "ui/finder_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/refusal_notice.h"
#include "ui/service_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QScrollArea>

using namespace ostrafen;
using cardtest::CardsFixture;
using cardtest::count_of;
using cardtest::sequence;

namespace {

QString engine_dir(const CardsFixture& f)
{
    return f.base() + QStringLiteral("/x86_64");
}

bool notice_shown(const CardsFixture& f)
{
    return f.app->_engine_notice->isVisible();
}

// The stand-in rule's engine, executable or not.
bool put_engine(const CardsFixture& f, bool executable = true)
{
    return enginefix::write_file(engine_dir(f) + QStringLiteral("/ostrafen.exe"), "#!/bin/sh\nexit 0\n", executable);
}

} // namespace

class TestEngineCheckApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // At start: the notice names the folder and what is missing, and the
    // log has the same in one warning right after the architecture line;
    // with an engine that can run there is neither.
    void notice_at_start_data()
    {
        QTest::addColumn<QString>("engine"); // present, missing, not-executable, windows-rules
        QTest::addColumn<QString>("detail");
        QTest::newRow("present") << "present" << QString();
        QTest::newRow("missing") << "missing" << METIN_SORUN_MOTOR_YOK;
        QTest::newRow("not executable") << "not-executable" << METIN_SORUN_CALISTIRILAMAZ;
        // The Windows build's rules on the same stand-in script.
        QTest::newRow("windows rules") << "windows-rules"
                                       << METIN_SORUN_PE_DEGIL + QStringLiteral("; ")
                + METIN_SORUN_SURUCU_YOK.arg(QStringLiteral("WinDivert.dll, WinDivert64.sys"));
    }
    void notice_at_start()
    {
        QFETCH(QString, engine);
        QFETCH(QString, detail);
        CardsFixture f(true, [engine](AppServices& s) {
            if (engine == QLatin1String("missing"))
                QFile::remove(s.paths.EXE_PATH);
            if (engine == QLatin1String("not-executable"))
                QFile::setPermissions(s.paths.EXE_PATH, QFile::ReadOwner | QFile::WriteOwner);
            if (engine == QLatin1String("windows-rules"))
                s.check_engine = motor_denetimi(MotorKurali::windows);
        });
        const QString folder = QDir::toNativeSeparators(engine_dir(f));
        const QStringList lines = f.log_lines();
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("ℹ Mimari: ")), qPrintable(lines.value(1)));
        const QStringList warnings = lines.filter(QStringLiteral("Motor bulunamadı"));
        if (detail.isEmpty()) {
            QVERIFY(!notice_shown(f));
            QVERIFY(warnings.isEmpty());
            return;
        }
        QVERIFY(notice_shown(f));
        EngineNotice* n = f.app->_engine_notice;
        QCOMPARE(n->title_text(), QStringLiteral("Motor bulunamadı: ") + folder);
        QCOMPARE(n->detail_text(), texts::MOTOR_EKSIKLER.arg(detail));
        QCOMPARE(n->advice_text(), METIN_MOTOR_NE_YAPMALI);
        QVERIFY(n->_sec_btn->isVisible() && n->_sec_btn->isEnabled());
        const QString summary = QStringLiteral("Motor bulunamadı: ") + folder + QStringLiteral(" — ") + detail
            + QStringLiteral(". ") + METIN_MOTOR_NE_YAPMALI;
        QCOMPARE(warnings, QStringList{QStringLiteral("⚠ ") + summary});
        QCOMPARE(lines.value(2), warnings.first());
        // Above the cards, across the panel.
        const QPoint at = n->mapTo(&f.root, QPoint(0, 0));
        QVERIFY(at.y() < f.app->_left_scroll->mapTo(&f.root, QPoint(0, 0)).y());
        QVERIFY(n->width() > f.root.width() / 2);
    }

    // With the engine gone since start, each action that needs it is
    // refused at its button with what is missing: no sc command, no engine
    // started, no search; the notice is up at once.
    void refused_without_engine_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("install") << "install";
        QTest::newRow("one-shot start") << "oneshot";
        QTest::newRow("finder search") << "finder";
    }
    void refused_without_engine()
    {
        QFETCH(QString, action);
        CardsFixture f;
        QVERIFY(!notice_shown(f));
        QVERIFY(QFile::remove(f.app->services().paths.EXE_PATH));
        ModernButton* at = action == QLatin1String("install") ? f.app->_service_card->_kalici_btn
            : action == QLatin1String("oneshot")              ? f.app->_oneshot_card->_tek_toggle_btn
                                                               : f.app->_finder_panel->_finder_btn;
        const QList<QStringList> before = sequence(f.sim.commands());
        CardsFixture::press(at);
        f.app->log->_flush();
        const QString reason = f.app->_motor->son().ozet();
        QVERIFY(reason.startsWith(QStringLiteral("Motor bulunamadı: ")));
        QVERIFY(reason.contains(METIN_SORUN_MOTOR_YOK));
        QCOMPARE(f.log_lines().last(), QStringLiteral("✗ ") + reason);
        QCOMPARE(f.app->_refusal->anchor(), static_cast<QWidget*>(at));
        QCOMPARE(f.app->_refusal->text(), reason);
        QVERIFY(notice_shown(f));
        QVERIFY(!f.app->_servis_kilidi->mesgul());
        QVERIFY(!f.app->_tek_launching);
        QVERIFY(!f.app->_finder->running());
        QVERIFY(!f.has_line(QStringLiteral("Kalıcı mod yükleniyor: "), true));
        QVERIFY(!f.has_line(QStringLiteral("Tek seferlik başlatılıyor: "), true));
        // A state query started now answers after any command a job would
        // have sent first.
        const qsizetype answered = f.log_lines().filter(QStringLiteral("Servis durumu")).size();
        f.app->_status_refresh();
        QTRY_COMPARE(f.log_lines().filter(QStringLiteral("Servis durumu")).size(), answered + 1);
        QCOMPARE(sequence(f.sim.commands()), before);
        QCOMPARE(enginetest::starts(f.base()), 0);
    }

    // The platform test needs no engine and runs as before.
    void platform_test_runs_without_engine()
    {
        CardsFixture f(true, [](AppServices& s) { QFile::remove(s.paths.EXE_PATH); });
        QVERIFY(notice_shown(f));
        PlatformCard* card = f.app->_platform_card;
        const QString before = card->_platform_suggest_kalici->text();
        CardsFixture::press(card->_platform_test_btn);
        QTRY_VERIFY(!card->test_running());
        QVERIFY(card->_platform_suggest_kalici->text() != before);
        QVERIFY(!f.app->_refusal->anchor());
        QCOMPARE(f.log_lines().filter(QStringLiteral("✗ Motor bulunamadı")).size(), 0);
    }

    // A failover that comes due with the engine gone says why, at `hata`,
    // and leaves the service alone: no stop, no delete, no create.
    void failover_refused_without_engine()
    {
        auto uyku = std::make_shared<SteppedSleep>();
        CardsFixture f(true, [uyku](AppServices& s) { s.sleep = SteppedSleep::fn(uyku); });
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("STOPPED"));
        QVERIFY(QFile::remove(f.app->services().paths.EXE_PATH));
        f.app->_af_baslat();
        QVERIFY(uyku->wait_for_sleepers());
        for (int i = 0; i < f.app->antifailover->max_hata(); ++i)
            QVERIFY(uyku->step());
        const QString reason =
            QStringLiteral("✗ ") + motoru_kontrol_et(engine_dir(f), QStringLiteral("x86_64"), BU_SISTEMIN_KURALI).ozet();
        QTRY_VERIFY(f.log_lines().contains(reason));
        const qsizetype due = f.log_lines().indexOf(QStringLiteral("✗ ") + METIN_AF_MAKSIMUM);
        QVERIFY(due >= 0 && due < f.log_lines().lastIndexOf(reason));
        QVERIFY(!f.has_line(QStringLiteral("Failover: "), true));
        QCOMPARE(sequence(f.sim.commands()), QList<QStringList>{});
        QTRY_VERIFY(notice_shown(f));
        f.app->_af_durdur();
        uyku->open();
        QTRY_COMPARE(f.app->antifailover->yasayan_dongu_sayisi(), 0);
    }

    // The notice follows the folder on disk, with no press: it comes when
    // the engine goes and goes as soon as the engine is back.
    void notice_follows_the_folder()
    {
        CardsFixture f;
        QVERIFY(!notice_shown(f));
        QVERIFY(QFile::remove(f.app->services().paths.EXE_PATH));
        QTRY_VERIFY(notice_shown(f));
        QVERIFY(put_engine(f, false));
        QTRY_COMPARE(f.app->_engine_notice->detail_text(), texts::MOTOR_EKSIKLER.arg(METIN_SORUN_CALISTIRILAMAZ));
        QVERIFY(notice_shown(f));
        QVERIFY(put_engine(f, true));
        QTRY_VERIFY(!notice_shown(f));
        // The whole folder gone, then back.
        QVERIFY(QDir(engine_dir(f)).removeRecursively());
        QTRY_COMPARE(f.app->_engine_notice->detail_text(), texts::MOTOR_EKSIKLER.arg(METIN_SORUN_KLASOR_YOK));
        QVERIFY(put_engine(f, true));
        QTRY_VERIFY(!notice_shown(f));
        f.app->log->_flush();
        QVERIFY(f.log_lines().contains(QStringLiteral("✓ Motor hazır: ") + QDir::toNativeSeparators(engine_dir(f))));
    }

    // "Motor klasörünü seç…": a good release is taken in and the same
    // window then installs the service from it; a bad one is refused at the
    // button and the engine folder keeps what it had; a cancelled dialog
    // does nothing.
    void import_data()
    {
        QTest::addColumn<QString>("release"); // good, bad, cancel
        QTest::newRow("good release") << "good";
        QTest::newRow("release without an executable engine") << "bad";
        QTest::newRow("dialog cancelled") << "cancel";
    }
    void import()
    {
        QFETCH(QString, release);
        auto chosen = std::make_shared<QString>();
        auto asked = std::make_shared<int>(0);
        CardsFixture f(true, [chosen, asked](AppServices& s) {
            QFile::setPermissions(s.paths.EXE_PATH, QFile::ReadOwner | QFile::WriteOwner);
            s.choose_engine_folder = [chosen, asked](QWidget*) {
                ++*asked;
                return *chosen;
            };
        });
        QVERIFY(notice_shown(f));
        QTemporaryDir unpacked;
        const QString rel = unpacked.filePath(QStringLiteral("Ostrafen motoru"));
        if (release != QLatin1String("cancel")) {
            *chosen = QDir::toNativeSeparators(rel);
            const QString script = enginetest::write_engine(rel, QStringLiteral("x86_64"), {});
            QVERIFY(!script.isEmpty());
            QVERIFY(enginetest::write_engine(rel, QStringLiteral("x86"), {}).size() > 0);
            QVERIFY(enginefix::write_file(rel + QStringLiteral("/x86_64/WinDivert.dll"), "dll"));
            if (release == QLatin1String("bad"))
                QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner));
        }
        const QStringList before = enginefix::snapshot(engine_dir(f));

        CardsFixture::press(f.app->_engine_notice->_sec_btn);
        QCOMPARE(*asked, 1);
        if (release == QLatin1String("cancel")) {
            QVERIFY(!f.app->_motor->aktariliyor());
            f.app->log->_flush();
            QVERIFY(!f.has_line(QStringLiteral("Motor klasörü denetleniyor"), true));
            QCOMPARE(enginefix::snapshot(engine_dir(f)), before);
            return;
        }
        QTRY_VERIFY(!f.app->_motor->aktariliyor());
        f.app->log->_flush();
        QVERIFY(f.log_lines().contains(QStringLiteral("◈ ") + METIN_AKTARIM_BASLADI.arg(*chosen)));
        if (release == QLatin1String("bad")) {
            const QString reason = METIN_AKTARIM_REDDEDILDI.arg(QDir::toNativeSeparators(rel + QStringLiteral("/x86_64"))
                                                                + QStringLiteral(": ") + METIN_SORUN_CALISTIRILAMAZ);
            QCOMPARE(f.log_lines().last(), QStringLiteral("✗ ") + reason);
            QCOMPARE(f.app->_refusal->anchor(), static_cast<QWidget*>(f.app->_engine_notice->_sec_btn));
            QCOMPARE(enginefix::snapshot(engine_dir(f)), before);
            QCOMPARE(QDir(f.base()).entryList({QStringLiteral(".x86*")}, QDir::AllEntries | QDir::Hidden), QStringList{});
            QVERIFY(notice_shown(f));
            QCOMPARE(f.app->_engine_notice->_sec_btn->text(), texts::MOTOR_KLASORU_SEC);
            QVERIFY(f.app->_engine_notice->_sec_btn->isEnabled());
            return;
        }
        QTRY_VERIFY(!notice_shown(f));
        QCOMPARE(enginefix::snapshot(engine_dir(f)), enginefix::snapshot(rel + QStringLiteral("/x86_64")));
        QCOMPARE(enginefix::snapshot(f.base() + QStringLiteral("/x86")), enginefix::snapshot(rel + QStringLiteral("/x86")));
        f.app->log->_flush();
        const QString taken = QDir::toNativeSeparators(engine_dir(f)) + QStringLiteral(", ")
            + QDir::toNativeSeparators(f.base() + QStringLiteral("/x86"));
        QVERIFY(f.log_lines().contains(QStringLiteral("✓ ") + METIN_AKTARIM_TAMAM.arg(taken)));
        // The same window installs the service now.
        CardsFixture::press(f.app->_service_card->_kalici_btn);
        QTRY_COMPARE(count_of(f.sim.commands(), QStringLiteral("create")), 1);
        QTRY_VERIFY(!f.app->_servis_kilidi->mesgul());
    }

    // The seam a scripted run drives the import by: the folder named in the
    // variable is offered in a question box first, and taken only on "Evet".
    void folder_variable_is_confirmed_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered yes") << true;
        QTest::newRow("answered no") << false;
    }
    void folder_variable_is_confirmed()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const QString folder = QDir::toNativeSeparators(dir.path());
        qputenv(ENGINE_FOLDER_VARIABLE, folder.toLocal8Bit());
        QString asked;
        // The box runs its own loop; it is answered from there once it shows.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            asked = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answer.start();
        const QString chosen = AppServices::real().choose_engine_folder(nullptr);
        qunsetenv(ENGINE_FOLDER_VARIABLE);
        QCOMPARE(asked, ENGINE_FOLDER_QUESTION_TITLE + QLatin1Char('|') + ENGINE_FOLDER_QUESTION.arg(folder));
        QCOMPARE(chosen, yes ? folder : QString());
    }
};

QTEST_MAIN(TestEngineCheckApp)
#include "tst_engine_check_app.moc"
