// Shared set-up of the raid screen tests: the hub fixture, the raid screens' art existing without
// files, coins and coin items held, a party, and reply bodies.
#pragma once
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/Json.h"
#include "eng/RecordingAudio.h"
#include "support/HubTestKit.h"

namespace raidtest {

using hubtest::addFrame;
using hubtest::addPicture;
using hubtest::okBody;

inline void addRaidArt() {
    for (const char* f :
         {"emyv3.001.png", "emyv3.002.png", "emyv3.003.png",   "emyv3.011.png", "emyv3.012.png",
          "emyv3.013.png", "emyv3.021.png", "emyv3.022.png",   "emyv3.023.png", "emyv3.031.png",
          "emyv3.033.png", "emyv3.040.png", "emyv3.040_o.png", "emyv3.050.png", "emyv3.051.png",
          "emyv3.052.png", "emyv3.060.png", "emy.004.png",     "emy.004_o.png", "emy.005.png",
          "emy.007.png",   "emy.010.png",   "emy.014.png",     "emy.023.png",   "emy.024.png",
          "emy.025.png",   "emy.030.png",   "emy.030_o.png",   "emy.035.png",   "emy.036.png",
          "sys.007.png",   "sys.007_o.png", "sys.009.png",     "sys.010.png",   "sys.010_o.png",
          "sys.011.png",   "sys.011_o.png", "sys.012.png",     "sys.012_o.png", "sys.043.png",
          "sys.044.png",   "sys.046.png",   "hom.001.png",     "shp.090.png",   "shp.091.png",
          "shp.091_o.png"})
        addFrame(f, 120, 100);
    // The raid room's action buttons and countdown.
    for (int k = 31; k <= 39; ++k) {
        addFrame("emy.0" + std::to_string(k) + ".png", 120, 100);
        addFrame("emy.0" + std::to_string(k) + "_o.png", 120, 100);
    }
    addFrame("sys.008.png", 120, 100); // the raid room's back button
    addFrame("sys.008_o.png", 120, 100);
    addFrame("eml.001.png", 200, 200); // the dial
    for (int k = 2; k <= 4; ++k) addFrame("eml.00" + std::to_string(k) + ".png", 60, 60);
    for (int k = 10; k <= 28; ++k) addFrame("eml.0" + std::to_string(k) + ".png", 60, 60);
    for (const char* p :
         {"emy/011.png",   "emy/020.png", "emy/020_o.png", "emy/021.png", "emy/021_o.png", "emy/022.png",
          "emy/022_o.png", "emy/200.png", "emy/200_o.png", "emy/201.png", "emy/201_o.png", "emy/202.png",
          "emy/202_o.png", "emy/203.png", "emy/203_o.png", "emy/204.png", "emy/009.png",   "emy/009_o.png",
          "emy/0.png",     "emi/0.png",   "mbi/0.png",     "it2/0.png",   "itm/006.png",   "itm/900.png",
          "sys/020.png",   "sys/021.png", "bos/0i.png"})
        addPicture(p, 120, 100);
}

// A party of `size` beasts at home, the first current.
inline void setParty(int size) {
    std::string array = "[";
    for (int x = 1; x <= size; ++x)
        array += (x > 1 ? "," : "") + std::string("{\"x\":") + std::to_string(x) +
                 ",\"tx\":" + std::to_string(x) + ",\"i\":1,\"s\":0,\"pr\":{\"t\":0}}";
    eng::JsonDocument doc;
    doc.parse(array + "]");
    QVDM::sharedDM()->setMobAll(doc.root(), 1);
}

// Kind-2 items held: coin items 802 and 808 with these counts (a negative count: no record).
inline void holdCoinItems(int c802, int c808) {
    std::string array = "[";
    if (c802 >= 0) array += "{\"t\":2,\"i\":802,\"c\":" + std::to_string(c802) + "}";
    if (c808 >= 0)
        array += std::string(c802 >= 0 ? "," : "") + "{\"t\":2,\"i\":808,\"c\":" + std::to_string(c808) + "}";
    eng::JsonDocument doc;
    doc.parse(array + "]");
    QVDM::sharedDM()->setItemS(doc.root());
}

// A reply's coin fields, the next coin counted from now.
inline std::string coinFields(int coins) {
    return "\"coin\":" + std::to_string(coins) + ",\"coin_uptime\":" + std::to_string(QV::getTime()) +
           ",\"coin_interval\":600";
}

// The hub's dialogs, newest last.
inline std::vector<AlertView*> dialogs(const eng::Node* hub) {
    std::vector<AlertView*> out;
    for (eng::Node* child : hub->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}

template <class T> T* childOf(const eng::Node* parent) {
    for (eng::Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

// Taps Yes (or OK) of the newest dialog once its opening has ended.
inline bool confirm(eng::test::Harness& h, const char* frame = "sys.011.png") {
    h.advance(0.35f);
    if (!h.tapPicture(frame)) return false;
    h.advance(0.2f);
    return true;
}

// The raid art and a hub fixture with a token, a party of three and five coins.
class RaidFixture : protected hubtest::HubFixture {
  protected:
    RaidFixture() {
        addRaidArt();
        setParty(3);
        QVDM::sharedDM()->token = "tok";
        QVDM::sharedDM()->coin = 5;
    }
};

} // namespace raidtest
