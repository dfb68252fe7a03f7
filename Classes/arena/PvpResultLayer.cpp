/*
 * Presents the match outcome from the room it was given while the server's result is requested
 * alongside. The reply adds point and experience figures, whose timed steps set finished_, and a
 * level-up scene when the server reports one. Until finished_ is 1, taps and the profile button do
 * nothing. A tap then sets leaving_, closes the iris and lets goBack replace the scene with a new
 * hub. Failed requests loop through a retry, so finished_ is not set by a failure.
 */
#include "arena/PvpResultLayer.h"

#include <span>

#include "arena/PvpMypageLayer.h"
#include "arena/QVPvpRoom.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVHub.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenu.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Touch.h"
#include "eng/Transition.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "shared/RaidActions.h"
#include "shared/RaidIris.h"
#include "shared/SpriteComa.h"

namespace {

using eng::Vec2;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr const char* kWinPuff = "sys/100.png"; // the win's puff bursts

// Delays a step, so the times given below count from the moment the action is run, not from the
// end of another animation.
eng::Ptr<eng::FiniteTimeAction> after(float t, eng::Ptr<eng::FiniteTimeAction> step) {
    return eng::Sequence::create({eng::DelayTime::create(t), std::move(step)});
}

// A stamp of the outcome: fades in after `delay` while moving and shrinking to 0.8.
struct Stamp {
    const char* file;
    Vec2 at;
    float delay;
    // Read only for a draw or a loss; the win stamps spin in place and leave it at zero.
    Vec2 move;
};
constexpr Stamp kDrawStamps[] = {{"pvp/801.png", {10, 350}, 1.3f, {0, -50}}};
// The two halves close in on each other while dropping: x goes from -140 to -120 and from 140 to
// 120, y from 350 to 300.
constexpr Stamp kLossStamps[] = {{"bat/123.png", {-140, 350}, 1.3f, {20, -50}},
                                 {"bat/124.png", {140, 350}, 1.6f, {-20, -50}}};
// These delays are tied to the beast's steps and the puffs in present(); change them together.
constexpr Stamp kWinStamps[] = {{"bat/120.png", {-140, 320}, 1.3f, {}},
                                {"bat/121.png", {140, 320}, 1.8f, {}}};

struct Letter {
    const char* text;
    float x;
};
constexpr Letter kLevelUp[] = {{"L", -260}, {"E", -180}, {"V", -100}, {"E", -20},
                               {"L", 60},   {"U", 150},  {"P", 230},  {"!", 290}};

} // namespace

// A null room is accepted: onFirstEnter then skips the presentation and goes straight to the
// request.
eng::Ptr<PvpResultLayer> PvpResultLayer::create(eng::Ptr<QVPvpRoom> room) {
    eng::Ptr<PvpResultLayer> layer = eng::initialized(new PvpResultLayer());
    if (layer) layer->room_ = std::move(room);
    return layer;
}

// onExit drops the touch registration, so a later entry has to take it again; the check leaves an
// existing one alone.
void PvpResultLayer::onEnter() {
    Layer::onEnter();
    if (!isTouchRegistered()) registerTouch(0, true);
}

void PvpResultLayer::onFirstEnter() {
    registerTouch(0, true); // ahead of what the build adds, as on later entries
    QVSM::stopBackgroundMusic();
    // With no side marked as the player's there is nothing to present, but the result is still
    // collected so that it can be left.
    if (room_ && room_->own()) {
        // Set before present(), which takes the picture, name and rank from it. It stays null when
        // there is no own side, and selectOther then does nothing.
        opponent_ = room_->opponent();
        present(room_->s, room_->playerWon());
    }
    getResult();
}

void PvpResultLayer::onExit() {
    unregisterTouch();
    Layer::onExit();
}

