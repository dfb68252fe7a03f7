#include "core/AlertView.h"

#include "core/QV.h"
#include "eng/Touch.h"

eng::Ptr<AlertView> AlertView::create(std::string_view message, std::function<void()> onOk) {
    eng::Ptr<AlertView> view(new AlertView());
    return view->init(message, std::move(onOk)) ? view : nullptr;
}

bool AlertView::init(std::string_view message, std::function<void()> onOk) {
    onOk_ = std::move(onOk);
    eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(message, 26, QV::cp(0, 40), {80, 80, 80}, 1);
    ok_ = QV::MakeLabel("OK", 30, QV::cp(0, -90), {80, 80, 80}, 1);
    if (!text || !ok_) return false;
    addChild(text.get(), 1);
    addChild(ok_.get(), 2);
    return true;
}

void AlertView::onEnter() {
    eng::Node::onEnter();
    registerTouch(kTouchPriority, true);
}

void AlertView::onExit() {
    unregisterTouch();
    eng::Node::onExit();
}

bool AlertView::onTouchBegan(eng::Touch&) { return true; }

void AlertView::onTouchEnded(eng::Touch& touch) {
    if (ok_ && ok_->boundingBox().contains(convertToNodeSpace(touch.getLocation()))) pressOk();
}

void AlertView::pressOk() {
    if (closed_) return;
    closed_ = true;
    std::function<void()> onOk = std::move(onOk_);
    eng::Ptr<AlertView> keep(this);
    removeFromParent();
    if (onOk) onOk();
}
