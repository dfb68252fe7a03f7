/*
 * Builds, opens and closes a popup window whose parts are found again by tag instead of being kept
 * in fields. The first entry claims the touch and builds dim, frame and buttons; a timer on the
 * popup then lets the buttons count. By default both the close and the OK tap end in goClose(),
 * which checks enabled_ and asks the delegate before onClose() plays the closing and removes the
 * popup.
 */
#include "core/PopupView.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenu_v3.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"

namespace {

constexpr uint8_t kDimAlpha = 90;
constexpr float kTitleSize = 34;
const eng::Vec2 kTitlePoint{280, 60};
constexpr float kButtonRowY = -47;
constexpr float kCloseButtonX = -133;
constexpr float kOkButtonX = 133;
constexpr eng::Size kButtonFallback{240, 70}; // a button's hit size when its picture is missing

eng::Ptr<eng::FiniteTimeAction> backOut(eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, std::move(a));
}

void addTo(eng::Node* parent, const eng::Ptr<eng::Node>& child, int z, int tag = eng::kInvalidTag) {
    if (child) parent->addChild(child, z, tag);
}

} // namespace

eng::Ptr<PopupView> PopupView::create() {
    return eng::initialized(new PopupView());
}

PopupView::PopupView(const Look& look)
    : buttonType(look.buttonType), popupHeight(look.height), title(look.title),
      touchPriority(look.touchPriority) {}

bool PopupView::init() {
    return eng::Layer::init();
}

void PopupView::onEnter() {
    eng::Layer::onEnter();
    // Skipped when onFirstEnter() has already registered the popup.
    if (!isTouchRegistered()) registerTouch(touchPriority, true);
}

// Registered ahead of what the build adds, as on every later entry.
void PopupView::onFirstEnter() {
    registerTouch(touchPriority, true);
    QVSM::playEffect("window_open.caf");
    build();
}

void PopupView::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// Every touch that reaches the popup stops here, also while it opens and closes.
bool PopupView::onTouchBegan(eng::Touch&) {
    return true;
}

void PopupView::build() {
    // The caps start near the centre and each travels half the height. At height 500 the top cap
    // goes from 45 to 295 and the bottom cap from -47 to -297.
    const float half = popupHeight / 2;
    addTo(this, eng::LayerColor::create({0, 0, 0, kDimAlpha}), 0, kDimTag);

    eng::Ptr<eng::Layer> frame = eng::Layer::create();
    addChild(frame.get(), 1, kFrameTag);

    if (eng::Ptr<eng::Sprite> top = eng::Sprite::createWithSpriteFrameName("sys.040.png")) {
        top->setPosition(QV::cp(0, 45));
        frame->addChild(top.get(), 2, kTopCapTag);
        top->runAction(backOut(eng::MoveBy::create(kOpenSeconds, {0, half})));
        if (!title.empty())
            addTo(top.get(), QV::MakeLabel(title, kTitleSize, kTitlePoint, eng::colors::kWhite, 1).get(), 1,
                  kTitleTag);
    }
    if (eng::Ptr<eng::Sprite> middle = eng::Sprite::create("sys/041.png")) {
        // Only the vertical scale grows, to 502 at height 500; the strip covers that many points
        // only if its picture is one point high.
        middle->setPosition(QV::cp(0, 0));
        frame->addChild(middle.get(), 1);
        middle->runAction(backOut(eng::ScaleTo::create(kOpenSeconds, 1, popupHeight + 2)));
    }
    if (eng::Ptr<eng::Sprite> bottom = eng::Sprite::createWithSpriteFrameName("sys.042.png")) {
        bottom->setPosition(QV::cp(0, kButtonRowY));
        frame->addChild(bottom.get(), 2);
        bottom->runAction(backOut(eng::MoveBy::create(kOpenSeconds, {0, -half})));
    }

    // Lower priorities are asked first, so the buttons get a touch before the popup swallows it.
    const int buttonPriority = touchPriority - 1;
    auto ride = [&](eng::Node* button) {
        if (!button) return;
        frame->addChild(button, kButtonDepth);
        // Same distance, time and easing as the bottom cap, so the buttons stay in place on it
        // while it moves.
        button->runAction(backOut(eng::MoveBy::create(kOpenSeconds, {0, -half})));
    };
    // A button whose picture is missing is an empty one that still takes its touches where it
    // stands: the popup swallows every other touch, so it must stay answerable.
    auto looseButton = [&](const char* file,
                           void (PopupView::*action)(eng::Node*)) -> eng::Ptr<PictureButton> {
        if (eng::Ptr<SpriteMenu> b = SpriteMenu::create(file, file, this, action, buttonPriority)) return b;
        eng::Ptr<SpriteMenu_v3> blank = SpriteMenu_v3::createOrBlank(file, kButtonFallback, this, action);
        if (blank) blank->setTouchPriority(buttonPriority);
        return blank;
    };
    if (buttonType == 2) {
        eng::Ptr<PictureButton> close = looseButton("sys/122.png", &PopupView::tapClose);
        eng::Ptr<PictureButton> ok = looseButton("sys/123.png", &PopupView::tapOk);
        if (close) close->setPosition(QV::cp(kCloseButtonX, kButtonRowY));
        if (ok) ok->setPosition(QV::cp(kOkButtonX, kButtonRowY));
        ride(close.get());
        ride(ok.get());
    } else {
        // Any type other than 0 and 2 ends up with the second pair of pictures.
        const char* normal = buttonType == 0 ? "sys.043.png" : "sys.044.png";
        const char* pressed = buttonType == 0 ? "sys.043_o.png" : "sys.044_o.png";
        eng::Ptr<SpriteMenuAtlas> one = SpriteMenuAtlas::createOrBlank(normal, pressed, kButtonFallback, this,
                                                                       &PopupView::tapClose, buttonPriority);
        if (one) one->setPosition(QV::cp(0, kButtonRowY));
        ride(one.get());
    }
    // The buttons count from the end of their ride down (the popup's own timer, so that a missing
    // button picture cannot leave the popup shut for good).
    runAction(eng::Sequence::create({eng::DelayTime::create(kOpenSeconds),
                                     eng::CallFunc::create(eng::weakCall(this, &PopupView::setEnable))}));
    // A separate timer of the same length; onOpened() and setEnable() are not chained to each
    // other.
    scheduleOnce(
        "opened", [this](float) { onOpened(); }, kOpenSeconds);
}

