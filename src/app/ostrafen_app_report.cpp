// The problem report as the window wires it: its sources are the runtime
// paths, the sc runner (on the report's job), the settings file, and the
// platform card's and the finder's last results; the log panel saves with
// the same question.

#include "app/ostrafen_app.h"

#include "app/problem_report.h"
#include "app/problem_reporter.h"
#include "engine/engine_check.h"
#include "engine/service_report.h"
#include "probe/mode_finder.h"
#include "ui/log/log_panel.h"
#include "ui/platform_card.h"

#include <QFileInfo>

namespace ostrafen {

void OstrafenApp::_build_reporter()
{
    const RuntimePaths& paths = _services.paths;
    ProblemReporter::Seams s;
    s.parent = _root;
    s.ask_path = _services.save_file_name;
    s.sources.panel = &panel_section;
    s.sources.system = &system_section;
    // The engine check's verdict, then each file it looks for.
    s.sources.engine = [exe = paths.EXE_PATH, arch = paths.ARCH] {
        const MotorKontrolu kontrol = motoru_kontrol_et(QFileInfo(exe).absolutePath(), arch, BU_SISTEMIN_KURALI);
        return kontrol.ozet() + QLatin1Char('\n') + engine_files_section(exe, arch);
    };
    s.sources.service = [runner = _services.runner] { return servis_raporu(runner); };
    s.sources.settings = [file = paths.CONFIG_DOSYASI] { return settings_section(file); };
    s.log = log;
    _reporter = new ProblemReporter(this, std::move(s));
    connect(_platform_card, &PlatformCard::test_finished, _reporter, &ProblemReporter::remember_test);
    if (_finder)
        connect(_finder, &ModeFinder::finished, _reporter, &ProblemReporter::remember_finder);
    log->set_ask_save_path(_services.save_file_name);
}

} // namespace ostrafen
