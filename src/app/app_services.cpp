/*
 * Fills the service bundle with the real implementations. Free functions are stored by address,
 * and small lambdas adapt the calls that need a different signature. on_config_save stays unset
 * here.
 */
#include "app/app_services.h"

#include "app/message_boxes.h"
#include "app/window_fit.h"
#include "engine/sc_runner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

#include <thread>

namespace ostrafen {

AppServices AppServices::real()
{
    AppServices s;
    s.paths = runtime_paths();
    s.runner = &sc_komutu_calistir;
    s.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    s.open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    s.connect_platform = net_connector();
    s.tls_ready = &tls_available;
    s.ask_yes_no = &ask_question;
    s.screen_area = &available_area;
    s.tray = &system_tray_surface;
    s.check_engine = motor_denetimi();
    s.choose_engine_folder = [](QWidget* parent) {
        // Never silent: whatever set the variable, the user sees the folder
        // the elevated panel is about to take an engine from.
        const QString named = qEnvironmentVariable(ENGINE_FOLDER_VARIABLE);
        // An unset variable and an empty one both read as an empty string, so either leads to the
        // folder dialog.
        if (!named.isEmpty()) {
            const QString folder = QDir::toNativeSeparators(named);
            // A "no" gives a null string, which is empty just like the result of a cancelled
            // dialog, so callers need one test for both.
            return ask_question(parent, ENGINE_FOLDER_QUESTION_TITLE, ENGINE_FOLDER_QUESTION.arg(folder)) ? folder
                                                                                                        : QString();
        }
        return QFileDialog::getExistingDirectory(parent, ENGINE_FOLDER_DIALOG_TITLE);
    };
    return s;
}

} // namespace ostrafen