void PopupView::tapClose(eng::Node*) {
    goClose();
}

void PopupView::tapOk(eng::Node*) {
    onOk();
}

void PopupView::setEnable() {
    enabled_ = true;
}

void PopupView::goClose() {
    // False while opening and again once onClose() has run, so a second tap neither asks the
    // delegate nor closes twice. A refusal by the delegate leaves the flag set, and the buttons
    // keep working.
    if (!enabled_) return;
    if (delegate && !delegate->tapPopupButton()) return;
    onClose();
}

void PopupView::onOk() {
    goClose();
}

void PopupView::onClose() {
    // There is no check of enabled_ here: a direct call closes the popup even while it is opening.
    enabled_ = false;
    QVSM::playEffect("window_close.caf");
    QVSM::playEffect(buttonType == 0 ? "SE008.caf" : "SE010.caf");
    // Only the vertical scale goes to 0. The caps and buttons are children of the frame and
    // collapse with it; content added to the popup itself does not, which is why subclasses remove
    // it first.
    if (eng::Node* frame = getChildByTag(kFrameTag))
        frame->runAction(
            eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(kOpenSeconds, 1, 0)));
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->runAction(eng::FadeTo::create(kCloseSeconds, 0));
    // Waits for the longer of the two effects, the 0.3 s fade, so the 0.2 s collapse is over
    // before the popup goes.
    runAction(eng::Sequence::create({eng::DelayTime::create(kCloseSeconds), eng::RemoveSelf::create()}));
}

void PopupView::changeTitle(std::string_view text) {
    eng::Node* frame = getChildByTag(kFrameTag);
    eng::Node* top = frame ? frame->getChildByTag(kTopCapTag) : nullptr;
    // Null before the first entry has built the frame, and also when the cap's picture is missing;
    // the call then changes nothing.
    if (!top) return;
    // The old label has to go first, or two labels would share the tag and overlap.
    top->removeChildByTag(kTitleTag);
    addTo(top, QV::MakeLabel(text, kTitleSize, kTitlePoint, eng::colors::kWhite, 1).get(), 1, kTitleTag);
}
