// Shared set-up of the dungeon screen tests: the hub fixture, the dungeon screens' art existing
// without files, a party beast in a chosen slot and state, held hourglasses, and reply bodies.
#pragma once
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/Json.h"
#include "support/HubTestKit.h"

namespace dungtest {

using hubtest::addFrame;
using hubtest::addPicture;
using hubtest::okBody;

inline void addDungeonArt() {
    for (const char* f : {"dun.001.png",   "dun.001_o.png", "dun.002.png",   "dun.002_o.png", "dun.003.png",
                          "dun.004.png",   "dun.004_o.png", "dun.010.png",   "dun.011.png",   "dun.012.png",
                          "dun.013.png",   "dun.014.png",   "dun.014_o.png", "dun.015.png",   "dun.015_o.png",
                          "dun.016.png",   "dun.017.png",   "dun.017_o.png", "dun.018.png",   "dun.019.png",
                          "dun.020.png",   "dun.030.png",   "dun.031.png",   "dun.032.png",   "dun.033.png",
                          "dun.102.png",   "dun.103.png",   "dun.104.png",   "dun.105.png",   "dun.106.png",
                          "emy.026.png",   "shp.090.png",   "sys.007.png",   "sys.007_o.png", "sys.009.png",
                          "sys.010.png",   "sys.010_o.png", "sys.011.png",   "sys.011_o.png", "sys.012.png",
                          "sys.012_o.png", "sys.021.png"})
        addFrame(f, 120, 100);
    for (const char* p :
         {"dun/0.png",   "dun/900.png", "dun/901.png",  "dun/910.png", "dun/911.png", "dun/912.png",
          "dun/913.png", "dun/010.png", "dun/050.png",  "itm/002.png", "itm/0.png",   "res/001.png",
          "res/002.png", "res/060.png", "res/060b.png", "sys/300.png", "mbi/0.png",   "tlk/010.png",
          "tlk/011.png", "tlk/012.png", "tlk/013.png",  "sys/101.png"})
        addPicture(p, 120, 100);
}

// A party of one beast in `slot` and `state`, the current beast; level, rebirth and experience
// as given.
inline void setBeast(int slot, int state, int level = 10, int rebirth = 0, int xp = 50) {
    eng::JsonDocument doc;
    doc.parse("[{\"x\":" + std::to_string(slot) + ",\"tx\":1,\"i\":3,\"s\":" + std::to_string(state) +
              ",\"l\":" + std::to_string(level) + ",\"r\":" + std::to_string(rebirth) +
              ",\"xp\":" + std::to_string(xp) + ",\"pr\":{\"t\":0}}]");
    QVDM::sharedDM()->setMobAll(doc.root(), slot);
}

// Kind-2 items as "[{...}]" objects.
inline void setSpecialItems(const std::string& array) {
    eng::JsonDocument doc;
    doc.parse(array);
    QVDM::sharedDM()->setItemS(doc.root());
}

// A dungeon object with the given extra members.
// A dungeon object; `extra` members come first and so win over the defaults.
inline std::string dun(int wait, const std::string& extra = "") {
    return "{" + (extra.empty() ? "" : extra + ",") +
           "\"x\":4,\"n\":\"森\",\"m\":30,\"e\":120,\"px\":7,\"wait\":" + std::to_string(wait) + "}";
}

inline std::string waitBody(int wait, const std::string& extra = "") {
    return okBody("\"ret\":\"RES_WAIT\",\"dun\":" + dun(wait) + ",\"dog\":[{\"t\":60,\"k\":1,\"v\":1}]" +
                  (extra.empty() ? "" : "," + extra));
}

// The hub's dialogs, newest last.
inline std::vector<AlertView*> dialogs(const eng::Node* hub) {
    std::vector<AlertView*> out;
    for (eng::Node* child : hub->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}

// Taps Yes (or OK) of the newest dialog once its opening has ended.
inline bool confirm(eng::test::Harness& h, const char* frame = "sys.011.png") {
    h.advance(0.35f);
    if (!h.tapPicture(frame)) return false;
    h.advance(0.2f);
    return true;
}

} // namespace dungtest
