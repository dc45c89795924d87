// The mode finder in the window, against the engine stand-in and a network
// that is only a function of which engine runs: blocked names answer only
// while the engine runs with the arguments of a mode that opens them. The
// pick and what follows it (both drop-downs, the settings, the question,
// the install), the button while it runs, cancel and window close in the
// middle of a run, and the refusals.
#include "cards_fixture.h"

#include "engine/engine_script.h"
#include "engine/modes.h"
#include "engine/service_lock.h"
#include "probe/censor_standin.h"
#include "probe/mode_finder.h"
#include "ui/finder_panel.h"
#include "ui/oneshot_card.h"
#include "ui/kit/palette.h"
#include "ui/platform_card.h"
#include "ui/test_summary_label.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/wrap_label.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <atomic>
#include <condition_variable>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

const QString FIND = QStringLiteral("✦  Otomatik Mod Bul");
const QString CANCEL = QStringLiteral("■  İptal");
const QSet<QString> BLOCKED{QStringLiteral("discord.com"), QStringLiteral("www.youtube.com"),
                            QStringLiteral("www.roblox.com")};

// The stand-in network. Any thread; a test may hold every answer back.
struct Net {
    QString args_file;
    std::map<int, QSet<QString>> opens; // mode → blocked hosts it opens
    std::mutex mutex;
    std::condition_variable cv;
    bool hold = false;

    // The mode of the engine that runs now, or -1.
    int engine_mode() const
    {
        QFile f(args_file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        // Only while that engine still runs (its /proc entry, not a zombie):
        // a test after the search has no engine of the finder's behind it.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(o.value(QStringLiteral("pid")).toInteger()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray st = stat.readAll();
        const qsizetype close = st.lastIndexOf(')');
        if (close < 0 || close + 2 >= st.size() || st.at(close + 2) == 'Z')
            return -1;
        QStringList args;
        for (const auto& a : o.value(QStringLiteral("args")).toArray())
            args << a.toString();
        for (qsizetype i = 0; i < TEK_SEFERLIK_MODLAR.size(); ++i) {
            if (TEK_SEFERLIK_MODLAR.at(i).argumanlar == args)
                return int(i);
        }
        return -1;
    }
    bool reachable(const QString& host)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [this] { return !hold; });
        }
        if (!BLOCKED.contains(host))
            return true;
        const auto it = opens.find(engine_mode());
        return it != opens.end() && it->second.contains(host);
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            hold = false;
        }
        cv.notify_all();
    }
};

Connector connector_of(const std::shared_ptr<Net>& n)
{
    if (!n)
        return {};
    return make_connector([n](const ProbeTarget& t, std::chrono::milliseconds) {
        return ProbeOutcome{n->reachable(t.host) ? ReachFailure::None : ReachFailure::TimedOut, false};
    });
}

struct FinderWindow : CardsFixture {
    std::shared_ptr<Net> net;

    // The stand-in network `n`, or `connector` when there is none.
    // `prelude` runs in each engine's script before the stand-in takes over.
    explicit FinderWindow(std::shared_ptr<Net> n, const QStringList& engine_env = {}, Connector connector = {},
                          const QString& prelude = {},
                          const std::function<void(AppServices&)>& adjust = {})
        : CardsFixture(true,
                       [c = n ? connector_of(n) : connector, adjust](AppServices& s) {
                           s.connect_platform = c;
                           if (adjust)
                               adjust(s);
                       })
        , net(n ? std::move(n) : std::make_shared<Net>())
    {
        net->args_file = base() + QStringLiteral("/args.json");
        // The prelude notes each engine's id: the script execs the stand-in.
        enginetest::write_engine(base(), QStringLiteral("x86_64"), engine_env,
                                 QStringLiteral("echo $$ >> %1\n").arg(enginetest::quoted(base() + QStringLiteral("/pids")))
                                     + prelude);
    }
    ~FinderWindow() { net->release(); }

