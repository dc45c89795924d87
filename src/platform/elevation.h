#pragma once
#include <QString>

namespace ostrafen {

// Whether this process runs with administrator rights. Always true off
// Windows, where the panel has no rights of its own to gain.
bool is_admin();

// Asks the OS to start `program` elevated with `parameters`; the outcome is
// not reported (a refusal and a failure look the same to the caller).
void yonetici_olarak_yeniden_baslat(const QString& program, const QString& parameters);

// Full path of the running executable, from the OS rather than argv[0].
QString calisan_program_yolu();

} // namespace ostrafen
