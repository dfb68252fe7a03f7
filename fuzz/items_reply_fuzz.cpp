// Arbitrary reply bodies into the item screens: the item detail's data and action replies (by the
// item's kind and use type), the wardrobe reply of the item box and the present box's replies,
// with the box-opening presentation that a use may start. No input may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"
#include "items/ItemLayer.h"
#include "items/PboxLayer.h"

namespace {

void seed() {
    QVDM* dm = QVDM::sharedDM();
    eng::JsonDocument doc;
    doc.parse(
        R"({"usr":{"g":5,"n":"p"},"mob":[{"x":1,"tx":1,"l":50},{"x":2,"tx":2}],)"
        R"("is":[{"t":2,"i":21,"c":5},{"t":2,"i":70,"c":1}],"ie":[{"x":9,"i":4,"et":1,"s":0,"mi":2}]})");
    dm->token = "t";
    dm->setUser(doc.root()["usr"]);
    dm->setMobAll(doc.root()["mob"], 1);
    dm->setItemC(eng::JsonValue());
    dm->setItemS(doc.root()["is"]);
    dm->setItemT(eng::JsonValue());
    dm->setItemE(doc.root()["ie"]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    auto http = FuzzWorld::freshHttp();
    seed();
    const uint8_t mode = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    eng::Ptr<ItemLayer> box = ItemLayer::create();
    eng::Ptr<PboxLayer> pbox = PboxLayer::create();
    const bool presents = (mode & 0x80) != 0;
    eng::Ptr<eng::Scene> scene =
        MainScene::scene(presents ? static_cast<QVMainLayers*>(pbox.get()) : box.get());
    eng::director().replaceScene(scene);
    fuzzStep(0.5f);
    MainScene* hub = MainScene::current();
    if (presents) {
        // The list first, then a receive of the first present or of all.
        if (mode & 1)
            answerLast(*http, body);
        else
            answerLast(*http, R"({"sys":{"m":0},"ret":"OK","item":[{"x":"a&b","ux":20,"t":1,"i":3,"c":2}]})");
        if (hub) hub->setBusy(false);
        if (mode & 2)
            pbox->goAllRecv();
        else
            pbox->menuSelected(nullptr, 100);
        answerLast(*http, body);
    } else if (hub && (mode & 0x40)) {
        box->goItemE();
        box->goItemCostume();
        answerLast(*http, body);
    } else if (hub && box->tabLayer()) {
        const bool equipment = (mode & 1) != 0;
        QVDM* dm = QVDM::sharedDM();
        QVItemNode* record = equipment ? static_cast<QVItemNode*>(dm->itemE->at(0)) : dm->itemS->find(21);
        eng::Ptr<ItemDetail> detail = ItemDetail::create(box->tabLayer(), record);
        hub->addChild(detail.get(), MainScene::kDetailDepth);
        fuzzStep(0.25f);
        if (mode & 2) {
            answerLast(*http, body); // the data reply itself
        } else {
            const int useType = (mode >> 2) % 12;
            answerLast(
                *http,
                equipment
                    ? std::string(R"({"sys":{"m":0},"ret":"DATA_OK","item":{"t":4,"x":9,"mi":2,"el":1}})")
                    : R"({"sys":{"m":0},"ret":"DATA_OK","item":{"t":2,"i":21,"c":5,"m":3,"st":)" +
                          std::to_string(useType) + "}}");
            if (equipment)
                detail->goEquip();
            else
                detail->goUseOne();
            answerLast(*http, body);
            fuzzStep(3); // a box-opening presentation hands out its items
        }
    }
    eng::director().replaceScene(eng::Scene::create().get());
    fuzzStep(0.5f);
    QVDM::resetInstance();
    return 0;
}
