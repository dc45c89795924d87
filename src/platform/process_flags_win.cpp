/*
 * Registers a modifier that QProcess runs at start; OR-ing keeps the flags already set.
 */
#include "platform/process_flags.h"

#include <QProcess>

#include <windows.h>

namespace ostrafen {

void hide_console_window(QProcess& process)
{
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_NO_WINDOW;
    });
}

} // namespace ostrafen
