/*
 * Plays back a battle that the reply has already decided. scene() parses it, build() lays out the
 * stage under a black cover, and the intro above the cover leads to setStart. From there one-shot
 * schedules pass control through setSetup, setAction, setReturn, setEnemy and setNext and back to
 * setSetup; index_ picks the action, while bact_ and act_ hold it and its participant for the
 * later steps. Enemy hit points fall in setReturn and stamina in setNext, after the pictures that
 * explain them. The end of the list, a defeat or a confirmed skip leads to setResult, which acts
 * once.
 */
#include "raid/EnemyBattle.h"

#include <cstdio>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/SpriteMenu_v3.h"
#include "eng/Animate.h"
#include "eng/Audio.h"
#include "eng/CompositeActions.h"
#include "eng/FileUtils.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "raid/EnemyBCutin.h"
#include "raid/EnemyBIntro.h"
#include "raid/EnemyResult.h"
#include "shared/QVEBH.h"
#include "shared/RaidActions.h"

namespace {

using eng::EaseKind;
using eng::Vec2;

// Puts a delay in front of a step, so that several nodes can start one after another from the same
// loop.
eng::Ptr<eng::FiniteTimeAction> after(float t, eng::Ptr<eng::FiniteTimeAction> step) {
    return eng::Sequence::create({eng::DelayTime::create(t), std::move(step)});
}

// With downloadedFirst, a copy under the writable path wins over the file found by its bare name.
// An empty writable path skips that lookup, since the joined path would be the bare name again.
std::optional<eng::PlistValue> readPlist(const std::string& name, bool downloadedFirst) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (downloadedFirst && !files.getWritablePath().empty()) {
        const std::string downloaded = files.getWritablePath() + name;
        if (files.isFileExist(downloaded)) return eng::PlistValue::parseFile(downloaded);
    }
    if (files.isFileExist(name)) return eng::PlistValue::parseFile(name);
    return std::nullopt;
}

} // namespace

// --- creation and data ---

eng::Ptr<eng::Scene> EnemyBattle::scene(const eng::JsonValue& reply) {
    eng::Ptr<EnemyBattle> layer = create();
    if (!layer || !layer->setData(reply)) return nullptr;
    // Only a battle that will run leaves the hub's scene kind: a refused reply keeps the hub's.
    QVDM::sharedDM()->sceneKind = QVDM::kSceneBattle;
    return sceneHolding(layer);
}

eng::Ptr<EnemyBattle> EnemyBattle::create() {
    return eng::initialized(new EnemyBattle());
}

bool EnemyBattle::init() {
    if (!Layer::init()) return false;
    // The cover lies above what build() adds at lower depths, and the intro at 501 lies above the
    // cover. setStart fades it away.
    addChild(eng::LayerColor::create({0, 0, 0, 255}), kCoverTag, kCoverTag);
    // The room stopped the music and restarted the audio engine before the start request.
    eng::Audio::get().resumeBackgroundMusic();
    return true;
}

// All three parts are parsed into locals and stored after the check, so a false return leaves the
// fields as they were.
bool EnemyBattle::setData(const eng::JsonValue& reply) {
    eng::Ptr<QVRoom> room = QVRoom::make(reply["rom"]);
    std::vector<eng::Ptr<QVAct>> acts = QVAct::makeAll(reply["act"]);
    std::vector<eng::Ptr<QVBact>> bacts = QVBact::makeAll(reply["bact"]);
    if (!room || acts.empty() || bacts.empty()) return false;
    room_ = room;
    acts_ = std::move(acts);
    bacts_ = std::move(bacts);
    return true;
}

// The static empty string lets a reference be returned even before a room is set.
const std::string& EnemyBattle::enemyName() const {
    static const std::string kNone;
    return room_ ? room_->en : kNone;
}

// --- the stage ---

void EnemyBattle::onEnter() {
    Layer::onEnter();
    // onExit drops the registration, so a later entry has to renew it; the test avoids a second
    // one when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(0, true);
}

void EnemyBattle::onFirstEnter() {
    registerTouch(0, true); // ahead of what the build adds, as on later entries
    build();
}

