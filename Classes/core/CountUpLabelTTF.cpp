/*
 * Counts by setting its own string, since the class is itself the label. start() steps the
 * CountUpValue once a frame, while countUpByExtCall() adds externalStep on request and recolours
 * the text.
 */
#include "core/CountUpLabelTTF.h"

#include "eng/Director.h"

namespace {
constexpr const char* kFont = "font/C4_Tantalum_H_04.ttf";
}

eng::Ptr<CountUpLabelTTF> CountUpLabelTTF::create(std::string_view format, int type, float fontSize,
                                                  float start, float target, float duration,
                                                  eng::Vec2 position, eng::Color3B colour) {
    if (!CountUpValue::isValidType(type)) return nullptr;
    eng::Ptr<CountUpLabelTTF> l(new CountUpLabelTTF(format, type, start, target, duration));
    if (!l->init()) return nullptr;
    l->setFontName(kFont);
    l->setFontSize(fontSize);
    l->setString(l->value_.text());
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(position);
    l->setColor(colour);
    return l;
}

void CountUpLabelTTF::start() {
    // Sets only the amount per frame; a second start() goes on from the current value.
    value_.start(static_cast<float>(eng::director().getAnimationInterval()));
    schedule(kCountKey, [this](float) {
        const bool more = value_.step();
        setString(value_.text());
        if (!more) unschedule(kCountKey);
    });
}

void CountUpLabelTTF::countUpByExtCall() {
    // A step of 0 or a reached target returns here, so the colour stays as it was.
    if (!value_.stepBy(externalStep)) return;
    setString(value_.text());
    setColor(kSteppedColor);
}

void CountUpLabelTTF::onExit() {
    unschedule(kCountKey);
    eng::LabelTTF::onExit();
}
