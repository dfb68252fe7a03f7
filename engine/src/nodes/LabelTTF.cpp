/*
 * Lays out text at a given font size inside a box and hands the label to the renderer. Each setter
 * returns early when nothing changes; otherwise it stores the value and calls relayout(), which
 * refreshes lines, content size and revision number together. Measuring uses fixed metrics derived
 * from fontSize_ alone, so fontName_ has no effect on the layout here.
 */
#include "eng/LabelTTF.h"

#include <cmath>

#include "eng/FixedTextMetrics.h"
#include "eng/Renderer.h"

namespace eng {

namespace {
// NaN, infinity, zero and negative numbers all become 0.
float validSize(float v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}
} // namespace

Ptr<LabelTTF> LabelTTF::create(std::string_view text, std::string_view fontFile, float fontSize,
                               Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Ptr<LabelTTF> l = makeRef<LabelTTF>();
    if (!l->init()) return nullptr;
    l->setAnchorPoint({0.5f, 0.5f});
    l->text_ = text;
    l->fontName_ = fontFile;
    l->fontSize_ = validSize(fontSize);
    l->box_ = {validSize(dimensions.width), validSize(dimensions.height)};
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    return l;
}

void LabelTTF::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontSize(float size) {
    // Cleaned before the comparison: NaN equals nothing, so a raw NaN would force a new layout on
    // each call.
    size = validSize(size);
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void LabelTTF::setDimensions(Size box) {
    box = {validSize(box.width), validSize(box.height)};
    if (box == box_) return;
    box_ = box;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    relayout();
}

std::string_view LabelTTF::lineText(size_t i) const {
    const auto& ls = layout_.lines();
    if (i >= ls.size()) return {};
    // A view into text_, good only until the text changes.
    return std::string_view(text_).substr(ls[i].begin, ls[i].end - ls[i].begin);
}

float LabelTTF::lineHeight() const {
    return FixedTextMetrics(fontSize_).lineHeight();
}

void LabelTTF::relayout() {
    layout_.layout(text_, FixedTextMetrics(fontSize_), box_, hAlign_, vAlign_);
    setContentSize(layout_.contentSize());
    ++revision_;
}

void LabelTTF::draw(Renderer& r) {
    r.drawText(*this, nodeToWorldTransform());
}

} // namespace eng
