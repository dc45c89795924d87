#include "app/runtime_paths.h"
#include "app/startup.h"
#include "platform/elevation.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    const RuntimePaths& paths = runtime_paths();
    const int rc = gui_main(paths, calisan_program_yolu(), real_startup_seams(argc, argv));

    // Background jobs (sc commands, sleeps, the watchdog, connection tests)
    // are never joined. Ending here without running static destructors keeps
    // a job that is still under way from touching torn-down globals.
    std::fflush(nullptr);
    std::_Exit(rc);
}
