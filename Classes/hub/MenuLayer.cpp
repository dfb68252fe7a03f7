/*
 * Builds a menu from a panel, a board and the buttons of kEntries, slides them in, and later
 * slides them out before the menu removes itself. onFirstEnter registers the touch and calls
 * build; a tap on a button runs its handler from the table, while a touch that reaches the layer
 * itself calls hideMenu. hideMenu finds the children again by tag, so build and the table must
 * keep the tags distinct. The flags waiting_ and closing_ let the menu close once, and not before
 * the opening slides are due to end.
 */
#include "hub/MenuLayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

using eng::Ptr;

// Where the panel, the board and the entries come from and go back to (QV::cpT).
constexpr float kPanelOutX = -410, kPanelOutY = 500;
constexpr float kBoardOutX = -390, kBoardOutY = 500;
constexpr float kEntryOutX = -370, kEntryOutY = 450;

struct Entry {
    int tag;
    bool loose; // a loose-picture button; the others are sheet frames
    const char* normal;
    const char* pressed;
    float x, y; // QV::cpT
    void (MenuLayer::*go)();
};
// A new row needs a tag other than those of the panel (1) and the board (30), because hideMenu
// looks the children up by tag.
const Entry kEntries[] = {
    {MenuLayer::kChatTag, true, "sys/120.png", "sys/120_o.png", -250, 30, &MenuLayer::goChat},
    {MenuLayer::kFriendTag, false, "sys.018.png", "sys.018_o.png", -123, 90, &MenuLayer::goFriend},
    {MenuLayer::kGuildTag, false, "sys.019.png", "sys.019_o.png", -20, 185, &MenuLayer::goGuild},
    {MenuLayer::kMypageTag, false, "sys.020.png", "sys.020_o.png", 40, 310, &MenuLayer::goMypage},
};

Ptr<eng::ActionInterval> ease(eng::EaseKind kind, Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

// A sprite that for ever turns once and makes one jump in place of `height`, both over `seconds`.
void addSpinner(eng::Node* parent, eng::Vec2 point, float seconds, float height, bool flipped) {
    Ptr<eng::Sprite> sprite = eng::Sprite::create("sys/007.png");
    if (!sprite) return;
    sprite->setPosition(point);
    sprite->setFlipY(flipped);
    // A turn of 360 degrees and a jump with zero offset both end where they began, so the repeats
    // join without a step.
    sprite->runAction(eng::RepeatForever::create(eng::Spawn::create(
        {eng::RotateBy::create(seconds, 360), eng::JumpBy::create(seconds, {0, 0}, height, 1)})));
    parent->addChild(sprite.get());
}

} // namespace

// hub_ is set only after init has succeeded, so init cannot use it; the children are built later,
// on the first entry.
eng::Ptr<MenuLayer> MenuLayer::create(MainScene* hub) {
    eng::Ptr<MenuLayer> menu(new MenuLayer());
    if (!menu->init()) return nullptr;
    menu->hub_ = hub;
    return menu;
}

// onExit drops the registration, so a later entry must take it again; the check avoids a second
// one when it is already held.
void MenuLayer::onEnter() {
    eng::Layer::onEnter();
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void MenuLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
}

void MenuLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// The entries at depths 10 to 13 lie between the panel (1) and the board (30). A picture that
// cannot be loaded is left out and the rest still opens.
void MenuLayer::build() {
    if (Ptr<eng::Sprite> panel = eng::Sprite::create("sys/005.png")) {
        panel->setPosition(QV::cpT(kPanelOutX, kPanelOutY));
        addChild(panel.get(), kPanelTag, kPanelTag);
        panel->runAction(ease(eng::EaseKind::BackOut, eng::MoveTo::create(0.2f, QV::cpT(-100, 170))));
    }
    if (Ptr<eng::Sprite> board = eng::Sprite::create("sys/006.png")) {
        board->setPosition(QV::cpT(kBoardOutX, kBoardOutY));
        addChild(board.get(), kBoardTag, kBoardTag);
        board->runAction(ease(eng::EaseKind::BackOut, eng::MoveTo::create(0.3f, QV::cpT(-190, 265))));
        addDecoration(board.get());
    }
    addEntries();
    // The longest opening slide takes 0.3 s, the same as kWaitSeconds; a shorter wait would let
    // hideMenu cut into it.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kWaitSeconds), eng::CallFunc::create([this] { waiting_ = false; })}));
}

