// Connects the libraries that link later to the hooks of the earlier ones: the hub's screens of
// each subsystem and the mini-game that the loading sequence may start. This library links last,
// so it alone sees them all; the platform's launch code calls connect() once before the app runs.
#pragma once

class GameLibraries {
public:
    GameLibraries() = delete;
    static void connect();
};
