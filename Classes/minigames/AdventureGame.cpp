/*
 * Runs a small jump-and-run game from its opening curtain to the failure or clear menu. In each
 * running frame frameStep() copies the hero, the inputs and the stage's objects into a plain
 * frame, lets AdventurePhysics step it and copies the result back; during the step onNote() plays
 * sounds and runs the reactions to touched objects. Touches, and later the scripted ending, merely
 * set move_ and jumpInput_ for the next step. state_ holds the phase, and frozen_ stops steps and
 * touches during changes until _startGame() clears it.
 */
#include "minigames/AdventureGame.h"

#include <algorithm>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/SpriteMenu_v3.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/Touch.h"
#include "minigames/AdventureGameObject.h"
#include "minigames/AdventureGameObjectManager.h"
#include "minigames/MinigamesScreens.h"

namespace {

constexpr float kWidth = 640;
constexpr const char* kFont = "font/2018_adv.ttf";
constexpr const char* kPlayMusic = "BG10.m4a";
constexpr const char* kEndingMusic = "BG09.m4a";
constexpr int kMusicId = 1;
constexpr const char* kJumpSound = "XAPRX/SE901.caf";
constexpr const char* kBumpSound = "XAPRX/SE902.caf";
constexpr const char* kPlaceSound = "XAPRX/SE903.caf";
constexpr const char* kDeathSound = "XAPRX/SE904.caf";
constexpr const char* kMenuSound = "XAPRX/SE905.caf";
constexpr const char* kHeroPicture = "adv/010.png";
constexpr const char* kHeroStepPicture = "adv/011.png";

constexpr eng::Vec2 kLeftButton{100, 230};
constexpr eng::Vec2 kRightButton{250, 230};
constexpr eng::Vec2 kJumpButton{500, 230};
constexpr eng::Size kButtonSquare{170, 170};
constexpr int kButtonDepth = 50;
constexpr int kLifeDepth = 80;
constexpr int kFrameDepth = 90;
constexpr int kCurtainDepth = 100;
constexpr int kButtonText = 30;
constexpr eng::Size kMenuButtonSize{400, 80}; // the menu buttons' hit size when their picture is missing
constexpr int kLetterSize = 60;

constexpr float kSlideSeconds = 1;
constexpr float kSlideSettle = 0.3f;
constexpr float kEaseRate = 2;

// Letter rows of the menus.
constexpr float kPauseX[] = {-180, -90, 0, 90, 180};
constexpr float kFailX[] = {-270, -190, -110, -30, 50, 130, 210};
constexpr float kReadyX[] = {-180, -90, 0, 90, 180, 230};
constexpr float kClearX[] = {-210, -150, -90, -30, 30, 90, 150, 210};
enum LetterKind { kTurnUp, kSlideIn, kHop };

// The scripted ending: what the inputs do at given frames of each step.
struct Cue {
    int frame;
    int move; // -1: unchanged
    int jump; // -1 unchanged, 0 release, 3 hold
};
// Frames count from the start of the step, and a cue holds until a later one replaces it.
constexpr Cue kWalkAbout[] = {{0, 0, -1},   {70, 2, -1},  {80, 0, -1},  {120, 2, -1}, {130, 1, -1},
                              {140, 2, -1}, {150, 1, -1}, {160, 2, -1}, {170, 0, -1}};
// Two short hops: jump is held from frame 0 and let go at frame 2, then again at frames 30 and 32.
constexpr Cue kHops[] = {{0, -1, 3}, {2, -1, 0}, {30, -1, 3}, {32, -1, 0}};
// Lengths of steps 0 to 2; step 3 has none and runs on. The count is compared before it grows, so
// step 0 with length 11 covers the counts 0 to 11, twelve frames.
constexpr int kStepLength[] = {11, 201, 56};
constexpr eng::Vec2 kEndingBlock{416, 280};
constexpr float kEndingBlockSide = 64;

constexpr const char* kCredits =
    "Special Thanks\nみなと (「星屑ランナー」作者)\n\nBGM\nスタジオ・ハルカゼ\n\n効果音\nフリー効果音素材集";

eng::Ptr<eng::LabelTTF> letter(const char* text, float size, eng::Color3B colour) {
    eng::Ptr<eng::LabelTTF> label = eng::LabelTTF::create(text, kFont, size);
    if (label) label->setColor(colour);
    return label;
}

} // namespace

// --- the hero ---

void AdventureGame::CharMe::start() {
    // Only the body's values are set. The sprite's position, rotation and flip stay as they are,
    // which lets the hero walk on after a stage change; restage() puts them right after a death.
    size = eng::Size(16, 32);
    walk = 0;
    speed = 0;
    jump = kStanding;
}

void AdventureGame::CharMe::reset() {
    AdventurePhysics::settle(speed, jump);
}

