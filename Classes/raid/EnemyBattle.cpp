#include "raid/EnemyBattle.h"

#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/LayerColor.h"
#include "raid/EnemyBIntro.h"
#include "raid/EnemyResult.h"

eng::Ptr<eng::Scene> EnemyBattle::scene(const eng::JsonValue& reply) {
    eng::Ptr<EnemyBattle> layer = create();
    if (!layer || !layer->setData(reply)) return nullptr;
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

eng::Ptr<EnemyBattle> EnemyBattle::create() {
    return eng::initialized(new EnemyBattle());
}

bool EnemyBattle::init() {
    if (!Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneBattle;
    addChild(eng::LayerColor::create({0, 0, 0, 255}), 500, 500);
    return true;
}

bool EnemyBattle::setData(const eng::JsonValue& reply) {
    eng::Ptr<QVRoom> room = QVRoom::make(reply["rom"]);
    std::vector<eng::Ptr<QVAct>> acts = QVAct::makeAll(reply["act"]);
    const eng::JsonValue log = reply["bact"];
    int entries = 0;
    if (log.isArray())
        for (size_t k = 0; k < log.size(); ++k)
            if (log[k].isObject()) ++entries;
    if (!room || acts.empty() || entries == 0) return false;
    room_ = room;
    acts_ = std::move(acts);
    logLength_ = entries;
    return true;
}

const std::string& EnemyBattle::enemyName() const {
    static const std::string kNone;
    return room_ ? room_->en : kNone;
}

void EnemyBattle::onEnter() {
    Layer::onEnter();
    if (entered_) return;
    entered_ = true;
    const int ve = QVDM::sharedDM()->sysVe;
    if (room_ && room_->isGuildWar()) {
        QVSM::playBackgroundMusic("BG08.m4a", 8);
    } else if (enemyLevel() < 100) {
        QVSM::playBackgroundMusic(ve == 3 ? "BG10.m4a" : ve == 4 ? "BG11.m4a" : "BG02.m4a", 2);
    } else {
        QVSM::playBackgroundMusic(ve == 3 ? "BG10.m4a" : ve == 4 ? "BG12.m4a" : "BG03.m4a", 3);
    }
    if (eng::Ptr<EnemyBIntro> intro = EnemyBIntro::create()) {
        intro->setBattle(this);
        addChild(intro, kIntroDepth);
    }
}

void EnemyBattle::setStart() {
    removeChildByTag(500);
    setResult();
}

void EnemyBattle::setResult() {
    if (resultShown_) return;
    resultShown_ = true;
    removeChildByTag(kSkipDialogTag);
    if (eng::Ptr<EnemyResult> result = EnemyResult::create()) {
        result->setBattle(this);
        addChild(result, kResultDepth);
    }
}
