/*
 * Plays a finished match as a chain of one-shot timers in which each step schedules the next.
 * startSetup picks the turn, actionP1 and actionP2 build a panel for each player, actionAttack
 * draws the clash, and setNext either goes back to startSetup or leads to setResult. turn_ stays
 * on one turn until the next startSetup, so the steps between read the same two actions. The v of
 * an action holds the opponent's hit points after the turn, so side 0's v belongs to p2. The
 * current hit points are kept in the room's players.
 */
#include "arena/PvpBattle.h"

#include <cstdio>
#include <cstdlib>

#include "arena/PvpResultLayer.h"
#include "arena/PvpWaitLayer.h"
#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/Audio.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Touch.h"
#include "shared/ComaEffects.h"
#include "shared/RaidActions.h"
#include "shared/SpriteComa.h"

namespace {

using eng::Vec2;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kBlack{0, 0, 0};

// Delays a step by t seconds from the moment the action is run. Several of these run side by side
// on one node, so the times in the panels count from a common start and not from the previous
// step.
eng::Ptr<eng::FiniteTimeAction> after(float t, eng::Ptr<eng::FiniteTimeAction> step) {
    return eng::Sequence::create({eng::DelayTime::create(t), std::move(step)});
}

// Only the pointer travels through the action, so the name has to stay alive until the sound
// plays, as string literals do.
eng::Ptr<eng::FiniteTimeAction> sound(const char* name) {
    return eng::CallFuncND::create(&PvpBattle::playEffect, const_cast<char*>(name));
}

// The window of a panel: a clipping node stencilled by the panel's mask.
eng::Ptr<eng::ClippingNode> window(eng::Node* panel, const std::string& mask, Vec2 at) {
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create(mask);
    eng::Ptr<eng::ClippingNode> clip = eng::ClippingNode::create(stencil.get());
    clip->setAlphaThreshold(0);
    clip->setPosition(at);
    panel->addChild(clip.get(), 1, 1);
    return clip;
}

// Layout for one player. frameAt and plateAt go through QV::cpB, while nameAt and percentAt are in
// the plate's own space. nameAlign is used for the percentage too.
struct Display {
    const char* frame;
    Vec2 frameAt;
    int frameZ, frameTag;
    float swing;
    const char* plate;
    Vec2 plateAt;
    int plateTag;
    Vec2 nameAt;
    int nameAlign;
    Vec2 percentAt;
};
const Display kDisplays[2] = {
    {"pvp/010.png", {-80, -320}, 65, 65, 50, "pvp/000.png", {-180, -385}, 55, {17, 141}, 0, {20, 50}},
    {"pvp/011.png", {80, -400}, 64, 66, -50, "pvp/001.png", {180, -335}, 56, {256, 22}, 2, {250, 112}},
};

} // namespace

// --- creation ---

