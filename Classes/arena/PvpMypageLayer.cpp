/*
 * Draws the arena's my-page at once and fills in the figures when the server answers. The buttons
 * start disabled and setPvp enables them at its end, so they can't be used before the score data
 * is there. The page request and the match start both end in compRequest, which goes by the status
 * of the reply. The score goes onto the panel that build has tagged, while the report popup and
 * the ranking go onto the hub.
 */
#include "arena/PvpMypageLayer.h"

#include "arena/PvpBonus.h"
#include "arena/PvpRankingLayer.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/ProgressTimer.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

using eng::Vec2;

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGold{151, 122, 42};
constexpr int kJoinFrames = 14;
constexpr eng::Size kJoinCell{276, 343};

// Adds the picture to the parent before returning it; callers set anchor and opacity afterwards
// and have to allow for null.
eng::Ptr<eng::Sprite> picture(eng::Node* parent, const std::string& file, Vec2 at, int z,
                              int tag = eng::kInvalidTag) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
    if (s && parent) {
        s->setPosition(at);
        parent->addChild(s.get(), z, tag);
    }
    return s;
}

// A pause, then a small hop in place, for ever.
void idle(eng::Node* node) {
    // The negative height turns the arc downward: the node dips by 10 over 8 seconds and returns
    // to where it was.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(0.4f), eng::JumpBy::create(8, Vec2(0, 0), -10, 1)})));
}

} // namespace

PvpMypageLayer::PvpMypageLayer()
    : QVMainLayers(kPvpId, kTitle),
      coinCheck_(this, RaidCoinCheck::Caller{.text = kMsgJoin, .action = [this] { startPvp(); }}) {}

eng::Ptr<PvpMypageLayer> PvpMypageLayer::create() {
    return eng::initialized(new PvpMypageLayer());
}

void PvpMypageLayer::onEnter() {
    coinCheck_.setHost(getHub());
    QVMainLayers::onEnter();
}

void PvpMypageLayer::onFirstEnter() {
    build();
    QVHttp::request(this, QVRequest("%s/pvp/mypage").overlay(QVRequest::Overlay::Mini),
                    [this](QVReply& r) { return compRequest(r); });
}

void PvpMypageLayer::build() {
    // The mob may be missing here: the portrait then uses index 0 and the panel stays without
    // level and name.
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(mob ? mob->i : 0)) {
        beast->setPosition(QV::cp(640, 220));
        beast->setOpacity(0);
        addChild(beast.get(), 10);
        // The slide ends at 640 - 520 = 120 and 220 - 120 = 100, 0.4 seconds in. The idle motion
        // never finishes, so a callback starts it as an action of its own instead of making it a
        // step of the sequence.
        beast->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.2f),
             eng::Spawn::create({eng::FadeIn::create(0.2f),
                                 eng::EaseAction::create(eng::EaseKind::InOut,
                                                         eng::MoveBy::create(0.2f, Vec2(-520, -120)), 3)}),
             eng::CallFuncN::create([](eng::Node* n) { idle(n); })}));
    }
    if (eng::Ptr<eng::Sprite> stand = picture(this, "pvp/205.png", QV::cp(320, -100), 5)) {
        stand->setAnchorPoint(Vec2(1, 0.5f));
        stand->setOpacity(0);
        stand->runAction(eng::FadeIn::create(0.3f));
        idle(stand.get());
    }
    if (eng::Ptr<eng::Sprite> panel = picture(this, "pvp/200.png", QV::cpT(-320, 360), 30, kPanelTag)) {
        panel->setAnchorPoint(Vec2(0, 1));
        panel->setOpacity(0);
        panel->runAction(eng::FadeIn::create(0.3f));
        if (mob) {
            if (auto level = QV::MakeLabelD(QV::toC(mob->l), 40, {70, 230}, kText, 1))
                panel->addChild(level.get());
            if (auto name = QV::MakeLabelD(mob->n, 32, {155, 225}, kText, 0)) panel->addChild(name.get());
        }
    }
    if (eng::Ptr<SpriteMenu> join =
            SpriteMenu::create("pvp/201_1.png", "pvp/201_1.png", this, &PvpMypageLayer::checkPvpC)) {
        join->setPosition(QV::cpB(-150, -170));
        join->setEnable(false);
        join->setOpacity(0);
        // Both pictures are the same and swapping is off, so a press doesn't replace the running
        // animation, whose 14 frames at 1/14 second make a loop of one second.
        join->swapImage = false;
        if (eng::Ptr<eng::Animation> frames =
                eng::Animation::createWithCells("pvp/201.png", kJoinCell, kJoinFrames, 1.0f / 14))
            join->runAction(eng::RepeatForever::create(eng::Animate::create(frames.get())));
        addChild(join.get(), kJoinTag, kJoinTag);
    }
    struct Button {
        const char* normal;
        const char* pressed;
        void (PvpMypageLayer::*method)(eng::Node*);
        Vec2 at;
        int tag;
    };
    for (const Button& b :
         {Button{"pvp/210.png", "pvp/210_o.png", &PvpMypageLayer::goShop, QV::cpB(150, -130), kShopTag},
          Button{"pvp/211.png", "pvp/211_o.png", &PvpMypageLayer::goRanking, QV::cpB(150, -270),
                 kRankingTag}}) {
        eng::Ptr<SpriteMenu> button = SpriteMenu::create(b.normal, b.pressed, this, b.method);
        if (!button) continue;
        button->setPosition(b.at);
        // Visible from the start, unlike the join button, but not usable until setPvp enables
        // them.
        button->setEnable(false);
        addChild(button.get(), b.tag, b.tag);
    }
}