void EnemyBattle::onExit() {
    unregisterTouch();
    Layer::onExit();
}

void EnemyBattle::build() {
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::create("bat/001.png")) {
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setPosition(0, 0);
        addChild(bg, 1, kBackgroundTag);
    }
    comics_ = ComicManager::create(this);
    // The enemy is made from the room and then handed to the skill player, so the order matters:
    // earlier, skill_ would get a null enemy.
    if (room_) enemy_ = QVEnemy::make(*room_);
    skill_ = QVSkill::create(this, enemy_.get());

    const int ve = QVDM::sharedDM()->sysVe;
    // A guild war is tested first and gets its own music whatever the level. Otherwise level 99
    // still takes the first set and level 100 the second, with sysVe picking the track inside the
    // set.
    if (isGuildWar())
        QVSM::playBackgroundMusic("BG08.m4a", 8);
    else if (enemyLevel() < 100)
        QVSM::playBackgroundMusic(ve == 3 ? "BG10.m4a" : ve == 4 ? "BG11.m4a" : "BG02.m4a", 2);
    else
        QVSM::playBackgroundMusic(ve == 3 ? "BG10.m4a" : ve == 4 ? "BG12.m4a" : "BG03.m4a", 3);

    // The row has places at x offsets -240, -80, 80 and 240. Participants beyond the fourth still
    // act and lose stamina but get no picture or ring, which is why later steps test both for
    // null.
    for (size_t i = 0; i < acts_.size() && i < kIconSlots; ++i) {
        QVAct& act = *acts_[i];
        const Vec2 at = QV::cpB(-240 + 160 * static_cast<float>(i), -350);
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(act.mi)) {
            icon->setPosition(at);
            icon->setOpacity(0);
            addChild(icon, kIconDepth, kIconTag);
            act.picture = icon.get();
        }
        if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("hom.002.png")) {
            eng::Ptr<eng::ProgressTimer> ring = eng::ProgressTimer::create(frame);
            ring->setType(eng::ProgressTimer::Type::Radial);
            ring->setColor(kRingGreen);
            ring->setPosition(at);
            // The ring starts full, transparent and enlarged; setStart fades it in while it
            // shrinks to 0.9.
            ring->setPercentage(100);
            ring->setScale(1.5f);
            ring->setOpacity(0);
            addChild(ring, kRingDepth, kIconTag);
            act.gauge = ring.get();
        }
    }
    // The marker waits transparent and upside down. setSetup turns it upright at the acting
    // participant's picture and setNext turns it away again.
    if ((marker_ = eng::Sprite::create("bat/030.png"))) {
        marker_->setOpacity(0);
        marker_->setRotation(180);
        addChild(marker_, 80, kMarkerTag);
    }
    struct Button {
        const char* label;
        void (EnemyBattle::*method)(eng::Node*);
        int tag;
        eng::Color3B colour;
        float x;
    };
    for (const Button& b : {Button{"PAUSE", &EnemyBattle::switchPauseResume, kPauseTag, kPauseColour, 100},
                            Button{"SKIP", &EnemyBattle::skipBattle, kSkipTag, kSkipColour, 240}}) {
        eng::Ptr<SpriteMenu_v3> button = SpriteMenu_v3::create("sys/300.png", this, b.method);
        if (!button) continue;
        button->setTouchPriority(kButtonPriority);
        button->setColor(b.colour);
        button->setPosition(QV::cpB(b.x, -450));
        button->setScale(0.5f);
        const eng::Size size = button->getContentSize();
        eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(b.label, 19, Vec2(size.width / 2, size.height / 2), eng::Color3B(255, 255, 255), 1);
        // The label inherits the button's scale of 0.5, so doubling it brings the text back to its
        // nominal size of 19.
        label->setScale(2);
        button->addChild(label);
        addChild(button, 65, b.tag);
    }
    // The intro gets a way back to this battle because its end is what starts the playback. Until
    // then both locks stay set and no step is scheduled.
    if (eng::Ptr<EnemyBIntro> intro = EnemyBIntro::create()) {
        intro->setBattle(this);
        addChild(intro, kIntroDepth);
    }
    loadCaptions();
}

