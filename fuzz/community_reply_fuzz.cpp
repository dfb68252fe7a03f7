// Arbitrary reply bodies into the profiles, friends and missions screens: the profile's reply
// (beasts, per-beast or flat logs and equipment, the "oth" object, a community action's codes)
// and the list builders of the footprints, missions and picture book. No input may crash or trip
// a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "community/BookLayer.h"
#include "community/FootLayer.h"
#include "community/MissionLayer.h"
#include "community/OtherLayer.h"
#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "eng/Scene.h"

namespace {

// The body answers the profile's request; a second copy answers a community action, then the
// beast buttons and tabs run over whatever was read.
void profile(FuzzWorld& world, eng::FakeHttpClient& http, const std::string& body, uint8_t mode) {
    eng::Ptr<OtherLayer> layer = OtherLayer::create();
    layer->otherId = 9;
    world.scene->addChild(layer.get(), 120);
    fuzzFrames(1);
    if (!http.requests().empty()) http.answer(http.lastRequest().id, body);
    fuzzFrames(1);
    if (layer->isRunning()) {
        if (mode & 1)
            layer->goFavoAdd();
        else
            layer->goFootPush(mode);
        if (!http.pending().empty()) http.answer(http.pending().back().id, body);
        fuzzFrames(1);
        for (int index = -1; index <= 3; ++index) layer->changeMob(index);
        layer->setTransLog();
        layer->setEquipList();
        layer->setProfile();
        fuzzFrames(2);
    }
}

void lists(const eng::JsonValue& root) {
    if (eng::Ptr<MissionLayer> missions = MissionLayer::create()) missions->setMission(root["mis"]);
    if (eng::Ptr<BookLayer> book = BookLayer::create()) book->setBook(root["lst"]);
    if (eng::Ptr<FootLayer> foot = FootLayer::create(nullptr)) foot->setFoot(root["fot"]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    auto http = FuzzWorld::freshHttp();
    const uint8_t mode = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 0x80) {
        eng::JsonDocument doc;
        if (doc.parse(body)) lists(doc.root());
    } else {
        profile(world, *http, body, mode);
    }
    world.scene->removeAllChildren();
    fuzzFrames(1);
    QVDM::resetInstance();
    return 0;
}
