/*
 * Shows a received item in a modal dialog and removes it again. setItem lays out the dim layer,
 * panel, button and pictures while the dialog is being created. onFirstEnter then grows the panel
 * from 0.6 to full size and sets enabled_ when that ends. setOK acts only while enabled_ is set
 * and clears it at once, so a second tap does nothing; the caller's callback, the shrink and the
 * removal then run in that order as one sequence on the panel.
 */
#include "core/GetitemView.h"

#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Vec2 kIconAt{55, 185};
constexpr eng::Vec2 kStarsAt{491, 265};   // star 1
constexpr eng::Size kOkFallback{240, 80}; // the OK button's hit size when its frame is missing

} // namespace

eng::Ptr<GetitemView> GetitemView::create(QVItemD* item, Callback callback) {
    eng::Ptr<GetitemView> view(new GetitemView());
    if (!view->init()) return nullptr;
    view->callback_ = std::move(callback);
    view->setItem(item);
    return view;
}

eng::Ptr<GetitemView> GetitemView::create(const eng::JsonValue& itemObject) {
    eng::Ptr<QVItemD> item = QVItemD::create(itemObject);
    return item ? create(item.get()) : nullptr;
}

// Starts from an empty node, so it can be called again to show another item. With a null item the
// rays use kind 0 and, if there is still an icon, the name is empty and the rarity 1.
void GetitemView::setItem(QVItemD* item) {
    item_ = item;
    removeAllChildren();

    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 70});
    addChild(dim.get(), 1);

    panel_ = eng::Sprite::create("itm/090.png");
    if (!panel_) { // without its picture the dialog must still be closable
        panel_ = eng::Sprite::create();
        panel_->setContentSize({540, 400});
    }
    panel_->setPosition(QV::cp(0, 0));
    panel_->setScale(0.6f);
    addChild(panel_.get(), 50);

    // The button's priority differs by one from the layer's own, because onTouchBegan claims every
    // touch and the button has to be asked first.
    if (eng::Ptr<SpriteMenuAtlas> ok = SpriteMenuAtlas::createOrBlank(
            "sys.010.png", "sys.010_o.png", kOkFallback, this, &GetitemView::setOK, kButtonPriority)) {
        ok->setPosition(270, 58);
        panel_->addChild(ok.get(), 2);
        ok->innerPosition();
    }

    int kind = item ? item->t : 0;
    if (eng::Ptr<eng::Sprite> rays =
            eng::Sprite::createWithSpriteFrameName("itm.007." + std::to_string(kind) + ".png")) {
        rays->setPosition(kIconAt);
        rays->setScale(0);
        // The pop begins at 0.25 s, just before the panel's 0.3 s opening ends. The rays are full
        // size at 0.35 s and the icon at 0.55 s. The endless turn is a separate action, since a
        // sequence would never get past it.
        rays->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.25f),
            eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.1f, 1)),
        }));
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        panel_->addChild(rays.get(), 10);
    }

    eng::Ptr<eng::Sprite> icon = QV::spriteItem(item);
    // Without an icon the dialog stays as it is here: panel and OK button, plus the rays if their
    // frame exists.
    if (!icon) return;
    icon->setPosition(kIconAt);
    icon->setScale(0);
    icon->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.25f),
        eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
    }));
    panel_->addChild(icon.get(), 11);

    if (eng::Ptr<eng::LabelTTF> name =
            QV::MakeLabel(item ? item->n : std::string(), 36, {185, 200}, kTextColour, 0))
        panel_->addChild(name.get(), 5);

    RarityStars::add(panel_.get(), item ? item->r : 1, kStarsAt, 8, false);

    eng::Ptr<SmokeObject> sparkles = SmokeObject::create({270, 300}, 35, 0.1f, {450, 200});
    sparkles->imageFile = "itm/091.png";
    panel_->addChild(sparkles.get(), 11);
}

void GetitemView::onEnter() {
    eng::Layer::onEnter();
    // On the first entry onFirstEnter registers the touch itself; the check keeps the layer from
    // being registered twice. Later entries register here, because onExit has unregistered.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void GetitemView::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    if (!panel_) return;
    QVSM::playEffect("SE026.caf");
    // The action belongs to the panel, which this view owns, so it holds the view only weakly; a
    // strong reference would form a cycle for as long as the action lives.
    eng::WeakPtr<GetitemView> self(this);
    panel_->runAction(eng::Sequence::create({
        eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
        eng::CallFunc::create([self] {
            if (GetitemView* view = self.get()) view->enabled_ = true;
        }),
    }));
}

void GetitemView::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

bool GetitemView::onTouchBegan(eng::Touch&) {
    return true;
}

void GetitemView::setOK(eng::Node*) {
    if (!enabled_) return;
    enabled_ = false;
    QVSM::playEffect("SE010.caf");
    QVSM::playEffect("window_close.caf");
    setZOrder(getZOrder() - 2);
    // The lambda keeps its own copy of the callback and so does not reach back into the view when
    // it runs.
    Callback callback = callback_;
    eng::Ptr<eng::FiniteTimeAction> runCallback;
    if (callback) runCallback = eng::CallFuncN::create([callback](eng::Node* panel) { callback(panel); });
    panel_->runAction(eng::Sequence::create({
        runCallback,
        eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.1f, 0)),
        eng::CallFunc::create([self = eng::WeakPtr<GetitemView>(this)] {
            if (GetitemView* view = self.get()) view->removeFromParent();
        }),
    }));
}