void EnemyBattle::loadCaptions() {
    if (enemy_) enemyCaptions_ = readPlist("plist/btp/" + std::to_string(enemy_->id) + ".plist", true);
    // A file whose root is no dictionary is dropped, so that the lookups need not test its shape
    // and the default captions answer instead.
    if (enemyCaptions_ && !enemyCaptions_->isDict()) enemyCaptions_.reset();
    if (std::optional<eng::PlistValue> d = readPlist("plist/btp/default.plist", true); d && d->isDict())
        defaultCaptions_ = std::move(*d);
}

// --- captions ---

std::string EnemyBattle::caption(std::string_view key) const {
    // A key present in the enemy's file wins even with an empty text, and addCaption then shows
    // nothing; an enemy can silence a default caption that way.
    if (key != "sg" && enemyCaptions_ && enemyCaptions_->has(key))
        return std::string((*enemyCaptions_)[key].asString());
    return std::string(defaultCaptions_[key].asString());
}

// The names go over as pointers, null for a missing participant or enemy. The current participant
// changes with the actions, so a text is parsed when it is added, not when it is loaded.
std::string EnemyBattle::parseCustomText(const EnemyBattle* battle, std::string_view text) {
    if (!battle) return std::string(text);
    const QVAct* member = battle->currentAct();
    const QVEnemy* enemy = battle->enemy();
    return QVEBH::parseCustomText(text, member ? &member->mn : nullptr, enemy ? &enemy->name : nullptr);
}

void EnemyBattle::addCaption(std::string_view text, float delay) {
    if (text.empty() || !comics_) return; // a caption missing from the plists shows nothing
    comics_->addTerop(parseCustomText(this, text), delay);
}

// Walks each percent below the last announced step down to the present one, so a heavy hit cannot
// jump over a caption. With captionStep 100, percent 60 and a single caption at 75, the walk finds
// the text at 75, carries it down and leaves captionStep at 60. A second call with 60 returns
// nothing, so the caption is not repeated.
std::optional<std::string> EnemyBattle::captionStep(int percent) {
    if (!enemy_ || percent >= enemy_->captionStep) return std::nullopt;
    std::optional<std::string> text;
    for (int i = enemy_->captionStep - 1; i >= percent; --i) {
        const std::string key = std::to_string(i);
        // An enemy caption at a lower step replaces the text held so far, while a default one is
        // looked up just when no text is held. An empty enemy caption clears the text and lets the
        // default of the same step speak.
        if (enemyCaptions_ && enemyCaptions_->has(key)) text = std::string((*enemyCaptions_)[key].asString());
        if (text && !text->empty()) {
            enemy_->captionStep = i;
        } else if (std::string_view d = defaultCaptions_[key].asString(); !d.empty()) {
            text = std::string(d);
            enemy_->captionStep = i;
        } else {
            // captionStep is not moved here, so a stretch without captions is walked again on the
            // next call unless a lower step sets it.
            text.reset();
        }
    }
    return text;
}

// --- the step machine ---

