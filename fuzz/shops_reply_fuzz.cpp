// Arbitrary reply bodies into the shop screens: the shop top and a trade shop, the goods popup's
// costs and trade, the enhancement entry's log, the enhancement's terms and result, the
// premium-points shop, a point purchase, the point packs and the purchase history. The first
// byte picks the screen and request; the rest is the body.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "hub/MainScene.h"
#include "items/ShopEnhan.h"
#include "items/ShopEquip.h"
#include "items/ShopLayer.h"
#include "items/ShopTrade.h"
#include "items/ZptBuy.h"
#include "items/ZptLayer.h"
#include "items/ZptLog.h"
#include "items/ZptPopup.h"
#include "shared/ShopGoods.h"

namespace {

// Gives the manager a known player, two kinds of counted item and one piece of equipment, so that
// the screens start from the same state for each input. Mode 4 opens the first entry of the
// equipment list, which comes from the "ie" record here.
void seed() {
    QVDM* dm = QVDM::sharedDM();
    eng::JsonDocument doc;
    doc.parse(R"({"usr":{"g":5,"m":5000,"p":500},"is":[{"t":2,"i":60,"c":5}],"ic":[{"t":1,"i":2,"c":5}],)"
              R"("ie":[{"x":9,"i":4,"et":1,"s":0,"l":3}]})");
    dm->token = "t";
    dm->setUser(doc.root()["usr"]);
    dm->setItemC(doc.root()["ic"]);
    dm->setItemS(doc.root()["is"]);
    // A default-made value stands for the absent list, as the seed text has no records of this
    // kind.
    dm->setItemT(eng::JsonValue());
    dm->setItemE(doc.root()["ie"]);
}

// Builds the fixed item that mode 2 puts on the goods popup before the popup joins the hub.
eng::Ptr<QVItemD> goods() {
    eng::JsonDocument doc;
    doc.parse(R"({"t":4,"i":4,"x":101,"m":10,"et":2,"a1":3})");
    return QVItemD::create(doc.root());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    // The mode is read from the first byte, so an empty input has nothing to run.
    if (size == 0) return 0;
    // The fake client is renewed before any screen is built, so that answerLast below works on
    // this input's requests.
    auto http = FuzzWorld::freshHttp();
    seed();
    // The mode is the whole byte modulo 10, while bits 0x40 and 0x80 are tested on the raw byte.
    // So 2 and 72 (0x48) both give mode 2, but only 72 has 0x40 set; 128 gives mode 8 with 0x80
    // set.
    const uint8_t mode = data[0] % 10;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    // Modes 2 to 4 share the equipment shop and 5 to 9 the points shop. The casts in the switch
    // below rely on this pairing of mode and layer type.
    eng::Ptr<QVMainLayers> layer;
    if (mode == 0)
        layer = ShopLayer::create();
    else if (mode == 1)
        layer = ShopTrade::create(1);
    else if (mode <= 4)
        layer = ShopEquip::create();
    else
        layer = ZptLayer::create((data[0] & 0x80) != 0);
    eng::Ptr<eng::Scene> scene = MainScene::scene(layer.get());
    eng::director().replaceScene(scene);
    fuzzStep(0.5f);
    MainScene* hub = MainScene::current();
    // A well-formed list with one pack, used where the fuzzed body is meant for a later request
    // than the shop's own list.
    const std::string zptList = R"({"sys":{"m":0},"ret":"OK","lst":[{"p":10,"i":60,"l":3,"c":1}]})";
    if (hub) {
        switch (mode) {
        case 0:
        case 1:
            answerLast(*http, body);
            break;
        case 2: {
            eng::Ptr<ShopGoods> popup = ShopGoods::create();
            popup->goods = goods();
            hub->addChild(popup.get(), MainScene::kDetailDepth);
            fuzzStep(0.25f);
            // With 0x40 set, the body answers this first request as well as the trade. Otherwise a
            // valid costs reply comes first, so that the trade starts from good data.
            answerLast(*http, (data[0] & 0x40)
                                  ? body
                                  : R"({"sys":{"m":0},"ret":"DISP_OK","trd":[{"t":1,"i":2,"c":1}]})");
            popup->goTrade();
            answerLast(*http, body);
            break;
        }
        case 3:
            static_cast<ShopEquip*>(layer.get())->changeListLog();
            answerLast(*http, body);
            break;
        case 4: {
            eng::Ptr<ShopEnhan> screen =
                ShopEnhan::open(hub, static_cast<ShopEquip*>(layer.get()), QVDM::sharedDM()->itemE->at(0));
            fuzzStep(0.25f);
            // As with the goods popup, 0x40 chooses whether the enhancement's terms come from the
            // body or from a valid reply; the body then answers the request that follows goEnhan.
            answerLast(
                *http,
                (data[0] & 0x40)
                    ? body
                    : R"({"sys":{"m":0},"ret":"EQUIP_OK","item":{"t":4,"i":4,"v":10,"g":20},"ehn":{"m":5,"i":2,"c":1}})");
            if (screen) screen->goEnhan();
            answerLast(*http, body);
            fuzzStep(4); // the presentation ends and refreshes or closes the screen
            break;
        }
        case 5:
            answerLast(*http, body);
            break;
        case 6: {
            answerLast(*http, zptList);
            auto* shop = static_cast<ZptLayer*>(layer.get());
            // The detail is opened on the first pack, so the list must hold one before it is
            // indexed.
            if (!shop->list.empty()) {
                eng::Ptr<ZptBuy> detail = ZptBuy::open(hub, shop, shop->list[0].get());
                fuzzStep(0.25f);
                if (detail) detail->goBuy(1);
                answerLast(*http, body);
            }
            break;
        }
        case 7:
        case 8: {
            answerLast(*http, zptList);
            if (mode == 7)
                ZptPopup::open(hub);
            else
                ZptLog::open(hub);
            fuzzStep(0.25f);
            answerLast(*http, body);
            fuzzStep(0.5f);
            break;
        }
        // Modes 0 to 8 have their own cases, so mode 9 alone comes here: the shop gets the valid
        // list and is then torn down.
        default:
            answerLast(*http, zptList);
            break;
        }
    }
    // The shop's scene is replaced and time is stepped before the manager is reset, so that the
    // screens are off the stage while the manager they worked with still exists.
    eng::director().replaceScene(eng::Scene::create().get());
    fuzzStep(0.5f);
    QVDM::resetInstance();
    return 0;
}
