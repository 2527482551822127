// The program on the desktop: opens the X display, starts the platform on
// it with the program's artwork, runs WinMain and shuts the platform down,
// which also hands a just-copied heading to a clipboard manager.
#include "app/win_main.h"
#include "platform.h"
#include "platform/host/x11/x11_host.h"
#include "resources/program_resources.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    auto host = platform::x11::OpenHost(error);
    if (!host) {
        std::fprintf(stderr, "orvek: %s\n", error.c_str());
        return 1;
    }
    platform::Startup(std::move(host));
    RegisterProgramResources();

    // Handed on as the command line; the program never reads it.
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += argv[i];
    }
    int status = WinMain(platform::ProgramInstance(), 0, cmdLine.c_str(), SW_SHOWNORMAL);
    platform::Shutdown();
    return status;
}