void AdventureGame::CharMe::die() {
    // Has to come first, since it works on the same speed and jump that get their dying values
    // next.
    reset();
    jump = kDying;
    speed = 10;
    eng::Sprite* s = sprite.get();
    if (!s) return;
    if (eng::Node* parent = s->realParent()) parent->reorderChild(s, kDyingHeroDepth);
    if (s->getPositionX() > kWidth / 2) s->setFlipX(true);
    // Spins without end at half a turn per 0.1 seconds; restage() has to stop it before the hero
    // can stand upright again.
    s->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, 180)));
}

eng::Rect AdventureGame::CharMe::rect() const {
    eng::Sprite* s = sprite.get();
    return _makeRect(s ? s->getPosition() : eng::Vec2(), size);
}

// --- creation ---

AdventureGame::AdventureGame() = default;

eng::Ptr<eng::Scene> AdventureGame::scene() {
    return sceneHolding(create());
}

eng::Ptr<AdventureGame> AdventureGame::create() {
    return eng::initialized(new AdventureGame());
}

bool AdventureGame::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    me_.start();
    return true;
}

std::string AdventureGame::_getStageFilePath(int stage) {
    return QV::formatCd("png/adv/stage%d", stage);
}

eng::Rect AdventureGame::_makeRect(eng::Vec2 centre, eng::Size size) {
    return AdventurePhysics::box(centre, size);
}

eng::Ptr<AdventureGame::ObjectManager> AdventureGame::_createObjects(int stage) {
    // A missing text and one that can't be parsed both give null, which the callers treat as the
    // end of the run or a reason to leave.
    std::optional<std::string> text = eng::FileUtils::getInstance().readText(_getStageFilePath(stage));
    if (!text) return nullptr;
    eng::Ptr<ObjectManager> fresh = ObjectManager::createFromText(*text);
    // The new container joins the world beside any old one. Whoever replaces a stage removes the
    // old container: restage() at once, _next() after its slide.
    if (fresh && world_) world_->addChild(fresh->container(), kWorldDepth);
    return fresh;
}

void AdventureGame::onEnter() {
    eng::Layer::onEnter();
    registerTouch(0, false);
    QVSM::stopBackgroundMusic();
    QVSM::preloadBackgroundMusic(kEndingMusic);
    QVSM::preloadBackgroundMusic(kPlayMusic);
    // The curtain can be added before the stage exists because its depth, not the order of adding,
    // puts it in front.
    _startEnter();

    // Needed before the stage and the hero are made, since both become its children. The buttons,
    // frame and lives belong to the layer instead and so stay put when the ending moves and scales
    // the world.
    world_ = eng::Node::create();
    addChild(world_.get(), kWorldDepth);
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create("adv/002.png")) {
        frame->setAnchorPoint({0.5f, 0});
        frame->setPosition(kWidth / 2, 0);
        addChild(frame.get(), kFrameDepth);
    }
    left_ = eng::Sprite::create("hom/902.png");
    right_ = eng::Sprite::create("hom/903.png");
    jump_ = eng::Sprite::create("hom/902.png");
    if (left_) {
        left_->setPosition(kLeftButton);
        addChild(left_.get(), kButtonDepth);
    }
    if (right_) {
        right_->setPosition(kRightButton);
        addChild(right_.get(), kButtonDepth);
    }
    if (jump_) {
        // The jump button reuses the left button's picture, turned by a quarter.
        jump_->setRotation(90);
        jump_->setScale(1.4f);
        jump_->setPosition(kJumpButton);
        addChild(jump_.get(), kButtonDepth);
    }

    manager_ = _createObjects(stage_);
    // The hero's pictures are pixel art drawn at twice their size: hard pixels.
    for (const char* name : {kHeroPicture, kHeroStepPicture})
        if (eng::Ptr<eng::Texture> texture = eng::AssetCatalog::getInstance().getTexture(name))
            texture->setFilter(eng::TextureFilter::Nearest);
    eng::Ptr<eng::Sprite> hero = eng::Sprite::create(kHeroPicture);
    // An empty sprite keeps the game running without the picture; with no hero at all frameStep()
    // would return at once and no menu would ever follow a fall.
    if (!hero) hero = eng::Sprite::create();
    hero->setScale(2);
    hero->setPosition(manager_ ? manager_->getStartPosition() : eng::Vec2());
    world_->addChild(hero.get(), kHeroDepth);
    me_.sprite = hero.get();
    for (int i = 1; i <= kLives; ++i)
        if (eng::Ptr<eng::Sprite> life = eng::Sprite::create(kHeroPicture)) {
            // The tag carries the icon's number so that _continue() can find the icon for the
            // current lives_. Icon 3 lies at x 96 - 310 = -214, to the right of icons 1 and 2.
            life->setScale(2);
            life->setPosition(QV::cpT(static_cast<float>(i) * 32 - 310, 448));
            addChild(life.get(), kLifeDepth, kLifeTagBase + i);
        }
    // Without a first stage there is nothing to play: back to the hub once the scene runs.
    if (!manager_) {
        scheduleOnce(
            "leave", [this](float) { leave(); }, 0);
        // Returns before scheduleUpdate(), so no frame step runs without a stage.
        return;
    }
    scheduleUpdate();
}

