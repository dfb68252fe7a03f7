// Shared set-up of the home screen and hub menu tests: a plain hub screen to show below, the home
// screen's art, and a party of beasts.
#pragma once
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/Json.h"
#include "support/HubTestKit.h"

namespace hometest {

// A hub screen that only carries a kind name, id and title.
class StandInScreen : public QVMainLayers {
  public:
    static eng::Ptr<QVMainLayers> create(const char* kind, int id, const char* title) {
        eng::Ptr<StandInScreen> screen(new StandInScreen());
        screen->kind_ = kind;
        screen->init();
        screen->setLayerID(id);
        screen->setTitle(title);
        return screen;
    }
    const char* kindName() const override { return kind_; }

  private:
    const char* kind_ = "StandInScreen";
};

// The home screen's pictures at sizes that keep its buttons apart, and the dialogs' OK.
inline void addHomeArt() {
    using hubtest::addFrame;
    using hubtest::addPicture;
    for (const char* f : {"sys.022.png", "hom.001.png", "hom.002.png", "hom.003.png"}) addFrame(f, 100, 100);
    for (const char* f : {"hom.005.png", "hom.005_o.png", "hom.006.png", "hom.006_o.png"})
        addFrame(f, 200, 100);
    for (const char* f : {"hom.007.png", "hom.007_o.png", "hom.008.png", "hom.008_o.png"})
        addFrame(f, 90, 90);
    for (const char* f : {"sys.010.png", "sys.010_o.png"}) addFrame(f, 200, 80);
    for (const char* p : {"hom/901.png", "hom/901_o.png", "inn/050.png"}) addPicture(p, 90, 90);
    for (const char* p : {"hom/902.png", "hom/903.png"}) addPicture(p, 60, 80);
    for (const char* p :
         {"hom/003.png", "hom/003_o.png", "hom/004.png", "hom/004_o.png", "hom/005.png", "hom/005_o.png"})
        addPicture(p, 200, 100);
    addPicture("hom/g01.png", 500, 100);
    for (int i = 0; i < 4; ++i) addPicture("mob/" + std::to_string(i) + ".png", 300, 300);
}

// A beast object of slot `x` named "B<x>" with picture id `x`.
inline std::string beast(int x, int state = 0) {
    const std::string n = std::to_string(x);
    return "{\"x\":" + n + ",\"tx\":" + n + ",\"i\":" + n + ",\"s\":" + std::to_string(state) + ",\"n\":\"B" +
           n + "\",\"l\":10,\"xp\":53,\"r\":0}";
}

// A party of the beasts of `slots` (slots above 3 are held outside the party), the beast of
// `current` current and in `state`.
inline void setParty(const std::vector<int>& slots, int current, int state = 0) {
    std::string array = "[";
    for (size_t i = 0; i < slots.size(); ++i)
        array += (i ? "," : "") + beast(slots[i], slots[i] == current ? state : 0);
    eng::JsonDocument doc;
    doc.parse(array + "]");
    QVDM::sharedDM()->setMobAll(doc.root(), current);
}

// The dialogs on `node`, newest last.
inline std::vector<AlertView*> dialogsOn(const eng::Node* node) {
    std::vector<AlertView*> out;
    for (eng::Node* child : node->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}

} // namespace hometest
