/*
 * Plays the result as one timeline laid out in advance: build() creates every node at once, and
 * each waits out its own delay. addEntries takes a start time in seconds and returns the time
 * after its last entry, from which the leave picture and addItems take theirs. setResult and
 * setGet must run before the first entry, because build() reads their vectors just once. Touches
 * are claimed from the start, but a tap leads back only after the leave picture has faded in and
 * its last step has set leave_.
 */
#include "raid/BossResult.h"

#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/BossLayer.h"
#include "raid/BossPopup.h"
#include "shared/ComaEffects.h"
#include "shared/RaidActions.h"

namespace {

constexpr eng::Color3B kNameColour{80, 80, 80};
constexpr eng::Color3B kLevelColour{140, 140, 140};
constexpr eng::Color3B kValueColour{42, 122, 151};

// What an entry shows by its place in the entries (not by the member it came from): its value's
// text, its badge and the ranking its button opens.
struct Place {
    const char* valueText; // null: no value shown
    const char* badge;
    void (BossResult::*open)(eng::Node*);
};
// Indexed by position in entries_, so its length also caps how many entries addEntries shows. A
// null open leaves the third button without an action.
const Place kPlaces[] = {
    {"総ダメージ %d", "bos.005.png", &BossResult::goRanking1},
    {"攻撃回数 %d", "bos.006.png", &BossResult::goRanking2},
    {nullptr, "bos.007.png", nullptr},
};

// Every delay counts from the moment build() runs, not from the end of another node's action.
eng::Ptr<eng::FiniteTimeAction> after(float delay, eng::Ptr<eng::FiniteTimeAction> then) {
    return eng::Sequence::create({eng::DelayTime::create(delay), std::move(then)});
}

void addTo(eng::Node* parent, const eng::Ptr<eng::Node>& child, int depth = 0) {
    if (child) parent->addChild(child.get(), depth);
}

} // namespace

eng::Ptr<BossResult> BossResult::create(BossLayer* screen) {
    eng::Ptr<BossResult> layer(new BossResult());
    if (!layer->init()) return nullptr;
    layer->screen_ = screen;
    // The id is copied as a number, so the rankings can still be asked for once the brawl-raid
    // screen is gone. Without a boss it stays 0.
    if (screen && screen->boss()) layer->bossId_ = screen->boss()->i;
    return layer;
}

// Entries are appended without clearing, so a second call would add to the first. With only "2"
// and "3" readable they become entries 0 and 1.
void BossResult::setResult(const eng::JsonValue& res) {
    if (!res.isObject()) return;
    for (const char* key : {"1", "2", "3"})
        if (eng::Ptr<QVRank> entry = QVRank::make(res[key])) entries_.push_back(entry);
}

void BossResult::setGet(const eng::JsonValue& get) {
    if (!get.isArray()) return;
    for (size_t k = 0; k < get.size(); ++k) {
        // An empty element stands for nothing won: it takes no place in the rows.
        if (get[k].size() == 0) continue;
        if (eng::Ptr<QVItem> item = QVItem::make(get[k])) items_.push_back(item);
    }
}

// The node is unused; the parameter only fits the signature of a node callback.
void BossResult::playEffect(eng::Node*, const char* soundName) {
    if (soundName) QVSM::playEffect(soundName);
}

void BossResult::onEnter() {
    eng::Layer::onEnter();
    // onFirstEnter may already have registered the touch, and the test avoids a second
    // registration.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void BossResult::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
}

void BossResult::onExit() {
    entries_.clear();
    items_.clear();
    unregisterTouch();
    eng::Layer::onExit();
}

bool BossResult::onTouchBegan(eng::Touch&) {
    // goBack() takes this layer off its parent, so no member may be used after it. The touch is
    // claimed even while leaving is not yet possible.
    if (leave_) goBack();
    return true;
}

void BossResult::build() {
    QVSM::stopBackgroundMusic();
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0})) {
        dim->runAction(eng::FadeTo::create(0.5f, 190));
        addChild(dim.get(), 1);
    }
    // The first half waits 1.3 s and takes 0.3 s to land, the second 1.8 s and 0.3 s. The smoke
    // delays of 1.6 s and 2.1 s below are those landing times, so the two sets of numbers must
    // change together.
    addTitle("bos.021.png", -140, 1.3f, true);
    addTitle("bos.022.png", 140, 1.8f, false);
    for (const auto& [x, delay] : {std::pair{-140.f, 1.6f}, std::pair{140.f, 2.1f}}) {
        eng::Ptr<SmokeObject> smoke = SmokeObject::create(QV::cpT(x, 220), 8, 0.03f, {250, 150});
        if (!smoke) continue;
        smoke->imageFile = "sys/100.png";
        smoke->setRotation(360);
        smoke->startDelay = delay;
        addChild(smoke.get(), 45);
    }
    // With three entries h goes from 2.1 to 3.0; with none it stays 2.1.
    float h = addEntries(kEntriesStart);
    if (eng::Ptr<eng::Sprite> leave = pictureOrEmpty("res/001.png")) {
        leave->setPosition(QV::cpB(0, -160));
        leave->setOpacity(0);
        // The fade and setBack() form one sequence, so a tap starts to count only when the picture
        // is fully visible: at 3.2 s after three entries.
        leave->runAction(after(h, eng::Sequence::create({eng::FadeIn::create(0.2f),
                                                         eng::CallFunc::create([this] { setBack(); })})));
        addChild(leave.get(), 80, kLeaveTag);
    }
    // The items begin 0.4 s after the entries, at 3.4 s for three, which is 0.2 s after leaving
    // becomes possible.
    addItems(h + 0.4f);
}

