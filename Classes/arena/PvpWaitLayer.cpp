/*
 * Waits for an arena match by polling the server through one scheduled slot named "poll". A
 * waiting answer re-arms the slot and sends a dark beast through the clipped window. A match
 * answer is parsed and checked by setPvp, then startBattle plays a timed reveal and goBattle hands
 * over to the playback scene, in that order. The room and turns rest in members between those
 * steps, hasTurns_ says whether they are playable, and starting_ lets the reveal begin only once.
 * presenting_ keeps the hub busy meanwhile.
 */
#include "arena/PvpWaitLayer.h"

#include "arena/PvpBattle.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Random.h"
#include "eng/SpriteBatchNode.h"
#include "hub/MainScene.h"
#include "shared/RaidActions.h"
#include "shared/RaidIris.h"

namespace {

using eng::Vec2;

constexpr int kShutterRight = 1;
constexpr int kShutterLeft = 2;
constexpr float kShutterX = 144;
constexpr float kWindowY = 20;

// Fades to 150 and back, for ever.
void breathe(eng::Node* node) {
    // One cycle lasts 2.5 seconds: 1 down to opacity 150, then 1.5 back up to 255.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeTo::create(1, 150), eng::FadeTo::create(1.5f, 255)})));
}

} // namespace

eng::Ptr<PvpWaitLayer> PvpWaitLayer::create() {
    return eng::initialized(new PvpWaitLayer());
}

PvpWaitLayer::PvpWaitLayer() : QVMainLayers(kEnemyId, kTitle) {}

bool PvpWaitLayer::isPlayable(const QVPvpRoom* room, const QVTurnList& turns) {
    // The null tests come first because the later ones dereference both participants. A room where
    // neither side is marked as the player's own still passes; opponent() then falls back to p2.
    if (!room || !room->p1 || !room->p2 || (room->p1->me && room->p2->me) || turns.empty()) return false;
    // makeTurnList keeps a malformed turn as an empty list and a malformed action as null, so both
    // are caught here. Actions after the second are not examined.
    for (const QVTurn& turn : turns)
        if (turn.size() < 2 || !turn[0] || !turn[1]) return false;
    return true;
}

void PvpWaitLayer::onFirstEnter() {
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic("BG06.m4a", 6);
    build();
    scheduleOnce(
        "poll", [this](float) { checkPvp(); }, kFirstPoll);
}

void PvpWaitLayer::onExit() {
    presenting_.release();
    unscheduleAllCallbacks();
    // Once the reveal has begun, the hub music is not restarted here, since goBattle stops the
    // music itself before it replaces the scene.
    if (!starting_) {
        QVSM::stopBackgroundMusic();
        QVSM::playBackgroundMusic(MainScene::hubMusic(), 1);
    }
    QVMainLayers::onExit();
}

void PvpWaitLayer::build() {
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::create("pvp/500.png")) {
        bg->setPosition(QV::cp(0, 0));
        bg->setOpacity(0);
        bg->runAction(eng::FadeIn::create(0.7f));
        addChild(bg.get(), 1);
    }
    if (eng::Ptr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::create("pvp/501.png")) {
        eng::Ptr<eng::Animation> frames =
            eng::Animation::createWithCells("pvp/501.png", {192, 140}, 12, 1.0f / 15);
        if (eng::Ptr<eng::Sprite> figure =
                frames && !frames->getFrames().empty()
                    ? eng::Sprite::createWithSpriteFrame(frames->getFrames().front())
                    : nullptr) {
            figure->setPosition(QV::cpB(-200, -135));
            figure->runAction(eng::RepeatForever::create(eng::Animate::create(frames.get())));
            breathe(figure.get());
            // The breathing runs on this child, not on the batch node, so startBattle has to look
            // it up by tag 1 to fade it.
            batch->addChild(figure.get(), 0, 1);
        }
        addChild(batch.get(), kFigureTag, kFigureTag);
    }
    if (eng::Ptr<eng::Sprite> notice = eng::Sprite::create("pvp/502.png")) {
        notice->setPosition(QV::cpB(0, -240));
        breathe(notice.get());
        addChild(notice.get(), kNoticeTag, kNoticeTag);
    }
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create("pvp/512.png")) {
        frame->setPosition(QV::cp(0, kWindowY));
        addChild(frame.get(), 50);
    }
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create("pvp/510.png");
    if (stencil) stencil->setPosition(QV::cp(0, kWindowY));
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create(stencil.get());
    window->setAlphaThreshold(0);
    // Depth 40 puts the window under its frame at 50. Inside it, silhouettes at 5 pass behind the
    // shutters at 10.
    addChild(window.get(), 40, kWindowTag);
    for (const int tag : {kShutterRight, kShutterLeft}) {
        eng::Ptr<eng::Sprite> half = eng::Sprite::create("pvp/511.png");
        if (!half) continue;
        // The sign mirrors the two halves: the right one rests at 144 and the left at -144, and
        // each bounces 15 outward and back. The two moves cancel out, so the 3.8-second loop does
        // not drift.
        const float s = tag == kShutterRight ? 1.0f : -1.0f;
        half->setFlipX(tag == kShutterRight);
        half->setOpacity(200);
        half->setPosition(QV::cp(s * kShutterX, kWindowY));
        half->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(3.2f),
             RaidActions::eased(eng::EaseKind::BounceIn, eng::MoveBy::create(0.3f, Vec2(s * 15, 0))),
             RaidActions::eased(eng::EaseKind::BounceOut, eng::MoveBy::create(0.3f, Vec2(-s * 15, 0)))})));
        window->addChild(half.get(), 10, tag);
    }
}

