// Which service state changes the tray tells the user about, and the texts
// of every notice and of the tooltip.
#include "app/tray_notices.h"

#include <QTest>

using namespace ostrafen;

// Lets a test table hold a TrayNotice in a column, which texts_data() fills and texts() fetches.
// The macro has to stand outside any namespace, so the type is written with its full name.
Q_DECLARE_METATYPE(ostrafen::TrayNotice)

namespace {

// "user" stands for a stop or removal the user started; every other word is
// an applied state.
QStringList run(const QStringList& events)
{
    // A new object for each call: what it remembers carries over from word to word within one row,
    // never from one row to the next.
    ServiceNotices n;
    QStringList out;
    for (const QString& e : events) {
        if (e == QLatin1String("user")) {
            // The request itself adds nothing to the result; it only affects how the states after
            // it are judged.
            n.user_stop_requested();
            continue;
        }
        // A state without a notice leaves no entry, so the result is usually shorter than the
        // events. The prefix puts the warning flag into the text, so one string comparison checks
        // both.
        if (const auto notice = n.state_applied(e))
            out << (notice->warning ? QStringLiteral("! ") : QStringLiteral("i ")) + notice->text;
    }
    return out;
}

// The ending is the label of the state in which the loss was noticed, so the constant a row
// expects also tells which event raised the notice.
const QString LEFT_STOPPED = QStringLiteral("! Servis kendiliğinden durdu: DURDURULDU");
const QString LEFT_STOPPING = QStringLiteral("! Servis kendiliğinden durdu: DURDURULUYOR…");
const QString LEFT_GONE = QStringLiteral("! Servis kendiliğinden durdu: KURULU DEĞİL");
const QString BACK = QStringLiteral("i Servis yeniden çalışıyor.");

} // namespace

