#pragma once
// Everything the application object reaches outside itself, in one bundle:
// the real ones for the program, fakes for tests.

#include "app/runtime_paths.h"
#include "engine/collaborators.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace ostrafen {

struct AppServices {
    RuntimePaths paths;
    // Runs an operating-system command (the sc tool); set by the service
    // control code once it exists. Empty until then: nothing calls it yet.
    CommandRunner runner;
    SleepFn sleep;
    std::function<void(const QUrl&)> open_url;
    // A yes/no warning question; true for yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> ask_yes_no;

    // This process's paths, a real sleep, the default browser and a real
    // question box.
    static AppServices real();
};

} // namespace ostrafen