// A draw is tested ahead of `won` everywhere here, so the value of `won` does not matter for a
// draw.
void PvpResultLayer::present(int outcome, bool won) {
    const bool draw = outcome == QVPvpRoom::kDraw;
    const char* outcomeSound = draw ? "SE075.caf" : won ? "SE005.caf" : "SE006.caf";
    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0});
    dim->runAction(eng::FadeTo::create(0.5f, 190));
    addChild(dim.get(), 1);
    const int picture = opponent_ ? opponent_->i : 0;
    eng::Ptr<eng::Sprite> beast = QV::spriteMob(picture);
    if (beast) {
        beast->setPosition(QV::cpT(0, 130));
        beast->setScale(0);
        // The sound name passes through a void pointer, hence the const_cast. A string literal
        // lives for the whole program, so the pointer is still valid when the step fires at 0.5
        // seconds.
        std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{
            eng::DelayTime::create(0.5f),
            eng::CallFuncND::create(&PvpResultLayer::playEffect, const_cast<char*>(outcomeSound)),
            RaidActions::eased(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1))};
        // On a win the beast is struck twice. It has popped in by 0.8 seconds, is knocked down to
        // 0.7 from 1.6, when the first stamp lands, and is squeezed away from 2.1, when the second
        // lands.
        if (won && !draw) {
            steps.push_back(eng::DelayTime::create(0.8f));
            steps.push_back(RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 0.7f)));
            steps.push_back(eng::DelayTime::create(0.2f));
            steps.push_back(
                eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 0, 1.5f)}));
        }
        beast->runAction(eng::Sequence::create(std::move(steps)));
        addChild(beast.get(), 30);
    }
    // A faint copy in front of the beast flashes at opacity 80 as the beast appears and is
    // stretched thin and gone about 0.11 seconds later.
    if (eng::Ptr<eng::Sprite> copy = QV::spriteMob(picture)) {
        copy->setPosition(QV::cpT(0, 130));
        copy->setOpacity(0);
        copy->setScale(0.5f, 1.1f);
        copy->runAction(
            after(0.5f, eng::Sequence::create({eng::FadeTo::create(0.01f, 80),
                                               eng::Spawn::create({eng::FadeOut::create(0.1f),
                                                                   eng::ScaleTo::create(0.1f, 0, 1.5f)})})));
        addChild(copy.get(), 31);
    }
    // Each win stamp starts at triple size, makes one full turn while shrinking to 0.8 in 0.3
    // seconds, then bounces up to its normal size.
    if (won && !draw) {
        for (const Stamp& s : kWinStamps) {
            eng::Ptr<eng::Sprite> stamp = eng::Sprite::create(s.file);
            if (!stamp) continue;
            stamp->setPosition(QV::cpT(s.at.x, s.at.y));
            stamp->setScale(3);
            stamp->setOpacity(0);
            stamp->runAction(after(
                s.delay, eng::Sequence::create(
                             {eng::Spawn::create({eng::FadeIn::create(0.3f), eng::RotateBy::create(0.3f, 360),
                                                  eng::ScaleTo::create(0.3f, 0.8f)}),
                              RaidActions::eased(eng::EaseKind::BounceIn, eng::ScaleTo::create(0.2f, 1))})));
            addChild(stamp.get(), 50);
        }
        // Each puff starts 0.3 seconds after its stamp, as the stamp lands: 1.3 + 0.3 = 1.6 and
        // 1.8 + 0.3 = 2.1. The layer runs the delay itself, so the captured `this` belongs to the
        // node that owns the action.
        for (const auto& [x, delay] : {std::pair{-140.0f, 1.6f}, std::pair{140.0f, 2.1f}}) {
            const Vec2 at = QV::cpT(x, 220);
            runAction(
                after(delay, eng::CallFunc::create([this, at] {
                          if (eng::Ptr<SmokeObject> puff = SmokeObject::create(at, 8, 0.03f, {250, 150})) {
                              puff->imageFile = kWinPuff;
                              puff->setRotation(360);
                              addChild(puff.get(), 45);
                          }
                      })));
        }
    } else {
        // The two arrays differ in length and so in type; the spans give both branches of the
        // choice one common type.
        for (const Stamp& s :
             draw ? std::span<const Stamp>(kDrawStamps) : std::span<const Stamp>(kLossStamps)) {
            eng::Ptr<eng::Sprite> stamp = eng::Sprite::create(s.file);
            if (!stamp) continue;
            stamp->setPosition(QV::cpT(s.at.x, s.at.y));
            stamp->setOpacity(0);
            stamp->runAction(after(
                s.delay, eng::Spawn::create({eng::FadeIn::create(0.6f), eng::MoveBy::create(0.6f, s.move),
                                             eng::ScaleTo::create(0.6f, 0.8f)})));
            addChild(stamp.get(), 50);
        }
    }
    if (eng::Ptr<SpriteMenu> profile =
            SpriteMenu::create("pvp/800.png", "pvp/800.png", this, &PvpResultLayer::selectOther)) {
        profile->setPosition(QV::cpB(-90, -330));
        addChild(profile.get(), 110, kProfileTag);
    }
    // Everything below reads the opponent's fields.
    if (!opponent_) return;
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(opponent_->i)) {
        icon->setPosition(QV::cpB(-240, -352));
        addChild(icon.get(), 111);
    }
    if (auto name = QV::MakeLabelD(opponent_->n, 22, QV::cpB(-168, -383), kWhite, 0))
        addChild(name.get(), 111);
    if (eng::Ptr<eng::Sprite> rank = eng::Sprite::create("pvp/rank." + opponent_->pr + ".png")) {
        rank->setPosition(QV::cpB(-31, -332));
        addChild(rank.get(), 112);
    }
}

