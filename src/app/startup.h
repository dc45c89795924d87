#pragma once
// The program's entry decision (rights, relaunch, window, crash path) with
// every OS- and window-facing step passed in, so it can be tested whole.

#include "app/runtime_paths.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QApplication;
class QObject;
class QWidget;

namespace ostrafen {

struct StartupSeams {
    std::function<bool()> is_admin;
    // program, parameters
    std::function<void(const QString&, const QString&)> relaunch_elevated;
    // Creates the application object once rights are settled. gui_main keeps
    // it alive through the crash path, since an error box needs a living
    // application. Unset: no application is made (the caller owns one).
    std::function<std::unique_ptr<QApplication>()> make_application;
    // Builds the window and runs the event loop; records each step it enters
    // in the trail so a failure can say where it happened. May throw.
    std::function<int(QStringList& trail)> run_gui;
    // title, text
    std::function<void(const QString&, const QString&)> show_error;
};

// Runs the program: without administrator rights asks for an elevated copy
// of `program_file` and returns; otherwise runs the GUI. A start-up failure
// writes gui_hata.txt into the resource directory and shows "Kritik Hata".
int gui_main(const RuntimePaths& paths, const QString& program_file, const StartupSeams& seams);

// Builds the application object into the root window; may throw.
using WindowBuilder = std::function<std::unique_ptr<QObject>(QWidget& root)>;

// The application object of the program: a failure inside an event handler
// ends only that handler.
std::unique_ptr<QApplication> make_application(int& argc, char** argv);

// The real GUI on an existing application object: root window sized to its
// screen, the window that `build` makes, event loop.
int run_gui(QStringList& trail, const WindowBuilder& build);

// The program's own seams: real rights test and relaunch, application
// object, OstrafenApp with the real services, and the real error box.
StartupSeams real_startup_seams(int& argc, char** argv);

// The real error box; silently does nothing when it cannot be shown.
void show_critical_box(const QString& title, const QString& text);

} // namespace ostrafen