eng::Ptr<eng::Scene> PvpBattle::scene(eng::Ptr<QVPvpRoom> room, QVTurnList turns) {
    if (!PvpWaitLayer::isPlayable(room.get(), turns)) return nullptr;
    eng::Ptr<PvpBattle> layer = create();
    if (!layer) return nullptr;
    // init has already run by now, so it can't use the room or the turns; the timers start later
    // and can.
    layer->room_ = std::move(room);
    layer->turns_ = std::move(turns);
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

eng::Ptr<PvpBattle> PvpBattle::create() {
    return eng::initialized(new PvpBattle());
}

bool PvpBattle::init() {
    if (!Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneBattle;
    addChild(eng::LayerColor::create({0, 0, 0, 255}), kCoverTag, kCoverTag);
    eng::Audio::get().resumeBackgroundMusic();
    return true;
}

void PvpBattle::onEnter() {
    Layer::onEnter();
    // onFirstEnter registers too, so the check prevents a double registration. onExit drops it,
    // and a later entry has to register again.
    if (!isTouchRegistered()) registerTouch(0, true);
}

void PvpBattle::onFirstEnter() {
    registerTouch(0, true); // ahead of what the build adds, as on later entries
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::create("bat/001.png")) {
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setPosition(0, 0);
        addChild(bg.get(), 1, 1);
    }
    comics_ = ComicManager::create(this);
    scheduleOnce(
        "start", [this](float) { startBattle(); }, 0.8f);
}

void PvpBattle::onExit() {
    unregisterTouch();
    Layer::onExit();
}

// --- the plan ---

void PvpBattle::startBattle() {
    QVSM::playBackgroundMusic("BG07.m4a", 7);
    if (eng::Node* cover = getChildByTag(kCoverTag))
        cover->runAction(eng::Sequence::create({eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
    setDisplay(0, room_ ? room_->p1.get() : nullptr);
    setDisplay(1, room_ ? room_->p2.get() : nullptr);
    if (comics_) comics_->addTerop(kMsgStart, 0.3f);
    scheduleOnce(
        "setup", [this](float) { startSetup(); }, 1);
}

void PvpBattle::setDisplay(int side, QVPlayer* player) {
    if (!player || side < 0 || side > 1) return;
    const Display& d = kDisplays[side];
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create(d.frame)) {
        frame->setPosition(QV::cpB(d.frameAt.x, d.frameAt.y));
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(player->i)) {
            icon->setPosition({65, 65});
            frame->addChild(icon.get());
        }
        // One cycle lasts 1.2 + 0.3 + 0.4 + 0.8 = 2.7 seconds and its two moves cancel out, so the
        // frame doesn't drift however long the match lasts.
        frame->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(1.2f),
             RaidActions::eased(eng::EaseKind::BounceOut, eng::MoveBy::create(0.3f, Vec2(d.swing, 0))),
             eng::DelayTime::create(0.4f),
             RaidActions::eased(eng::EaseKind::BounceIn, eng::MoveBy::create(0.8f, Vec2(-d.swing, 0)))})));
        addChild(frame.get(), d.frameZ, d.frameTag);
    }
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::create(d.plate)) {
        plate->setPosition(QV::cpB(d.plateAt.x, d.plateAt.y));
        if (auto name = QV::MakeLabel(player->n, 20, d.nameAt, kWhite, d.nameAlign))
            plate->addChild(name.get());
        if (eng::Ptr<eng::LabelTTF> percent =
                QV::MakeLabel(percentText(player->hitPoints), 50, d.percentAt, kWhite, d.nameAlign)) {
            plate->addChild(percent.get());
            // The label is remembered on the player, which is how showHitPoints finds it when the
            // number changes.
            player->hitPointsLabel = percent.get();
        }
        addChild(plate.get(), 55, d.plateTag);
    }
}

// Null when no turn is set or the turn has no entry for the side, so callers have to test the
// result before reading it.
const QVAction* PvpBattle::action(int side) const {
    if (!turn_ || side < 0 || static_cast<size_t>(side) >= turn_->size()) return nullptr;
    return (*turn_)[static_cast<size_t>(side)].get();
}

void PvpBattle::startSetup() {
    // Past the end of the list turn_ is null and the steps use their fallback delays. The pointer
    // stays valid because turns_ isn't changed once scene() has filled it.
    turn_ = index_ < turns_.size() ? &turns_[index_] : nullptr;
    const QVAction* first = action(0);
    // Side 0's d is the index of the turn that the environment caption precedes: with d = 3 it
    // shows before the fourth turn, and 0 means no caption. The first panel then waits 1.7 seconds
    // instead of 0.2, which leaves time for the caption.
    if (first && first->d != 0 && static_cast<size_t>(first->d) == index_) {
        if (comics_) comics_->addTerop(kMsgEnvironment, 0.2f);
        scheduleOnce(
            "p1", [this](float) { actionP1(); }, 1.7f);
        return;
    }
    scheduleOnce(
        "p1", [this](float) { actionP1(); }, 0.2f);
}

// Builds the panel and returns the wait before the next step. A caption begins when the panel's
// time is up and lengthens the wait: with t = 1 and s = 3 the panel takes 2.1 seconds, with a
// caption 3.3.
float PvpBattle::actionStep(int side) {
    QVPlayer* player = !room_ ? nullptr : side == 0 ? room_->p1.get() : room_->p2.get();
    float delay = setPalyer(side, player);
    const QVAction* a = action(side);
    if (a && !a->f.empty()) {
        if (comics_) comics_->addTerop(a->f, delay);
        delay += kCaptionSeconds;
    }
    return delay;
}

void PvpBattle::actionP1() {
    scheduleOnce(
        "p2", [this](float) { actionP2(); }, actionStep(0));
}

void PvpBattle::actionP2() {
    scheduleOnce(
        "clash", [this](float) { actionAttack(); }, actionStep(1));
}

float PvpBattle::actionDelay(const QVAction* a) {
    if (!a) return 0.6f;
    const float g = a->t < 1 ? 0.6f : a->s != 0 ? 1.1f : 1.2f;
    return a->s >= 1 ? g + 1.0f : g + 0.5f;
}