void PvpMypageLayer::startPvp() {
    QVHttp::request(this, QVRequest("%s/pvp/start"), [this](QVReply& r) { return compRequest(r); });
}

bool PvpMypageLayer::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* hub = getHub();
    const bool ok = reply.is("OK");
    // Any other status is answered with false before any data has been changed.
    if (!ok && !reply.is("START_OK") && !reply.is("START_MAKE")) return false;
    dm->setUser(reply["usr"]);
    if (hub) hub->setCoinIcon(reply.root());
    // Stored before setPvp runs, because that reads the mob again for its label.
    dm->setMob(reply["mob"]);
    if (ok) {
        setPvp(reply["pvp"]);
        setBonus(reply["get"]);
    } else if (hub) {
        // This screen opens on a reply and not on a tap; it passes whileBusy and no sound, unlike
        // goShop.
        Navigator::open(ScreenId::PvpWaitLayer, {}, {.whileBusy = true, .sound = nullptr});
    }
    return true;
}

// A missing button, or a node of another type under the tag, is ignored. fadeIn is for the join
// button, which was built fully transparent.
void PvpMypageLayer::enable(int tag, bool fadeIn) {
    auto* button = dynamic_cast<SpriteMenu*>(getChildByTag(tag));
    if (!button) return;
    button->setEnable(true);
    if (fadeIn) button->runAction(eng::FadeIn::create(0.3f));
}

void PvpMypageLayer::setPvp(const eng::JsonValue& value) {
    eng::Ptr<QVPvp> pvp = QVPvp::create(value);
    eng::Node* panel = getChildByTag(kPanelTag);
    // Without valid data or the panel the method ends here and the buttons stay disabled.
    if (!pvp || !panel) return;
    pvp_ = pvp;
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    if (auto tn = QV::MakeLabelD(mob ? mob->tn : std::string(), 32, {20, 150}, kText, 0))
        panel->addChild(tn.get());
    if (auto points = QV::MakeLabelD(std::to_string(pvp->p) + "pt", 30, {20, 75}, kText, 0))
        panel->addChild(points.get());
    if (eng::Ptr<eng::Sprite> rank = picture(panel, "pvp/rank." + pvp->r + ".png", {290, 85}, 11)) {
        rank->setOpacity(0);
        rank->runAction(eng::Spawn::create(
            {eng::FadeIn::create(0.7f),
             eng::EaseAction::create(eng::EaseKind::BackOut, eng::MoveBy::create(0.7f, Vec2(-50, 0)))}));
    }
    // Without a next rank there is neither text nor gauge.
    if (pvp->hasNextRank()) {
        if (auto next = QV::MakeLabelD("次のRankまで " + std::to_string(pvp->pointsToNext()) + "pt", 18,
                                       {265, 17}, kWhite, 2))
            panel->addChild(next.get());
        picture(panel, "pvp/202.png", {163, 37}, 11);
        // The same picture is background and stencil, so the fill shows only inside its shape. The
        // clip stays at the panel's origin, which is why stencil and bar repeat the background's
        // position.
        eng::Ptr<eng::Sprite> stencil = eng::Sprite::create("pvp/202.png");
        eng::Ptr<eng::Sprite> fill = eng::Sprite::create("pvp/203.png");
        if (stencil && fill) {
            stencil->setPosition({163, 37});
            eng::Ptr<eng::ClippingNode> clip = eng::ClippingNode::create(stencil.get());
            clip->setAlphaThreshold(0.9f);
            eng::Ptr<eng::ProgressTimer> bar = eng::ProgressTimer::create(fill);
            bar->setType(eng::ProgressTimer::Type::Bar);
            // The bar is fixed at its left edge and changes in width only: 25 percent fills the
            // left quarter.
            bar->setMidpoint(Vec2(0, 0.5f));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPosition({163, 37});
            bar->setPercentage(pvp->progressPercent());
            clip->addChild(bar.get(), 0, 1);
            panel->addChild(clip.get(), 12);
        }
    }
    if (eng::Ptr<eng::Sprite> base = picture(panel, "pvp/204.png", {0, -25}, 10))
        base->setAnchorPoint(Vec2(0, 0.5f));
    if (auto left = QV::MakeLabelD("あと " + QV::toTimeString(pvp->t), 30, {15, -61}, kGold, 0))
        panel->addChild(left.get());
    enable(kJoinTag, true);
    enable(kShopTag, false);
    enable(kRankingTag, false);
}

void PvpMypageLayer::setBonus(const eng::JsonValue& get) {
    MainScene* hub = getHub();
    if (!hub) return;
    // create gives null when get is no object, so a reply without a report brings no popup.
    if (eng::Ptr<PvpBonus> report = PvpBonus::create(get))
        hub->addChild(report.get(), PvpBonus::kDepth, PvpBonus::kDepth);
}

void PvpMypageLayer::goShop(eng::Node*) {
    Navigator::open(ScreenId::PvpShopLayer, {}, {.sound = "SE009.caf"});
}

void PvpMypageLayer::goRanking(eng::Node*) {
    MainScene* hub = getHub();
    // The ranking goes straight onto the hub and not through the Navigator, so the busy check and
    // the sound are done here.
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<PvpRankingLayer> ranking = PvpRankingLayer::create(hub))
        hub->addChild(ranking.get(), MainScene::kDetailDepth);
}