void AdventureGame::onExit() {
    unregisterTouch();
    manager_.reset();
    // The scan list holds references to stage objects, so it's emptied along with the manager.
    scan_.clear();
    eng::Layer::onExit();
}

// --- sequences ---

void AdventureGame::_startEnter() {
    // The callback on this curtain is what leads into the game: 2.2 seconds of black and 0.5 of
    // fading, then _startReady() at 2.7. The title's own times, 0.8 + 0.4 + 1 + 0.5, add up to the
    // same 2.7 seconds.
    if (eng::Ptr<eng::LayerColor> black = eng::LayerColor::create({0, 0, 0, 255})) {
        black->runAction(eng::Sequence::create({eng::DelayTime::create(2.2f), eng::FadeOut::create(0.5f),
                                                eng::CallFunc::create([this] { _startReady(); }),
                                                eng::RemoveSelf::create()}));
        addChild(black.get(), kCurtainDepth);
    }
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 0}, kWidth, 800)) {
        // The anchor has to count here, so that the white sheet closes towards the middle of the
        // screen as its height shrinks to 0.
        white->setIgnoreAnchorPointForPosition(false);
        white->setAnchorPoint({0.5f, 0.5f});
        white->setPosition(QV::cp(0, 0));
        white->runAction(eng::Sequence::create(
            {eng::Spawn::create(
                 {eng::FadeIn::create(0.2f),
                  eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1, 0))}),
             eng::RemoveSelf::create()}));
        addChild(white.get(), kCurtainDepth + 1);
    }
    if (eng::Ptr<eng::Sprite> title = eng::Sprite::create("adv/001.png")) {
        title->setPosition(QV::cp(0, 0));
        title->setOpacity(0);
        title->runAction(eng::Sequence::create({eng::DelayTime::create(0.8f), eng::FadeIn::create(0.4f),
                                                eng::DelayTime::create(1), eng::FadeOut::create(0.5f),
                                                eng::RemoveSelf::create()}));
        addChild(title.get(), kCurtainDepth + 2);
    }
}

void AdventureGame::_startReady() {
    // Also reached from _continue(), where it brings back the music that _die() stopped.
    QVSM::playBackgroundMusic(kPlayMusic, kMusicId);
    const char* letters[] = {"R", "E", "A", "D", "Y", "."};
    for (int k = 0; k < 6; ++k) {
        eng::Ptr<eng::LabelTTF> l = letter(letters[k], kLetterSize, {155, 61, 77});
        if (!l) continue;
        // Letters arrive one after another but leave together, because the later pause shrinks by
        // the same wait. Letter 3 waits 0.3 seconds, grows for 0.4 and rests for 0.7, leaving at
        // 1.4 like the others; all are gone by 1.6, before play starts at 1.8.
        const float wait = 0.1f * static_cast<float>(k);
        l->setPosition(QV::cp(kReadyX[k], 50));
        l->setScale(5);
        l->setOpacity(0);
        l->runAction(eng::Sequence::create(
            {eng::DelayTime::create(wait),
             eng::Spawn::create({eng::FadeIn::create(0.1f), eng::ScaleTo::create(0.4f, 1)}),
             eng::DelayTime::create(1.4f - wait - 0.4f),
             eng::Spawn::create({eng::FadeOut::create(0.2f), eng::ScaleTo::create(0.2f, 2.5f)}),
             eng::RemoveSelf::create()}));
        addChild(l.get(), kCurtainDepth + 1);
    }
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.8f), eng::CallFunc::create([this] { _startGame(); })}));
}

void AdventureGame::_startGame() {
    // Entered after READY and after the slide to a new stage. A finger lifted during the change
    // went unnoticed because touches were ignored, so the inputs are cleared here; otherwise the
    // hero could set off by himself.
    state_ = kPlaying;
    move_ = kNoMove;
    jumpInput_ = 0;
    me_.start();
    if (eng::Sprite* hero = me_.sprite.get()) hero->setTexture(kHeroPicture);
    frozen_ = false;
    _checkMove();
}

// --- controls ---

int AdventureGame::_checkButtonMove(eng::Vec2 point) const {
    // The squares are 170 wide around x 100 and 250, so they overlap from 165 to 185; there left
    // wins, being tested first.
    if (_makeRect(kLeftButton, kButtonSquare).contains(point)) return kLeft;
    if (_makeRect(kRightButton, kButtonSquare).contains(point)) return kRight;
    return kNoMove;
}

bool AdventureGame::_checkButtonJump(eng::Vec2 point) const {
    return _makeRect(kJumpButton, kButtonSquare).contains(point);
}

