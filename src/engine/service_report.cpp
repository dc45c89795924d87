/*
 * Builds the report text: the state, a blank line, then the `sc qc` command with its exit code and
 * whatever it printed.
 */
#include "engine/service_report.h"

#include "engine/running_mode.h"
#include "engine/service_control.h"

#include <QStringList>

namespace ostrafen {

QString servis_raporu(const CommandRunner& runner)
{
    QStringList lines{RAPOR_SERVIS_DURUMU.arg(servis_durumu_kontrol(runner)), QString()};
    const QStringList args = sc_qc_args();
    const CommandResult qc = runner(args);
    lines << RAPOR_KOMUT.arg(args.join(QLatin1Char(' '))).arg(qc.exit_code);
    // Output and error are added independently, so a failed query still shows both.
    if (!qc.output.isEmpty())
        lines << qc.output;
    if (!qc.error.isEmpty())
        lines << qc.error;
    return lines.join(QLatin1Char('\n'));
}

} // namespace ostrafen
