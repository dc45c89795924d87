// The problem report: its sections in order with the texts their sources
// give, the profile folder replaced wherever it appears, a long log in it
// whole, and the report made from the window (information tab and tray)
// against the sc simulator.
#include "cards_fixture.h"

#include "app/app_texts.h"
#include "app/problem_report.h"
#include "app/problem_reporter.h"
#include "app/tray_controller.h"
#include "app/tray_surface.h"
#include "engine/engine_check.h"
#include "engine/modes.h"
#include "engine/service_control.h"
#include "probe/mode_finder.h"
#include "ui/info_tab.h"
#include "ui/platform_card.h"

#include <QBuffer>
#include <QMenu>
#include <QSignalSpy>
#include <QStringDecoder>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

// Reads a saved report for comparison. Text mode turns Windows line ends into \n, so expected
// texts can use \n on any platform. A missing file or invalid UTF-8 gives a marker text instead,
// which then shows up in the message of the failed check.
QString read_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<missing>");
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works lazily, and storing the result as a QString makes it run here. With
    // `auto`, hasError() below would be asked before any byte was decoded.
    const QString text = utf8(f.readAll());
    return utf8.hasError() ? QStringLiteral("<not UTF-8>") : text;
}

QString report_text(const ProblemReport& report, const QStringList& log)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The time is fixed so the line with the creation time can be compared exactly. The log goes
    // in as a count and a function by index, so the report fetches its lines itself and needs no
    // joined text.
    report.write(buffer, QDateTime(QDate(2026, 12, 18), QTime(14, 5, 9)), log.size(),
                 [&log](qsizetype i) { return log.at(i); });
    return QString::fromUtf8(buffer.data());
}

// A tray that does nothing, so the window has its menu.
class QuietTray : public TraySurface {
public:
    void set_icon(const QIcon&) override {}
    void set_tool_tip(const QString&) override {}
    // Only remembers the pointer and does not own the menu; a test uses it to see that the window
    // handed one over.
    void set_menu(QMenu* menu) override { this->menu = menu; }
    void show_message(const QString&, const QString&, bool) override {}
    void on_click(std::function<void()>) override {}
    QMenu* menu = nullptr;
};

} // namespace

