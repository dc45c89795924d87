// The finder's part of the card on its own: the progress bar with its step
// and time-left estimate (on a test clock), the result line with what is
// still blocked, the table's marks, and the plain-text result.
#include "engine/modes.h"
#include "probe/mode_finder.h"
#include "ui/finder_panel.h"
#include "ui/finder_progress.h"
#include "ui/kit/palette.h"
#include "ui/kit/wrap_label.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace ostrafen;

namespace {

// Builds the summary of a successful search over seven modes. Only the first `tried` modes count
// as tried, and `best` must be one of them for the summary to make sense: the tests use 2 with 7
// and with 3.
FinderSummary found(int best, const QStringList& reached, int tried)
{
    FinderSummary s;
    s.kind = FinderSummary::Kind::found;
    s.baseline_blocked = s.blocked = {QStringLiteral("Discord"), QStringLiteral("YouTube"), QStringLiteral("Roblox")};
    for (int i = 0; i < 7; ++i) {
        FinderModeResult m{i, TEK_SEFERLIK_MODLAR.at(i).isim, 0, true, {}, i < tried};
        if (i == best)
            m.reached = reached;
        // Derived from the list so that the count and the names agree: two names give 2, and every
        // mode but the best gets 0.
        m.opened = int(m.reached.size());
        // With `tried` = 3, modes 0 and 2 ran, mode 1 was tried but its engine did not run, and
        // modes 3 to 6 were never tried. The table has to tell these last two cases apart.
        m.engine_ran = i < tried && i != 1; // mode 1's engine did not run
        s.modes << m;
    }
    s.best = s.candidate = best;
    return s;
}

} // namespace

class TestFinderPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void progress_shows_step_and_time_left_data()
    {
        QTest::addColumn<qint64>("elapsed"); // ms since the search began
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("line");
        // With no step finished there is no pace to measure, so the 45 seconds cannot come from
        // the elapsed time. The step shown is the one in progress, done + 1.
        QTest::newRow("baseline, nothing done yet") << qint64(0) << 0 << 10 << QStringLiteral("Adım 1/10 · yaklaşık 45 sn kaldı");
        // Two steps in 9000 ms is 4500 ms each; the eight left take 36000 ms, hence 36 seconds.
        QTest::newRow("paced by the steps done") << qint64(9000) << 2 << 10 << QStringLiteral("Adım 3/10 · yaklaşık 36 sn kaldı");
        // The total shrinks when the search stops early.
        QTest::newRow("after an early stop") << qint64(12000) << 3 << 5 << QStringLiteral("Adım 4/5 · yaklaşık 8 sn kaldı");
        // Nine steps in 10 ms leave about 1 ms for the last one, which must read as 1 second and
        // not 0.
        QTest::newRow("a part of a second rounds up") << qint64(10) << 9 << 10 << QStringLiteral("Adım 10/10 · yaklaşık 1 sn kaldı");
    }
    void progress_shows_step_and_time_left()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, line);
        // Starting at 1000 and not 0 shows that the panel subtracts the start time. In the 9000 ms
        // row, using the raw clock value of 10000 would give 40 seconds instead of 36.
        qint64 now = 1000;
        QWidget parent;
        FinderPanel panel(&parent, [] {}, [&now] { return now; });
        // Has to come before the clock is moved on, as the elapsed time counts from here.
        panel.set_running(true);
        // The parent is never shown, so isVisible() would be false for every child. isHidden()
        // tells whether the widget itself was hidden.
        QVERIFY(!panel._finder_progress->isHidden());
        now += elapsed;
        panel.show_step(done, total);
        panel.show_progress(QStringLiteral("Mod 2/7 — X test ediliyor…"));
        QCOMPARE(panel._finder_progress->_step->text(), line);
        QCOMPARE(panel._finder_progress->_bar->value(), done);
        QCOMPARE(panel._finder_progress->_bar->maximum(), total);
        QCOMPARE(panel._finder_progress->_text->text(), QStringLiteral("Mod 2/7 — X test ediliyor…"));
        // During a search the message belongs to the progress area; the result line takes such
        // text only once the search has stopped.
        QVERIFY(panel._finder_result->isHidden());
        panel.set_running(false);
        QVERIFY(panel._finder_progress->isHidden());
    }

    void result_names_what_is_left_data()
    {
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<int>("tried");
        QTest::addColumn<QString>("line");
        QTest::newRow("two of three, all tried")
            << QStringList{QStringLiteral("Discord"), QStringLiteral("Roblox")} << 7
            << QStringLiteral("En iyi mod: Alternatif 2  —  SNI Bypass (2/3 engelli platform açıldı). Hâlâ engelli: YouTube.");
        QTest::newRow("all three, the rest untried")
            << QStringList{QStringLiteral("Discord"), QStringLiteral("YouTube"), QStringLiteral("Roblox")} << 3
            << QStringLiteral("En iyi mod: Alternatif 2  —  SNI Bypass (3/3 engelli platform açıldı). Engelli platform kalmadı.");
    }
    void result_names_what_is_left()
    {
        QFETCH(QStringList, reached);
        QFETCH(int, tried);
        QFETCH(QString, line);
        QWidget parent;
        FinderPanel panel(&parent, [] {});
        // Starting and stopping puts the panel in the state after a search, in which
        // `show_progress` writes to the result line.
        panel.set_running(true);
        panel.set_running(false);
        panel.show_progress(line); // the verdict, as the finder says it at its end
        panel.show_result(found(2, reached, tried));
        QCOMPARE(panel._finder_result->text(), line);
        QVERIFY(!panel._finder_result->isHidden());
        QCOMPARE(panel._finder_result->palette().color(QPalette::WindowText), C::green);
        // "En iyi mod" once: the table marks the best with a star only.
        int mentions = 0;
        // Each label adds 1 if it contains the phrase, so a second label repeating it would make
        // the total 2.
        for (const QLabel* l : panel.findChildren<QLabel*>())
            mentions += l->text().contains(QStringLiteral("En iyi mod"));
        QCOMPARE(mentions, 1);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(panel._rows.size(), std::size_t(7));
        QCOMPARE(panel._rows[1].count->text(), QStringLiteral("çalışmadı"));
        QCOMPARE(panel._rows[2].mark->text(), QStringLiteral("★"));
        // With `tried` = 3, exactly rows 3 to 6 must say "denenmedi"; with 7, none may. Row 1 was
        // tried, so its failed engine must not be shown as untried.
        for (std::size_t i = 0; i < panel._rows.size(); ++i)
            QCOMPARE(panel._rows[i].count->text() == QStringLiteral("denenmedi"), int(i) >= tried);
        QCOMPARE(panel.last_result_text().split(QLatin1Char('\n')).first(), line);
        // The verdict plus seven further lines makes 8. A line break at the very end would add an
        // empty ninth piece and fail here.
        QCOMPARE(panel.last_result_text().split(QLatin1Char('\n')).size(), 8);
    }

    // How a search ended without a result (a cancel) stands on the result
    // line, in place of the last one.
    void an_end_without_a_result()
    {
        QWidget parent;
        FinderPanel panel(&parent, [] {});
        panel.set_running(true);
        panel.show_progress(QStringLiteral("Motor kapalıyken temel test yapılıyor…"));
        QVERIFY(panel._finder_result->isHidden());
        panel.set_running(false);
        panel.show_progress(QStringLiteral("Otomatik mod arama iptal edildi."));
        QCOMPARE(panel._finder_result->text(), QStringLiteral("Otomatik mod arama iptal edildi."));
        QVERIFY(!panel._finder_result->isHidden());
        // No summary was handed over through `show_result`, so there is nothing for the table to
        // show.
        QVERIFY(panel._finder_table->isHidden());
    }
};

QTEST_MAIN(TestFinderPanel)
#include "tst_finder_panel.moc"
