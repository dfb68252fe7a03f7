/*
 * Draws a panel that unfolds from its centre when it first enters the stage. onFirstEnter builds
 * the pieces from the height, duration and header texts set until then: the top and bottom edges
 * slide apart while the middle stretches between them, and the whole node scales up at the same
 * time. The header labels are kept so that refreshHeader can change them later.
 */
#include "core/InfoView.h"

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

constexpr eng::Color3B kValueColour{80, 80, 80};

eng::Ptr<eng::FiniteTimeAction> backOut(eng::Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, std::move(inner));
}

// A sheet frame at `at` that moves by `dy` over the opening; null when the frame is missing.
eng::Ptr<eng::Sprite> slidingFrame(const char* frame, eng::Vec2 at, float dy, float duration) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(frame);
    if (!s) return nullptr;
    s->setPosition(at);
    s->runAction(backOut(eng::MoveBy::create(duration, {0, dy})));
    return s;
}

} // namespace

eng::Ptr<InfoView> InfoView::create(float height, float duration) {
    eng::Ptr<InfoView> view(new InfoView());
    if (!view->init()) return nullptr;
    view->height_ = height;
    view->duration_ = duration;
    return view;
}

void InfoView::onFirstEnter() {
    // Each edge travels half the height: at 210 the top goes from 18 to 123 and the bottom from
    // -18 to -123.
    float half = height_ / 2;

    if (eng::Ptr<eng::Sprite> top = slidingFrame("sys.023.png", {0, 18}, half, duration_))
        addChild(top.get(), 1);

    // The header is decided once, here. A value set later through refreshHeader does not add a
    // bar, and an empty one does not remove it.
    if (!headerValue.empty()) {
        if (eng::Ptr<eng::Sprite> bar = slidingFrame("sys.027.png", {0, 60}, half, duration_)) {
            titleLabel_ = QV::MakeLabel(headerTitle, 32, {100, 40}, eng::colors::kWhite, 1);
            valueLabel_ = QV::MakeLabel(headerValue, 36, {560, 40}, kValueColour, 2);
            if (titleLabel_) bar->addChild(titleLabel_.get(), 1);
            // As children of the bar, the labels slide along with it.
            if (valueLabel_) bar->addChild(valueLabel_.get(), 1);
            addChild(bar.get(), 2);
        }
    }

    if (eng::Ptr<eng::Sprite> middle = eng::Sprite::create("sys/024.png")) {
        middle->runAction(backOut(eng::ScaleTo::create(duration_, 1, height_ + 2)));
        addChild(middle.get(), 0);
    }

    if (eng::Ptr<eng::Sprite> bottom = slidingFrame("sys.025.png", {0, -18}, -half, duration_))
        addChild(bottom.get(), 1);

    // Only the vertical scale starts small. It reaches 1 in half the opening time, 0.1 s by
    // default, while the pieces are still sliding.
    setScale(1, 0.1f);
    runAction(backOut(eng::ScaleTo::create(duration_ / 2, 1)));
}

// Before the panel has entered there are no labels, so only the strings change and onFirstEnter
// picks them up.
void InfoView::refreshHeader(std::string_view title, std::string_view value) {
    headerTitle = title;
    headerValue = value;
    if (titleLabel_) titleLabel_->setString(headerTitle);
    if (valueLabel_) valueLabel_->setString(headerValue);
}
