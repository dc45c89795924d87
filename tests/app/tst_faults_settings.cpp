// The settings file in bad shape: unreadable, a folder in its place, 20 MB
// of garbage, a valid file with a 20 MB interval, or any of these swapped
// in while the panel runs. The panel keeps its defaults or the values it
// has, stays usable, leaves the bad file alone until a change, and the
// next save writes a whole file (or, while a folder is in the way, fails
// silently and succeeds once the way is clear).
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/antifailover.h"
#include "settings/settings_file.h"
#include "ui/antifailover_card.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/oneshot_card.h"
#include "ui/service_card.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace ostrafen;

namespace {

QByteArray garbage(int n)
{
    QByteArray b(n, '\0');
    QRandomGenerator(1254).fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

constexpr int MB = 1024 * 1024;

struct Window {
    QTemporaryDir dir;
    RuntimePaths paths = runtime_paths_for(dir.filePath(QStringLiteral("ostrafen-gui")), QStringLiteral("x86_64"));
    std::shared_ptr<int> saves = std::make_shared<int>(0);
    std::unique_ptr<QWidget> root;
    std::unique_ptr<OstrafenApp> app;

    // Opens a window over the folder; a second call is a restart.
    void open()
    {
        app.reset();
        root = std::make_unique<QWidget>();
        AppServices s;
        s.paths = paths;
        s.runner = [](const QStringList&) { return CommandResult{-1, {}, QStringLiteral("yok")}; };
        s.sleep = [](std::chrono::milliseconds) {};
        s.open_url = [](const QUrl&) {};
        s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
        s.on_config_save = [saves = saves] { ++*saves; };
        root->resize(1340, 850);
        app = std::make_unique<OstrafenApp>(root.get(), s);
        root->show();
    }
    const QString& path() const { return paths.CONFIG_DOSYASI; }
    bool write(const QByteArray& bytes) const
    {
        QFile f(path());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    QByteArray file() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    int loaded_lines() const
    {
        app->log->_flush();
        int n = 0;
        const LogView* view = app->log->text_view();
        for (qsizetype i = 0; i < view->line_count(); ++i)
            n += view->line_text(i).endsWith(CONFIG_LOADED_MSG);
        return n;
    }
    Settings shown() const
    {
        return Settings{app->_service_card->selected_index(), app->_oneshot_card->selected_index(),
                        app->antifailover->aktif(), app->_af_card->aralik_text()};
    }
    // The user picks a one-shot mode, which saves.
    void pick_tek(int index) const
    {
        app->_oneshot_card->_tek_combo->setCurrentIndex(index);
        Q_EMIT app->_oneshot_card->_tek_combo->activated(index);
    }
    // What a later start would load from the file.
    Settings reloaded() const { return apply_load_plan(Settings{}, plan_settings_load(file())); }
    ~Window() { app.reset(); }
};

// Puts the fault of `kind` in the settings file's place. False when the
// fault cannot be made here (a file stays readable for root).
bool spoil(const Window& w, const QString& kind, QByteArray& content)
{
    QFile::remove(w.path());
    QDir(w.path()).removeRecursively();
    if (kind == QLatin1String("directory")) {
        return QDir().mkpath(w.path()) && QFile(w.path() + QStringLiteral("/keep")).open(QIODevice::WriteOnly);
    }
    if (kind == QLatin1String("unreadable")) {
        content = "{\"kalici_mod_index\": 4}";
        if (!w.write(content) || !QFile::setPermissions(w.path(), QFileDevice::Permissions()))
            return false;
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            return false;
#endif
        return !QFile(w.path()).open(QIODevice::ReadOnly);
    }
    if (kind == QLatin1String("20 MB garbage"))
        content = garbage(20 * MB);
    else if (kind == QLatin1String("20 MB cut-off settings"))
        content = "{\"kalici_mod_index\": 3, \"tek_mod_index\": 2, \"antifailover_aralik\": \"" + QByteArray(20 * MB, '7');
    else if (kind == QLatin1String("empty"))
        content = QByteArray();
    return w.write(content);
}

void kinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : {"unreadable", "directory", "20 MB garbage", "20 MB cut-off settings", "empty"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

// After a save into the spoiled place: for a folder the save failed and
// the folder is intact; once it is gone the next save writes the file.
void check_save_lands(Window& w, const QString& kind, const Settings& expected)
{
    if (kind == QLatin1String("directory")) {
        QVERIFY(QFileInfo(w.path()).isDir());
        QVERIFY(QFile::exists(w.path() + QStringLiteral("/keep")));
        QVERIFY(QDir(w.path()).removeRecursively());
        w.pick_tek(expected.tek_mod_index);
    }
    QCOMPARE(w.file(), serialize_settings(expected));
    QCOMPARE(w.reloaded(), expected);
}

} // namespace

class TestFaultsSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bad_file_at_start_data() { kinds(); }
    void bad_file_at_start()
    {
        QFETCH(QString, kind);
        Window w;
        QByteArray content;
        if (!spoil(w, kind, content))
            QSKIP("this fault cannot be made here (running as root?)");
        w.open();
        // Defaults, nothing said, nothing written.
        QCOMPARE(w.shown(), Settings{});
        QCOMPARE(w.loaded_lines(), 0);
        QCOMPARE(*w.saves, 0);
        QVERIFY(!w.app->_af_resume_timer.isActive());
        if (kind == QLatin1String("directory"))
            QVERIFY(QFileInfo(w.path()).isDir());
        else if (kind != QLatin1String("unreadable"))
            QCOMPARE(w.file(), content);
        // The panel works, and the next change writes a whole file.
        w.pick_tek(2);
        QCOMPARE(*w.saves, 1);
        check_save_lands(w, kind, Settings{0, 2, false, QStringLiteral("5")});
    }

    void bad_file_while_running_data() { kinds(); }
    void bad_file_while_running()
    {
        QFETCH(QString, kind);
        Window w;
        QVERIFY(w.write(serialize_settings(Settings{3, 5, false, QStringLiteral("7")})));
        w.open();
        const Settings loaded{3, 5, false, QStringLiteral("7")};
        QCOMPARE(w.shown(), loaded);
        QCOMPARE(w.loaded_lines(), 1);
        const int saves = *w.saves;

        QByteArray content;
        if (!spoil(w, kind, content))
            QSKIP("this fault cannot be made here (running as root?)");
        // A load now applies nothing and keeps what the panel shows.
        w.app->_config_load();
        QCOMPARE(w.shown(), loaded);
        QCOMPARE(w.loaded_lines(), 1);
        QCOMPARE(*w.saves, saves);
        // The next change writes the panel's values, the change included.
        w.pick_tek(1);
        QCOMPARE(*w.saves, saves + 1);
        check_save_lands(w, kind, Settings{3, 1, false, QStringLiteral("7")});

        // And a later start loads them.
        w.open();
        QCOMPARE(w.shown(), (Settings{3, 1, false, QStringLiteral("7")}));
    }

    // A valid file whose interval is 20 MB of text: applied like any text
    // (the box may hold less), the window stays usable and what it saves
    // loads back as what it shows.
    void huge_interval_text()
    {
        Window w;
        QVERIFY(w.write("{\"tek_mod_index\": 4, \"antifailover_aralik\": \"" + QByteArray(20 * MB, '9') + "\"}"));
        w.open();
        QCOMPARE(w.loaded_lines(), 1);
        QCOMPARE(w.app->_oneshot_card->selected_index(), 4);
        const QString text = w.app->_af_card->aralik_text();
        QVERIFY(!text.isEmpty());
        // The interval in use: the longest one honoured.
        QCOMPARE(text, QStringLiteral("1000000000"));
        QCOMPARE(w.reloaded(), (Settings{0, 4, false, text}));
        w.pick_tek(6);
        QCOMPARE(w.reloaded(), (Settings{0, 6, false, text}));
        w.app->log->log(QStringLiteral("hâlâ çalışıyor"));
        w.app->log->_flush();
        QVERIFY(w.app->log->text_view()->line_text(w.app->log->text_view()->line_count() - 1)
                    .endsWith(QStringLiteral("hâlâ çalışıyor")));
    }
};

QTEST_MAIN(TestFaultsSettings)
#include "tst_faults_settings.moc"
