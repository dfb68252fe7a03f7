// qvgame: the library in a window, or headless, optionally driven by a script.
#include <cstdio>

#include "DesktopHost.h"
#include "ScriptRunner.h"

int main(int argc, char** argv) {
    HostOptions options = HostOptions::parse(argc, argv);
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "qvgame: %s\n", e.c_str());
        std::fputs(HostOptions::usage(), stderr);
        return 2;
    }
    DesktopHost host(options);
    if (!host.start()) return 1;
    if (!options.script.empty()) {
        ScriptRunner runner(host);
        return runner.runFile(options.script);
    }
    return host.runInteractive();
}