void EnemyBattle::setStart() {
    // A second call would repeat the opening and schedule another first step.
    if (started_) return;
    started_ = true;
    if (eng::Node* cover = getChildByTag(kCoverTag))
        cover->runAction(eng::Sequence::create({eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
    for (size_t i = 0; i < acts_.size(); ++i) {
        // The pictures follow each other by 0.3 seconds: four participants start at 0.4, 0.7, 1.0
        // and 1.3. The caption then comes at 1.6 and the first setup at 2.6.
        const float t = 0.4f + 0.3f * static_cast<float>(i);
        // The sound's name travels as a raw pointer until the delay has passed. A string literal
        // lives that long; the buffer of a temporary string would not.
        if (eng::Node* icon = acts_[i]->picture.get())
            icon->runAction(eng::Sequence::create(
                {eng::DelayTime::create(t),
                 eng::CallFuncND::create(&EnemyBattle::playEffect, const_cast<char*>("SE052.caf")),
                 eng::Spawn::create({eng::FadeIn::create(0.3f), eng::OrbitTurn::create(0.3f, 0, 360)})}));
        if (eng::Node* ring = acts_[i]->gauge.get())
            ring->runAction(
                after(t, eng::Spawn::create(
                             {eng::FadeIn::create(0.6f),
                              RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.6f, 0.9f))})));
    }
    const float c = 0.4f + 0.3f * static_cast<float>(acts_.size());
    addCaption(isGuildWar() ? std::string(defaultCaptions_["sg"].asString()) : caption("s"), c);
    scheduleOnce(
        "setup", [this](float) { setSetup(); }, c + 1);
    // The pause lock opens half a second before the skip lock. skipBattle pauses through
    // switchPauseResume, which does nothing while pauseLock_ is set, so skipping must not become
    // possible first.
    scheduleOnce(
        "pause-lock", [this](float) { pauseLock_ = false; }, c + 1);
    scheduleOnce(
        "skip-lock", [this](float) { skipLock_ = false; }, c + 1.5f);
}

void EnemyBattle::setSetup() {
    bact_ = index_ < bacts_.size() ? bacts_[index_] : nullptr;
    // p counts from 1, so 1 means acts_[0]. A number outside the list leaves act_ null, and
    // setNext then moves on to the next action without touching any stamina.
    act_ = bact_ && bact_->p >= 1 && static_cast<size_t>(bact_->p) <= acts_.size() ? acts_[bact_->p - 1]
                                                                                   : nullptr;
    if (!bact_ || !act_) {
        act_ = nullptr;
        setNext();
        return;
    }
    if (eng::Node* icon = iconOf(act_.get()); icon && marker_) {
        marker_->setPosition(icon->getPosition());
        marker_->runAction(
            eng::Spawn::create({eng::FadeIn::create(0.3f),
                                RaidActions::eased(EaseKind::BounceOut, eng::RotateTo::create(0.3f, 0))}));
    }
    scheduleOnce(
        "action", [this](float) { setAction(); }, 0.2f);
}

void EnemyBattle::setAction() {
    if (!bact_ || !act_ || !skill_) {
        setNext();
        return;
    }
    // The skill returns how long its pictures take, and the next step waits exactly that long; a
    // duration that is too short would let the result of the action overtake its pictures.
    const float duration = isGuildWar() ? skill_->guildWar(*bact_) : skill_->action(*bact_);
    scheduleOnce(
        "return", [this](float) { setReturn(); }, duration);
}

void EnemyBattle::setReturn() {
    if (!bact_ || !act_ || !enemy_) {
        setNext();
        return;
    }
    // x grows by 0.2 for each participant shown by setHeal or setBuff, so the enemy waits for the
    // whole staggered row: four of them make 0.9 seconds.
    float x = 0.1f;
    if (bact_->heals()) {
        for (size_t i = 0; i < acts_.size(); ++i) x += setHeal(i);
    } else {
        enemy_->hp -= bact_->v;
        if (bact_->s == 17) {
            for (size_t i = 0; i < acts_.size(); ++i) x += setHeal(i);
        } else if (bact_->s == 21) {
            for (size_t i = 0; i < acts_.size(); ++i) x += setBuff(i);
        }
    }
    // A defeat ends the chain here. The enemy does not strike back, the remaining actions are not
    // played, and setNext is not reached.
    if (enemy_->hp <= 0) {
        addCaption(caption("v"), 0);
        scheduleOnce(
            "result", [this](float) { setResult(); }, 1.2f);
        return;
    }
    if (std::optional<std::string> text = captionStep(enemy_->percent())) {
        addCaption(*text, 0);
        // The caption's time replaces the sum; it is longer than the 0.9 seconds that four healed
        // participants take.
        x = 1.2f;
    }
    scheduleOnce(
        "enemy", [this](float) { setEnemy(); }, x);
}

void EnemyBattle::setEnemy() {
    if (!bact_ || !act_ || !skill_) {
        setNext();
        return;
    }
    // The strike is shown first, and setNext takes its damage from the participant once the
    // duration has passed.
    const float duration = skill_->enemy(*bact_);
    scheduleOnce(
        "next", [this](float) { setNext(); }, duration);
}

void EnemyBattle::setNext() {
    float x = 0.1f;
    if (act_ && bact_) {
        // Stamina may fall below zero and is stored like that. setHeal treats zero and less alike,
        // and setStmBar draws both as an empty ring.
        act_->stamina -= bact_->d;
        setStmBar(act_.get());
        if (act_->stamina < 1) {
            ++koCount_;
            addCaption(caption("ko"), 0);
            if (eng::Node* icon = iconOf(act_.get())) icon->runAction(eng::FadeTo::create(0.2f, 100));
            // Leaves time for the knock-out caption before the next setup or the result.
            x = 0.9f;
        }
        if (marker_)
            marker_->runAction(eng::Spawn::create(
                {eng::FadeOut::create(0.3f),
                 RaidActions::eased(EaseKind::BackIn, eng::RotateBy::create(0.3f, -180))}));
    }
    ++index_;
    // The list decides when the battle ends, not the fall of the last participant, since a later
    // action may still revive somebody.
    if (index_ < bacts_.size()) {
        scheduleOnce(
            "setup", [this](float) { setSetup(); }, x);
        return;
    }
    if (enemy_ && enemy_->hp <= 0) return; // the defeat has opened the result
    // "d" when someone still stands: a participant knocked out twice must not hide a survivor.
    bool standing = false;
    for (const eng::Ptr<QVAct>& a : acts_) standing = standing || a->stamina >= 1;
    if (standing) {
        addCaption(caption("d"), 0);
        x += 0.8f;
    }
    // With a survivor and no knock-out in the last action the wait is 0.1 + 0.8 + 0.6 = 1.5
    // seconds; a knock-out there makes it 2.3.
    scheduleOnce(
        "result", [this](float) { setResult(); }, x + 0.6f);
}

// Changes the stamina at once and shows it index times 0.2 seconds later. The result is the time
// setReturn adds to its wait, zero for somebody who stays down.
float EnemyBattle::setHeal(size_t index) {
    if (index >= acts_.size() || !bact_) return 0;
    QVAct& a = *acts_[index];
    const int percent = bact_->heals() ? bact_->v : 5; // kind 17 heals by 5 whatever it hit for
    if (a.stamina <= 0) {
        // The reviving kind alone brings a fallen participant back, with 1 stamina whatever the
        // percentage.
        if (bact_->k != QVBact::kHealRevive) return 0;
        a.stamina = 1;
    } else {
        const float gain = static_cast<float>(a.staminaMax) / 100.0f * static_cast<float>(percent);
        // The gain is cut to a whole number: 5 percent of 250 is 12.5 and adds 12.
        a.stamina += static_cast<int>(gain);
        if (a.stamina > a.staminaMax) a.stamina = a.staminaMax;
    }
    const float t = 0.2f * static_cast<float>(index);
    // The cast picks the overload that an action can call. The raw pointer is usable later because
    // acts_ keeps the participant alive.
    runAction(after(
        t, eng::CallFuncND::create(static_cast<void (*)(eng::Node*, void*)>(&EnemyBattle::setStmBar), &a)));
    eng::Node* icon = a.picture.get();
    if (!icon) return 0.2f;
    // Stamina of exactly 1 stands for a revival here, and the fade undoes the dimming from
    // setNext.
    if (a.stamina == 1) icon->runAction(after(t, eng::FadeTo::create(0.2f, 255)));
    char text[24];
    std::snprintf(text, sizeof text, "+%d%%", percent);
    if (eng::Ptr<eng::LabelBMFont> label = eng::LabelBMFont::create(text, "font/heal.fnt")) {
        label->setOpacity(0);
        label->setPosition(icon->getPosition() + Vec2(0, 60));
        label->runAction(eng::Sequence::create(
            {eng::DelayTime::create(t),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::JumpBy::create(0.2f, Vec2(0, 20), 40, 1)}),
             eng::DelayTime::create(0.2f), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
        addChild(label, 81);
    }
    return 0.2f;
}

// Shows the effect and changes no value. Fallen participants are passed over and add no time.
float EnemyBattle::setBuff(size_t index) {
    if (index >= acts_.size() || acts_[index]->stamina < 1) return 0;
    eng::Node* icon = acts_[index]->picture.get();
    if (!icon) return 0.2f;
    const float t = 0.2f * static_cast<float>(index);
    addChild(QVEBH::createAnimation("bat/m21/011.png", 8, icon->getPosition() + Vec2(0, -30), t, 255), 81);
    if (eng::Ptr<eng::Sprite> arrow = eng::Sprite::create("bat/m21/012.png")) {
        arrow->setPosition(icon->getPosition() + Vec2(40, -30));
        arrow->setOpacity(0);
        // The fades and the hold last 0.1 + 0.4 + 0.1 seconds, as long as the rise of 0.6, so the
        // arrow is gone when it reaches the top.
        arrow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(t),
             eng::Spawn::create(
                 {eng::Sequence::create(
                      {eng::FadeIn::create(0.1f), eng::DelayTime::create(0.4f), eng::FadeOut::create(0.1f)}),
                  eng::MoveBy::create(0.6f, Vec2(0, 60))}),
             eng::RemoveSelf::create()}));
        addChild(arrow, 82);
    }
    return 0.2f;
}