void AdventureGame::_checkMove() {
    // Drawn afresh from the inputs: all buttons go back to full, then the ones in use are dimmed.
    // It has to be called after a change of move_ or jumpInput_ for the player to see it.
    for (eng::Sprite* b : {left_.get(), right_.get(), jump_.get()})
        if (b) b->setOpacity(255);
    if (move_ == kLeft && left_) left_->setOpacity(100);
    if (move_ == kRight && right_) right_->setOpacity(100);
    if (jumpInput_ == kJumpHeld && jump_) jump_->setOpacity(100);
}

bool AdventureGame::onTouchBegan(eng::Touch& touch) {
    if (frozen_ || state_ != kPlaying) return true;
    // Relies on kNoMove being 0: a touch elsewhere leaves the current direction alone, so a second
    // finger can jump while the first keeps walking.
    if (int m = _checkButtonMove(touch.location)) move_ = m;
    // A press counts only after the last one was released, so a second finger on the button
    // doesn't restart the input.
    if (_checkButtonJump(touch.location) && jumpInput_ == 0) jumpInput_ = kJumpHeld;
    _checkMove();
    return true;
}

void AdventureGame::onTouchMoved(eng::Touch& touch) {
    if (frozen_ || state_ != kPlaying) return;
    // Sliding between left and right switches direction at once, and sliding off both keeps the
    // last one. Jump isn't tested here, so it needs a fresh touch.
    if (int m = _checkButtonMove(touch.location)) move_ = m;
    _checkMove();
}

void AdventureGame::releaseJump() {
    jumpInput_ = 0;
    // Letting go ends the boost early and leaves a plain rise, so a short press and a long one
    // give different jumps. The ending calls this too, to let go for the player.
    if (me_.jump == CharMe::kBoosting) me_.jump = CharMe::kRising;
}

void AdventureGame::onTouchEnded(eng::Touch& touch) {
    if (frozen_ || state_ != kPlaying) return;
    // The place of the lift decides which input ends: on the jump button the walk goes on,
    // anywhere else the walk stops and a held jump stays held.
    if (_checkButtonJump(touch.location))
        releaseJump();
    else
        move_ = kNoMove;
    _checkMove();
    // Tested per touch: two fingers lifted together in the strip open one pause, not two.
    if (state_ == kPlaying && eng::Rect(0, 0, kWidth, kControlStrip).contains(touch.location)) _startPause();
}

// --- the frame step ---

void AdventureGame::update(float) {
    frameStep();
}

void AdventureGame::frameStep() {
    // A pause is told by state_ alone and leaves the hero's speed and jump untouched, so RESUME
    // continues in mid-air where the game stopped.
    if (frozen_ || state_ == kPaused) return;
    eng::Sprite* hero = me_.sprite.get();
    if (!hero) return;
    // The one way to a failure menu: a fatal touch merely throws the hero up, and the menu waits
    // until he has dropped to the bottom. During the ending the same fall counts as clearing the
    // game. Both menus set frozen_, so this happens once.
    if (hero->getPositionY() <= 0) {
        if (state_ == kEnding)
            _startClear();
        else
            _startFailure();
        return;
    }
    // Has to run before loadFrame(), which copies the inputs the script sets.
    if (state_ == kEnding) _ending();

    loadFrame(*hero);
    AdventurePhysics::step(frame_, this);
    pushHero(frame_);
    // The first half of the walk count shows one picture, the second half the other. The texture
    // is set only when the step reports a change.
    if (frame_.walkPictureChanged)
        hero->setTexture(me_.walk < AdventurePhysics::kWalkFrames / 2 ? kHeroPicture : kHeroStepPicture);
    // The goal ends the frame where the slide to the next stage takes the hero from.
    if (!frame_.stopped) hero->setPosition(frame_.hero.at);
    // Lets go of objects that were taken off the stage during the step.
    scan_.clear();
}

void AdventureGame::loadFrame(const eng::Sprite& hero) {
    AdventurePhysics::Frame& f = frame_;
    f.hero = {hero.getPosition(), me_.size, me_.speed, me_.jump, me_.walk, hero.isFlipX()};
    f.move = move_;
    f.jumpInput = jumpInput_;
    // A copy of the list: reactions add and remove objects while it is walked.
    scan_.clear();
    if (manager_) scan_.assign(manager_->objects().begin(), manager_->objects().end());
    // Body k describes scan_[k]; onNote() and pullFrame() find an object by that index, so the two
    // lists have to be filled in the same order.
    f.bodies.clear();
    for (const eng::Ptr<Object>& o : scan_)
        f.bodies.push_back({o->type, o->place(), o->size, o->next > 0, true, true});
}

void AdventureGame::pushHero(const AdventurePhysics::Frame& f) {
    // Position is left out on purpose: it stays in the frame until the step is over, and
    // frameStep() then applies it unless the step was stopped.
    me_.speed = f.hero.speed;
    me_.jump = f.hero.jump;
    me_.walk = f.hero.walk;
    if (eng::Sprite* hero = me_.sprite.get()) hero->setFlipX(f.hero.facesLeft);
    move_ = f.move;
    jumpInput_ = f.jumpInput;
}