    ModernButton* button() const { return app->_finder_panel->_finder_btn; }
    void press() const { CardsFixture::press(button()); }
    QList<qint64> pids() const
    {
        QFile f(base() + QStringLiteral("/pids"));
        QList<qint64> out;
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    out << l.trimmed().toLongLong();
        }
        return out;
    }
    bool any_engine_alive() const
    {
        for (qint64 pid : pids())
            if (enginetest::alive(pid))
                return true;
        return false;
    }
    bool last_line_is(const QString& msg) const
    {
        app->log->_flush();
        return log_lines().last().mid(2) == msg;
    }
};

} // namespace

class TestModeFinderCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void finds_selects_and_offers_the_best_data()
    {
        QTest::addColumn<int>("best");
        QTest::addColumn<bool>("install");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("tried"); // modes run before the search stops
        // Mode 2 opens everything: the modes after it are not tried.
        QTest::newRow("mode 2 opens all three; no install") << 2 << false << 3 << 3;
        QTest::newRow("tie between 3 and 5 goes to 3; install") << 3 << true << 2 << 7;
        // The first mode of the list is a pick like any other.
        QTest::newRow("Ana Mod alone opens one; no install") << 0 << false << 1 << 7;
    }
    void finds_selects_and_offers_the_best()
    {
        QFETCH(int, best);
        QFETCH(bool, install);
        QFETCH(int, opened);
        QFETCH(int, tried);
        auto net = std::make_shared<Net>();
        if (best == 2)
            net->opens = {{0, {QStringLiteral("discord.com")}}, {2, BLOCKED}};
        else if (best == 3)
            net->opens = {{3, {QStringLiteral("discord.com"), QStringLiteral("www.roblox.com")}},
                          {5, {QStringLiteral("www.youtube.com"), QStringLiteral("www.roblox.com")}}};
        else
            net->opens = {{0, {QStringLiteral("www.roblox.com")}}};
        FinderWindow f(net);
        f.rec->answer = install;
        // Both lists start elsewhere, so that the pick shows.
        f.app->_service_card->_kalici_combo->setCurrentIndex(best + 1);
        f.app->_oneshot_card->_tek_combo->setCurrentIndex(best + 1);
        QCOMPARE(f.button()->text(), FIND);
        QCOMPARE(f.button()->bg_color(), ModernButton::style_row(QStringLiteral("ghost")).bg);
        // As wide as the test button above it.
        QCOMPARE(f.button()->width(), f.app->_platform_card->_platform_test_btn->width());

        f.press();
        QTRY_VERIFY(f.app->_finder->running()); // once the fresh state query has answered
        QCOMPARE(f.button()->text(), CANCEL);
        QTRY_VERIFY_WITH_TIMEOUT(!f.app->_finder->running(), 30000);
        QCOMPARE(f.button()->text(), FIND);

        // One engine per mode tried and one to confirm the winner, each in
        // the engine's folder with the mode's arguments, none left behind.
        QCOMPARE(enginetest::starts(f.base()), tried + 1);
        QTRY_VERIFY(!f.any_engine_alive());

        // The lists change only when the user says yes.
        const QString isim = TEK_SEFERLIK_MODLAR.at(best).isim;
        const int shown = install ? best : best + 1;
        QCOMPARE(f.app->_service_card->_kalici_combo->currentIndex(), shown);
        QCOMPARE(f.app->_oneshot_card->_tek_combo->currentIndex(), shown);
        QFile settings(f.app->services().paths.CONFIG_DOSYASI);
        if (install) {
            QCOMPARE(f.app->_oneshot_card->_tek_desc_lbl->text(), TEK_SEFERLIK_MODLAR.at(best).aciklama);
            QVERIFY(settings.open(QIODevice::ReadOnly));
            const QJsonObject saved = QJsonDocument::fromJson(settings.readAll()).object();
            QCOMPARE(saved.value(QStringLiteral("kalici_mod_index")).toInt(), best);
            QCOMPARE(saved.value(QStringLiteral("tek_mod_index")).toInt(), best);
        }

        const QString question =
            QStringLiteral("Kalıcı Servis|En iyi mod: %1\n\nBu mod şimdi kalıcı servis olarak kurulsun mu?").arg(isim);
        QCOMPARE(f.rec->questions.value(0), question);
        f.app->log->_flush();
        // One line per mode tried, as it is done.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(f.log_lines().filter(QStringLiteral("Mod %1/7 — ").arg(i + 1)).size(), i < tried ? 1 : 0);
        QVERIFY(f.has_line(QStringLiteral("Mod %1/7 — %2: %3/3 açıldı").arg(best + 1).arg(isim).arg(opened)));
        const QString verdict = QStringLiteral("En iyi mod: %1 (%2/3 engelli platform açıldı). ").arg(isim).arg(opened);
        QVERIFY(f.has_line(verdict, true));
        // The result names what is still blocked.
        const QString result = f.app->_finder_panel->_finder_result->text();
        QVERIFY2(result.startsWith(verdict), qPrintable(result));
        QCOMPARE(result.contains(QStringLiteral("Hâlâ engelli: ")), opened < 3);

        // The table: a row per mode, the mark on the best one only.
        const auto& rows = f.app->_finder_panel->_rows;
        QCOMPARE(rows.size(), size_t(7));
        QVERIFY(f.app->_finder_panel->_finder_table->isVisible());
        for (size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].name->text(), TEK_SEFERLIK_MODLAR.at(qsizetype(i)).isim);
            QCOMPARE(rows[i].mark->text(), int(i) == best ? QStringLiteral("★") : QString());
        }
        QCOMPARE(rows[size_t(best)].count->text(), QStringLiteral("%1/3").arg(opened));
        for (size_t i = size_t(tried); i < rows.size(); ++i)
            QCOMPARE(rows[i].count->text(), QStringLiteral("denenmedi"));
        // Under the title, down each column in list order, four to a column.
        QLabel* title = nullptr;
        for (QLabel* l : f.app->_finder_panel->_finder_table->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Sonuç (açılan / engelli):"))
                title = l;
        QVERIFY(title);
        const auto laid_out = [&rows, title] {
            for (size_t i = 0; i < rows.size(); ++i) {
                const QRect name = rows[i].name->geometry();
                if (name.top() <= title->geometry().bottom())
                    return false;
                if (i % 4 != 0 && name.top() <= rows[i - 1].name->geometry().bottom())
                    return false;
                if (i % 4 == 0 && i > 0 && name.left() <= rows[i - 1].count->geometry().right())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(laid_out());

        // The advice keeps the rules' words; beside it, what the finder
        // found. "En iyi mod" is on the card once.
        PlatformCard* card = f.app->_platform_card;
        QCOMPARE(card->_platform_suggest_kalici->text(), QStringLiteral("—"));
        QCOMPARE(card->_finder_note->text(), QStringLiteral("Otomatik mod bulucu ölçtü: %1 çalışıyor.").arg(isim));
        QVERIFY(card->_finder_note->isVisible());
        QCOMPARE(card->_finder_note->palette().color(QPalette::WindowText), C::green);
        int best_mentions = 0;
        for (const QLabel* l : card->findChildren<QLabel*>())
            best_mentions += l->isVisible() && l->text().contains(QStringLiteral("En iyi mod"));
        QCOMPARE(best_mentions, 1);

        if (install) {
            QTRY_VERIFY(f.has_line(QStringLiteral("Kalıcı mod yükleniyor: %1 — ").arg(isim), true));
            QTRY_VERIFY(cardtest::count_of(f.sim.commands(), QStringLiteral("create")) == 1);
        } else {
            QVERIFY(cardtest::count_of(f.sim.commands(), QStringLiteral("create")) == 0);
            // A new search (held at its first test) does not show the last
            // one's table meanwhile.
            f.net->hold = true;
            f.press();
            QTRY_VERIFY(f.app->_finder->running());
            QVERIFY(!f.app->_finder_panel->_finder_table->isVisible());
            for (const QLabel* l : f.app->_finder_panel->findChildren<QLabel*>())
                QVERIFY(!(l->isVisible() && l->text() == QStringLiteral("★")));
            f.press();
            QTRY_VERIFY(!f.app->_finder->running());
            f.net->release();
            CardsFixture::press(card->_platform_test_btn);
            QCOMPARE(card->_platform_suggest_kalici->text(), QStringLiteral("—"));
            QTRY_VERIFY(!card->test_running());
            QVERIFY(card->_platform_suggest_kalici->text().endsWith(QStringLiteral("bloklu. Ana Mod ile başlayıp "
                                                                                   "alternatifler deneyin."))
                    || card->_platform_suggest_kalici->text().contains(QStringLiteral("Öneri")));
        }
    }

    void nothing_blocked_says_so()
    {
        auto net = std::make_shared<Net>();
        FinderWindow f(net);
        // Custom list: only entries that answer.
        f.app->_platform_card->_default_platforms = {{QStringLiteral("GitHub"), QStringLiteral("github.com"), 443}};
        f.press();
        QTRY_VERIFY(f.last_line_is(QStringLiteral("Temel testte engelli platform yok; mod aramaya gerek yok.")));
        QVERIFY(!f.app->_finder->running());
        QCOMPARE(enginetest::starts(f.base()), 0);
        QVERIFY(f.rec->questions.isEmpty());
        QVERIFY(!f.app->_finder_panel->_finder_table->isVisible());
        QCOMPARE(f.app->_finder_panel->_finder_result->text(),
                 QStringLiteral("Temel testte engelli platform yok; mod aramaya gerek yok."));
    }

    // End to end against the censor stand-in (real TLS handshakes on
    // loopback): it cuts Discord's handshake and shows YouTube a certificate
    // for another name, unless the engine runs with the arguments of a mode
    // it lets through.
    void against_the_censor_data()
    {
        QTest::addColumn<QStringList>("mode5_opens");
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("engines"); // modes tried and the confirmation
        QTest::newRow("mode 5 opens both") << QStringList{QStringLiteral("discord.com"), QStringLiteral("www.youtube.com")} << 5 << 2 << 7;
        QTest::newRow("modes 3 and 5 open one each: 3") << QStringList{QStringLiteral("www.youtube.com")} << 3 << 1 << 8;
    }
    void against_the_censor()
    {
        QFETCH(QStringList, mode5_opens);
        QFETCH(int, best);
        QFETCH(int, opened);
        QFETCH(int, engines);
        using testing::CensorStandin;
        CensorStandin censor;
        censor.set(QStringLiteral("discord.com"), CensorStandin::Verdict::Cut);
        censor.set(QStringLiteral("www.youtube.com"), CensorStandin::Verdict::WrongName);
        FinderWindow f(nullptr, {}, net_connector(censor.net_config()));
        // Mode 3's and mode 5's arguments appear in no other mode.
        censor.pass_while_engine_runs({QStringLiteral("discord.com")}, TEK_SEFERLIK_MODLAR.at(3).argumanlar,
                                      f.net->args_file);
        censor.pass_while_engine_runs(mode5_opens, TEK_SEFERLIK_MODLAR.at(5).argumanlar, f.net->args_file);

        f.press();
        QTRY_VERIFY(f.app->_finder->running()); // once the fresh state query has answered
        QTRY_VERIFY_WITH_TIMEOUT(!f.app->_finder->running(), 60000);
        f.app->log->_flush();
        QVERIFY(f.has_line(QStringLiteral("Temel test: 2 engelli platform (Discord, YouTube).")));
        const QString isim = TEK_SEFERLIK_MODLAR.at(best).isim;
        QVERIFY(f.has_line(QStringLiteral("Mod %1/7 — %2: %3/2 açıldı").arg(best + 1).arg(isim).arg(opened)));
        QCOMPARE(f.app->_finder_panel->_rows.at(size_t(best)).mark->text(), QStringLiteral("★"));
        QCOMPARE(enginetest::starts(f.base()), engines);
        QTRY_VERIFY(!f.any_engine_alive());
    }

    // The engine for one mode prints a line and exits at once (code 1): that
    // mode reads "çalışmadı" with a line saying how it ended, the pick is the
    // mode that really opened most, and the question comes only after the
    // winner's confirmation run.
    void engine_that_dies_at_start()
    {
        using testing::CensorStandin;
        CensorStandin censor;
        censor.set(QStringLiteral("discord.com"), CensorStandin::Verdict::Cut);
        censor.set(QStringLiteral("www.youtube.com"), CensorStandin::Verdict::WrongName);
        const QStringList dying = TEK_SEFERLIK_MODLAR.at(5).argumanlar;
        const QString prelude = QStringLiteral("case \" $* \" in *\" %1 \"*) echo 'motor: sürücü açılamadı'; exit 1;; esac")
                                    .arg(dying.join(QLatin1Char(' ')));
        // How many engines had started when the question came.
        auto starts_at_question = std::make_shared<QList<int>>();
        FinderWindow f(nullptr, {}, net_connector(censor.net_config()), prelude,
                       [starts_at_question](AppServices& s) {
                           const QString base = QFileInfo(QFileInfo(s.paths.EXE_PATH).absolutePath()).absolutePath();
                           s.ask_yes_no = [starts_at_question, base](QWidget*, const QString&, const QString&) {
                               *starts_at_question << enginetest::starts(base);
                               return false;
                           };
                       });
        censor.pass_while_engine_runs({QStringLiteral("discord.com")}, TEK_SEFERLIK_MODLAR.at(3).argumanlar,
                                      f.net->args_file);
        // Mode 5 would open both, were its engine running.
        censor.pass_while_engine_runs({QStringLiteral("discord.com"), QStringLiteral("www.youtube.com")}, dying,
                                      f.net->args_file);

        f.press();
        QTRY_VERIFY(f.app->_finder->running());
        QTRY_VERIFY_WITH_TIMEOUT(!f.app->_finder->running(), 60000);
        f.app->log->_flush();
        const QString dead = TEK_SEFERLIK_MODLAR.at(5).isim;
        const QString best = TEK_SEFERLIK_MODLAR.at(3).isim;
        // Its last line, read as the engine's code page 1254 like all its output.
        QVERIFY(f.has_line(
            QStringLiteral("Mod arama — %1: motor çalışmadı (kendiliğinden kapandı, çıkış kodu 1; son satırı: motor: s")
                .arg(dead),
            true));
        // The engines' own output is not in the log line by line.
        QVERIFY(!f.has_line(QStringLiteral("motor: s"), true));
        QCOMPARE(f.app->_finder_panel->_rows.at(5).count->text(), QStringLiteral("çalışmadı"));
        QCOMPARE(f.app->_finder_panel->_rows.at(3).count->text(), QStringLiteral("1/2"));
        QCOMPARE(f.app->_finder_panel->_rows.at(3).mark->text(), QStringLiteral("★"));
        // Seven modes, then mode 3 once more, and only then the question.
        QCOMPARE(*starts_at_question, QList<int>{8});
        const QStringList tail = f.lines_from(QStringLiteral("Doğrulama — %1 yeniden test ediliyor…").arg(best));
        QVERIFY(!tail.isEmpty());
        QVERIFY(f.has_line(QStringLiteral("Doğrulama başarılı: %1 aynı platformları yine açtı.").arg(best)));
        QVERIFY(f.has_line(QStringLiteral("Motor kapalıyken kapanış testi yapılıyor…")));
        QTRY_VERIFY(!f.any_engine_alive());
    }

    // The state is read afresh, under the service lock, when a search is
    // asked for: a stale "stopped" on the card does not let it start beside
    // a service that runs, stops, or cannot be queried.
    void fresh_state_at_the_start_data()
    {
        QTest::addColumn<QString>("seeded"); // the service as sc reports it; "denied": the query fails with 5
        QTest::addColumn<QString>("label");  // empty: the search starts
        QTest::newRow("running") << QStringLiteral("RUNNING") << QStringLiteral("ÇALIŞIYOR");
        QTest::newRow("stopping") << QStringLiteral("STOP_PENDING") << QStringLiteral("DURDURULUYOR…");
        QTest::newRow("access denied") << QStringLiteral("denied") << QStringLiteral("BİLİNMİYOR");
        QTest::newRow("stopped") << QStringLiteral("STOPPED") << QString();
    }
    void fresh_state_at_the_start()
    {
        QFETCH(QString, seeded);
        QFETCH(QString, label);
        auto net = std::make_shared<Net>();
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        // A failover started the service and reported no state: the card
        // still shows the last one.
        f.app->_apply_status(ServiceState::STOPPED);
        if (seeded == QLatin1String("denied"))
            f.sim.fail(QStringLiteral("query"), 5, "[SC] OpenService FAILED 5:\n\nAccess is denied.");
        else
            f.sim.install(QStringLiteral("Ostrafen"), seeded);
        f.press();
        if (label.isEmpty()) {
            QTRY_VERIFY(f.app->_finder->running());
            QTRY_VERIFY(f.pids().size() == 1);
            f.press();
            QTRY_VERIFY(!f.any_engine_alive());
            return;
        }
        QTRY_VERIFY(f.last_line_is(
            QStringLiteral("Otomatik mod bulunamaz: servis durumu %1. Servis durmuşken veya kurulu değilken deneyin.")
                .arg(label)));
        QVERIFY(!f.app->_finder->running());
        QCOMPARE(f.button()->text(), FIND);
        QCOMPARE(enginetest::starts(f.base()), 0);
        QVERIFY(!f.app->_servis_kilidi->mesgul());
        QCOMPARE(f.app->_status_card->_status_lbl->text(), label);
    }

    // An engine that prints nothing is waited for; both a cancel and the
    // window closing end it then and there.
    void cancel_and_close_mid_run_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("cancel") << false;
        QTest::newRow("window close") << true;
    }
    void cancel_and_close_mid_run()
    {
        QFETCH(bool, close);
        auto net = std::make_shared<Net>();
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.pids().size() == 1);
        const qint64 pid = f.pids().first();
        QVERIFY(enginetest::alive(pid));
        QCOMPARE(f.button()->text(), CANCEL);
        if (close) {
            f.app.reset();
        } else {
            f.press();
            QVERIFY(!f.app->_finder->running());
            QCOMPARE(f.button()->text(), FIND);
            QVERIFY(f.last_line_is(QStringLiteral("Otomatik mod arama iptal edildi.")));
        }
        QTRY_VERIFY(!enginetest::alive(pid));
        QCOMPARE(enginetest::starts(f.base()), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("line");
        const QString svc = QStringLiteral(
            "Otomatik mod bulunamaz: kalıcı servis çalışıyor veya başlatılıyor. Önce servisi durdurun.");
        QTest::newRow("service running") << QStringLiteral("running") << svc;
        QTest::newRow("service starting") << QStringLiteral("starting") << svc;
        QTest::newRow("one-shot running")
            << QStringLiteral("oneshot")
            << QStringLiteral("Otomatik mod bulunamaz: tek seferlik oturum çalışıyor. Önce oturumu durdurun.");
        // Pressed before the one-shot's start is even reported.
        QTest::newRow("one-shot launching")
            << QStringLiteral("launching")
            << QStringLiteral("Otomatik mod bulunamaz: tek seferlik oturum çalışıyor. Önce oturumu durdurun.");
        QTest::newRow("platform test running")
            << QStringLiteral("test") << QStringLiteral("Otomatik mod bulunamaz: platform testi sürüyor. Bitmesini bekleyin.");
        // An install, a removal or a failover holds the service lock.
        QTest::newRow("service operation under way")
            << QStringLiteral("lock")
            << QStringLiteral("Başka bir servis işlemi sürüyor. Bitmesini bekleyin ve yeniden deneyin.");
        QTest::newRow("no TLS") << QStringLiteral("no tls")
                                << QStringLiteral("Otomatik mod bulunamaz: TLS desteği yok, platform testi SNI engelini "
                                                  "göremez. Paketi yeniden indirip açın (tls klasörü eksik veya bozuk).");
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, line);
        auto net = std::make_shared<Net>();
        const bool tls = what != QStringLiteral("no tls");
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")}, {}, {},
                       [tls](AppServices& s) { s.tls_ready = [tls] { return tls; }; });
        ServisIslemKilidi::Tutucu operation;
        int starts = 0;
        if (what == QStringLiteral("oneshot")) {
            CardsFixture::press(f.app->_oneshot_card->_tek_toggle_btn);
            QTRY_VERIFY(f.app->_tek_running());
            starts = 1;
        } else if (what == QStringLiteral("launching")) {
            // No event is handled before the press below, so its start is
            // not reported yet.
            CardsFixture::press(f.app->_oneshot_card->_tek_toggle_btn);
            QVERIFY(f.app->_tek_launching);
            QVERIFY(!f.app->_tek_running());
            starts = 1;
        } else if (what == QStringLiteral("lock")) {
            operation = ServisIslemKilidi::al(f.app->_servis_kilidi);
            QVERIFY(operation);
        } else if (what == QStringLiteral("test")) {
            net->hold = true;
            f.app->_platform_card->_platform_test();
        } else if (what != QStringLiteral("no tls")) {
            f.app->_apply_status(what);
        }
        f.press();
        QVERIFY(f.last_line_is(line));
        QVERIFY(!f.app->_finder->running());
        QCOMPARE(f.button()->text(), FIND);
        // A search goes through a state query first: once a query started
        // after the press has answered, one the press started would have too.
        const qsizetype answers = f.log_lines().filter(QStringLiteral("Servis durumu: ")).size();
        f.app->_status_refresh();
        QTRY_VERIFY(f.log_lines().filter(QStringLiteral("Servis durumu: ")).size() > answers);
        QVERIFY(!f.app->_finder->running());
        QVERIFY(!f.has_line(QStringLiteral("Otomatik mod arama başladı.")));
        // Only the one-shot's own engine, if any, ever starts.
        if (starts)
            QTRY_VERIFY(f.app->_tek_running());
        QTRY_COMPARE(enginetest::starts(f.base()), starts);
        if (starts)
            f.app->_tek_durdur();
    }

    // A cancel queued as a mode is announced lands before or just after its
    // engine's process exists; either way the launch's end is heard and the
    // next search runs to its verdict (no "önceki motor … kapanmadı").
    void cancel_as_a_mode_starts_then_search_again()
    {
        auto net = std::make_shared<Net>();
        net->opens = {{0, BLOCKED}};
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        ModeFinder* finder = f.app->_finder;
        for (int round = 0; round < 3; ++round) {
            bool queued = false;
            const QMetaObject::Connection c =
                QObject::connect(finder, &ModeFinder::progress, finder, [finder, &queued](const QString& text) {
                    if (!queued && text.startsWith(QStringLiteral("Mod 1/7"))) {
                        queued = true;
                        QMetaObject::invokeMethod(finder, [finder] { finder->cancel(); }, Qt::QueuedConnection);
                    }
                });
            f.press();
            QTRY_VERIFY(queued);
            QTRY_VERIFY(!finder->running());
            QObject::disconnect(c);
        }
        f.press();
        QTRY_VERIFY(finder->running());
        QTRY_VERIFY_WITH_TIMEOUT(!finder->running(), 30000);
        f.app->log->_flush();
        QVERIFY(f.has_line(QStringLiteral("En iyi mod: %1 (3/3 engelli platform açıldı). Engelli platform kalmadı.")
                               .arg(TEK_SEFERLIK_MODLAR.at(0).isim)));
        QVERIFY(!f.has_line(QStringLiteral("Mod arama durduruldu: "), true));
        QTRY_VERIFY(!f.any_engine_alive());
    }

    // Every engine prints its first line and exits at once, and the network
    // opens everything during any mode's step, whether its engine still runs
    // or not (the tests without an engine see the blocks): no mode is
    // credited, no question is asked.
    void engine_that_ends_after_its_first_line_is_never_credited()
    {
        auto in_mode = std::make_shared<std::atomic<bool>>(false);
        const Connector opens_during_modes = make_connector([in_mode](const ProbeTarget& t, std::chrono::milliseconds) {
            const bool open = !BLOCKED.contains(t.host) || *in_mode;
            return ProbeOutcome{open ? ReachFailure::None : ReachFailure::Reset, false};
        });
        FinderWindow f(nullptr, {}, opens_during_modes, QStringLiteral("echo 'motor: hazir'; exit 0\n"));
        QObject::connect(f.app->_finder, &ModeFinder::progress, f.app->_finder, [in_mode](const QString& text) {
            *in_mode = text.startsWith(QStringLiteral("Mod ")) || text.startsWith(QStringLiteral("Doğrulama"));
        });
        f.press();
        QTRY_VERIFY(f.app->_finder->running());
        QTRY_VERIFY_WITH_TIMEOUT(!f.app->_finder->running(), 30000);
        f.app->log->_flush();
        QVERIFY(f.has_line(QStringLiteral("Hiçbir mod engelli platformları açamadı.")));
        QVERIFY(f.rec->questions.isEmpty());
        QCOMPARE(enginetest::starts(f.base()), 7);
        for (const FinderPanel::Row& row : f.app->_finder_panel->_rows)
            QCOMPARE(row.count->text(), QStringLiteral("çalışmadı"));
        QCOMPARE(f.app->_platform_card->_finder_note->text(),
                 QStringLiteral("Otomatik mod bulucu ölçtü: çalışan mod bulunamadı."));
    }

    // The test's results are from before once the service or a one-shot
    // session starts or stops.
    void results_from_before_an_engine_change()
    {
        auto net = std::make_shared<Net>();
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        PlatformCard* card = f.app->_platform_card;
        CardsFixture::press(card->_platform_test_btn);
        QTRY_VERIFY(!card->test_running());
        QCOMPARE(card->_summary->text(), QStringLiteral("3/10 engelli: Discord, Roblox, YouTube"));
        f.app->_apply_status(ServiceState::NOT_INSTALLED);
        QVERIFY(!card->results_stale());
        f.app->_apply_status(ServiceState::RUNNING);
        QVERIFY(card->results_stale());
        QCOMPARE(card->_platform_test_btn->text(), QStringLiteral("▶  Yeniden test et"));

        f.app->_apply_status(ServiceState::STOPPED);
        CardsFixture::press(card->_platform_test_btn);
        QTRY_VERIFY(!card->test_running());
        QVERIFY(!card->results_stale());
        CardsFixture::press(f.app->_oneshot_card->_tek_toggle_btn);
        QTRY_VERIFY(card->results_stale());
        f.app->_tek_durdur();
    }

    // While the finder has an engine, neither the one-shot start nor the
    // service install starts another.
    void no_second_engine_while_searching()
    {
        auto net = std::make_shared<Net>();
        FinderWindow f(net, {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        f.press();
        QTRY_VERIFY(f.pids().size() == 1);
        const QString busy = QStringLiteral("Otomatik mod arama sürüyor. Önce bitmesini bekleyin veya iptal edin.");
        f.app->_tek_baslat();
        QVERIFY(f.last_line_is(busy));
        f.app->_kalici_toggle();
        QVERIFY(f.last_line_is(busy));
        QVERIFY(!f.app->_tek_launching);
        QCOMPARE(cardtest::count_of(f.sim.commands(), QStringLiteral("create")), 0);
        // Nor does the user's own test, which would measure the finder's
        // engine.
        CardsFixture::press(f.app->_platform_card->_platform_test_btn);
        QVERIFY(f.last_line_is(
            QStringLiteral("Platform testi yapılamaz: otomatik mod arama sürüyor. Bitmesini bekleyin veya iptal edin.")));
        QVERIFY(!f.app->_platform_card->test_running());
        QCOMPARE(f.app->_platform_card->_platform_test_btn->text(), QStringLiteral("▶  Platformları Test Et"));
        // The watchdog's failover and the cards' procedures wait for it too.
        QVERIFY(f.app->_servis_kilidi->mesgul());
        f.press();
        QTRY_VERIFY(!f.any_engine_alive());
        QVERIFY(!f.app->_servis_kilidi->mesgul());
    }
};

QTEST_MAIN(TestModeFinderCard)
#include "tst_mode_finder_card.moc"
