#pragma once
// Everything the application object reaches outside itself, in one bundle:
// the real ones for the program, fakes for tests.

#include "app/runtime_paths.h"
#include "app/tray_surface.h"
#include "engine/collaborators.h"
#include "engine/engine_check.h"
#include "probe/reachability.h"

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
    // Told of every settings save; empty in the program, a counter in tests.
    std::function<void()> on_config_save;
    // The available area of the screen the window opens on; its minimum
    // size stays within it. Unset: no limit.
    std::function<QSize(const QWidget* window)> screen_area;
    // The tray icon's surface; none (or an empty one) means no tray, and
    // the window behaves as without one.
    std::function<std::unique_ptr<TraySurface>()> tray;
    // Checks the engine folder; unset: this system's rules.
    MotorDenetimi check_engine;
    // Asks for the folder of an engine release to take in; empty when the
    // user cancels.
    std::function<QString(QWidget* parent)> choose_engine_folder;

    // This process's paths, the real sc runner, a real sleep, the default
    // browser, a real question box, real connections (TLS where it applies)
    // and the real screen; the engine folder is picked in a folder dialog
    // (or, for the Windows end-to-end run, named by ENGINE_FOLDER_VARIABLE
    // and confirmed in a question box).
    static AppServices real();
};

// A test seam: when set, names the folder "Motor klasörünü seç…" offers
// instead of opening the folder dialog, which a scripted run cannot drive.
inline constexpr char ENGINE_FOLDER_VARIABLE[] = "OSTRAFEN_TEST_ENGINE_FOLDER";

// The question that seam asks before anything is taken in; %1 the folder.
inline const QString ENGINE_FOLDER_QUESTION_TITLE = QStringLiteral("Motor klasörü");
inline const QString ENGINE_FOLDER_QUESTION =
    QStringLiteral("Motor şu klasörden alınacak:\n\n%1\n\nDevam edilsin mi?");
// The folder dialog's title.
inline const QString ENGINE_FOLDER_DIALOG_TITLE = QStringLiteral("Ostrafen motorunun klasörünü seçin");

} // namespace ostrafen
