/*
 * Runs a dialog's life on one panel sprite. The first entry claims the touch and builds dim, panel
 * and content; the end of the growing sequence sets opened_, which guarded dialogs need before
 * beginClose() accepts a tap. closeWith() makes no such check itself, so taps have to pass
 * beginClose() first.
 */
#include "core/ModalPanel.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"

ModalPanel::ModalPanel(std::string_view frame, eng::Size fallback, bool guarded)
    : frame_(frame), fallback_(fallback), guarded_(guarded) {}

void ModalPanel::onEnter() {
    eng::Layer::onEnter();
    // The check avoids a second registration when onFirstEnter() has already made one.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

// Registered ahead of what the build adds, as on every later entry.
void ModalPanel::onFirstEnter() {
    registerTouch(kTouchPriority, true);
    QVSM::playEffect("window_open.caf");
    build();
}

void ModalPanel::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void ModalPanel::build() {
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 70})) addChild(dim, kDimDepth);
    panel_ = eng::Sprite::createWithSpriteFrameName(frame_);
    if (!panel_) {
        panel_ = eng::Sprite::create();
        panel_->setContentSize(fallback_);
    }
    panel_->setPosition(QV::cp(0, 0));
    addChild(panel_, kPanelDepth);
    // panel_ is set and attached by now, with either its picture or the fallback size, so
    // buildContent() can lay out against panel().
    buildContent();
    panel_->setScale(0.7f);
    panel_->runAction(eng::Sequence::create({
        eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(kOpenSeconds, 1)),
        eng::CallFunc::create([self = eng::WeakPtr<ModalPanel>(this)] {
            // The weak pointer keeps the action from owning the dialog that runs it.
            if (ModalPanel* view = self.get()) view->opened_ = true;
        }),
    }));
}

bool ModalPanel::beginClose() {
    if (!isEnabled()) return false;
    closing_ = true;
    return true;
}

void ModalPanel::closeWith(std::function<void(eng::Node*)> action) {
    // Set here too, so that a close started without beginClose() also blocks later taps.
    closing_ = true;
    setZOrder(getZOrder() - 2);
    if (!panel_) { // closed before it was ever shown
        if (action) action(this);
        removeFromParent();
        return;
    }
    eng::Ptr<eng::FiniteTimeAction> run;
    if (action) run = eng::CallFuncN::create(std::move(action));
    panel_->runAction(eng::Sequence::create({
        run,
        eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(kCloseSeconds, 0)),
        eng::CallFunc::create([self = eng::WeakPtr<ModalPanel>(this)] {
            if (ModalPanel* view = self.get()) view->removeFromParent();
        }),
    }));
}
