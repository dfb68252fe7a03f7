// qvdevserver: the development game server on loopback.
//   qvdevserver [--port N] [--fixtures DIR] [--package FILE] [--package-version N] [--state FILE]
//               [--quiet]
// --port 0 picks a free port. --state keeps what the players did in FILE across restarts; an
// unreadable FILE is kept aside as FILE.broken-N and the server starts afresh. Prints
// "listening on PORT" once it accepts connections; stops on SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "DevServer.h"

namespace {

constexpr const char* kUsage =
    "usage: qvdevserver [--port N] [--fixtures DIR] [--package FILE] [--package-version N]\n"
    "                   [--state FILE] [--quiet]\n";

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || end == text || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qvdev::ServerOptions options;
    options.fixturesDir = QV_DEVSERVER_FIXTURES;
    options.packageFile = QV_DEVSERVER_PACKAGE;
    options.apiKey = QV_DEVSERVER_API_KEY;
    options.signSalt = QV_DEVSERVER_SIGN_SALT;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue && parseInt(argv[i + 1], options.port)) {
            ++i;
        } else if (arg == "--fixtures" && hasValue) {
            options.fixturesDir = argv[++i];
        } else if (arg == "--package" && hasValue) {
            options.packageFile = argv[++i];
        } else if (arg == "--package-version" && hasValue && parseInt(argv[i + 1], options.packageVersion)) {
            ++i;
        } else if (arg == "--state" && hasValue) {
            options.stateFile = argv[++i];
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else {
            std::fputs(kUsage, stderr);
            return arg == "--help" ? 0 : 2;
        }
    }

    // Wait for the stop signals on this thread; the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    qvdev::DevServer server(options);
    std::string notice;
    const bool restored = server.state().restore(notice);
    if (!notice.empty()) std::fprintf(stderr, "qvdevserver: %s\n", notice.c_str());
    if (!restored) return 1;
    const int port = server.start();
    if (port < 0) {
        std::fprintf(stderr, "qvdevserver: can not listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("listening on %d\n", port);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    server.wait();
    return 0;
}
