#pragma once
// The program's entry decision (rights, relaunch, window, crash path) with
// every OS- and window-facing step passed in, so it can be tested whole.

#include "app/runtime_paths.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ostrafen {

struct StartupSeams {
    std::function<bool()> is_admin;
    // program, parameters
    std::function<void(const QString&, const QString&)> relaunch_elevated;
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

// The real GUI: application object, root window, OstrafenApp, event loop.
int run_gui(int& argc, char** argv, QStringList& trail);

// The real error box; silently does nothing when it cannot be shown.
void show_critical_box(const QString& title, const QString& text);

} // namespace ostrafen
