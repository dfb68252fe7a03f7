// Arbitrary reply bodies to the guild screens' requests, through the standard reply frame into
// their handlers, with a hub on stage: no input may crash or trip a sanitizer. The first byte
// picks the screen (and, for the search, the player without a guild); the rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossShopLayer.h"
#include "guild/GBossTopLayer.h"
#include "guild/GuildDung.h"
#include "guild/GuildEquip.h"
#include "guild/GuildHome.h"
#include "guild/GuildLayer.h"
#include "guild/GuildMember.h"
#include "guild/GuildShop.h"
#include "guild/GuildTrade.h"
#include "guild/GvgAction.h"
#include "guild/GvgDefense.h"
#include "guild/GvgDetail.h"
#include "guild/GvgList.h"
#include "guild/GvgMylist.h"
#include "guild/GvgResult.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"

namespace {

constexpr const char* kBossReply = R"({"sys":{"m":0,"va":1,"vr":0,"vbp":0},"ret":"BOSS_OK","ei":12,"p":10})";
constexpr const char* kGuildReply =
    R"({"sys":{"m":0,"va":1,"vr":0,"vbp":0},"ret":"OK","gld":{"x":7,"pw":9,"q":2,"t":[1,2,3]},"lst":[]})";

void setUser(int gx) {
    eng::JsonDocument doc;
    doc.parse("{\"x\":5,\"m\":1000,\"gx\":" + std::to_string(gx) + "}");
    QVDM::sharedDM()->setUser(doc.root());
}

// Answers the newest pending request with `body` and lets the reply run.
void answer(eng::FakeHttpClient& http, const std::string& body) {
    const auto pending = http.pending();
    if (!pending.empty()) http.answer(pending.back().id, body);
    fuzzFrames(3);
}

// The guild-war screens (a first byte of 0x80 and above): each enters, and its requests and the
// ones their answers lead to are all answered with `body`.
void fuzzWar(eng::FakeHttpClient& http, uint8_t pick, const std::string& body) {
    const int mode = pick % 7;
    eng::JsonDocument beast;
    beast.parse(pick & 0x40 ? R"({"x":1,"i":2,"s":4,"n":"a"})" : R"({"x":1,"i":2,"s":0,"n":"a"})");
    QVDM::sharedDM()->setMob(beast.root());
    QVDM::sharedDM()->coin = 1;
    eng::Ptr<GuildLayer> guild = GuildLayer::create();
    guild->menuId = QVGuildMenu::kWar;
    eng::Ptr<eng::Scene> scene =
        MainScene::scene(mode == 0 ? static_cast<QVMainLayers*>(guild.get()) : nullptr);
    eng::director().replaceScene(scene);
    fuzzFrames(30);
    MainScene* hub = MainScene::current();
    if (hub && mode != 0) {
        answer(http, kGuildReply); // the home screen's missions
        eng::Ptr<QVMainLayers> layer;
        switch (mode) {
        case 1:
            layer = GvgAction::create();
            break;
        case 2:
            if (eng::Ptr<GvgList> list = GvgList::create()) {
                list->area = 3;
                layer = list;
            }
            break;
        case 3:
            layer = GvgMylist::create();
            break;
        case 4:
            layer = GvgDefense::create();
            break;
        case 5:
            GvgDetail::open(hub, "b1", 2);
            break;
        default:
            GvgResult::open(hub);
            break;
        }
        if (layer) hub->changeLayerL(layer.get());
        fuzzFrames(30);
    }
    for (int k = 0; k < 4; ++k) {
        answer(http, body);
        fuzzFrames(30);
        // The actions that send the next requests, on whichever war screen now shows.
        if (!hub) continue;
        if (auto* defense = dynamic_cast<GvgDefense*>(hub->getLayer())) {
            defense->setDefense();
            defense->cxlDefense();
        }
        // A copy, held: an action may add an alert to the hub or close its own popup.
        const std::vector<eng::Ptr<eng::Node>> children(hub->getChildren().begin(), hub->getChildren().end());
        for (eng::Node* child : children) {
            if (auto* detail = dynamic_cast<GvgDetail*>(child)) detail->goAttack();
            if (auto* result = dynamic_cast<GvgResult*>(child)) {
                result->getReward();
                result->changeMode();
            }
        }
    }
    fuzzFrames(200); // presentations end
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    auto http = FuzzWorld::freshHttp();
    const uint8_t mode = data[0] % 11;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    QVDM::sharedDM()->token = "t";
    if (data[0] >= 0x80) {
        setUser(7);
        fuzzWar(*http, data[0], body);
        QVDM::resetInstance();
        return 0;
    }
    setUser(mode == 0 ? 0 : 7);
    eng::Ptr<GuildLayer> guild = GuildLayer::create();
    eng::Ptr<eng::Scene> scene = MainScene::scene(guild.get());
    eng::director().replaceScene(scene);
    fuzzFrames(30);
    if (mode <= 1) {
        answer(*http, body); // the search's lists, or the news with the guild record
    } else {
        answer(*http, kGuildReply);
        eng::Ptr<QVGuildLayers> sub;
        switch (mode) {
        case 8:
        case 10:
            sub = GBossTopLayer::create();
            break;
        case 9:
            sub = GBossShopLayer::create(1000);
            break;
        case 2:
            sub = GuildMember::create();
            break;
        case 3:
            sub = GuildEquip::create();
            break;
        case 4:
            sub = GuildShop::create();
            break;
        case 5:
            sub = GuildTrade::create();
            break;
        case 6:
            sub = GuildDung::create();
            break;
        default:
            if (eng::Ptr<GuildHome> home = GuildHome::create()) {
                home->guildId = 9;
                sub = home;
            }
        }
        if (sub) guild->changeLayer(sub.get());
        fuzzFrames(20);
        if (auto* top = dynamic_cast<GBossTopLayer*>(sub.get()); top && mode == 10) {
            // The raid room over the top: its check, then an attack, answered with the body.
            answer(*http, kBossReply);
            top->goRoom();
            fuzzFrames(5);
            answer(*http, body);
            eng::Ptr<GBossRoomLayer> room;
            if (MainScene* hub = MainScene::current())
                for (eng::Node* child : hub->getChildren())
                    if (auto* r = dynamic_cast<GBossRoomLayer*>(child)) room = eng::Ptr<GBossRoomLayer>(r);
            if (room) {
                room->goAttack();
                room->checkJoinC();
            }
            fuzzFrames(200);
        }
        answer(*http, body);
        answer(*http, body); // a follow-up request, if the reply led to one
    }
    fuzzFrames(30);
    QVDM::resetInstance();
    return 0;
}
