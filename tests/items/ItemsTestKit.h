// Shared set-up of the item screen tests: the hub fixture, the item screens' art existing without
// files, held items and equipment, a current beast, and reply bodies.
#pragma once
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/Json.h"
#include "items/ItemDetail.h"
#include "items/ItemLayer.h"
#include "support/HubTestKit.h"
#include "support/PostedForm.h"

namespace itemtest {

using hubtest::addFrame;
using hubtest::addLooseFrame;
using hubtest::addPicture;
using hubtest::okBody;

inline void addItemArt() {
    for (const char* f :
         {"itm.001.png",   "itm.001_o.png", "itm.002.png",   "itm.002_o.png",  "itm.003.png",
          "itm.003_o.png", "itm.004.png",   "itm.004_o.png", "itm.005.1.png",  "itm.005.2.png",
          "itm.005.3.png", "itm.005.4.png", "itm.007.1.png", "itm.007.2.png",  "itm.007.3.png",
          "itm.008.png",   "itm.010.png",   "itm.010_o.png", "itm.011.png",    "itm.011_o.png",
          "itm.012.png",   "itm.012_o.png", "itm.013.png",   "itm.013_o.png",  "itm.014.png",
          "itm.015.png",   "itm.050.png",   "itm.050_o.png", "itm.050_oo.png", "ite.002.png",
          "ite.003.png",   "ite.004.png",   "ite.005.png",   "ite.006.png",    "ite.007.png",
          "ite.008.png",   "ite.009.png",   "sys.007.png",   "sys.007_o.png",  "sys.008.png",
          "sys.008_o.png", "sys.021.png",   "sys.026.png",   "sys.026_o.png",  "shpv3.053.png",
          "bok.021.png",   "bok.002.png",   "pbx.001.png",   "pbx.001_o.png",  "pbx.002.png",
          "pbx.002_o.png", "box.001.png",   "box.002.png",   "box.003.png",    "box.004.png",
          "box.005.png",   "box.006.png",   "sys.009.png",   "sys.010.png",    "sys.010_o.png",
          "sys.011.png",   "sys.011_o.png", "sys.012.png",   "sys.012_o.png",  "sys.035.png",
          "sys.036.png",   "sys.037.png",   "sys.034.png"})
        addFrame(f, 100, 80);
    for (const char* p :
         {"itm/0.png",   "itm/002.png",   "itm/004.png",   "itm/005.png",   "itm/006.png", "itm/900.png",
          "itm/901.png", "itm/902.png",   "itm/110.png",   "itm/111.png",   "itm/112.png", "itm/091.png",
          "auc/010.png", "auc/010_o.png", "auc/011.png",   "auc/011_o.png", "auc/001.png", "bok/002.png",
          "mbi/0.png",   "skl/a.0.png",   "skl/a.3.png",   "skl/d.4.png",   "skb/a.3.png", "skb/d.4.png",
          "sys/101.png", "sys/100.png",   "res/010.1.png", "res/010.4.png"})
        addPicture(p, 100, 80);
}

inline eng::JsonDocument parsed(const std::string& text) {
    eng::JsonDocument doc;
    doc.parse(text);
    return doc;
}

// Held items of kinds 1 to 3 and equipment, as "[{...}]" arrays.
inline void setItems(const std::string& c, const std::string& s, const std::string& t, const std::string& e) {
    QVDM* dm = QVDM::sharedDM();
    dm->setItemC(parsed(c).root());
    dm->setItemS(parsed(s).root());
    dm->setItemT(parsed(t).root());
    dm->setItemE(parsed(e).root());
}

// The player's record.
inline void setUser(int grade, const std::string& name = "たろう") {
    QVDM::sharedDM()->setUser(
        parsed("{\"g\":" + std::to_string(grade) + ",\"n\":\"" + name + "\",\"m\":500}").root());
}

// Beasts of orders 1..n in the party; the current one is `current` (its x), in `state`.
inline void setBeasts(int count, int current, int state = 0, int level = 20) {
    std::string list = "[";
    for (int k = 1; k <= count; ++k)
        list += (k > 1 ? "," : "") + std::string("{\"x\":") + std::to_string(k) +
                ",\"tx\":" + std::to_string(k) + ",\"n\":\"幻獣" + std::to_string(k) +
                "\",\"s\":" + std::to_string(k == current ? state : 0) + ",\"l\":" + std::to_string(level) +
                ",\"pr\":{\"t\":0}}";
    QVDM::sharedDM()->setMobAll(parsed(list + "]").root(), current);
}

// An "item" object of the detail reply.
inline std::string detailItem(const std::string& members) {
    return "{" + members + "}";
}

inline std::vector<AlertView*> dialogs(const eng::Node* hub) {
    std::vector<AlertView*> out;
    for (eng::Node* child : hub->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}
inline std::string lastMessage(const eng::Node* hub) {
    std::vector<AlertView*> d = dialogs(hub);
    return d.empty() ? std::string() : d.back()->message();
}

// Taps Yes (or OK) of the newest dialog once its opening has ended.
inline bool confirm(eng::test::Harness& h, const char* frame = "sys.011.png") {
    h.advance(0.35f);
    if (!h.tapPicture(frame)) return false;
    h.advance(0.3f);
    return true;
}

template <class T> T* childOf(const eng::Node* parent) {
    for (eng::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// The fixture: a hub showing the item box, with held items, a user and a beast.
class ItemFixture : public hubtest::HubFixture {
  public:
    ItemFixture() {
        addItemArt();
        QVDM::sharedDM()->token = "tok";
        setUser(5);
        setBeasts(2, 1);
        setItems(R"([{"t":1,"i":11,"g":1,"c":3}])",
                 R"([{"t":2,"i":21,"g":1,"c":5},{"t":2,"i":70,"g":1,"c":1}])", R"([])",
                 R"([{"x":501,"i":41,"n":"剣","et":1,"l":12,"ma":3,"s":3,"v":250},)"
                 R"({"x":502,"i":42,"n":"盾","et":2,"l":0,"s":0,"v":100,"mi":0}])");
    }
    ItemLayer* openBox() {
        if (!hub) start();
        eng::Ptr<ItemLayer> l = ItemLayer::create();
        box = l.get();
        hub->changeLayerL(l.get());
        h.advance(0.3f);
        return box;
    }
    ItemDetail* detail() const { return hub ? childOf<ItemDetail>(hub) : nullptr; }
    // The posted form of the oldest pending request to `path`.
    testsupport::Form form(std::string_view path) {
        const eng::FakeHttpClient::Request* r = pending(path);
        return r ? testsupport::formFields(r->body) : testsupport::Form{};
    }
    // Opens the detail of `record` from the box's current tab and answers its data request.
    ItemDetail* openDetail(QVItemNode* record, const std::string& item) {
        ItemChild* tab = box->tabLayer();
        eng::Ptr<ItemDetail> d = ItemDetail::create(tab, record);
        hub->addChild(d.get(), MainScene::kDetailDepth);
        h.stepFrames(1);
        EXPECT_TRUE(answer("/item/data", okBody("\"ret\":\"DATA_OK\",\"item\":" + item)));
        h.advance(0.5f);
        return detail();
    }
    ItemLayer* box = nullptr;
};

} // namespace itemtest
