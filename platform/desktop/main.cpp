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
        int rc = runner.runFile(options.script);
        // Every picture the run showed has art: the app's, or a stand-in of its size; every frame
        // it asked for was on a loaded sheet.
        const ArtReport* art = host.artReport();
        if (rc == 0 && options.strictArt && art && !art->missing().empty()) {
            std::fprintf(stderr,
                         "qvgame: %zu picture(s) drawn as a default box or frame(s) on no loaded sheet, "
                         "first \"%s\"%s\n",
                         art->missing().size(), art->missing().front().c_str(),
                         host.standinFolder().empty() ? " (no stand-in art found)" : "");
            return 1;
        }
        return rc;
    }
    return host.runInteractive();
}
