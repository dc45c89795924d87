#pragma once
// Everything the application object reaches outside itself, in one bundle:
// the real ones for the program, fakes for tests.

#include "app/runtime_paths.h"
#include "app/tray_surface.h"
#include "engine/collaborators.h"
#include "probe/reachability.h"
#include "ui/save_text.h"

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace ostrafen {

struct AppServices {
    RuntimePaths paths;
    // Runs an sc command; blocks, so background jobs only.
    CommandRunner runner;
    SleepFn sleep;
    std::function<void(const QUrl&)> open_url;
    // Opens one run of the platform test (its probes block on the test's
    // threads). Unset: every platform counts as unreachable.
    Connector connect_platform;
    // Whether that test can verify TLS entries; the finder refuses without.
    // Unset: yes (a test's own connector decides what it verifies).
    std::function<bool()> tls_ready;
    // A yes/no question; true for yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> ask_yes_no;
    // Where to save a text the user asked for (the log, a problem report);
    // an empty answer cancels. Unset: nothing is saved.
    AskSavePath save_file_name;
    // Told of every settings save; empty in the program, a counter in tests.
    std::function<void()> on_config_save;
    // The available area of the screen the window opens on; its minimum
    // size stays within it. Unset: no limit.
    std::function<QSize(const QWidget* window)> screen_area;
    // The tray icon's surface; none (or an empty one) means no tray, and
    // the window behaves as without one.
    std::function<std::unique_ptr<TraySurface>()> tray;

    // This process's paths, the real sc runner, a real sleep, the default
    // browser, a real question box, real connections (TLS where it applies)
    // and the real screen.
    static AppServices real();
};

} // namespace ostrafen
