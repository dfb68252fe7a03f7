/*
 * Shows a running CountUpValue through a child bitmap-font label. start() schedules a step per
 * frame, countUpByExtCall() adds one step from outside, and both use redraw() to bring text, node
 * size and label position into line. Leaving the scene ends the count at the value reached.
 */
#include "core/CountUpLabelBMF.h"

#include "core/CountUpLabelTTF.h"
#include "eng/Director.h"

eng::Ptr<CountUpLabelBMF> CountUpLabelBMF::create(std::string_view format, int type,
                                                  std::string_view fontFile, float start, float target,
                                                  float duration, eng::Vec2 position) {
    if (!CountUpValue::isValidType(type)) return nullptr;
    eng::Ptr<CountUpLabelBMF> l(new CountUpLabelBMF(format, type, start, target, duration));
    if (!l->init()) return nullptr;
    l->label_ = eng::LabelBMFont::create(l->value_.text(), fontFile);
    if (!l->label_) return nullptr;
    l->addChild(l->label_.get());
    l->setCascadeColorEnabled(true);
    l->setCascadeOpacityEnabled(true);
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(position);
    l->redraw();
    return l;
}

eng::Ptr<CountUpLabelBMF> CountUpLabelBMF::create(std::string_view format, int type,
                                                  std::string_view fontFile, float start, float target,
                                                  float duration) {
    return create(format, type, fontFile, start, target, duration, {0, 0});
}

// The string is set first because the size is read from it. The label then sits in the middle of
// the resized node, so the left middle anchor keeps the text's left edge in place as digits are
// added.
void CountUpLabelBMF::redraw() {
    label_->setString(value_.text());
    const eng::Size size = label_->getContentSize();
    setContentSize(size);
    label_->setPosition(size.width / 2, size.height / 2);
}

void CountUpLabelBMF::start() {
    value_.start(static_cast<float>(eng::director().getAnimationInterval()));
    schedule(kCountKey, [this](float) {
        const bool more = value_.step();
        // Drawn on the last frame too, so the target itself is shown.
        redraw();
        if (!more) unschedule(kCountKey);
    });
}

void CountUpLabelBMF::countUpByExtCall() {
    if (!value_.stepBy(externalStep)) return;
    redraw();
    setColor(CountUpLabelTTF::kSteppedColor);
}

void CountUpLabelBMF::onExit() {
    unschedule(kCountKey);
    eng::Node::onExit();
}
