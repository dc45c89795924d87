#pragma once
#include <QString>

namespace ostrafen {

// The program that the service-control commands run. On Windows the full
// path of sc.exe in the system directory: a bare "sc" would be looked up in
// the program's folder, the current folder and PATH first, where a planted
// sc.exe would run with administrator rights. Elsewhere "sc" from PATH, which
// is how the tests and the demo put their simulator in its place. Empty when
// the system directory cannot be read, so nothing runs rather than a guess.
QString sc_program();

} // namespace ostrafen