// The first three tests work on ProblemReport and plain texts, without a window. The last two
// build the whole window on CardsFixture and follow a report from the button or menu entry to the
// saved file.
class TestProblemReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void the_profile_folder_is_replaced_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The same folder in both slash spellings, used by most rows below.
        const QStringList ali{QStringLiteral("C:\\Users\\Ali Veli"), QStringLiteral("C:/Users/Ali Veli")};
        QTest::newRow("backslashes") << ali << "C:\\Users\\Ali Veli\\Downloads\\x86_64\\ostrafen.exe"
                                     << "%USERPROFILE%\\Downloads\\x86_64\\ostrafen.exe";
        QTest::newRow("forward slashes") << ali << "Dizin: C:/Users/Ali Veli/AppData" << "Dizin: %USERPROFILE%/AppData";
        // Neither listed spelling occurs literally in this text, so a plain search would miss it;
        // both kinds of slash have to match each other.
        QTest::newRow("mixed") << ali << "C:/Users\\Ali Veli/a" << "%USERPROFILE%/a";
        QTest::newRow("other case") << ali << "c:\\users\\ALI VELI\\x" << "%USERPROFILE%\\x";
        QTest::newRow("the folder itself") << ali << "Klasör: C:\\Users\\Ali Veli" << "Klasör: %USERPROFILE%";
        // Two occurrences in one line: replacing only the first would leave the folder readable at
        // the end.
        QTest::newRow("quoted, twice") << ali << "\"C:\\Users\\Ali Veli\\a.exe\" -5 C:\\Users\\Ali Veli"
                                       << "\"%USERPROFILE%\\a.exe\" -5 %USERPROFILE%";
        // The folder is a true prefix of this longer name. A match counts only where the folder's
        // name ends, otherwise another folder would be cut to "%USERPROFILE%oğlu".
        QTest::newRow("a longer name stays") << ali << "C:\\Users\\Ali Velioğlu\\x" << "C:\\Users\\Ali Velioğlu\\x";
        // Ş and ş lie outside ASCII, so the comparison has to ignore case for all letters and not
        // just A to Z.
        QTest::newRow("turkish letters in any case") << QStringList{QStringLiteral("C:\\Users\\Şükrü")}
                                                     << "C:\\USERS\\şükrü\\x" << "%USERPROFILE%\\x";
        // Two unrelated folders in one text, both replaced with the same marker.
        QTest::newRow("home and profile differ")
            << QStringList{QStringLiteral("/home/ali"), QStringLiteral("D:\\Profiller\\ali")}
            << "/home/ali/a ve D:\\Profiller\\ali\\b" << "%USERPROFILE%/a ve %USERPROFILE%\\b";
        // Bare roots and an empty entry have to be skipped: replacing "C:\" would alter nearly
        // every path in the report.
        QTest::newRow("a root is no profile") << QStringList{QStringLiteral("C:\\"), QStringLiteral("/"), QString()}
                                              << "C:\\Program Files\\Ostrafen" << "C:\\Program Files\\Ostrafen";
    }
    void the_profile_folder_is_replaced()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const ProblemReport report(folders);
        QCOMPARE(report.scrub(text), expected);
        // In a section and in the log alike.
        ProblemReport with_section(folders);
        with_section.add(QStringLiteral("B"), text);
        // The same text goes in once as a section and once as a log line, so a count of 2 shows
        // that both ways into the report replace the folder.
        QCOMPARE(report_text(with_section, {text}).count(expected), 2);
    }

    // Every section, in order, under its heading, then the log; a source
    // with nothing to say for the last test or search says so.
    void sections_in_order()
    {
        // The source for the last platform test is left unset on purpose; the expected text below
        // holds a fixed sentence in its place.
        ProblemReportSources s;
        s.panel = [] { return QStringLiteral("Sürüm: 4.0.0"); };
        s.system = [] { return QStringLiteral("Windows: 11"); };
        // Ends with a line break while the panel text does not, yet both must be followed by
        // exactly one blank line before the next heading.
        s.engine = [] { return QStringLiteral("ostrafen.exe: var\n"); };
        s.settings = [] { return QStringLiteral("{\n  \"kalici_mod_index\": 0\n}"); };
        s.finder = [] { return QStringLiteral("Alternatif 3"); };
        // The service text is passed separately from the sources, and still has to land between
        // the engine and the settings.
        const ProblemReport report = problem_report_from(s, QStringLiteral("Durum: running"), {});
        QCOMPARE(report_text(report, {QStringLiteral("[09:05:07] ℹ bir"), QStringLiteral("iki")}),
                 QStringLiteral("Ostrafen sorun raporu\n"
                                "Oluşturulma: 2026-12-18 14:05:09\n"
                                "\n"
                                "== Panel ==\nSürüm: 4.0.0\n\n"
                                "== Sistem ==\nWindows: 11\n\n"
                                "== Motor ==\nostrafen.exe: var\n\n"
                                "== Servis ==\nDurum: running\n\n"
                                "== Ayarlar (gui_config.json) ==\n{\n  \"kalici_mod_index\": 0\n}\n\n"
                                "== Son platform testi ==\nBu oturumda platform testi yapılmadı.\n\n"
                                "== Son mod araması ==\nAlternatif 3\n\n"
                                "== Canlı log (2 satır) ==\n"
                                "[09:05:07] ℹ bir\niki\n"));
    }

    void a_hundred_thousand_line_log_is_in_it_whole()
    {
        const ProblemReport report(QStringList{QStringLiteral("/home/ali")});
        const int n = 100000;
        // The lambda is called on the spot, so the list exists only while the report is written.
        const QString text = report_text(report, [n] {
            QStringList log;
            for (int i = 0; i < n; ++i)
                log << QStringLiteral("[09:05:07] ℹ %1 /home/ali/x").arg(i);
            return log;
        }());
        // The heading carries the line count, so finding it already shows that the report was told
        // of all 100000 lines.
        const qsizetype at = text.indexOf(QStringLiteral("== Canlı log (100000 satır) ==\n"));
        QVERIFY(at > 0);
        const QStringList lines = text.mid(at).split(QLatin1Char('\n')).mid(1);
        // mid(1) drops the heading. The text ends with a line break, so split() adds one empty
        // entry after the last line, which makes n + 1.
        QCOMPARE(lines.size(), n + 1);
        for (int i = 0; i < n; ++i) {
            if (lines.at(i) != QStringLiteral("[09:05:07] ℹ %1 %USERPROFILE%/x").arg(i))
                QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i).arg(lines.at(i))));
        }
    }

    // The report made by the window's button: the service read through sc
    // on the report's job, the settings file, the last test and search, and
    // the whole log, with the profile folder (here the fixture's folder,
    // which holds every path of the window) nowhere in it.
    void the_window_saves_a_report_data()
    {
        QTest::addColumn<bool>("from_tray");
        QTest::newRow("information tab") << false;
        QTest::newRow("tray menu") << true;
    }
    void the_window_saves_a_report()
    {
        QFETCH(bool, from_tray);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("rapor.txt"));
        // Shared between the test and the callback kept in the window's services, so what the
        // callback writes can be read here.
        auto asked = std::make_shared<QString>();
        // Filled when the window asks for its tray. It points to an object the window owns, so it
        // may be used only while the fixture lives.
        auto tray = std::make_shared<QuietTray*>(nullptr);
        CardsFixture f(true, [&](AppServices& s) {
            // Answers the save question without a dialog and records title and suggested name,
            // joined by "|", for the checks below.
            s.save_file_name = [path, asked](QWidget*, const QString& title, const QString& suggested) {
                *asked = title + QLatin1Char('|') + suggested;
                return path;
            };
            s.tray = [tray] {
                auto t = std::make_unique<QuietTray>();
                *tray = t.get();
                return t;
            };
        });
        f.app->_reporter->set_profile_folders([base = f.base()] { return QStringList{base}; });
        // Gives the simulator a running service whose command line holds the engine's path, so the
        // sc qc output in the report contains a folder that must be replaced.
        f.sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"),
                      servis_imaj_yolu(KALICI_MODLAR.at(0), f.app->services().paths.EXE_PATH));
        // Writes the settings file, so the settings section has something to show.
        f.app->_config_save();
        ReachResults results;
        // One outcome for each platform on the card, with only Discord failing, which gives the
        // line "Discord: BLOKLU" expected below.
        for (const PlatformEntry& e : f.app->_platform_card->platforms())
            results << ReachOutcome{e.name, e.name == QLatin1String("Discord") ? ReachFailure::Reset : ReachFailure::None,
                                    false, false};
        // Results are handed to the card directly, so no platform test has to run.
        f.app->_platform_card->_update(results);
        FinderSummary summary;
        summary.kind = FinderSummary::Kind::none_opened;
        summary.baseline_blocked = summary.blocked = {QStringLiteral("Discord")};
        summary.modes = {FinderModeResult{0, QStringLiteral("Ana Mod"), 0, true, {}},
                         FinderModeResult{1, QStringLiteral("Alternatif 1"), 0, false, {}}};
        // Announces a finished search without running one; the report must then show this summary.
        Q_EMIT f.app->_finder->finished(summary);

        // Set up before the report starts, so the finished signal cannot be missed.
        QSignalSpy done(f.app->_reporter, &ProblemReporter::finished);
        if (from_tray) {
            // Both parts are needed: the window must have created the tray and given it a menu.
            QVERIFY(*tray && (*tray)->menu);
            QAction* entry = f.app->_tray->action(TrayController::Entry::Rapor);
            QCOMPARE(entry->text(), QStringLiteral("Sorun raporu…"));
            entry->trigger();
        } else {
            f.app->_switch_tab(texts::TAB_BILGI);
            QCOMPARE(f.app->_info_tab->_report_btn->text(), QStringLiteral("Sorun raporu…"));
            CardsFixture::press(f.app->_info_tab->_report_btn);
        }
        QVERIFY2(asked->startsWith(QStringLiteral("Sorun Raporunu Kaydet|")), qPrintable(*asked));
        // The name must end in date, time and .txt, with nothing after it; the $ anchors that.
        QVERIFY2(asked->contains(QRegularExpression(QStringLiteral("ostrafen-sorun-raporu-\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\.txt$"))),
                 qPrintable(*asked));
        // The report is made by a job that takes its time, so this keeps the event loop running
        // until the signal arrives.
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(1).toBool(), true);

        const QString report = read_file(path);
        const QByteArray summary_text = summary.report().toUtf8();
        // The engine check's own verdict on the fixture's folder.
        const QString exe = f.app->services().paths.EXE_PATH;
        // The expected verdict is worked out by the engine check itself and scrubbed like the
        // report, so the test does not fix a text that depends on the system's rule.
        const QByteArray engine_line = (QStringLiteral("== Motor ==\n")
                                        + ProblemReport({f.base()}).scrub(
                                            motoru_kontrol_et(QFileInfo(exe).absolutePath(), QStringLiteral("x86_64"),
                                                              BU_SISTEMIN_KURALI).ozet()))
                                           .toUtf8();
        qsizetype at = 0;
        // Two entries point into engine_line and summary_text, so those arrays must stay alive and
        // unchanged until the loop ends.
        for (const char* heading : {"== Panel ==\nSürüm: 4.0.0\nDerleme: ", "== Sistem ==\nWindows: ",
                                    engine_line.constData(), "\nMimari: x86_64\nMotor klasörü: %USERPROFILE%", "\nostrafen.exe: var\nWinDivert.dll: yok\n",
                                    "== Servis ==\nDurum: running\n\nsc qc Ostrafen (çıkış kodu 0):\n",
                                    "BINARY_PATH_NAME", "\"%USERPROFILE%", "== Ayarlar (gui_config.json) ==\n{\n  \"kalici_mod_index\": 0,",
                                    "== Son platform testi ==\nPlatform testi — Discord: BLOKLU",
                                    "== Son mod araması ==\n", summary_text.constData(), "== Canlı log (",
                                    "ℹ Mimari: x86_64 | Dizin: %USERPROFILE%", "Sorun raporu hazırlanıyor…\n"}) {
            // Each search starts at the previous hit, so the list's order is checked as well. A
            // missing text gives -1, which is below `at` and fails the next check.
            const qsizetype next = report.indexOf(QString::fromUtf8(heading), at);
            QVERIFY2(next >= at, qPrintable(QStringLiteral("%1\n---\n%2").arg(QString::fromUtf8(heading), report)));
            at = next;
        }
        // One leftover path in any section or log line is enough to fail.
        QVERIFY2(!report.contains(f.base()), qPrintable(report));
        QTRY_VERIFY(f.has_line(QStringLiteral("Sorun raporu kaydedildi: ") + QDir::toNativeSeparators(path)));
    }

    // A second press while a report is being made is refused; a cancelled
    // question makes none.
    void one_report_at_a_time_and_cancel_makes_none()
    {
        QTemporaryDir out;
        // Empty at first, which stands for a cancelled question; the callback reads it at each
        // call, so the test can change the answer between two starts.
        auto answer = std::make_shared<QString>();
        CardsFixture f(true, [&](AppServices& s) {
            s.save_file_name = [answer](QWidget*, const QString&, const QString&) { return *answer; };
        });
        QSignalSpy done(f.app->_reporter, &ProblemReporter::finished);
        f.app->_reporter->start(); // cancelled
        QVERIFY(!f.app->_reporter->busy());

        *answer = out.filePath(QStringLiteral("r.txt"));
        f.sim.hang(QStringLiteral("query")); // the report's job waits on sc
        f.app->_reporter->start();
        QVERIFY(f.app->_reporter->busy());
        // Comes while the first report is certain to be unfinished, because its job is held in the
        // simulator until the release below.
        f.app->_reporter->start();
        QTRY_VERIFY(f.has_line(QStringLiteral("Sorun raporu zaten hazırlanıyor.")));
        f.sim.release(QStringLiteral("query"));
        // One signal for three starts: the cancelled one and the refused one announce nothing.
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(!f.app->_reporter->busy());
        QVERIFY(QFile::exists(*answer));
        // A single file in the folder means the refused start wrote nothing and no temporary file
        // was left behind.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestProblemReport)
#include "tst_problem_report.moc"