// The way back after a reaction: takes over what the reaction may have changed in the hero, the
// inputs and the objects, so that the rest of the step works with it. Position and walk count are
// not read back, so the frame's own values stand.
void AdventureGame::pullFrame(AdventurePhysics::Frame& f) {
    f.hero.speed = me_.speed;
    f.hero.jump = me_.jump;
    if (eng::Sprite* hero = me_.sprite.get()) f.hero.facesLeft = hero->isFlipX();
    f.move = move_;
    f.jumpInput = jumpInput_;
    size_t stillListed = 0;
    for (size_t k = 0; k < scan_.size(); ++k) {
        const Object& o = *scan_[k];
        AdventurePhysics::Body& b = f.bodies[k];
        b.kind = o.type;
        b.at = o.place();
        b.falling = o.next > 0;
        // An object counts as listed only while it belongs to the present stage's manager, not
        // merely to some manager.
        b.listed = o.listed && manager_ && o.manager == manager_.get();
        stillListed += b.listed;
    }
    // The objects placed during this scan follow the scanned ones that are still listed.
    f.bodies.resize(scan_.size());
    if (!manager_) return;
    const std::vector<eng::Ptr<Object>>& live = manager_->objects();
    // Relies on the manager keeping its order and adding at the end. If five objects were scanned,
    // one was removed and two were added, four are still listed and the live list has six, so
    // entries 4 and 5 are appended. The min() keeps the start within the list.
    for (size_t k = std::min(stillListed, live.size()); k < live.size(); ++k)
        f.bodies.push_back({live[k]->type, live[k]->place(), live[k]->size, live[k]->next > 0, true, false});
}

bool AdventureGame::onNote(AdventurePhysics::Frame& f, const AdventurePhysics::Note& note) {
    using Event = AdventurePhysics::Event;
    const bool ofObject =
        note.event == Event::BlockFell || note.event == Event::BlockLanded || note.event == Event::Touched;
    // Bodies appended by pullFrame() during the step have no entry in scan_, so their notes are
    // passed over until the next frame scans them.
    if (ofObject && note.body >= scan_.size()) return true;
    switch (note.event) {
    case Event::Jumped:
        QVSM::playEffect(kJumpSound);
        return true;
    case Event::HeadBumped:
        QVSM::playEffect(kBumpSound);
        return true;
    case Event::BlockFell:
        // The step only reports the fall; the stage object itself is moved here, by the same
        // distance the physics uses.
        scan_[note.body]->moveDown(AdventurePhysics::kFallStep);
        return true;
    case Event::BlockLanded:
        scan_[note.body]->next = 0;
        QVSM::playEffect(kBumpSound);
        // The stage dips by 5 twice within 0.3 seconds and ends where it began. The hero hangs on
        // the world, not on this container, so he isn't shaken.
        if (eng::Node* c = manager_ ? manager_->container() : nullptr)
            c->runAction(eng::JumpBy::create(0.3f, eng::Vec2(0, 0), -5, 2));
        return true;
    case Event::Touched:
        break;
    }
    Object& o = *scan_[note.body];
    const Reaction react = reactionFor(o.type);
    if (!react) return true;
    // Reactions work on the live hero and inputs, which are behind the frame in the middle of a
    // step, so they're brought up to date first. A reaction that returns false ends the step, and
    // nothing is pulled back.
    pushHero(f);
    if (!(this->*react)(o)) return false;
    pullFrame(f);
    return true;
}

AdventureGame::Reaction AdventureGame::reactionFor(int kind) {
    // Maps a kind to its reaction. A kind that isn't listed gives null and its touch does nothing,
    // which is how an object made kInert or kDecoy falls silent.
    static constexpr struct {
        int kind;
        Reaction react;
    } kReactions[] = {
        {Object::kDeadly, &AdventureGame::touchDeadly}, {Object::kFalling, &AdventureGame::touchDeadly},
        {Object::kSwitch, &AdventureGame::touchSwitch}, {Object::kTrigger, &AdventureGame::touchTrigger},
        {Object::kGoal, &AdventureGame::touchGoal},     {Object::kEndingTrigger, &AdventureGame::touchEnding},
        {Object::kFake, &AdventureGame::touchFake},
    };
    for (const auto& r : kReactions)
        if (r.kind == kind) return r.react;
    return nullptr;
}

bool AdventureGame::touchDeadly(Object& o) {
    // Changed before the death starts, so the same object can't kill again while the hero falls
    // through it.
    o.type = Object::kInert;
    QVSM::playEffect(kDeathSound);
    _die();
    return true;
}

bool AdventureGame::touchSwitch(Object& o) {
    // The type stays, so a switch acts on further touches too, for as long as it has targets.
    if (!o.targets.empty()) o.swithOn();
    return true;
}

