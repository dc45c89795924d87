// Renders the left column of the main panel offscreen into a PNG, with a
// given service state applied (and optionally a permanent mode selected, and
// the mode the installed service holds, by default the selected one): a look
// at the status and service cards without a display.
// Usage: render-left-column OUT.png STATE [KALICI_INDEX [RUNNING_INDEX]]
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "engine/modes.h"
#include "engine/running_mode.h"
#include "ui/service_card.h"

#include <QApplication>
#include <QMap>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-left-column OUT.png STATE [KALICI_INDEX [RUNNING_INDEX]]\n");
        return 2;
    }
    const QString state = QString::fromLocal8Bit(argv[2]);
    const int kalici = argc > 3 ? std::atoi(argv[3]) : 0;
    const int running = std::clamp(argc > 4 ? std::atoi(argv[4]) : kalici, 0, int(KALICI_MODLAR.size()) - 1);

    AppServices services;
    services.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    // The start-up queries find the same state as the one shown.
    services.runner = [state, running, exe = services.paths.EXE_PATH](const QStringList& args) {
        static const QMap<QString, QString> shown = {
            {QStringLiteral("running"), QStringLiteral("STATE : 4  RUNNING")},
            {QStringLiteral("stopped"), QStringLiteral("STATE : 1  STOPPED")},
            {QStringLiteral("starting"), QStringLiteral("STATE : 2  START_PENDING")},
            {QStringLiteral("stopping"), QStringLiteral("STATE : 3  STOP_PENDING")},
            {QStringLiteral("unknown"), QStringLiteral("STATE : 7  PAUSED")},
        };
        if (shown.contains(state) && args.value(1) == QLatin1String("qc"))
            return CommandResult{0,
                                 QStringLiteral("[SC] QueryServiceConfig SUCCESS\n\nSERVICE_NAME: Ostrafen\n"
                                                "        BINARY_PATH_NAME   : ")
                                     + servis_imaj_yolu(KALICI_MODLAR.at(running), exe),
                                 {}};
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
    if (argc > 3) {
        ostrafen._service_card->set_selected_index(kalici);
        ostrafen._kalici_desc_update();
    }
    ostrafen._apply_status(state, calisan_mod_coz(services.runner(sc_qc_args()), KALICI_MODLAR));
    QApplication::processEvents();

    const bool saved = ostrafen._left_scroll->grab().save(QString::fromLocal8Bit(argv[1]));
    if (!saved)
        std::fprintf(stderr, "render-left-column: could not save %s\n", argv[1]);
    // Query jobs may still be under way; end without tearing down under them.
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}