std::vector<std::string> PvpBattle::effectPictures(int s) {
    if (s < 1) return {};
    if (s == 24) return {"bat/m04/200.png", "bat/151.png"};
    if (s == 25) return {"bat/m06/200.png", "bat/151.png"};
    char name[32];
    // These kinds share a folder and their second picture: 10 gives bat/m09/202.png and
    // bat/m09/200.png.
    if (s >= 9 && s <= 13) {
        std::snprintf(name, sizeof name, "bat/m09/20%d.png", s - 8);
        return {name, "bat/m09/200.png"};
    }
    std::snprintf(name, sizeof name, "bat/m%02d/200.png", s);
    return {name};
}

float PvpBattle::setPalyer(int side, QVPlayer* player) {
    const QVAction* a = action(side);
    if (!a || !player || !comics_) return 0.6f;
    // Pictures start c away from their place and move by e = -c, so they end exactly on it. Side
    // 0's portrait starts at x = 100 and moves by -100 to 0; side 1's comes from the other
    // direction.
    const float c = side == 0 ? 100.0f : -100.0f;
    const float e = -c;
    const float g = a->t < 1 ? 0.6f : a->s != 0 ? 1.1f : 1.2f;
    char file[24];
    std::snprintf(file, sizeof file, "pvp/10%d.png", side);
    eng::Ptr<SpriteComa> panel = SpriteComa::create(file);
    if (panel) {
        panel->setPosition(QV::cpTR(0, 800));
        panel->setOpacity(0);
        panel->runAction(after(0.6f, eng::FadeIn::create(0.2f)));
        std::snprintf(file, sizeof file, "pvp/10%dm.png", side);
        eng::Ptr<eng::ClippingNode> win =
            window(panel.get(), file, side == 0 ? Vec2(320, 305) : Vec2(320, 262));
        if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(player->i)) {
            beast->setPosition({c, 70});
            beast->setOpacity(0);
            beast->runAction(after(
                0.75f,
                eng::Sequence::create(
                    {sound("SE073.caf"),
                     eng::Spawn::create({eng::FadeIn::create(0.3f),
                                         RaidActions::eased(eng::EaseKind::BackOut,
                                                            eng::MoveBy::create(0.3f, Vec2(e, 0)))})})));
            if (a->t >= 1) {
                beast->runAction(after(1.05f, sound("SE071.caf")));
                for (int n = 0; n < 2; ++n) {
                    eng::Ptr<eng::Sprite> flash = QV::spriteMob(player->i);
                    if (!flash) continue;
                    flash->setPosition({0, 70});
                    flash->setOpacity(0);
                    flash->setBlendMode(eng::BlendMode::Additive);
                    flash->runAction(
                        after(1.05f + 0.1f * static_cast<float>(n),
                              eng::Sequence::create({eng::FadeIn::create(0.01f),
                                                     eng::Spawn::create({eng::FadeOut::create(0.2f),
                                                                         eng::ScaleTo::create(0.2f, 1.5f)}),
                                                     eng::RemoveSelf::create()})));
                    win->addChild(flash.get(), 6);
                }
            }
            if (a->s >= 1) beast->runAction(after(g + 0.4f, sound("SE058.caf")));
            win->addChild(beast.get(), 5);
        }
        if (a->s >= 1) {
            const float h = g + 0.4f;
            const std::vector<std::string> pictures = effectPictures(a->s);
            const bool paired = a->s == 24 || a->s == 25;
            const bool nine = a->s >= 9 && a->s <= 13;
            for (size_t k = 0; k < pictures.size(); ++k) {
                eng::Ptr<eng::Sprite> effect = pictureOrEmpty(pictures[k]);
                Vec2 at{c + 320, 200};
                int z = 110;
                float when = h;
                // The comma joins two assignments, so both at and z depend on this condition: the
                // second picture lies further right and on top. The next test sets at and when in
                // the same way.
                if (paired && k == 1) at = a->s == 24 ? Vec2(c + 510, 240) : Vec2(c + 500, 220), z = 111;
                if (nine)
                    at = k == 0 ? Vec2(c + 220, 200) : Vec2(c + 420, 240), when = k == 0 ? h : g + 0.45f;
                effect->setPosition(at);
                effect->setOpacity(0);
                effect->runAction(after(
                    when, eng::Spawn::create({eng::FadeIn::create(0.2f),
                                              RaidActions::eased(eng::EaseKind::BounceOut,
                                                                 eng::MoveBy::create(0.2f, Vec2(e, 0)))})));
                // Added to the panel and not to its window, so the mask doesn't cut the effects
                // off.
                panel->addChild(effect.get(), z);
            }
        }
        comics_->addComa(panel, 5);
        comics_->allDown(0.2f, 500);
        panel->runAction(after(0.2f, sound("SE072.caf")));
    }
    return actionDelay(a);
}

