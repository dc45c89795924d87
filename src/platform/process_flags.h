#pragma once
// Creation flags of child processes that live beside the window.

class QProcess;

namespace ostrafen {

// The child gets no console window of its own (CREATE_NO_WINDOW on
// Windows; nothing to do elsewhere). Call before start().
void hide_console_window(QProcess& process);

} // namespace ostrafen