bool AdventureGame::touchTrigger(Object& o) {
    // Spent before it acts, so one trigger runs its action once even if the hero stays on it.
    o.type = Object::kInert;
    o.action();
    return true;
}

bool AdventureGame::touchGoal(Object& o) {
    o.type = Object::kInert;
    _next();
    // Stops the step, because _next() may have replaced the manager whose objects are being
    // walked. The scan list keeps the old objects, this one included, alive until the frame ends.
    return false;
}

bool AdventureGame::touchEnding(Object& o) {
    o.type = Object::kInert;
    endingStep_ = endingCount_ = 0;
    state_ = kEnding;
    return true;
}

bool AdventureGame::touchFake(Object& o) {
    // As a decoy it has no reaction any more, so it fades to 150 of 255 once and stays that way.
    o.type = Object::kDecoy;
    if (eng::Sprite* pic = o.picture.get()) pic->setOpacity(150);
    return true;
}

void AdventureGame::_die() {
    // A death in the ending keeps its state, because frameStep() reads kEnding at the bottom of
    // the fall to open the clear menu rather than the failure menu.
    if (state_ != kEnding) state_ = kDying;
    move_ = kNoMove;
    jumpInput_ = 0;
    QVSM::stopBackgroundMusic();
    me_.die();
}

void AdventureGame::_ending() {
    // Acts on the cues whose frame equals the present count and leaves an input marked -1 as it
    // is. At count 2 of the hops, for example, the walk is untouched and the jump is let go.
    auto cue = [this](const Cue* cues, size_t n) {
        for (size_t k = 0; k < n; ++k)
            if (cues[k].frame == endingCount_) {
                if (cues[k].move >= 0) move_ = cues[k].move;
                if (cues[k].jump == 0)
                    releaseJump();
                else if (cues[k].jump > 0)
                    jumpInput_ = cues[k].jump;
            }
    };
    switch (endingStep_) {
    case 0:
        if (endingCount_ == 0) {
            // Takes the controls from the player: the hero walks right through this step, and
            // whatever jump was held is released.
            move_ = kRight;
            releaseJump();
            QVSM::playBackgroundMusic(kEndingMusic, kMusicId);
            if (world_)
                world_->runAction(eng::Spawn::create(
                    {eng::ScaleTo::create(1, 2), eng::MoveBy::create(1, eng::Vec2(-600, -250))}));
        }
        break;
    case 1:
        cue(kWalkAbout, std::size(kWalkAbout));
        break;
    case 2:
        cue(kHops, std::size(kHops));
        break;
    default:
        // Count 0 occurs once in this last step, so one block is placed. It has the falling kind,
        // whose touch is deadly, and the hero's death then leads to the clear menu.
        if (endingCount_ == 0 && manager_) {
            eng::Ptr<Object> block = Object::create();
            block->type = Object::kFalling;
            block->size = eng::Size(kEndingBlockSide, kEndingBlockSide);
            block->position = kEndingBlock;
            manager_->addObject(block.get());
            if (eng::Sprite* pic = block->picture.get())
                pic->runAction(eng::EaseAction::create(
                    eng::EaseKind::Out, eng::MoveBy::create(0.08f, eng::Vec2(0, kEndingBlockSide)),
                    kEaseRate));
            QVSM::playEffect(kPlaceSound);
        }
        break;
    }
    // The inputs of a step's first frame apply in the frame after the step changes.
    if (endingStep_ < static_cast<int>(std::size(kStepLength)) && endingCount_ >= kStepLength[endingStep_]) {
        ++endingStep_;
        endingCount_ = 0;
    } else if (endingCount_ < 1000000) {
        // The cap keeps the counter from overflowing in the open last step, and it never returns
        // to 0, which would place another block.
        ++endingCount_;
    }
}

// --- stages ---

void AdventureGame::_next() {
    ++stage_;
    // Set before anything else can fail; when a stage follows, it holds until _startGame() runs
    // after the slide.
    frozen_ = true;
    if (!eng::FileUtils::getInstance().isFileExist(_getStageFilePath(stage_))) {
        _startClear();
        return;
    }
    eng::Ptr<ObjectManager> fresh = _createObjects(stage_);
    // A stage that is there but cannot be read ends the run like the last one.
    if (!fresh) {
        _startClear();
        return;
    }
    // Fetched before manager_ is replaced, since it's reached through the old manager, and held so
    // that it can still slide out.
    eng::Ptr<eng::Node> old = manager_ ? eng::Ptr<eng::Node>(manager_->container()) : nullptr;
    manager_ = fresh;
    auto slide = [](eng::Vec2 to) {
        return eng::EaseAction::create(eng::EaseKind::Out, eng::MoveTo::create(kSlideSeconds, to), kEaseRate);
    };
    // Old and new stage both travel 640 to the left in the same second with the same easing, so
    // they move edge to edge like one long picture.
    if (old) old->runAction(eng::Sequence::create({slide(eng::Vec2(-kWidth, 0)), eng::RemoveSelf::create()}));
    if (eng::Node* c = manager_->container()) {
        c->setPosition(kWidth, 0);
        c->runAction(slide(eng::Vec2(0, 0)));
    }
    // The hero goes to x 32 but keeps his height instead of using the new stage's start position,
    // so the next stage has to suit the height of the goal before it.
    if (eng::Sprite* hero = me_.sprite.get()) hero->runAction(slide(eng::Vec2(32, hero->getPositionY())));
    // One second of slide plus 0.3 to settle, then straight into play without the READY letters.
    runAction(eng::Sequence::create({eng::DelayTime::create(kSlideSeconds + kSlideSettle),
                                     eng::CallFunc::create([this] { _startGame(); })}));
}

