#include "app/app_services.h"

#include "app/message_boxes.h"
#include "app/window_fit.h"
#include "engine/sc_runner.h"

#include <QDesktopServices>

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
    s.save_file_name = &ask_save_path_dialog;
    s.screen_area = &available_area;
    s.tray = &system_tray_surface;
    return s;
}

} // namespace ostrafen