void BossResult::addTitle(const char* frame, float x, float delay, bool sound) {
    eng::Ptr<eng::Sprite> half = eng::Sprite::createWithSpriteFrameName(frame);
    if (!half) return;
    half->setPosition(QV::cpT(x, 320));
    half->setOpacity(0);
    half->setScale(3);
    // The steps are collected in a vector because the sound is optional. Placed after the delay,
    // it plays as the half begins to fall, not when the screen is built.
    std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{eng::DelayTime::create(delay)};
    if (sound) steps.push_back(eng::CallFuncN::create([](eng::Node* n) { playEffect(n, "SE006.caf"); }));
    // Shrinks from 3 to 0.8, below the final size, so that the bounce that follows has something
    // to grow back from.
    steps.push_back(eng::Spawn::create(
        {eng::FadeIn::create(0.3f), eng::RotateBy::create(0.3f, 360), eng::ScaleTo::create(0.3f, 0.8f)}));
    steps.push_back(RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)));
    half->runAction(eng::Sequence::create(std::move(steps)));
    addChild(half.get(), 50);
}

float BossResult::addEntries(float h) {
    for (size_t i = 0; i < entries_.size() && i < std::size(kPlaces); ++i) {
        const QVRank& entry = *entries_[i];
        const Place& place = kPlaces[i];
        PictureButton::Callback open = nullptr;
        // Binds only when the place has a ranking; otherwise the button is created with an empty
        // callback.
        if (place.open) open = PictureButton::bind(this, place.open);
        eng::Ptr<SpriteMenuAtlas> button =
            SpriteMenuAtlas::create("bos.003.png", "bos.003_o.png", open, kButtonPriority);
        if (!button) {
            // A button that could not be made still uses up its 0.3 s, so the timing of the rest
            // does not depend on it.
            h += 0.3f;
            continue;
        }
        // The entries stand 160 apart: at y 200, 40 and -120.
        button->setPosition(QV::cp(0, 200 - 160 * static_cast<float>(i)));
        button->setOpacity(0);
        button->setScale(0);
        button->runAction(after(h, eng::Spawn::create({eng::FadeIn::create(0.2f),
                                                       RaidActions::eased(eng::EaseKind::BackOut,
                                                                          eng::ScaleTo::create(0.2f, 1))})));
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(entry.mi)) {
            icon->setPosition({67, 70});
            button->addChild(icon.get());
        }
        addTo(button.get(), QV::MakeLabel(entry.n, 26, {140, 65}, kNameColour, 0));
        addTo(button.get(), QV::MakeLabel(QV::formatCd("Lv.%d", entry.ml), 26, {140, 100}, kLevelColour, 0));
        if (place.valueText)
            addTo(button.get(),
                  QV::MakeLabel(QV::formatCd(place.valueText, entry.v), 26, {480, 30}, kValueColour, 2));
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName(place.badge)) {
            badge->setPosition({390, 130});
            button->addChild(badge.get());
        }
        // The tag follows the place, giving 10, 11 and 12.
        addChild(button.get(), 10, kFirstEntryTag + static_cast<int>(i));
        h += 0.3f;
    }
    return h;
}

// Each item is three separate nodes on the layer at one spot, ordered by depth: frame 10, picture
// 20, kind mark 30. They share the start time h, and the next item starts 0.3 s later.
void BossResult::addItems(float h) {
    float x = -130, y = -350;
    int placed = 0;
    for (const eng::Ptr<QVItem>& item : items_) {
        eng::Ptr<eng::Sprite> frame = pictureOrEmpty("itm/002.png");
        frame->setPosition(QV::cp(x, y));
        frame->setScale(0);
        frame->runAction(after(h, eng::ScaleTo::create(0.2f, 1)));
        addChild(frame.get(), 10);

        eng::Ptr<eng::Sprite> kind = pictureOrEmpty("res/010." + std::to_string(item->t) + ".png");
        kind->setPosition(QV::cp(x - 30, y + 40));
        kind->setScale(0);
        // The sound hangs on the kind mark alone, so it plays once for each item instead of once
        // for each node.
        kind->runAction(after(h, eng::Sequence::create({
                                     eng::CallFuncN::create([](eng::Node* n) { playEffect(n, "SE026.caf"); }),
                                     eng::ScaleTo::create(0.2f, 1),
                                 })));
        addChild(kind.get(), 30);

        if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(item.get())) {
            icon->setPosition(QV::cp(x, y));
            icon->setOpacity(0);
            icon->setScale(0.5f);
            icon->runAction(
                after(h, eng::Spawn::create(
                             {eng::FadeIn::create(0.3f),
                              RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))})));
            addChild(icon.get(), 20);
        }
        h += 0.3f;
        // Three in the first row; the rest in the second, which goes on to the right.
        if (++placed == 3) {
            // Reached once, after the third item. The first three stand at x -130, 0 and 130 with
            // y -350; the fourth starts again at -130 with y -230, and the fifth is at 0.
            x = -130;
            y = -230;
        } else {
            x += 130;
        }
    }
}

void BossResult::goRanking(int mode) {
    // The current scene serves only when the brawl-raid screen no longer exists; while it does,
    // its own hub takes precedence.
    MainScene* hub = MainScene::current();
    if (BossLayer* screen = screen_.get()) hub = screen->hub();
    // A busy hub ignores the tap without a sound, so no popup opens on top of what it is doing.
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    BossPopup::open(hub, mode, bossId_, kButtonPriority, kPopupDepth);
}

void BossResult::goBack() {
    // The list that held the brawl-raid screen slides out and takes it along.
    Navigator::open(ScreenId::BossList, {}, {.direction = -1, .sound = nullptr});
    // Must stay the last step, since removal may release the last reference to this layer.
    removeFromParent();
}