// Each bound belongs to the lower colour: 10 is still red, 11 is orange, 50 is green and 51 gives
// none.
std::optional<eng::Color3B> EnemyBattle::ringColour(int percent) {
    if (percent <= 10) return eng::Color3B(214, 60, 46);
    if (percent <= 25) return eng::Color3B(233, 123, 42);
    if (percent <= 50) return eng::Color3B(115, 202, 58);
    return std::nullopt;
}

void EnemyBattle::setStmBar(QVAct* act) {
    if (!act) return;
    auto* ring = dynamic_cast<eng::ProgressTimer*>(act->gauge.get());
    if (!ring) return;
    // No stamina to start with shows an empty ring instead of dividing by zero.
    const float ratio =
        act->staminaMax > 0 ? static_cast<float>(act->stamina) / static_cast<float>(act->staminaMax) : 0;
    // Cutting to whole percent can empty the ring of somebody still standing: 1 of 250 is 0.4
    // percent and becomes 0. The clamp catches the negative stamina setNext may leave.
    int p = static_cast<int>(ratio * 100);
    p = p < 0 ? 0 : p > 100 ? 100 : p;
    ring->setPercentage(static_cast<float>(p));
    // The two turns cancel out, so the ring shakes and ends at its old angle.
    ring->runAction(
        eng::Sequence::create({RaidActions::eased(EaseKind::BackOut, eng::RotateBy::create(0.2f, -10)),
                               RaidActions::eased(EaseKind::BounceOut, eng::RotateBy::create(0.2f, 10))}));
    // Healed above half, the ring turns green again instead of keeping a warning colour.
    ring->setColor(ringColour(p).value_or(kRingGreen));
}