// The clash is drawn only when both actions, both players and the comic manager exist, but the
// timers are set in any case, so a turn with gaps doesn't stop the playback.
void PvpBattle::actionAttack() {
    const QVAction* a0 = action(0);
    const QVAction* a1 = action(1);
    QVPlayer* p1 = room_ ? room_->p1.get() : nullptr;
    QVPlayer* p2 = room_ ? room_->p2.get() : nullptr;
    if (a0 && a1 && p1 && p2 && comics_) {
        if (eng::Ptr<SpriteComa> panel = SpriteComa::create("bat/m08/100.png")) {
            panel->setPosition(QV::cpTR(0, 890));
            panel->setScale(0);
            panel->runAction(
                after(0.7f, RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))));
            eng::Ptr<eng::ClippingNode> win = window(panel.get(), "bat/m08/100m.png", {356, 357});
            // The player who loses less this turn is drawn in front, p1 on a tie. If p1 falls from
            // 1000 to 800 and p2 from 1000 to 700, the losses are 200 and 300 and p1 is in front.
            // This has to be read before setDamage begins to change the hit points.
            const bool p1Front = (p1->hitPoints - a1->v) <= (p2->hitPoints - a0->v);
            for (int side = 0; side < 2; ++side) {
                eng::Ptr<eng::Sprite> beast = QV::spriteMob(side == 0 ? p1->i : p2->i);
                if (!beast) continue;
                const float s = side == 0 ? 1.0f : -1.0f;
                beast->setPosition({-600 * s, 0});
                beast->setOpacity(0);
                // The portraits start at -600 and 600 and meet at 0 after 400 + 50 + 150, at 0.9 +
                // 0.2 + 0.3 + 0.6 + 0.3 = 2.3 seconds. The flash and the mark wait for 2.3 as
                // well, so new times here have to be carried over to them.
                std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{
                    eng::DelayTime::create(0.9f), eng::FadeIn::create(0.2f),
                    RaidActions::eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(400 * s, 0))),
                    eng::MoveBy::create(0.6f, Vec2(50 * s, 0)),
                    RaidActions::eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(150 * s, 0)))};
                // One side alone carries the sound, otherwise it would play twice at the moment
                // they meet.
                if (side == 0) steps.push_back(sound("SE074.caf"));
                steps.push_back(
                    RaidActions::eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.4f, Vec2(180 * s, 0))));
                steps.push_back(eng::Spawn::create(
                    {RaidActions::eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(200 * s, 0))),
                     eng::FadeOut::create(0.4f)}));
                beast->runAction(eng::Sequence::create(std::move(steps)));
                const bool front = side == 0 ? p1Front : !p1Front;
                // Depths 10 and 5 leave room for the flash at 6 between the two portraits, with
                // the shade at 2 behind both.
                win->addChild(beast.get(), front ? 10 : 5);
            }
            if (eng::Ptr<eng::Sprite> shade = eng::Sprite::create("bat/m08/100m.png")) {
                shade->setColor(kBlack);
                shade->setOpacity(0);
                shade->runAction(after(
                    1.3f, eng::Sequence::create({eng::FadeIn::create(1), eng::FadeTo::create(0.7f, 100)})));
                win->addChild(shade.get(), 2);
            }
            if (eng::Ptr<eng::Sprite> flash = eng::Sprite::create("bat/m08/100m.png")) {
                flash->setOpacity(0);
                flash->runAction(after(
                    2.3f, eng::Sequence::create({eng::FadeIn::create(0.1f), eng::FadeOut::create(0.1f)})));
                win->addChild(flash.get(), 6);
            }
            for (const auto& [file, z] :
                 {std::pair{"bat/m08/002.png", 9}, std::pair{"bat/m08/003.png", 10}}) {
                eng::Ptr<eng::Sprite> burst = eng::Sprite::create(file);
                if (!burst) continue;
                burst->setBlendMode(eng::BlendMode::Additive);
                burst->setScale(0);
                burst->runAction(after(
                    2.6f, eng::Sequence::create(
                              {RaidActions::eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 10)),
                               eng::RemoveSelf::create()})));
                win->addChild(burst.get(), z);
            }
            if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("pvp/110.png")) {
                mark->setPosition({320, 180});
                mark->setOpacity(0);
                mark->setScale(1.6f);
                mark->runAction(
                    after(2.3f, eng::Spawn::create({eng::FadeIn::create(0.2f),
                                                    RaidActions::eased(eng::EaseKind::BounceOut,
                                                                       eng::ScaleTo::create(0.2f, 1))})));
                panel->addChild(mark.get(), 100);
            }
            comics_->addComa(panel, 5);
            comics_->allDown(0.2f, 650);
            panel->runAction(after(0.2f, sound("SE072.caf")));
        }
    }
    // The damage steps start at 2.9 seconds and the thirteenth falls at 2.9 + 12 * 0.03 = 3.26, so
    // they are over before setNext writes the final values at 3.4. Longer or later steps would
    // need this delay raised too.
    scheduleOnce(
        "next", [this](float) { setNext(); }, 3.4f);
    schedule(
        "damage", [this](float) { setDamage(); }, 0.03f, kDamageSteps - 1, 2.9f);
}

