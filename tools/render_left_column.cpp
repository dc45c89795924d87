// Renders the left column of the main panel offscreen into a PNG, with a
// given service state applied (and optionally a permanent mode selected): a
// look at the status and service cards without a display.
// Usage: render-left-column OUT.png STATE [KALICI_INDEX]
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "ui/service_card.h"

#include <QApplication>
#include <QMap>
#include <QScrollArea>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-left-column OUT.png STATE [KALICI_INDEX]\n");
        return 2;
    }
    const QString state = QString::fromLocal8Bit(argv[2]);

    AppServices services;
    services.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    // The start-up queries find the same state as the one shown.
    services.runner = [state](const QStringList&) {
        static const QMap<QString, QString> shown = {
            {QStringLiteral("running"), QStringLiteral("STATE : 4  RUNNING")},
            {QStringLiteral("stopped"), QStringLiteral("STATE : 1  STOPPED")},
            {QStringLiteral("starting"), QStringLiteral("STATE : 2  START_PENDING")},
            {QStringLiteral("stopping"), QStringLiteral("STATE : 3  STOP_PENDING")},
            {QStringLiteral("unknown"), QStringLiteral("STATE : 7  PAUSED")},
        };
        if (shown.contains(state))
            return CommandResult{0, shown.value(state), {}};
        return CommandResult{1060, {}, QStringLiteral("FAILED 1060")};
    };
    services.sleep = [](std::chrono::milliseconds) {};
    services.open_url = [](const QUrl&) {};
    services.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };

    QWidget root;
    root.resize(1340, 850);
    OstrafenApp ostrafen(&root, services);
    root.show();
    ostrafen._apply_status(state);
    if (argc > 3) {
        ostrafen._service_card->set_selected_index(std::atoi(argv[3]));
        ostrafen._kalici_desc_update();
    }
    QApplication::processEvents();

    const bool saved = ostrafen._left_scroll->grab().save(QString::fromLocal8Bit(argv[1]));
    if (!saved)
        std::fprintf(stderr, "render-left-column: could not save %s\n", argv[1]);
    // Query jobs may still be under way; end without tearing down under them.
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}
