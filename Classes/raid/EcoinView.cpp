/*
 * Asks a yes-or-no question above a row of the player's coins and runs the given action only on
 * the OK button. The first entry builds the popup; both buttons then end in close(), which sets
 * closing_ so that only the first press counts. The frame carries the buttons, text and coins as
 * children, so scaling it animates them all together.
 */
#include "raid/EcoinView.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
// The children's positions suit this size: the text at x 270 is in the middle, the buttons at
// 135.5 and 405 about one and three quarters across.
constexpr eng::Size kFrameFallback{540, 400}; // only when the frame picture is missing
constexpr float kCoinY = 263;

} // namespace

eng::Ptr<EcoinView> EcoinView::create(std::string_view text, std::function<void()> onOk) {
    eng::Ptr<EcoinView> view(new EcoinView());
    if (!view->init()) return nullptr;
    view->text_ = text;
    view->onOk_ = std::move(onOk);
    return view;
}

void EcoinView::onEnter() {
    eng::Layer::onEnter();
    registerTouch(kTouchPriority, true);
    // A later entry registers the touch again but must not add a second set of nodes or replay the
    // sound.
    if (built_) return;
    built_ = true;
    QVSM::playEffect("window_open.caf");
    build();
}

void EcoinView::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void EcoinView::build() {
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 70})) addChild(dim.get(), 1);
    frame_ = eng::Sprite::createWithSpriteFrameName("emy.035.png");
    if (!frame_) { // without its picture the popup must still be answerable
        frame_ = eng::Sprite::create();
        frame_->setContentSize(kFrameFallback);
    }
    frame_->setPosition(QV::cp(0, 0));
    addChild(frame_.get(), 50);

    struct Button {
        const char* normal;
        const char* pressed;
        eng::Vec2 at;
        void (EcoinView::*action)(eng::Node*);
    };
    const Button buttons[] = {{"sys.011.png", "sys.011_o.png", {405, 55}, &EcoinView::setOK},
                              {"sys.012.png", "sys.012_o.png", {135.5f, 55}, &EcoinView::setCancel}};
    for (const Button& b : buttons) {
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(b.normal, b.pressed, this, b.action, kButtonPriority);
        if (!button) continue;
        button->setPosition(b.at);
        frame_->addChild(button.get(), 2);
        button->innerPosition();
    }
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text_, 28, {270, 110}, kTextColour, 1)) {
        label->setDimensions({480, 220});
        frame_->addChild(label.get());
    }
    const int coins = QVDM::sharedDM()->coin;
    // One picture for each coin held when the popup is built; zero coins leave the row empty, and
    // the row does not follow later changes.
    for (int i = 0; i < coins; ++i) {
        eng::Ptr<eng::Sprite> coin = eng::Sprite::createWithSpriteFrameName("emy.036.png");
        // All the coins use the same frame, so if one cannot be made the rest would fail too.
        if (!coin) break;
        coin->setPosition({kFirstCoinX + kCoinStep * static_cast<float>(i), kCoinY});
        frame_->addChild(coin.get(), 10);
    }
    frame_->setScale(0.7f);
    frame_->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)).get());
}

void EcoinView::setOK(eng::Node*) {
    if (closing_) return;
    QVSM::playEffect("SE008.caf");
    QVSM::playEffect("window_close.caf");
    close(true);
}

void EcoinView::setCancel(eng::Node*) {
    if (closing_) return;
    QVSM::playEffect("SE010.caf");
    QVSM::playEffect("window_close.caf");
    close(false);
}

void EcoinView::close(bool runAction) {
    // Set before anything else, so a press during the closing animation finds it and returns.
    closing_ = true;
    // A dialog that the action opens on the same parent at the usual depth lies above this one.
    setZOrder(getZOrder() - 2);
    // The last step runs after the shrink, when the view may already have been removed by other
    // means; the weak pointer then makes it do nothing.
    eng::WeakPtr<EcoinView> self(this);
    eng::Ptr<eng::FiniteTimeAction> run;
    // Stays null for a cancel or when no action was given.
    if (runAction && onOk_) run = eng::CallFunc::create(onOk_);
    if (!frame_) {
        // Without a frame there is nothing to animate, so the action runs directly. A set run
        // implies that onOk_ can be called.
        if (run) onOk_();
        removeFromParent();
        return;
    }
    frame_->runAction(eng::Sequence::create({
        run,
        eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.1f, 0)),
        eng::CallFunc::create([self] {
            if (EcoinView* view = self.get()) view->removeFromParent();
        }),
    }).get());
}