void PvpWaitLayer::checkPvp() {
    MainScene* hub = getHub();
    // While the hub is busy or gone no request is sent; the same slot is tried again 4 seconds
    // later.
    if (!hub || hub->isBusy()) {
        scheduleOnce(
            "poll", [this](float) { checkPvp(); }, kBusyRetry);
        return;
    }
    QVHttp::request(this, QVRequest("%s/pvp/check").overlay(QVRequest::Overlay::None),
                    [this](QVReply& r) { return compRequest(r); });
}

// A CHECK_OK re-arms the poll before the silhouette is drawn, so a missing picture cannot stop the
// waiting. A reply with any other code than the two handled here is turned down with false, before
// any state changes.
bool PvpWaitLayer::compRequest(QVReply& reply) {
    if (reply.is("CHECK_OK")) {
        scheduleOnce(
            "poll", [this](float) { checkPvp(); }, kNextPoll);
        passSilhouette();
        return true;
    }
    if (!reply.is("CHECK_GO")) return false;
    if (setPvp(reply.root())) {
        startBattle();
        return true;
    }
    // A match the playback cannot play: say so, and go on waiting for a sound one.
    QVHttp::error(this, QVHttp::kMsgMismatch);
    scheduleOnce(
        "poll", [this](float) { checkPvp(); }, kNextPoll);
    return true;
}

void PvpWaitLayer::passSilhouette() {
    eng::Node* window = getChildByTag(kWindowTag);
    if (!window) return;
    eng::Ptr<eng::Sprite> shadow = QV::spriteMob(1 + eng::Random::get().nextInt(kPictureIds));
    if (!shadow) return;
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(0);
    shadow->setPosition(QV::cp(0, 0));
    // The silhouette lives 3.9 seconds and then removes itself, well before the next poll is due
    // after 6.
    shadow->runAction(eng::Sequence::create(
        {eng::FadeTo::create(3.5f, 200), eng::Blink::create(0.4f, 5), eng::RemoveSelf::create()}));
    window->addChild(shadow.get(), 5, kSilhouetteTag);
}

bool PvpWaitLayer::setPvp(const eng::JsonValue& reply) {
    room_ = QVPvpRoom::create(reply["rom"]);
    turns_ = makeTurnList(reply["act"]);
    hasTurns_ = isPlayable(room_.get(), turns_);
    // Room and turns are dropped together, so a rejected match leaves nothing behind for
    // startBattle or goBattle to pick up.
    if (!hasTurns_) {
        room_ = nullptr;
        turns_.clear();
    }
    return hasTurns_;
}

void PvpWaitLayer::resetShutters() {
    eng::Node* window = getChildByTag(kWindowTag);
    if (!window) return;
    for (const int tag : {kShutterRight, kShutterLeft})
        if (eng::Node* half = window->getChildByTag(tag)) {
            // The idle bounce has to stop first, or it would go on moving the half away from the
            // position set next.
            half->stopAllActions();
            half->setPosition(QV::cp(tag == kShutterRight ? kShutterX : -kShutterX, kWindowY));
        }
    while (eng::Node* shadow = window->getChildByTag(kSilhouetteTag)) shadow->removeFromParent();
}

