// The Windows side of the engine stand-in: a real service program (service
// control dispatcher, running/stopped reports) and a log file beside the
// executable, so a check under Wine or Windows can see what happened without
// reading the screen.
#pragma once

#include <string>

namespace standin {

// Runs the service when the service control manager started this process and
// returns true once the service has stopped; returns false at once for a
// process started any other way, which then goes on as a console program.
bool run_as_service();

// Appends "<time> pid=<pid> <what>" to ostrafen-standin.log beside the executable.
void log_line(const std::string& what);

// Where standard output goes ("pipe", "console", "file", "none") and whether
// the process has a console window: what a hidden launch must show.
std::string console_report();

} // namespace standin