// Covers a twelfth of the remaining gap and cuts off the fraction: from 1000 toward 400 it gives
// 950, then 904. The steps shrink with the gap and may stop short of the target, and a rise of
// less than 12 isn't shown at all, so setNext writes the exact value at the end.
int PvpBattle::stepToward(int hitPoints, int target) {
    const float step = static_cast<float>(hitPoints - target) / 12.0f;
    return static_cast<int>(static_cast<float>(hitPoints) - step);
}

std::string PvpBattle::percentText(int hitPoints) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.1f%%", static_cast<double>(hitPoints) / 10.0);
    return text;
}

void PvpBattle::showHitPoints(QVPlayer* player) {
    if (!player) return;
    if (eng::LabelTTF* label = player->hitPointsLabel.get()) label->setString(percentText(player->hitPoints));
}

void PvpBattle::setDamage() {
    const QVAction* a0 = action(0);
    const QVAction* a1 = action(1);
    if (!room_ || !a0 || !a1) return;
    for (const auto& [player, target] :
         {std::pair{room_->p1.get(), a1->v}, std::pair{room_->p2.get(), a0->v}}) {
        if (!player) continue;
        player->hitPoints = stepToward(player->hitPoints, target);
        showHitPoints(player);
    }
}

void PvpBattle::setNext() {
    const QVAction* a0 = action(0);
    const QVAction* a1 = action(1);
    if (room_ && a0 && a1) {
        if (QVPlayer* p1 = room_->p1.get()) p1->hitPoints = a1->v, showHitPoints(p1);
        if (QVPlayer* p2 = room_->p2.get()) p2->hitPoints = a0->v, showHitPoints(p2);
    }
    // turn_ still points to the turn just played until startSetup reads the new index.
    ++index_;
    if (index_ < turns_.size()) {
        scheduleOnce(
            "setup", [this](float) { startSetup(); }, 0.1f);
        return;
    }
    scheduleOnce(
        "result", [this](float) { setResult(); }, 1.7f);
}

void PvpBattle::setResult() {
    // Both the timer at the end of the plan and the skip question lead here, so the flag keeps a
    // second result layer out.
    if (resultShown_) return;
    resultShown_ = true;
    if (eng::Ptr<PvpResultLayer> result = PvpResultLayer::create(room_)) addChild(result.get(), kResultDepth);
}

void PvpBattle::playEffect(eng::Node* node, void* data) {
    SpriteComa::playEffect(node, data);
}

// --- skipping ---

bool PvpBattle::onTouchBegan(eng::Touch& touch) {
    // index_ counts from 0, so the first two turns can't be skipped. Returning false leaves the
    // touch unclaimed.
    if (index_ < kFirstSkippableTurn || resultShown_) return false;
    touchStart_ = touch.getLocation();
    return true;
}

void PvpBattle::onTouchEnded(eng::Touch& touch) {
    const Vec2 end = touch.getLocation();
    // y grows upward, so from (300, 600) the stroke has to end at y 550 or lower and at x between
    // 170 and 430.
    const bool below = end.y >= 0 && end.y <= touchStart_.y - kSwipe;
    const bool beside = end.x >= touchStart_.x - kSwipeWidth && end.x <= touchStart_.x + kSwipeWidth;
    // Tested again because the result may have appeared while the finger was down.
    if (!below || !beside || resultShown_) return;
    AlertView::ask(this, kMsgSkip, eng::weakCall(this, &PvpBattle::setResult));
}
