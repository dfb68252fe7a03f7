// Arbitrary reply bodies into the raid screens' readers, as their reply handlers feed them: the
// room, template, boss, win-streak and item records, the screens that build rows from them, and
// the raid result: its reply, its presentation, and the answers to the re-order's steps.
// No input may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/QVDM.h"
#include "core/QVItemD.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "raid/BossAttack.h"
#include "raid/BossLayer.h"
#include "raid/BossList.h"
#include "raid/BossPopup.h"
#include "raid/BossResult.h"
#include "raid/EmusicView.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyLayer.h"
#include "raid/EnemyMain.h"
#include "raid/EnemyResult.h"
#include "raid/QVAct.h"
#include "raid/QVBoss.h"
#include "raid/QVEMake.h"
#include "raid/QVPvpLog.h"
#include "raid/QVRoom.h"

namespace {

struct World {
    eng::Ptr<eng::Scene> scene;
    World() {
        eng::Clock::set(std::make_shared<eng::ManualClock>());
        scene = eng::Scene::create();
        eng::director().runWithScene(scene);
        eng::director().mainLoop(1.0f / 60);
    }
};

void readAll(const eng::JsonValue& v) {
    QVRoom::make(v);
    QVEMake::create(v);
    QVBoss::create(v);
    QVPvpLog::create(v);
    QVItemD::create(v);
    QVAct::make(v);
    QVAct::makeAll(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    eng::JsonDocument doc;
    if (!doc.parse(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const eng::JsonValue root = doc.root();
    for (const char* key : {"rom", "act", "emy", "lst", "pvp"}) {
        const eng::JsonValue v = root[key];
        readAll(v);
        for (size_t k = 0; k < v.size() && k < 64; ++k) readAll(v[k]);
    }
    eng::Ptr<EnemyMain> hub = EnemyMain::create();
    eng::Ptr<EnemyLayer> lobby = EnemyLayer::create();
    eng::Ptr<EnemyEntry> room = EnemyEntry::create();
    eng::Ptr<EmusicView> items = EmusicView::create(nullptr, 1);
    world.scene->addChild(hub.get());
    world.scene->addChild(lobby.get());
    world.scene->addChild(items.get());
    hub->setEnemy(root["lst"]);
    hub->setBoss(root["act"]);
    hub->setPvp(root["pvp"]);
    hub->updatePvp();
    lobby->setRoom(root["rom"]);
    lobby->setFriend(root["act"]);
    lobby->setEmake(root["emy"]);
    lobby->goRoom();
    items->setMusic(root["rom"]);
    room->setRoom(root["rom"]);
    room->setActs(root["act"]);
    world.scene->addChild(room.get());
    room->setRoom();
    room->setActs();
    room->setStatus();
    room->setActsCall();
    // The start's answer: the battle, its intro and the result's opening; then the same body
    // answers the result's request and, once the presentation has ended, each re-order step.
    auto http = std::make_shared<eng::FakeHttpClient>();
    eng::HttpClient::set(http);
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto answerAll = [&] {
        for (const auto& r : http->pending()) http->answer(r.id, body);
        http->deliver();
        eng::director().mainLoop(1.0f / 60);
    };
    if (eng::Ptr<eng::Scene> battle = EnemyBattle::scene(root)) {
        world.scene->addChild(battle);
        if (auto* layer = dynamic_cast<EnemyBattle*>(battle->getChildren().front())) {
            layer->setResult();
            eng::director().mainLoop(1.0f / 60);
            answerAll();
            for (eng::Node* child : std::vector<eng::Node*>(layer->getChildren()))
                if (auto* result = dynamic_cast<EnemyResult*>(child)) {
                    for (int frame = 0; frame < 8 * 60 && !result->isFinished(); ++frame)
                        eng::director().mainLoop(1.0f / 60);
                    result->reorderC();
                    result->reorder();
                    for (int frame = 0; frame < 90; ++frame) eng::director().mainLoop(1.0f / 60);
                    answerAll();
                    result->useCoinM();
                    answerAll();
                    break;
                }
        }
    }
    eng::director().mainLoop(1.0f / 60);
    // A re-order's answer may have put a hub on stage.
    if (eng::director().getRunningScene() != world.scene.get()) {
        eng::director().replaceScene(world.scene);
        eng::director().mainLoop(1.0f / 60);
    }
    // The brawl raid: the list, the screen, one attack, the result and the popup's rows.
    eng::Ptr<BossList> bossList = BossList::create();
    eng::Ptr<BossLayer> brawl = BossLayer::create(nullptr);
    brawl->setBoss(root["bos"]);
    brawl->setLog(root["log"]);
    world.scene->addChild(bossList.get());
    bossList->setList(root["lst"]);
    world.scene->addChild(brawl.get());
    eng::Ptr<BossAttack> attack = BossAttack::create(brawl.get());
    attack->setAttack(root["atk"]);
    world.scene->addChild(attack.get());
    eng::Ptr<BossResult> result = BossResult::create(brawl.get());
    result->setResult(root["res"]);
    result->setGet(root["get"]);
    world.scene->addChild(result.get());
    for (int mode : {BossPopup::kPrizes, BossPopup::kDamageRanking}) {
        eng::Ptr<BossPopup> popup = BossPopup::create();
        popup->mode = mode;
        world.scene->addChild(popup.get());
        popup->setData(root["lst"]);
    }
    for (int frame = 0; frame < 4; ++frame) eng::director().mainLoop(0.8f);
    world.scene->removeAllChildren();
    QVDM::resetInstance();
    return 0;
}
