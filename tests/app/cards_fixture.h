#pragma once
// A window for the card tests: sc goes to the simulator (a private state
// folder per fixture), sleeps are recorded instead of slept, the removal
// question answers as the test says, and the engine lives in the fixture's
// own folder (see engine/engine_script.h): an executable stand-in file is there from the
// start, for tests that only need it to exist. By default the fixture waits
// until both start-up state queries have run and the first one's log line
// is shown, so no job of the start-up is left behind.

#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/sc_runner.h"
#include "engine/sc_simulator.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/kit/modern_button.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace cardtest {

using namespace ostrafen;

// What the jobs asked for, from their threads.
struct Recorded {
    std::mutex mutex;
    QList<qint64> sleeps_ms;
    QStringList questions; // "title|text"
    std::atomic<bool> answer{false};

    QList<qint64> sleeps()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return QList<qint64>(sleeps_ms.cbegin(), sleeps_ms.cend()); // unshared, as in stepped_sleep.h
    }
};

inline int count_of(const QList<QStringList>& commands, const QString& verb)
{
    int n = 0;
    for (const QStringList& c : commands)
        n += c.value(0) == verb;
    return n;
}

inline // Every command but the state queries, which the refreshes send at any time.
QList<QStringList> sequence(const QList<QStringList>& commands)
{
    QList<QStringList> out;
    for (const QStringList& c : commands) {
        if (c.value(0) != QLatin1String("query") && c.value(0) != QLatin1String("qc"))
            out << c;
    }
    return out;
}

struct CardsFixture {
    sctest::ScSimulator sim; // first: its state folder before any job runs
    QTemporaryDir dir;
    std::shared_ptr<Recorded> rec = std::make_shared<Recorded>();
    QWidget root;
    std::unique_ptr<OstrafenApp> app;
    int answers = 0; // states applied to the window so far

    // `wait_for_startup` false leaves the start-up queries to the test (for
    // example while a query hangs). `adjust` may replace services before the
    // window is built (a runner that cannot find sc, a fake network).
    explicit CardsFixture(bool wait_for_startup = true, const std::function<void(AppServices&)>& adjust = {})
    {
        AppServices s;
        s.paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
        QDir().mkpath(QFileInfo(s.paths.EXE_PATH).absolutePath());
        QFile(s.paths.EXE_PATH).open(QIODevice::WriteOnly);
        QFile::setPermissions(s.paths.EXE_PATH, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.runner = &sc_komutu_calistir;
        s.sleep = [rec = rec](std::chrono::milliseconds d) {
            std::lock_guard<std::mutex> lock(rec->mutex);
            rec->sleeps_ms << qint64(d.count());
        };
        s.open_url = [](const QUrl&) {};
        s.ask_yes_no = [rec = rec](QWidget*, const QString& title, const QString& text) {
            std::lock_guard<std::mutex> lock(rec->mutex);
            rec->questions << title + QLatin1Char('|') + text;
            return rec->answer.load();
        };
        if (adjust)
            adjust(s);
        root.resize(1340, 850);
        app = std::make_unique<OstrafenApp>(&root, s);
        // Answers reach the window through posted events, so none is missed.
        QObject::connect(app.get(), &OstrafenApp::status_applied, app.get(), [this] { ++answers; });
        root.show();
        if (wait_for_startup)
            wait_startup();
    }

    ~CardsFixture() { app.reset(); }

    void wait_startup()
    {
        QTRY_VERIFY(count_of(sim.commands(), QStringLiteral("query")) >= 2);
        QTRY_VERIFY(has_line(QStringLiteral("Servis durumu: "), true));
        // Both start-up queries answered: a late one cannot overwrite a state
        // the test sets next (on a slow machine it came seconds later).
        QTRY_VERIFY_WITH_TIMEOUT(answers >= 2, 30000);
    }

    QString base() const { return dir.path(); }

    // Log lines as "icon message", without the time stamp.
    QStringList log_lines() const
    {
        QStringList out;
        const LogView* view = app->log->text_view();
        for (qsizetype i = 0; i < view->line_count(); ++i)
            out << view->line_text(i).mid(QStringLiteral("[00:00:00] ").size());
        return out;
    }

    // A line whose message is `msg` (or starts with it), any icon.
    bool has_line(const QString& msg, bool prefix = false) const
    {
        for (const QString& l : log_lines()) {
            const QString m = l.mid(2);
            if (prefix ? m.startsWith(msg) : m == msg)
                return true;
        }
        return false;
    }

    // The log from the first line that is `first` (message only) on.
    QStringList lines_from(const QString& first) const
    {
        const QStringList all = log_lines();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].mid(2) == first)
                return all.mid(i);
        }
        return {};
    }

    static void press(ModernButton* b) { QTest::mousePress(b->label(), Qt::LeftButton); }
};

} // namespace cardtest