// Qt Test pairs each slot with the one named like it plus _data, and runs the slot once for every
// row that one adds.
class TestTrayNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void service_states_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("notices");
        // Splits at every single space, so a doubled space would feed an empty word to run() as a
        // state.
        const auto L = [](const char* s) { return QString::fromUtf8(s).split(QLatin1Char(' ')); };
        QTest::newRow("first answers say nothing") << L("running") << QStringList{};
        QTest::newRow("first answer stopped") << L("stopped") << QStringList{};
        QTest::newRow("steady running") << L("running running running") << QStringList{};
        QTest::newRow("unexpected stop") << L("running stopped") << QStringList{LEFT_STOPPED};
        // The notice comes with "stopping" and carries its label; the two "stopped" that follow
        // belong to the same loss and stay silent.
        QTest::newRow("unexpected stop through stopping, one notice")
            << L("running stopping stopped stopped") << QStringList{LEFT_STOPPING};
        QTest::newRow("service deleted behind our back") << L("running not_installed") << QStringList{LEFT_GONE};
        QTest::newRow("user's stop") << L("running user stopping stopped") << QStringList{};
        // The late "running" must not use up the request, or the "stopped" after it would be
        // reported as unasked.
        QTest::newRow("user's stop, a late running query in between")
            << L("running user running stopped") << QStringList{};
        QTest::newRow("user's removal") << L("running user not_installed") << QStringList{};
        // The return is announced only after a reported loss; this stop was silent, so the start
        // is too.
        QTest::newRow("user's stop then user's start") << L("running user stopped running") << QStringList{};
        QTest::newRow("stop and back") << L("running stopped running") << QStringList{LEFT_STOPPED, BACK};
        // "starting" does not count as back. The first "running" after it gives the notice and the
        // second adds nothing.
        QTest::newRow("back only once") << L("running stopped starting running running")
                                        << QStringList{LEFT_STOPPED, BACK};
        QTest::newRow("twice lost, twice back")
            << L("running stopped running stopping running") << QStringList{LEFT_STOPPED, BACK, LEFT_STOPPING, BACK};
        // A query that could not run says nothing about the service.
        QTest::newRow("unknown passed over") << L("running unknown running unknown") << QStringList{};
        QTest::newRow("unknown between running and stopped")
            << L("running unknown stopped") << QStringList{LEFT_STOPPED};
        // A request made while the service was not running is used up by the
        // next state, so it cannot hide a later unasked stop.
        QTest::newRow("old request does not hide a later stop")
            << L("stopped user not_installed running stopped") << QStringList{LEFT_STOPPED};
        // The user's removal also drops the pending return: without "user not_installed" the last
        // "running" would give BACK, as in "stop and back".
        QTest::newRow("user's removal after an unasked stop: no 'back'")
            << L("running stopped user not_installed running") << QStringList{LEFT_STOPPED};
    }
    void service_states()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, notices);
        // Compares the whole lists, so a surplus, missing or misplaced notice fails the row.
        QCOMPARE(run(events), notices);
    }

    void texts_data()
    {
        QTest::addColumn<TrayNotice>("notice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        // Qt Test stores a plain literal as a QString, which fits the type of the "text" column.
        QTest::newRow("failover names the new mode")
            << failover_notice(QStringLiteral("Alternatif 2")) << "Anti-Failover servisi Alternatif 2 moduyla yeniden kurdu."
            << true;
        QTest::newRow("platform test, all reachable")
            << platform_test_notice({{QStringLiteral("Discord"), ReachFailure::None}, {QStringLiteral("YouTube"), ReachFailure::None}})
            << "Platform testi bitti: 2/2 erişilebilir." << false;
        // One of three results is None, hence 1/3, and the other two are listed by name. Blocked
        // platforms do not turn the notice into a warning.
        QTest::newRow("platform test, two blocked")
            << platform_test_notice({{QStringLiteral("Discord"), ReachFailure::Refused},
                                     {QStringLiteral("Steam"), ReachFailure::None},
                                     {QStringLiteral("YouTube"), ReachFailure::Refused}})
            << "Platform testi bitti: 1/3 erişilebilir — bloklu: Discord, YouTube" << false;
        QTest::newRow("mode search") << mode_search_notice(QStringLiteral("Alternatif 4 çalışıyor."))
                                     << "Mod arama bitti: Alternatif 4 çalışıyor." << false;
    }
    void texts()
    {
        QFETCH(TrayNotice, notice);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        // The title is the same for every notice, so it is checked here and has no column.
        QCOMPARE(notice.title, QStringLiteral("Ostrafen"));
        QCOMPARE(notice.text, text);
        QCOMPARE(notice.warning, warning);
    }

    void tool_tip_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("tek");
        QTest::addColumn<bool>("af");
        QTest::addColumn<QString>("tip");
        // Until the first answer the state word is not shown: "unknown" reads as checking here,
        // but as BİLİNMİYOR in the row where answered is true.
        QTest::newRow("before the first answer") << false << "unknown" << false << false
                                                 << "Ostrafen — Kontrol ediliyor…";
        QTest::newRow("running") << true << "running" << false << false << "Ostrafen — ÇALIŞIYOR";
        QTest::newRow("unknown") << true << "unknown" << false << false << "Ostrafen — BİLİNMİYOR";
        QTest::newRow("outside the vocabulary") << true << "x" << false << false << "Ostrafen — ?";
        QTest::newRow("one-shot on") << true << "not_installed" << true << false
                                     << "Ostrafen — KURULU DEĞİL\nTek Seferlik çalışıyor";
        QTest::newRow("watchdog on") << true << "stopped" << false << true
                                     << "Ostrafen — DURDURULDU\nAnti-Failover aktif";
        // Both extras share the second line, joined by a dot with two spaces on either side; with
        // neither on, the tip has no second line.
        QTest::newRow("both on") << true << "starting" << true << true
                                 << "Ostrafen — BAŞLATILIYOR…\nTek Seferlik çalışıyor  ·  Anti-Failover aktif";
    }
    void tool_tip()
    {
        QFETCH(bool, answered);
        QFETCH(QString, state);
        QFETCH(bool, tek);
        QFETCH(bool, af);
        QFETCH(QString, tip);
        QCOMPARE(tray_tool_tip(answered, state, tek, af), tip);
    }
};

// Supplies main(). The class with Q_OBJECT is defined in this .cpp, so its moc output has to be
// included after it.
QTEST_MAIN(TestTrayNotices)
#include "tst_tray_notices.moc"