// Swaps in a fresh copy of the stage after a death and undoes what CharMe::die() did to the
// sprite: the spin, the depth, the rotation and the flip. The actions have to stop before the
// rotation is set. `fresh` must not be null, because the start position is read from it unchecked.
void AdventureGame::restage(eng::Ptr<ObjectManager> fresh) {
    eng::Ptr<eng::Node> old = manager_ ? eng::Ptr<eng::Node>(manager_->container()) : nullptr;
    manager_ = fresh;
    if (old) old->removeFromParent();
    if (eng::Sprite* hero = me_.sprite.get()) {
        hero->stopAllActions();
        if (eng::Node* parent = hero->realParent()) parent->reorderChild(hero, kHeroDepth);
        hero->setRotation(0);
        hero->setFlipX(false);
        hero->setPosition(manager_->getStartPosition());
    }
}

// --- menus ---

eng::Node* AdventureGame::addMenuLayer() {
    eng::Ptr<eng::LayerColor> dark = eng::LayerColor::create({0, 0, 0, 0});
    dark->runAction(eng::FadeTo::create(0.2f, 150));
    // The tag lets _resume() and _continue() remove the menu together with the buttons and letters
    // added to it.
    addChild(dark.get(), kCurtainDepth, kMenuTag);
    return dark.get();
}

void AdventureGame::addMenuButton(eng::Node* menu, const char* picture, const char* text, eng::Vec2 at,
                                  void (AdventureGame::*action)(eng::Node*)) {
    eng::Ptr<SpriteMenu_v3> button = SpriteMenu_v3::createOrBlank(picture, kMenuButtonSize, this, action);
    if (!button) return;
    button->setPosition(at);
    if (eng::Ptr<eng::LabelTTF> label = letter(text, kButtonText, eng::colors::kWhite)) {
        // The middle of a button of 400 by 80, the size used when the picture is missing.
        label->setPosition(200, 40);
        button->addChild(label.get());
    }
    menu->addChild(button.get());
}

void AdventureGame::addRestartAndExit(eng::Node* menu) {
    addMenuButton(menu, "int/051.png", "RESTART", QV::cp(0, -80), &AdventureGame::_restart);
    addMenuButton(menu, "int/050.png", "EXIT", QV::cp(0, -210), &AdventureGame::_exit);
}

// Shows a word as single-letter labels that start 0.05 seconds apart, with `kind` choosing their
// motion. `xs` needs at least `count` entries, and the letters have to be ASCII, because one byte
// is taken for each.
void AdventureGame::showLetters(eng::Node* menu, const char* letters, const float* xs, int count, float y,
                                eng::Color3B colour, int kind) {
    for (int k = 0; k < count; ++k) {
        const char text[2] = {letters[k], 0};
        eng::Ptr<eng::LabelTTF> l = letter(text, kLetterSize, colour);
        if (!l) continue;
        const float wait = 0.05f * static_cast<float>(k);
        l->setPosition(QV::cp(xs[k], y));
        l->setOpacity(0);
        eng::Ptr<eng::FiniteTimeAction> show;
        if (kind == kTurnUp) {
            l->setRotation(35);
            show = eng::Spawn::create(
                {eng::FadeIn::create(0.1f),
                 eng::EaseAction::create(eng::EaseKind::BackOut, eng::RotateTo::create(0.45f, 0))});
        } else if (kind == kSlideIn) {
            // The letters stop 30 to the right of their given x, so the failure row, given as -270
            // to 210, comes to rest centred at -240 to 240.
            show =
                eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.4f, eng::Vec2(30, 0))});
        } else {
            show = eng::Spawn::create(
                {eng::FadeIn::create(0.1f), eng::JumpBy::create(0.4f, eng::Vec2(0, 0), 20, 1)});
        }
        l->runAction(eng::Sequence::create({eng::DelayTime::create(wait), show}));
        menu->addChild(l.get());
    }
}

void AdventureGame::_startPause() {
    state_ = kPaused;
    QVSM::playEffect(kMenuSound);
    eng::Node* menu = addMenuLayer();
    showLetters(menu, "PAUSE", kPauseX, 5, 250, {140, 140, 140}, kTurnUp);
    addMenuButton(menu, "int/051.png", "RESUME", QV::cp(0, 50), &AdventureGame::_resume);
    addRestartAndExit(menu);
}

