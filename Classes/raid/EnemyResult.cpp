#include "raid/EnemyResult.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenu_v3.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "raid/EnemyBattle.h"
#include "raid/RaidActions.h"
#include "raid/EnemyLayer.h"
#include "raid/RaidIris.h"

namespace {

constexpr const char* kCoinKey = "result-coins";
using eng::EaseKind;

constexpr auto ease = &RaidActions::eased;

} // namespace

eng::Ptr<EnemyResult> EnemyResult::create() {
    return eng::initialized(new EnemyResult());
}

void EnemyResult::onEnter() {
    Layer::onEnter();
    registerTouch(0, true);
    if (entered_) return;
    entered_ = true;
    QVDM::sharedDM()->lvupSound = false;
    QVSM::stopBackgroundMusic();
    schedule(kCoinKey, [](float) {
        QVDM* dm = QVDM::sharedDM();
        dm->updateCoinInterval();
        dm->countCoins();
    }, 1.0f);
    if (!battle_.get()) return;
    showOutcome();
    getResult();
}

void EnemyResult::onExit() {
    unschedule(kCoinKey);
    unregisterTouch();
    Layer::onExit();
}

void EnemyResult::showOutcome() {
    EnemyBattle* battle = battle_.get();
    if (!battle) return;
    const QVRoom* room = battle->room();
    const bool war = room && room->isGuildWar();
    const bool won = room && room->s == 3;

    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0});
    dim->runAction(eng::FadeTo::create(0.5f, 224));
    addChild(dim, 1);

    eng::Ptr<eng::Sprite> enemy = war ? QV::spriteMob(battle->enemyId()) : QV::spriteEnemy(battle->enemyId());
    if (enemy) {
        enemy->setPosition(QV::cpT(0, 130));
        enemy->setScale(0);
        const char* sound = won ? "SE005.caf" : "SE006.caf";
        std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{
            eng::DelayTime::create(0.5f), eng::CallFunc::create([sound] { QVSM::playEffect(sound); }),
            ease(EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1))};
        if (won) {
            steps.push_back(eng::DelayTime::create(1.6f));
            steps.push_back(ease(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 0.7f)));
            steps.push_back(eng::DelayTime::create(0.2f));
            steps.push_back(eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 0, 1.5f)}));
        }
        enemy->runAction(eng::Sequence::create(std::move(steps)));
        if (eng::Ptr<eng::Sprite> flash = eng::Sprite::createWithTexture(enemy->getTexture())) {
            flash->setPosition(enemy->getPosition());
            flash->setOpacity(0);
            flash->setScale(0.5f, 1.1f);
            flash->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.5f), eng::FadeTo::create(0.01f, 80),
                 eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 0, 1.5f)})}));
            addChild(flash, 31);
        }
        addChild(enemy, 30);
    }

    if (won) {
        const int log = battle->logLength();
        struct Banner {
            const char* file;
            float x, delay;
        };
        const Banner banners[] = {{log < 3 ? "bat/122.png" : "bat/120.png", -120, 1.3f},
                                  {log > 2 ? "bat/121.png" : "bat/120.png", 120, 1.8f}};
        for (const Banner& b : banners) {
            eng::Ptr<eng::Sprite> banner = eng::Sprite::create(b.file);
            if (!banner) continue;
            banner->setPosition(QV::cpT(b.x, 340));
            banner->setOpacity(0);
            banner->setScale(2.5f);
            banner->runAction(eng::Sequence::create(
                {eng::DelayTime::create(b.delay),
                 eng::Spawn::create({eng::FadeIn::create(0.3f), eng::RotateBy::create(0.3f, 360), eng::ScaleTo::create(0.3f, 0.6f)}),
                 ease(EaseKind::BounceIn, eng::ScaleTo::create(0.2f, 0.8f))}));
            addChild(banner, 50);
        }
        for (const auto& [x, delay] : {std::pair{-120.0f, 1.6f}, std::pair{120.0f, 2.1f}}) {
            const float px = x;
            runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this, px] {
                                                 if (eng::Ptr<SmokeObject> puffs =
                                                         SmokeObject::create(QV::cpT(px, 250), 8, 0.03f, {250, 150}))
                                                     addChild(puffs, 45);
                                             })}));
        }
    } else {
        struct Banner {
            const char* file;
            float x, delay;
            eng::Vec2 move;
        };
        const Banner banners[] = {{"bat/123.png", -140, 1.3f, {20, -50}}, {"bat/124.png", 140, 1.6f, {-20, -50}}};
        for (const Banner& b : banners) {
            eng::Ptr<eng::Sprite> banner = eng::Sprite::create(b.file);
            if (!banner) continue;
            banner->setPosition(QV::cpT(b.x, 370));
            banner->setOpacity(0);
            banner->runAction(eng::Sequence::create(
                {eng::DelayTime::create(b.delay),
                 eng::Spawn::create({eng::FadeIn::create(0.6f), eng::MoveBy::create(0.6f, b.move), eng::ScaleTo::create(0.6f, 0.8f)})}));
            addChild(banner, 50);
        }
    }
    for (int tag : {1000, 101, 100, 80})
        for (eng::Node* child : std::vector<eng::Node*>(battle->getChildren()))
            if (child->getTag() == tag)
                child->runAction(eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
}

