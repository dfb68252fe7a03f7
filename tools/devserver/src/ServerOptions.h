// Settings of one development server.
#pragma once
#include <string>

namespace qvdev {

struct ServerOptions {
    // Loopback port; 0 picks a free one.
    int port = 8931;
    // Folder of the reply fixtures: <fixtures>/<path>/<outcome>.json.
    std::string fixturesDir;
    // The resource package that the version check offers, and its version code.
    std::string packageFile;
    int packageVersion = 1;
    // Shared with the game's build; used only to check signatures, never printed.
    std::string apiKey;
    std::string signSalt;
    // JSON file that keeps what the players did across restarts; "" keeps it in memory only.
    std::string stateFile;
    // One line per request on standard error (path, status, outcome; never form values).
    bool logRequests = true;
};

} // namespace qvdev