void AdventureGame::_startFailure() {
    frozen_ = true;
    state_ = kFailed;
    eng::Node* menu = addMenuLayer();
    showLetters(menu, "FAILURE", kFailX, 7, 250, {42, 122, 151}, kSlideIn);
    // CONTINUE is offered only while a life is left; RESTART and EXIT are there in either case.
    if (lives_ > 0) addMenuButton(menu, "int/051.png", "CONTINUE", QV::cp(0, 50), &AdventureGame::_continue);
    addRestartAndExit(menu);
}

void AdventureGame::_startClear() {
    frozen_ = true;
    state_ = kCleared;
    eng::Node* menu = addMenuLayer();
    const char* rows = "CONGRATULATIONS!";
    for (int k = 0; k < 16; ++k) {
        const char text[2] = {rows[k], 0};
        eng::Ptr<eng::LabelTTF> l = letter(text, kLetterSize, {250, 240, 100});
        if (!l) continue;
        // Sixteen letters in two rows of eight sharing the same x values: k = 9 takes entry 1, x
        // -150, in the lower row at y 190.
        l->setPosition(QV::cp(kClearX[k % 8], k < 8 ? 250 : 190));
        l->setOpacity(0);
        // The exclamation mark would be due at 0.75 seconds but comes at 0.7, together with the S
        // before it (k = 14).
        const float wait = k == 15 ? 0.7f : 0.05f * static_cast<float>(k);
        l->runAction(
            eng::Sequence::create({eng::DelayTime::create(wait),
                                   eng::Spawn::create({eng::FadeIn::create(0.1f),
                                                       eng::JumpBy::create(0.4f, eng::Vec2(0, 0), 20, 1)})}));
        menu->addChild(l.get());
    }
    if (eng::Ptr<eng::LabelTTF> enjoy = letter("Enjoy\nApril Fool's Day!", 40, {200, 200, 200})) {
        enjoy->setPosition(QV::cp(0, 40));
        menu->addChild(enjoy.get());
    }
    if (eng::Ptr<eng::LabelTTF> credits =
            eng::LabelTTF::create(kCredits, kFont, 30, eng::Size(kWidth, 400), eng::TextHAlign::Center)) {
        credits->setColor({140, 140, 140});
        credits->setPosition(QV::cp(0, -450));
        menu->addChild(credits.get());
    }
    addMenuButton(menu, "int/050.png", "EXIT", QV::cp(0, -130), &AdventureGame::_exit);
}

void AdventureGame::_resume(eng::Node*) {
    // A press that arrives when the game is no longer paused is ignored, so it can't put another
    // state back to playing.
    if (state_ != kPaused) return;
    QVSM::playEffect(kMenuSound);
    removeChildByTag(kMenuTag);
    state_ = kPlaying;
}

void AdventureGame::_restart(eng::Node*) {
    frozen_ = true;
    QVSM::playEffect(kMenuSound);
    // A whole new scene is built instead of resetting fields, so the stage and the lives start
    // over and the opening curtain plays again.
    if (eng::Ptr<eng::Scene> again = scene()) eng::director().replaceScene(again.get());
}

void AdventureGame::_exit(eng::Node*) {
    frozen_ = true;
    QVSM::playEffect(kMenuSound);
    leave();
}

void AdventureGame::leave() {
    // Keeps the hero still while the screen changes to the hub, also when called without a menu
    // open.
    frozen_ = true;
    MinigamesScreens::goHub(kExitFade);
}

void AdventureGame::_continue(eng::Node*) {
    if (lives_ <= 0) {
        _restart(nullptr);
        return;
    }
    frozen_ = true;
    QVSM::playEffect(kMenuSound);
    // Has to come before the decrement, since the current lives_ names the icon: with 2 left, icon
    // 2 fades out and lives_ becomes 1.
    if (eng::Node* icon = getChildByTag(lives_ + kLifeTagBase))
        icon->runAction(eng::Sequence::create({eng::FadeOut::create(0.6f), eng::RemoveSelf::create()}));
    --lives_;
    removeChildByTag(kMenuTag);
    // The stage is read anew, so spent triggers, opened fakes and moved blocks are back as they
    // were.
    eng::Ptr<ObjectManager> fresh = _createObjects(stage_);
    // The stage has gone from the search paths (a broken package): nothing to play on.
    if (!fresh) {
        // The old stage is taken off the screen before its manager is dropped, because the
        // container is reached through it.
        if (eng::Node* old = manager_ ? manager_->container() : nullptr) old->removeFromParent();
        manager_.reset();
        leave();
        return;
    }
    restage(fresh);
    // After 0.3 seconds the READY letters run for 1.8 more; the game stays frozen for these 2.1
    // seconds until _startGame().
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { _startReady(); })}));
}
