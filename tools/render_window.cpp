// Renders the main window offscreen into a PNG, as it stands right after
// start-up with one line of every log level added: a look at the layout
// without a display. Usage: render-window OUT.png [WIDTHxHEIGHT]; with
// QT_SCALE_FACTOR the size is in scaled pixels. The engine counts as ready;
// with OSTRAFEN_RENDER_NO_ENGINE=1 the engine folder is checked by the
// Windows rules as the ZIP ships it (an empty folder), so the window shows
// the notice "Motor bulunamadı".
#include "app/app_services.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "app/window_fit.h"
#include "engine/collaborators.h"
#include "engine/engine_check.h"
#include "ui/log/log_panel.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: render-window OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    int w = 1340, h = 850;
    if (argc > 2)
        std::sscanf(argv[2], "%dx%d", &w, &h);

    AppServices services;
    services.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    // No service installed: the start-up state queries answer at once.
    services.runner = [](const QStringList&) { return CommandResult{1060, {}, QStringLiteral("FAILED 1060")}; };
    services.sleep = [](std::chrono::milliseconds) {};
    services.open_url = [](const QUrl&) {};
    services.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
    // The window's least size stays within the screen, as in the program; an
    // offscreen screen of another size comes from a config file
    // (QT_QPA_PLATFORM=offscreen:configfile=screen.json).
    services.screen_area = &available_area;
    QTemporaryDir empty;
    if (qEnvironmentVariableIntValue("OSTRAFEN_RENDER_NO_ENGINE") == 1) {
        // The folder is named as the panel knows it; its files are the
        // empty folder's.
        services.check_engine = [empty = empty.path()](const QString& klasor, const QString& arch) {
            MotorKontrolu k = motoru_kontrol_et(empty, arch, MotorKurali::windows);
            k.klasor = klasor;
            return k;
        };
    } else {
        services.check_engine = [](const QString& klasor, const QString& arch) { return MotorKontrolu{klasor, arch, {}}; };
    }

    QWidget root;
    root.resize(w, h);
    OstrafenApp ostrafen(&root, services);
    ostrafen.log->log(QStringLiteral("Servis durumu: not_installed"));
    ostrafen.log->log(QStringLiteral("Servis başarıyla başlatıldı."), LogLevel::BASARI);
    ostrafen.log->log(QStringLiteral("Servis oluşturulamadı: erişim engellendi"), LogLevel::HATA);
    ostrafen.log->log(QStringLiteral("Discord erişilemiyor, alternatif mod öneriliyor"), LogLevel::UYARI);
    ostrafen.log->log(QStringLiteral("Anti-Failover Motoru başlatıldı."), LogLevel::SISTEM);
    ostrafen.log->log(QStringLiteral("Bilinmeyen seviyede bir satır"), QStringLiteral("baska"));
    ostrafen.log->log(QStringLiteral("Uzun bir satır: ") + QStringLiteral("kelime ").repeated(40));
    root.show();
    // Rows redrawn for the window's height go at the next passes.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        ostrafen.log->_flush();
    }
    QApplication::processEvents();

    if (!root.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "render-window: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