void PvpWaitLayer::startBattle() {
    MainScene* hub = getHub();
    if (!room_ || !hasTurns_ || !hub || starting_) return;
    // Drops the pending poll, so that no further request starts during the reveal.
    unscheduleAllCallbacks();
    presenting_.take(hub, nullptr);
    starting_ = true;
    for (const int tag : {kFigureTag, kNoticeTag})
        if (eng::Node* node = getChildByTag(tag)) {
            eng::Node* shown = tag == kFigureTag ? node->getChildByTag(1) : node;
            if (shown) {
                // The endless breathing also drives the opacity and would work against the
                // fade-out.
                shown->stopAllActions();
                shown->runAction(eng::FadeOut::create(0.3f));
            }
        }
    // Has to come before the beast is added: it removes every child with kSilhouetteTag, which the
    // beast carries too. It also ends the idle shutter loop before the opening move is set.
    resetShutters();
    const QVPlayer* opponent = room_->opponent();
    eng::Node* window = getChildByTag(kWindowTag);
    if (window) {
        if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(opponent ? opponent->i : 0)) {
            beast->setColor({0, 0, 0});
            beast->setOpacity(0);
            beast->setPosition(QV::cp(0, 0));
            // The steps interlock: the dark shape fades in until 2.0 seconds and takes its colours
            // from 2.1 to 2.3. The shutters open from 2.0 to 2.5, the right one going from 144 to
            // 404, and the banner, name and rank appear from 2.3.
            beast->runAction(eng::Sequence::create({eng::FadeIn::create(2), eng::DelayTime::create(0.1f),
                                                    eng::TintTo::create(0.2f, {255, 255, 255})}));
            window->addChild(beast.get(), 5, kSilhouetteTag);
        }
        for (const int tag : {kShutterRight, kShutterLeft})
            if (eng::Node* half = window->getChildByTag(tag))
                half->runAction(eng::RepeatForever::create(eng::Sequence::create(
                    {eng::DelayTime::create(2),
                     RaidActions::eased(
                         eng::EaseKind::BounceIn,
                         eng::MoveBy::create(0.5f, Vec2(tag == kShutterRight ? 260 : -260, 0)))})));
    }
    const auto reveal = [this](eng::Ptr<eng::Node> node, int z) {
        if (!node) return;
        node->setOpacity(0);
        node->runAction(eng::Sequence::create({eng::DelayTime::create(2.3f), eng::FadeIn::create(0.2f)}));
        addChild(node.get(), z);
    };
    if (eng::Ptr<eng::Sprite> banner = eng::Sprite::create("pvp/520.png")) {
        banner->setPosition(QV::cpT(0, 270));
        reveal(banner, 80);
    }
    if (opponent) {
        reveal(QV::MakeLabelD(opponent->n, 32, QV::cpT(-130, 270), {80, 80, 80}, 0), 81);
        if (eng::Ptr<eng::Sprite> rank = eng::Sprite::create("pvp/rank." + opponent->pr + ".png")) {
            rank->setPosition(QV::cpT(-190, 270));
            reveal(rank, 82);
        }
    }
    eng::WeakPtr<PvpWaitLayer> self(this);
    eng::WeakPtr<MainScene> weakHub(hub);
    // The timer belongs to the hub and can outlast this layer, so it holds weak pointers instead
    // of this. The lobby is looked up once more after the iris, as it may leave while that closes.
    hub->scheduleOnce(
        "arena-iris",
        [self, weakHub](float) {
            MainScene* h = weakHub.get();
            if (!h || !self.get()) return;
            RaidIris::close(h, kIrisDepth, false, [self] {
                if (PvpWaitLayer* lobby = self.get()) lobby->goBattle();
            });
        },
        kIrisWait);
}

void PvpWaitLayer::goBattle() {
    // The turns are moved out, so the flag is cleared right after; a second call then finds no
    // match and builds no scene.
    eng::Ptr<eng::Scene> battle = room_ && hasTurns_ ? PvpBattle::scene(room_, std::move(turns_)) : nullptr;
    room_ = nullptr;
    hasTurns_ = false;
    if (!battle) {
        presenting_.release(); // nothing to play: the hub is the player's again
        return;
    }
    QVSM::stopBackgroundMusic();
    eng::director().replaceScene(battle);
}
