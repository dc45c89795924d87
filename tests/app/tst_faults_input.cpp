// Custom-server texts of every odd shape, typed into the window: adding
// never fails, and the only thing the panel ever does with an accepted
// text is a connection attempt to its host and port through the network
// seam. No sc command, no engine start, no file, no link, no question.
#include "cards_fixture.h"
#include "faults_util.h"

#include "engine/engine_script.h"
#include "probe/server_corpus.h"
#include "ui/platform_card.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QStringEncoder>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

// The network of the platform test: every probe it makes; nothing ever
// connects.
struct Net {
    std::mutex m;
    QStringList probes;

    Connector connector(const std::shared_ptr<Net>& self)
    {
        return make_connector([self](const ProbeTarget& t, std::chrono::milliseconds) {
            std::lock_guard<std::mutex> l(self->m);
            self->probes << QStringLiteral("%1|%2|%3").arg(t.host, QString::number(t.port), t.tls ? "tls" : "tcp");
            return ProbeOutcome{ReachFailure::Refused, false};
        });
    }
    // In a fixed order: probes run at once and arrive in any order.
    QStringList take_probes()
    {
        std::lock_guard<std::mutex> l(m);
        QStringList taken = std::exchange(probes, {});
        taken.sort();
        return taken;
    }
};

struct Other {
    std::atomic<int> saves{0};
    std::atomic<int> urls{0};
};

// Every file under `dir` with its size.
QStringList files(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + QLatin1Char('|') + QString::number(it.fileInfo().size());
    }
    out.sort();
    return out;
}

struct Fixture : CardsFixture {
    std::shared_ptr<Net> net;
    std::shared_ptr<Other> other;
    QList<QStringList> sc_before;
    QStringList files_before;

    Fixture(const std::shared_ptr<Net>& n, const std::shared_ptr<Other>& o)
        : CardsFixture(true,
                       [n, o](AppServices& s) {
                           s.connect_platform = n->connector(n);
                           s.on_config_save = [o] { ++o->saves; };
                           s.open_url = [o](const QUrl&) { ++o->urls; };
                       })
        , net(n)
        , other(o)
    {
        app->_periodic_timer.stop();
        // An engine that would note any start.
        enginetest::write_engine(base(), QStringLiteral("x86_64"), {QStringLiteral("OSTRAFEN_ENGINE_QUIET=1")});
        sc_before = sim.commands();
        files_before = files(base());
    }
    PlatformCard* card() const { return app->_platform_card; }
    int advice_lines() const { return log_lines().filter(QStringLiteral("Tek seferlik öneri: ")).size(); }

    // Runs one test over the list and checks it did exactly one probe per
    // entry with a valid port, to that entry's host and port, and nothing
    // else.
    void test_and_check()
    {
        const int before = advice_lines();
        const QList<PlatformEntry> list = card()->platforms();
        QTest::mousePress(card()->_platform_test_btn->label(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(advice_lines() == before + 1, 20000);
        QStringList want;
        for (const PlatformEntry& e : list) {
            const ProbeTarget t = probe_target(e);
            if (e.port >= 1 && e.port <= 65535)
                want << QStringLiteral("%1|%2|%3").arg(t.host, QString::number(t.port), t.tls ? "tls" : "tcp");
        }
        want.sort();
        QCOMPARE(net->take_probes(), want);
        QCOMPARE(sim.commands(), sc_before);
        QCOMPARE(enginetest::starts(base()), 0);
        QVERIFY(!app->tek_seferlik_proses && !app->_tek_launching);
        // Only the settings file may appear: custom servers are kept there.
        const auto others = [](QStringList l) {
            l.removeIf([](const QString& e) { return e.section(QLatin1Char('|'), 0, 0).endsWith(QLatin1String("/gui_config.json")); });
            return l;
        };
        QCOMPARE(others(files(base())), others(files_before));
        // Saves happen now (adding or removing a server is a remembered
        // change); what they write is checked by the settings tests.
        QCOMPARE(other->urls.load(), 0);
        QVERIFY(rec->questions.isEmpty());
    }
    void clear_custom()
    {
        card()->_extra_platforms.clear();
        card()->_rebuild_platform_rows();
    }
    // Types `text` and presses "Ekle"; returns what the field held.
    QString add(const QString& text)
    {
        card()->_custom_url_var->setText(text);
        const QString typed = card()->_custom_url_var->text();
        press(card()->_custom_add_btn);
        return typed;
    }
};

} // namespace

class TestFaultsInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { _f = std::make_unique<Fixture>(std::make_shared<Net>(), std::make_shared<Other>()); }
    void cleanupTestCase() { _f.reset(); }

