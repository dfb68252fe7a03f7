/*
 * Lays out text in a bitmap font and hands the label to the renderer. Creation and text changes
 * both end in relayout(), which keeps the lines, content size and revision number in step with
 * text_. While font_ is empty, fixed metrics stand in, so the label still gets lines and a size.
 */
#include "eng/LabelBMFont.h"

#include <cmath>

#include "eng/FileUtils.h"
#include "eng/FixedTextMetrics.h"
#include "eng/Renderer.h"

namespace eng {

Ptr<LabelBMFont> LabelBMFont::create(std::string_view text, std::string_view fntFile, float width,
                                     TextHAlign alignment) {
    Ptr<LabelBMFont> l = makeRef<LabelBMFont>();
    if (!l->init()) return nullptr;
    l->setAnchorPoint({0.5f, 0.5f});
    l->text_ = text;
    l->fntFile_ = fntFile;
    // NaN, infinite, zero and negative widths are all stored as 0.
    l->width_ = std::isfinite(width) && width > 0 ? width : 0;
    l->align_ = alignment;
    if (auto source = FileUtils::getInstance().readText(fntFile)) {
        // "fonts/a.fnt" gives the folder "fonts"; a name without a slash gives an empty folder.
        size_t slash = fntFile.rfind('/');
        std::string_view folder =
            slash == std::string_view::npos ? std::string_view() : fntFile.substr(0, slash);
        l->font_ = BMFont::parse(*source, folder);
    }
    l->relayout();
    return l;
}

void LabelBMFont::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

float LabelBMFont::lineHeight() const {
    return font_ ? font_->lineHeight() : FixedTextMetrics(kFallbackSize).lineHeight();
}

std::string_view LabelBMFont::lineText(size_t i) const {
    const auto& ls = layout_.lines();
    if (i >= ls.size()) return {};
    // The lines hold offsets into text_, so the returned view must not be kept across a
    // setString().
    return std::string_view(text_).substr(ls[i].begin, ls[i].end - ls[i].begin);
}

void LabelBMFont::relayout() {
    Size box{width_, 0};
    if (font_)
        layout_.layout(text_, *font_, box, align_, TextVAlign::Top);
    else
        layout_.layout(text_, FixedTextMetrics(kFallbackSize), box, align_, TextVAlign::Top);
    setContentSize(layout_.contentSize());
    ++revision_;
}

void LabelBMFont::draw(Renderer& r) {
    r.drawText(*this, nodeToWorldTransform());
}

} // namespace eng
