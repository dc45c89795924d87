// Renders parts of the panel offscreen into PNGs: the platform card after a
// test in which some platforms are blocked (a stand-in connector answers,
// nothing goes on the network), or the whole information page at its full
// height, the permanent-mode drop-down with its list open, or the platform
// card after an automatic mode search run for real against the engine
// stand-in (build/bin/x86_64/ostrafen.exe), in which the stand-in connector
// lets a blocked name through only while the engine runs with the arguments
// of a mode that opens it.
// Usage: render-pages platform|info|modes|finder|finder-progress OUT.png [WIDTHxHEIGHT]
// "finder" and "finder-progress" run a platform test first (the card's
// summary line), then the search: drawn at its end, or at its fourth step.
// With OSTRAFEN_RENDER_NO_TLS=1 the platform card's stand-in connector acts
// as a build without TLS: entries that need it and connect are unverified.
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/modes.h"
#include "probe/mode_finder.h"
#include "probe/platform_texts.h"
#include "ui/info_tab.h"
#include "ui/log/log_panel.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/platform_card.h"
#include "ui/service_card.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool finder = what == QLatin1String("finder") || what == QLatin1String("finder-progress");
    if (argc < 3 || (what != QLatin1String("platform") && what != QLatin1String("info") &&
                     what != QLatin1String("modes") && !finder)) {
        std::fprintf(stderr, "usage: render-pages platform|info|modes|finder|finder-progress OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    int w = 1340, h = 850;
    if (argc > 3)
        std::sscanf(argv[3], "%dx%d", &w, &h);

    // Discord, YouTube and the second custom server are blocked.
    const QSet<QString> blocked = {QStringLiteral("discord.com"), QStringLiteral("www.youtube.com"),
                                   QStringLiteral("oyun.example.net")};
    AppServices services;
    services.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    services.sleep = [](std::chrono::milliseconds) {};
    services.open_url = [](const QUrl&) {};
    services.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
    const bool no_tls = qEnvironmentVariableIntValue("OSTRAFEN_RENDER_NO_TLS") == 1;
    services.connect_platform = ostrafen::make_connector(
        [blocked, no_tls](const ostrafen::ProbeTarget& t, std::chrono::milliseconds) {
            // Without TLS only the TCP connection is tried, which a cut
            // handshake does not stop.
            if (no_tls && t.tls)
                return ostrafen::ProbeOutcome{ostrafen::ReachFailure::None, true};
            return ostrafen::ProbeOutcome{blocked.contains(t.host) ? ostrafen::ReachFailure::HandshakeCut
                                                                   : ostrafen::ReachFailure::None,
                                          false};
        });

    // The search: Discord, YouTube and Roblox are blocked; each mode listed
    // opens the names beside it while its engine runs.
    QTemporaryDir args_dir;
    const QString args_file = args_dir.filePath(QStringLiteral("args.json"));
    if (finder) {
        services.paths = runtime_paths_for(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/ostrafen-gui"),
                                           QStringLiteral("x86_64"));
        qputenv("OSTRAFEN_ENGINE_ARGS_FILE", QFile::encodeName(args_file));
        const QSet<QString> search_blocked = {QStringLiteral("discord.com"), QStringLiteral("www.youtube.com"),
                                              QStringLiteral("www.roblox.com")};
        // The best opens two of three: the result names the one left.
        const std::map<int, QSet<QString>> opens = {
            {0, {QStringLiteral("discord.com")}},
            {3, {QStringLiteral("discord.com"), QStringLiteral("www.youtube.com")}},
            {5, {QStringLiteral("www.youtube.com")}}};
        const auto reachable = [search_blocked, opens, args_file](const QString& host) {
            if (!search_blocked.contains(host))
                return true;
            QFile f(args_file);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            // Only while that engine still runs (Linux: its /proc entry, not
            // a zombie): the tests without the engine must see the blocks.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(o.value(QStringLiteral("pid")).toInteger()));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray st = stat.readAll();
            const qsizetype close = st.lastIndexOf(')');
            if (close < 0 || close + 2 >= st.size() || st.at(close + 2) == 'Z')
                return false;
            QStringList args;
            for (const auto& a : o.value(QStringLiteral("args")).toArray())
                args << a.toString();
            for (const auto& [mode, hosts] : opens) {
                if (TEK_SEFERLIK_MODLAR.at(mode).argumanlar == args)
                    return hosts.contains(host);
            }
            return false;
        };
        services.connect_platform = make_connector([reachable](const ProbeTarget& t, std::chrono::milliseconds) {
            return ProbeOutcome{reachable(t.host) ? ReachFailure::None : ReachFailure::HandshakeCut, false};
        });
        // The search reads the service's state first: not installed.
        services.runner = [](const QStringList&) {
            return CommandResult{1060, QStringLiteral("[SC] EnumQueryServicesStatus:OpenService FAILED 1060:"), {}};
        };
    }

    QWidget root;
    root.resize(w, h);
    OstrafenApp ostrafen(&root, services);
    root.show();
    QApplication::processEvents();

    QWidget* shot = nullptr;
    QRect area;
    if (what == QLatin1String("platform")) {
        PlatformCard* card = ostrafen._platform_card;
        // Typed as a user would: into the focused field, Return, and on to
        // the button, which brings the hint back.
        QLineEdit* field = card->_custom_url_var;
        for (const QString& typed : {QStringLiteral("https://ozel.example.com/"),
                                     QStringLiteral("oyun.example.net:27015")}) {
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(field, &in);
            field->setText(typed);
            card->_add_custom_platform();
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(field, &out);
        }
        card->_platform_test();
        QDeadlineTimer deadline(10000);
        while (card->_platform_test_btn->text().endsWith(PlatformText::TEST_BUTTON_RUNNING) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        shot = card;
    } else if (what == QLatin1String("modes")) {
        // The open list is a window of its own, so field and list are drawn
        // into one picture at their places on the screen.
        QComboBox* combo = ostrafen._service_card->_kalici_combo;
        combo->showPopup();
        QApplication::processEvents();
        QWidget* list = combo->view()->window();
        const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        const QRect all = field.united(list->geometry()).adjusted(-8, -8, 8, 8);
        QPixmap pic(all.size());
        pic.fill(C::bg2);
        combo->render(&pic, field.topLeft() - all.topLeft());
        list->render(&pic, list->geometry().topLeft() - all.topLeft());
        if (!pic.save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "render-pages: could not save %s\n", argv[2]);
            return 1;
        }
        return 0;
    } else if (finder) {
        PlatformCard* card = ostrafen._platform_card;
        card->_platform_test();
        QDeadlineTimer tested(10000);
        while (card->test_running() && !tested.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        bool done = false;
        QObject::connect(ostrafen._finder, &ModeFinder::finished, &root, [&done] { done = true; });
        if (what == QLatin1String("finder-progress")) {
            QObject::connect(ostrafen._finder, &ModeFinder::step, &root, [&done](int step, int) {
                if (step == 3)
                    QTimer::singleShot(0, [&done] { done = true; });
            });
        }
        ostrafen._finder_toggle();
        QDeadlineTimer deadline(60000);
        while (!done && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        shot = ostrafen._platform_card;
    } else {
        ostrafen._switch_tab(texts::TAB_BILGI);
        QApplication::processEvents();
        // The content frame holds the whole page, beyond the visible part;
        // when the page is shorter than the view, only the page is taken.
        shot = ostrafen._info_inner;
        const int page = shot->heightForWidth(shot->width());
        area = QRect(0, 0, shot->width(), page > 0 ? std::min(page, shot->height()) : shot->height());
    }
    QApplication::processEvents();
    if (area.isNull())
        area = shot->rect();

    if (!shot->grab(area).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "render-pages: could not save %s\n", argv[2]);
        return 1;
    }
    return 0;
}
