// Command line of the desktop host.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    bool headless = false;
    bool fast = false;
    bool trace = false;
    bool demo = false;                  // a small built-in scene instead of the game (host tests)
    bool strictArt = false;             // a script run fails when a picture is drawn as a default box
    std::optional<uint64_t> rough;      // seed of the rough mode: held replies, trips to the background
    std::optional<bool> placeholderArt; // default: on when no assets are given
    std::string server;                 // base URL override
    std::string data;                   // writable folder
    std::string assets;                 // the app's pictures, sounds and fonts
    std::string script;
    std::string shots;   // folder for a picture of every screen reached
    std::string standin; // stand-in art; default: standin-art beside the program
    float scale = 0.5f;  // window size as a share of the design size
    std::vector<std::string> errors;

    bool usePlaceholderArt() const { return placeholderArt.value_or(assets.empty()); }
    static HostOptions parse(int argc, char** argv);
    static const char* usage();
};
