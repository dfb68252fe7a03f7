// Arbitrary reply bodies into the arena screens: the my-page and its join, the lobby's poll (a
// match the body describes is played back to its result), the result, the ranking and the shop.
// No input may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "arena/PvpBattle.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpRankingLayer.h"
#include "arena/PvpShopLayer.h"
#include "arena/PvpWaitLayer.h"
#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "hub/MainScene.h"

namespace {

eng::Ptr<QVMainLayers> screenFor(int which) {
    switch (which) {
    case 0:
        return PvpMypageLayer::create();
    case 1:
        return PvpWaitLayer::create();
    case 2:
        return PvpShopLayer::create();
    default:
        return nullptr; // the home screen, with the ranking over it
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    auto http = FuzzWorld::freshHttp();
    QVDM::sharedDM()->token = "t";
    const uint8_t mode = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const int which = (mode & 0x0f) % 4;
    const bool second = (mode & 0x10) != 0; // the screen's first reply is fine, the next one arbitrary

    eng::Ptr<QVMainLayers> screen = screenFor(which);
    eng::director().replaceScene(MainScene::scene(screen.get()));
    fuzzStep(0.5f);
    MainScene* hub = MainScene::current();
    if (which == 3 && hub) {
        hub->setBusy(false);
        if (eng::Ptr<PvpRankingLayer> ranking = PvpRankingLayer::create(hub))
            hub->addChild(ranking.get(), 120);
        fuzzStep(0.25f);
    }
    if (which == 1) fuzzStep(2); // the first poll
    if (second && which == 0) {
        answerLast(*http, R"({"sys":{"m":0},"ret":"OK","pvp":{"p":10,"pn":0,"px":20},"get":{"p":1}})");
        if (auto* mypage = dynamic_cast<PvpMypageLayer*>(screen.get()); mypage && hub) {
            hub->setBusy(false);
            QVDM::sharedDM()->coin = 1;
            mypage->startPvp();
        }
    }
    answerLast(*http, body);
    // A match from the body plays on, and its result takes the body too.
    fuzzStep(12);
    if (eng::Scene* running = eng::director().getRunningScene())
        for (eng::Node* child : running->getChildren())
            if (auto* battle = dynamic_cast<PvpBattle*>(child)) {
                battle->setResult();
                fuzzStep(1);
                answerLast(*http, body);
                fuzzStep(40);
            }
    eng::director().replaceScene(eng::Scene::create());
    fuzzStep(0.5f);
    QVDM::resetInstance();
    return 0;
}
