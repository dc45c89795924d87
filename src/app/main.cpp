#include "app/runtime_paths.h"
#include "app/startup.h"
#include "platform/elevation.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    const RuntimePaths& paths = runtime_paths();
    StartupSeams seams;
    seams.is_admin = &is_admin;
    seams.relaunch_elevated = &yonetici_olarak_yeniden_baslat;
    seams.run_gui = [&](QStringList& trail) { return run_gui(argc, argv, trail); };
    seams.show_error = &show_critical_box;
    const int rc = gui_main(paths, calisan_program_yolu(), seams);

    // Background jobs (sc commands, sleeps, the watchdog, connection tests)
    // are never joined. Ending here without running static destructors keeps
    // a job that is still under way from touching torn-down globals.
    std::fflush(nullptr);
    std::_Exit(rc);
}
