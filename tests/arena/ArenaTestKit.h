// Shared set-up of the arena screen tests: the hub fixture, the arena's pictures existing without
// files, and match bodies.
#pragma once
#include <string>
#include <string_view>

#include "eng/Json.h"
#include "eng/RecordingAudio.h"
#include "support/HubTestKit.h"

namespace arenatest {

using hubtest::addFrame;
using hubtest::addPicture;
using hubtest::okBody;

// `without`: one sheet frame left out (a screen without that picture).
inline void addArenaArt(std::string_view without = {}) {
    for (const char* p :
         {"pvp/200.png",      "pvp/201.png",    "pvp/201_1.png", "pvp/202.png",   "pvp/203.png",
          "pvp/204.png",      "pvp/205.png",    "pvp/210.png",   "pvp/210_o.png", "pvp/211.png",
          "pvp/211_o.png",    "pvp/500.png",    "pvp/501.png",   "pvp/502.png",   "pvp/510.png",
          "pvp/511.png",      "pvp/512.png",    "pvp/520.png",   "pvp/000.png",   "pvp/001.png",
          "pvp/010.png",      "pvp/011.png",    "pvp/100.png",   "pvp/101.png",   "pvp/100m.png",
          "pvp/101m.png",     "pvp/110.png",    "pvp/400.png",   "pvp/401.png",   "pvp/800.png",
          "pvp/801.png",      "pvp/rank.b.png", "bat/001.png",   "bat/014.png",   "bat/m08/100.png",
          "bat/m08/100m.png", "bat/120.png",    "bat/121.png",   "bat/123.png",   "bat/124.png",
          "res/002.png",      "res/004.png",    "sys/002.png",   "mob/0.png",     "mob/1.png",
          "mob/5.png",        "mbi/0.png",      "itm/002.png",   "itm/004.png",   "itm/006.png",
          "shp/0.png",        "shp/0c.png",     "res/010.1.png", "res/010.2.png", "it2/0.png",
          "it1/0.png"})
        addPicture(p, 120, 100);
    addPicture("pvp/201.png", 276 * 5, 343 * 3);
    addPicture("pvp/501.png", 192 * 4, 140 * 3);
    for (const char* f :
         {"shp.091.png", "shp.091_o.png", "shp.022.png", "sys.008.png", "sys.008_o.png", "itm.050.png",
          "itm.050_o.png", "sys.043.png", "sys.044.png", "sys.010.png", "sys.011.png"})
        if (without != f) addFrame(f, 120, 100);
}

// Effects played so far whose file holds `stem` ("SE005").
inline int played(const eng::RecordingAudio& audio, const std::string& stem) {
    int n = 0;
    for (const auto& c : audio.calls())
        if (c.method == "playEffect" && c.file.find(stem) != std::string::npos) ++n;
    return n;
}

// A participant object.
inline std::string player(int ox, const std::string& name, bool me) {
    return "{\"ox\":" + std::to_string(ox) + ",\"n\":\"" + name +
           "\",\"pr\":\"b\",\"i\":5,\"me\":" + (me ? "1" : "0") + "}";
}

// A room with p1 the player unless said otherwise, and a turn list of `turns` turns that brings
// both sides down evenly.
inline std::string match(int turns, int s = 2, bool p1Me = true, bool p2Me = false) {
    std::string act = "[";
    for (int k = 0; k < turns; ++k)
        act += std::string(k ? "," : "") + "[{\"s\":0,\"v\":" + std::to_string(900 - 100 * k) +
               "},{\"s\":0,\"v\":" + std::to_string(950 - 100 * k) + "}]";
    return "\"rom\":{\"s\":" + std::to_string(s) + ",\"p1\":" + player(1, "わたし", p1Me) +
           ",\"p2\":" + player(2, "じろう", p2Me) + "},\"act\":" + act + "]";
}

} // namespace arenatest