    void odd_text_data()
    {
        QTest::addColumn<QString>("text");
        const QStringList rows = {
            QString(), QStringLiteral("   "), QStringLiteral(":"), QStringLiteral("::"),
            QStringLiteral("host:0"), QStringLiteral("host:65536"), QStringLiteral("host:-1"),
            QStringLiteral("host:99999999999999999999999999"), QStringLiteral("host:65535"),
            QStringLiteral("[::1]:8080"), QStringLiteral("[::1]"), QStringLiteral("::1"),
            QStringLiteral("2001:db8::1"), QStringLiteral("fe80::1%eth0:443"), QStringLiteral("şğüöçİı.com.tr:443"),
            QStringLiteral("ünïcödé.example"), QStringLiteral("a\tb\u0001c\u001b[31m:80"),
            QStringLiteral("host;rm -rf /|cat&$(reboot):`id`"), QStringLiteral("`touch /tmp/pwned`"),
            QStringLiteral("$(touch x):22"), QStringLiteral("a.example; sc stop Ostrafen"),
            QString(5000, u'a') + QStringLiteral(".example:8080"), QString(40000, u'b') + QStringLiteral(":81"),
            QStringLiteral("https://user:pass@host.example:8443/yol?x=1#frag"), QStringLiteral("ftp://host/"),
            QStringLiteral("host%3A80"), QStringLiteral("%00%2F%2e%2e:%34%34%33"),
            QStringLiteral("host") + QChar(0) + QStringLiteral(":80"), QString(QChar(0)),
            QStringLiteral("\u202egro.elpmaxe"), QStringLiteral("😀:443"), QString(QChar(0xd800)) + QStringLiteral(":1"),
        };
        for (qsizetype i = 0; i < rows.size(); ++i)
        {
            // Row names in plain ASCII, whatever the text holds.
            QString name = rows[i].left(40);
            for (QChar& c : name)
                if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                    c = u'?';
            QTest::addRow("%lld: %s", qlonglong(i), qPrintable(name)) << rows[i];
        }
    }
    void odd_text()
    {
        QFETCH(QString, text);
        Fixture& f = *_f;
        f.clear_custom();
        const QString typed = f.add(text);
        const std::optional<PlatformEntry> e = parse_custom_server(typed);
        if (e) {
            QCOMPARE(f.card()->_extra_platforms, QList<PlatformEntry>{*e});
            // As the log holds it: UTF-8, where a lone surrogate becomes U+FFFD.
            QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
            const QByteArray held = utf8.encode(added_message(*e));
            QVERIFY(faulttest::log_text(*f.app).contains(QString::fromUtf8(held)));
            QCOMPARE(f.card()->_custom_url_var->text(), QString());
        } else {
            QVERIFY(f.card()->_extra_platforms.isEmpty());
        }
        f.test_and_check();
    }

    // Generated texts in batches, each batch tested as one list.
    void generated_corpus()
    {
        Fixture& f = *_f;
        const QStringList corpus = probetest::server_corpus(4242, 1000);
        for (qsizetype i = 0; i < corpus.size(); i += 20) {
            f.clear_custom();
            QList<PlatformEntry> want = f.card()->platforms();
            for (const QString& text : corpus.mid(i, 20)) {
                const QString typed = f.add(text);
                const CustomAddOutcome out = custom_add_outcome(want, typed);
                if (out.kind == CustomAddOutcome::Added)
                    want << out.entry;
            }
            QCOMPARE(f.card()->platforms(), want);
            f.test_and_check();
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    std::unique_ptr<Fixture> _f;
};

QTEST_MAIN(TestFaultsInput)
#include "tst_faults_input.moc"