void EnemyResult::getResult() {
    QVRequest request("%s/enemy/result_v2");
    request.withoutHubBusy().overlay(QVRequest::Overlay::None).ownFailures();
    QVHttp::request(this, std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

bool EnemyResult::compRequest(QVReply& reply) {
    // Every failure offers the request again.
    const auto retry = eng::weakCall(this, &EnemyResult::getResult);
    if (!reply.hasBody() || !reply.readable()) {
        QVHttp::error(this, reply.hasBody() ? QVHttp::kMsgSystem : QVHttp::kMsgConnection, retry);
        return true;
    }
    if (!reply.is("RES_OK")) {
        QVHttp::error(this, QVHttp::kMsgMismatch, retry);
        return true;
    }
    QVDM* dm = QVDM::sharedDM();
    dm->setUser(reply["usr"]);
    dm->setMob(reply["mob"]);
    dm->setItemCount(reply["item"]);
    dm->setItemCounts(reply["get"]);
    // Without "res" there is nothing to present, but the way back stays open.
    addBackButton();
    setResultFinish();
    return true;
}

void EnemyResult::addBackButton() {
    if (getChildByTag(kBackTag)) return;
    eng::Ptr<SpriteMenu_v3> back = SpriteMenu_v3::create("sys/300.png", this, &EnemyResult::finishResult);
    if (!back) return;
    back->setBaseColor({161, 66, 87});
    back->setTouchPriority(-135);
    const eng::Size size = back->getContentSize();
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel("戻る", 32, {size.width / 2, size.height / 2}, {255, 255, 255}, 1))
        back->addChild(label);
    back->setPosition(QV::cpB(0, -410));
    addChild(back, 100, kBackTag);
}

void EnemyResult::setResultFinish() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const QVUser* user = QVDM::sharedDM()->user.get();
    if (settings.getIntegerForKey(kReviewKey, 0) == 0 && user && user->g > 5) {
        settings.setIntegerForKey(kReviewKey, 1);
        settings.flush();
        if (eng::Ptr<AlertView> ask = AlertView::createYN(kMsgReview, [weak = eng::WeakPtr<EnemyResult>(this)] {
                if (EnemyResult* r = weak.get()) r->startPushReview();
            }))
            addChild(ask, AlertView::kDialogDepth);
    }
    finished_ = 1;
}

void EnemyResult::startPushReview(eng::Node*) {
    QVGC::openAppReview();
}

void EnemyResult::finishResult(eng::Node*) {
    if (finished_ != 1 || waiting_) return;
    waiting_ = true;
    QVSM::playEffect("SE008.caf");
    RaidIris::close(this, kIrisDepth, false, eng::weakCall(this, &EnemyResult::goBack));
}

void EnemyResult::goBack() {
    eng::Ptr<EnemyLayer> lobby = EnemyLayer::create();
    eng::Ptr<eng::Scene> hub = MainScene::scene(lobby.get());
    if (!hub) return;
    if (auto* main = dynamic_cast<MainScene*>(hub->getChildByTag(QVHub::kHubTag))) main->setTitleText(kLobbyTitle);
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, hub));
}

void EnemyResult::setBattle(EnemyBattle* battle) {
    battle_ = battle;
}
