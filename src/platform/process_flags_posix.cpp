#include "platform/process_flags.h"

namespace ostrafen {

void hide_console_window(QProcess&)
{
    // Only Windows opens a console window for a console program.
}

} // namespace ostrafen