// Also the retry's target, so it may run several times for one match. It shows no overlay, which
// leaves the outcome animation in view, and failures are left to compRequest.
void PvpResultLayer::getResult() {
    QVRequest request("%s/pvp/result");
    request.withoutHubBusy()
        .overlay(QVRequest::Overlay::None)
        .system(QVRequest::SystemCheck::Skip)
        .ownFailures();
    QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

// Returns true on failure as well, because the retry dialog has then dealt with the reply. The
// retry goes through a weak call, since the player may answer much later.
bool PvpResultLayer::compRequest(QVReply& reply) {
    // Every failure offers the request again: the result must be collected before leaving.
    if (!QVHttp::expectOrRetry(this, reply, "RESULT_OK", eng::weakCall(this, &PvpResultLayer::getResult)))
        return true;
    // The gains are stored before the presentation starts, because addLevelUp takes the beast from
    // the same shared data.
    QVDM::sharedDM()->setBattleGains(reply.root());
    setResult(reply.root());
    return true;
}

// Works on the room in the reply, not on room_, for the amounts gained or lost. Points appear at
// 0.8 seconds and experience at 1.4, each shortly after its plate.
void PvpResultLayer::setResult(const eng::JsonValue& reply) {
    eng::Ptr<QVPvpRoom> room = QVPvpRoom::create(reply["rom"]);
    if (!room) {
        // Nothing to show, but the way back stays open.
        setResultFinish();
        return;
    }
    const auto finishAt = [this](float t) {
        return after(t, eng::CallFunc::create(eng::weakCall(this, &PvpResultLayer::setResultFinish)));
    };
    const auto plate = [this](const char* file, float y, float delay) {
        if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(file)) {
            s->setPosition(QV::cpB(0, y));
            s->setOpacity(0);
            s->runAction(after(delay, eng::FadeIn::create(0.2f)));
            addChild(s.get(), 80);
        }
    };
    // The finish step shares the number's delay. If the label cannot be made, the layer runs that
    // step itself, so leaving does not depend on the label.
    const auto number = [this, &finishAt](const std::string& text, float y, float delay) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabelD(text, 60, QV::cpB(0, y), kWhite, 1)) {
            label->setOpacity(0);
            addChild(label.get(), 60);
            label->runAction(finishAt(delay));
            label->runAction(after(delay, eng::FadeIn::create(0.2f)));
        } else {
            runAction(finishAt(delay));
        }
    };
    plate("res/004.png", 80, 0.5f);
    // Zero shows as +0 and a loss of 15 as -15. Widening before the negation keeps the lowest int
    // from overflowing.
    number(room->p >= 0 ? "+" + std::to_string(room->p)
                        : "-" + std::to_string(-static_cast<long long>(room->p)),
           20, 0.8f);
    plate("res/002.png", -60, 1.1f);
    number("+" + std::to_string(room->e), -120, 1.4f);
    // The presence of the key is what counts here, not its value.
    if (reply.has("lvup")) addLevelUp();
}