void EnemyBattle::setStmBar(eng::Node*, void* act) {
    setStmBar(static_cast<QVAct*>(act));
}

// --- cut-ins ---

void EnemyBattle::addCutin(const eng::Ptr<eng::Node>& cutin) {
    if (cutin) addChild(cutin, kCutinTag, kCutinTag);
}

void EnemyBattle::setCutin(bool isEnemy) {
    if (isEnemy)
        addCutin(EnemyBCutin::create(enemyId(), true));
    else if (act_)
        addCutin(EnemyBCutin::create(act_->mi, false));
}

void EnemyBattle::setCutinAPR() {
    addCutin(EnemyBCutin::create(94, false));
}

std::vector<int> EnemyBattle::standingPictures() const {
    std::vector<int> ids;
    for (const eng::Ptr<QVAct>& a : acts_)
        if (a->stamina > 0) ids.push_back(a->mi);
    return ids;
}

int EnemyBattle::setCutinAll() {
    const std::vector<int> ids = standingPictures();
    if (ids.empty()) return 1;
    addCutin(EnemyBCutin::createAll(ids));
    return static_cast<int>(ids.size());
}

int EnemyBattle::setCutinAll2() {
    const std::vector<int> ids = standingPictures();
    if (ids.empty()) return 1;
    addCutin(EnemyBCutin::createAll2(ids));
    return static_cast<int>(ids.size());
}

