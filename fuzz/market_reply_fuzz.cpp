// Arbitrary reply bodies into the market and auction screens: the market top and its search, an
// item's offers and a purchase, the own listings, a listing and its settlement, the auction top,
// a lot with a bid, the own lots and bids, and the settlement of an own lot and of an own bid.
// No input may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "hub/MainScene.h"
#include "market/AuctionDisp.h"
#include "market/AuctionLayer.h"
#include "market/AuctionMyClose.h"
#include "market/AuctionMyList.h"
#include "market/AuctionMyResult.h"
#include "market/MarketBuy.h"
#include "market/MarketDisp.h"
#include "market/MarketLayer.h"
#include "market/MarketMyitem.h"
#include "market/MarketMylist.h"
#include "market/filterPopUp.h"
#include "market/saveDataManager.h"

namespace {

// Fills the data manager with a known user and sets the four item lists from a default JSON value.
// It runs again for each input because the previous one ended by resetting that singleton, and it
// comes before any screen is created.
void seed() {
    QVDM* dm = QVDM::sharedDM();
    eng::JsonDocument doc;
    doc.parse(R"({"usr":{"g":5,"n":"p","m":900000}})");
    dm->token = "t";
    dm->setUser(doc.root()["usr"]);
    dm->setItemC(eng::JsonValue());
    dm->setItemS(eng::JsonValue());
    dm->setItemT(eng::JsonValue());
    dm->setItemE(eng::JsonValue());
}

// The index is shared with kFirst and with the action switch below, so a new screen needs an entry
// in each and a larger modulus. The ids agree with the canned replies: lot 7 here is "i":7 there,
// and {2, 9} goes with "x":"9".
eng::Ptr<QVMainLayers> screenFor(int which) {
    switch (which) {
    case 0:
        return MarketLayer::create(0);
    case 1:
        return MarketDisp::create({2, 1});
    case 2:
        return MarketMylist::create();
    case 3:
        return MarketMyitem::create({2, 9});
    case 4:
        return AuctionLayer::create(0);
    case 5:
        return AuctionDisp::create(7);
    case 6:
        return AuctionMyList::create(2);
    case 7:
        return AuctionMyResult::create(7);
    default:
        return AuctionMyClose::create(7);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    // Guards both data[0] and size - 1, which would wrap around on empty input. A single byte is
    // accepted and gives an empty body.
    if (size == 0) return 0;
    auto http = FuzzWorld::freshHttp();
    seed();
    const uint8_t mode = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    // Sixteen nibble values fold onto nine screens, so 9 to 15 repeat screens 0 to 6. A first byte
    // of 0x15, for example, picks screen 5 with the second stage on: the lot gets its canned
    // reply, goBid(300) runs, then the body arrives.
    const int which = (mode & 0x0f) % 9;
    const bool second = (mode & 0x10) != 0; // the screen's first reply is fine, the next one arbitrary

    eng::Ptr<QVMainLayers> screen = screenFor(which);
    eng::Ptr<eng::Scene> scene = MainScene::scene(screen.get());
    eng::director().replaceScene(scene);
    // Two quarter-second frames pass before the answer, since answerLast replies only to a request
    // that is already pending.
    fuzzStep(0.5f);
    MainScene* hub = MainScene::current();
    // Indexed by which, in the order of screenFor.
    static const char* kFirst[] = {
        R"({"sys":{"m":0},"ret":"OK","ms":{"i":[1,2],"fs":[1,2]}})",
        R"({"sys":{"m":0},"ret":"DISP_OK","item":{"t":2,"i":1,"n":"x"},"mkt":[{"x":"5","m":"100","c":3}]})",
        R"({"sys":{"m":0},"ret":"MY_OK","mc":[{"x":"1","i":1,"m":1,"c":1}]})",
        R"({"sys":{"m":0},"ret":"MYITEM_OK","mkt":{"x":"9","i":1,"m":5,"c":1,"mc":2},"item":{"t":2,"i":1},"log":[]})",
        R"({"sys":{"m":0},"ret":"OK","as":[{"i":7,"it":2,"ii":1}]})",
        R"({"sys":{"m":0},"ret":"DISP_OK","auct":{"i":7,"it":2,"ii":1,"bm":"200","t":60},"log":[]})",
        R"({"sys":{"m":0},"ret":"MY_OK","ae":[{"i":7,"it":2,"ii":1,"t":0}],"ab":[{"i":8,"it":4,"ii":5,"st":2}]})",
        R"({"sys":{"m":0},"ret":"DISP_OK","auct":{"i":7,"it":3,"ii":1,"bm":"200","bi":5,"t":0},"log":[{"bi":5}]})",
        R"({"sys":{"m":0},"ret":"DISP_OK","auct":{"i":7,"it":2,"ii":1,"bm":"200","bbm":300,"st":2,"t":0}})",
    };
    answerLast(*http, second ? kFirst[which] : body);
    if (second && hub) {
        hub->setBusy(false);
        fuzzStep(0.5f);
        // Runs an action on the screen the canned reply has filled, so that the body can answer
        // whatever request follows. The casts are needed because screen is held by its base type.
        switch (which) {
        case 0:
            if (auto* market = dynamic_cast<MarketLayer*>(screen.get())) {
                market->setFilterePopUp();
                fuzzStep(0.5f);
                for (eng::Node* child : hub->getChildren())
                    if (auto* popup = dynamic_cast<filterPopUp*>(child)) {
                        if (popup->editBox()) popup->editBox()->setText("x");
                        popup->onClose();
                        // onClose() may change the hub's children, so the loop is left at once
                        // instead of advancing its iterator.
                        break;
                    }
            }
            break;
        case 1:
            // The offers come from the reply, so the list is checked before its first element is
            // taken.
            if (auto* disp = dynamic_cast<MarketDisp*>(screen.get()); disp && !disp->offers().empty()) {
                eng::Ptr<MarketBuy> buy = MarketBuy::create(disp, disp->offers()[0]);
                hub->addChild(buy, 100);
                fuzzStep(0.5f);
                buy->goBuy();
            }
            break;
        case 3:
            if (auto* item = dynamic_cast<MarketMyitem*>(screen.get())) item->goClose();
            break;
        case 5:
            if (auto* lot = dynamic_cast<AuctionDisp*>(screen.get())) lot->goBid(300);
            break;
        case 6:
            // The first reply opened the own bids; the other tab, then the next reply.
            if (auto* own = dynamic_cast<AuctionMyList*>(screen.get())) own->goItemEnt();
            break;
        case 7:
            if (auto* own = dynamic_cast<AuctionMyResult*>(screen.get())) {
                // No frame is stepped between these two calls, and the body is delivered only
                // after the switch.
                own->checkResult();
                own->showResult();
            }
            break;
        case 8:
            if (auto* own = dynamic_cast<AuctionMyClose*>(screen.get())) {
                own->checkClose();
                own->showClose();
            }
            break;
        // Screens 2 and 4 have no action here; answerLast then answers a request only if one is
        // still waiting.
        default:
            break;
        }
        answerLast(*http, body);
        fuzzStep(1);
    }
    // The order matters: an empty scene takes the stage and two frames pass before the singletons
    // go, so the market screens are not stepped against reset data.
    eng::director().replaceScene(eng::Scene::create().get());
    fuzzStep(0.5f);
    QVDM::resetInstance();
    // Released for each input like the data manager, because the process and the static world live
    // on into the next one.
    saveDataManager::destroy();
    return 0;
}