// Runs on the same clock as the figures: it starts at 1.9 seconds, half a second after the
// experience number. The flash lies above the beast and its silhouette but below the letters.
void PvpResultLayer::addLevelUp() {
    eng::Ptr<eng::LayerColor> flash = eng::LayerColor::create({255, 255, 255, 0});
    flash->runAction(
        after(1.9f, eng::Sequence::create(
                        {eng::CallFuncND::create(&PvpResultLayer::playEffect, const_cast<char*>("SE015.caf")),
                         eng::FadeIn::create(0.2f), eng::FadeOut::create(0.1f)})));
    addChild(flash.get(), 100);
    // The letters follow one another by 0.1 seconds, from the first L at 1.9 to the exclamation
    // mark at 2.6.
    float delay = 1.9f;
    for (const Letter& l : kLevelUp) {
        if (eng::Ptr<eng::LabelBMFont> letter = QV::levelupFont(l.text, QV::cpB(l.x, -240), delay))
            addChild(letter.get(), 120);
        delay += 0.1f;
    }
    // This is the beast from the shared data, not the opponent shown so far; without one the
    // picture number falls back to 0.
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    const int picture = mob ? mob->i : 0;
    if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(picture)) {
        beast->setPosition(QV::cpB(700, 10));
        beast->runAction(after(1.9f, eng::MoveTo::create(0.15f, QV::cpB(160, -160))));
        addChild(beast.get(), 82);
    }
    // A white block cut to the beast's shape follows it in. It sets off at 2.1 seconds, after the
    // beast has arrived at 2.05, and rests 20 to the right and 30 higher, one layer behind, so it
    // shows as an offset outline.
    if (eng::Ptr<eng::Sprite> stencil = QV::spriteMob(picture)) {
        eng::Ptr<eng::ClippingNode> silhouette = eng::ClippingNode::create(stencil.get());
        silhouette->setAlphaThreshold(0);
        silhouette->addChild(eng::LayerColor::create({255, 255, 255, 255}, 640, 480));
        // Half of 640 by 480 in each direction, which centres the block on the stencil. The block
        // was handed over on creation, so it is fetched back from the child list.
        if (eng::Node* white =
                silhouette->getChildren().empty() ? nullptr : silhouette->getChildren().front())
            white->setPosition({-320, -240});
        silhouette->setPosition(QV::cpB(700, 10));
        silhouette->runAction(after(
            2.1f, RaidActions::eased(eng::EaseKind::BackOut, eng::MoveTo::create(0.4f, QV::cpB(180, -130)))));
        addChild(silhouette.get(), 81);
    }
}

// The profile opens on this layer, since the hub is only built in goBack.
void PvpResultLayer::selectOther(eng::Node*) {
    if (finished_ != 1 || !opponent_) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<eng::Node> profile =
            Navigator::create(ScreenId::OtherLayer,
                              OtherLayerArgs{.otherId = opponent_->ox, .searchId = {}, .ownProfile = false}))
        addChild(profile.get(), kProfileDepth);
}

// Claims every touch, even before the result has arrived; whether to leave is decided when the
// touch ends.
bool PvpResultLayer::onTouchBegan(eng::Touch&) {
    return true;
}

void PvpResultLayer::onTouchEnded(eng::Touch&) {
    if (finished_ != 1 || leaving_) return;
    // Set before the iris starts, so that a second tap during the closing cannot start another one
    // and replace the scene twice.
    leaving_ = true;
    unregisterTouch();
    QVSM::playEffect("SE008.caf");
    RaidIris::close(this, kIrisDepth, false, eng::weakCall(this, &PvpResultLayer::goBack));
}

// Runs once the iris has closed. The my-page is held here until the hub scene has been built
// around it.
void PvpResultLayer::goBack() {
    eng::Ptr<PvpMypageLayer> mypage = PvpMypageLayer::create();
    eng::Ptr<eng::Scene> hub = MainScene::scene(mypage.get());
    if (!hub) return;
    // If the hub is not found under its tag only the title is skipped; the scene change still goes
    // ahead.
    if (auto* main = dynamic_cast<MainScene*>(hub->getChildByTag(QVHub::kHubTag)))
        main->setTitleText(kHubTitle);
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, hub));
}

// Static because the CallFuncND steps receive it as a plain function, with no layer to call it on.
void PvpResultLayer::playEffect(eng::Node* node, void* data) {
    SpriteComa::playEffect(node, data);
}