// --- pause, skip and the end ---

void EnemyBattle::colourButton(int tag, eng::Color3B colour) {
    if (eng::Node* b = getChildByTag(tag)) b->setColor(colour);
}

void EnemyBattle::targetChildsAllPause(eng::Node* node) {
    if (node) node->pauseRecursive();
}

void EnemyBattle::targetChildsAllResume(eng::Node* node) {
    if (node) node->resumeRecursive();
}

void EnemyBattle::switchPauseResume(eng::Node*) {
    if (pauseLock_) return;
    // Skipping pauses and resumes through this method as well, with skipOpen_ set both times,
    // which keeps this sound out of it.
    if (!skipOpen_) QVSM::playEffect("window_open.caf");
    // The freeze starts at the parent, so that other nodes in the scene stop with this layer.
    eng::Node* whole = getParent() ? getParent() : this;
    if (paused_) {
        colourButton(kPauseTag, kPauseColour);
        colourButton(kSkipTag, kSkipColour);
        targetChildsAllResume(whole);
        paused_ = false;
    } else {
        colourButton(kPauseTag, kPausedColour);
        targetChildsAllPause(whole);
        paused_ = true;
    }
}

void EnemyBattle::skipBattle(eng::Node*) {
    if (skipLock_) return;
    skipLock_ = true;
    skipOpen_ = true;
    // The freeze comes before the dialog is added, so the walk through the tree does not reach the
    // dialog and its own actions can run.
    if (!paused_) switchPauseResume();
    colourButton(kSkipTag, kSkippingColour);
    if (eng::Ptr<AlertView> dialog =
            AlertView::ask(this, isGuildWar() ? kMsgSkipWar : kMsgSkipRaid,
                           eng::weakCall(this, &EnemyBattle::setResult), kSkipDialogDepth)) {
        dialog->setExitCallback(this, &EnemyBattle::autoResume);
        dialog->setTag(kSkipDialogTag);
    }
    // The lock opens again unless the result has been shown in the meantime.
    skipLock_ = resultShown_;
}

void EnemyBattle::autoResume(eng::Node*) {
    // A confirmed skip leaves the battle frozen under the result. Otherwise it runs on, even if
    // the player had paused it before asking to skip. skipOpen_ is cleared afterwards, so that the
    // resume stays silent.
    if (!resultShown_ && paused_) switchPauseResume();
    skipOpen_ = false;
}

void EnemyBattle::setResult() {
    // The scheduled end and the skip dialog both lead here; the flag keeps a second result from
    // being laid over the first.
    if (resultShown_) return;
    resultShown_ = true;
    pauseLock_ = true;
    skipLock_ = true;
    removeChildByTag(kSkipDialogTag);
    if (eng::Ptr<EnemyResult> result = EnemyResult::create()) {
        result->setBattle(this);
        addChild(result, kResultDepth);
    }
}

void EnemyBattle::playEffect(eng::Node* node, void* data) {
    SpriteComa::playEffect(node, data);
}

bool EnemyBattle::onTouchBegan(eng::Touch& touch) {
    if (skipLock_) return false;
    touchStart_ = touch.getLocation();
    return true;
}

void EnemyBattle::onTouchEnded(eng::Touch& touch) {
    const Vec2 end = touch.getLocation();
    // The swipe must end at least 50 below its start and not below the screen, within 130 to
    // either side. From (300, 400) that is y 0 to 350 and x 170 to 430; a start under y 50 cannot
    // succeed.
    const bool below = end.y >= 0 && end.y <= touchStart_.y - kSwipe;
    const bool beside = end.x >= touchStart_.x - 130 && end.x <= touchStart_.x + 130;
    if (below && beside) skipBattle();
}