// Two drifting sprites seen only through the board's shape.
void MenuLayer::addDecoration(eng::Node* board) {
    Ptr<eng::Sprite> stencil = eng::Sprite::create("sys/006.png");
    Ptr<eng::ClippingNode> clip = eng::ClippingNode::create(stencil.get());
    if (!clip) return;
    clip->setAlphaThreshold(0);
    clip->setPosition(150, 150);
    // The turns take 10 s and 6 s, so the pair repeats its joint pattern every 30 s, after 3 and 5
    // turns.
    addSpinner(clip.get(), {-130, 110}, 10, 40, false);
    addSpinner(clip.get(), {-120, 100}, 6, 70, true);
    board->addChild(clip.get());
}

void MenuLayer::addEntries() {
    for (const Entry& entry : kEntries) {
        auto go = entry.go;
        // The button belongs to the menu and keeps this handler; a strong pointer here would make
        // the two keep each other alive.
        eng::WeakPtr<MenuLayer> self(this);
        auto tap = [self, go](eng::Node*) {
            if (MenuLayer* menu = self.get()) (menu->*go)();
        };
        Ptr<PictureButton> button;
        if (entry.loose)
            button = SpriteMenu::create(entry.normal, entry.pressed, tap, kEntryPriority);
        else
            button = SpriteMenuAtlas::create(entry.normal, entry.pressed, tap, kEntryPriority);
        if (!button) continue;
        button->setPosition(QV::cpT(kEntryOutX, kEntryOutY));
        addChild(button.get(), entry.tag, entry.tag);
        button->runAction(
            ease(eng::EaseKind::BounceOut, eng::MoveTo::create(0.3f, QV::cpT(entry.x, entry.y))));
    }
}

bool MenuLayer::onTouchBegan(eng::Touch&) {
    hideMenu();
    return true;
}

void MenuLayer::hideMenu() {
    // closing_ is never reset, so further touches neither restart the slides nor queue a second
    // removal.
    if (waiting_ || closing_) return;
    closing_ = true;
    QVSM::playEffect("SE010.caf");
    const eng::Vec2 out = QV::cpT(kPanelOutX, kPanelOutY);
    if (eng::Node* panel = getChildByTag(kPanelTag)) {
        panel->stopAllActions();
        panel->runAction(ease(eng::EaseKind::BackIn, eng::MoveTo::create(0.4f, out)));
    }
    if (eng::Node* board = getChildByTag(kBoardTag)) {
        board->stopAllActions();
        board->runAction(ease(eng::EaseKind::BackIn, eng::MoveTo::create(0.2f, out)));
    }
    for (const Entry& entry : kEntries) {
        if (eng::Node* button = getChildByTag(entry.tag)) {
            button->stopAllActions();
            button->runAction(eng::MoveTo::create(0.2f, QV::cpT(kEntryOutX, kEntryOutY)));
        }
    }
    // The panel's 0.4 s slide is the longest, so all have left by 0.45 s. This runs on the menu
    // itself, out of reach of the stopAllActions calls on its children.
    runAction(eng::Sequence::create({eng::DelayTime::create(kCloseSeconds), eng::RemoveSelf::create()}));
}

// --- entries ---

void MenuLayer::goChat() {
    // With myTrial above 0 the tap ends here without a sound. This entry does not go through
    // Navigator, so it plays its own effect.
    if (QVDM::sharedDM()->myTrial > 0) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openLobi();
}

void MenuLayer::goFriend() {
    Navigator::open(ScreenId::FriendLayer);
}

// Also while a guild screen shows: it opens a new one.
void MenuLayer::goGuild() {
    Navigator::open(ScreenId::GuildLayer);
}

void MenuLayer::goMypage() {
    Navigator::open(ScreenId::MypageLayer);
}
