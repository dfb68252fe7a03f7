// A text label in a TrueType font. Headless metrics come from FixedTextMetrics, so sizes and
// wrapping are the same everywhere; the drawing backend rasterises the laid-out lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "eng/Node.h"
#include "eng/TextLayout.h"

namespace eng {

class LabelTTF : public Node {
  public:
    struct Shadow {
        bool enabled = false;
        Vec2 offset;         // points
        uint8_t opacity = 0; // 0-255
        float blur = 0;      // points
    };
    struct Outline {
        bool enabled = false;
        float width = 0; // points
        Color3B color;
    };

    // `fontSize` in points. `dimensions` is the box the text wraps in; a side of 0 follows the
    // text. Anchored at its centre.
    static Ptr<LabelTTF> create(std::string_view text, std::string_view fontFile, float fontSize,
                                Size dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                                TextVAlign vAlign = TextVAlign::Top);

    // Lays the text out again only when it differs.
    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    void setFontName(std::string_view fontFile) { fontName_ = fontFile; }
    const std::string& getFontName() const { return fontName_; }
    // Points; negative or not finite reads as 0.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(Size box);
    Size getDimensions() const { return box_; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return vAlign_; }

    void enableShadow(Vec2 offset, uint8_t opacity, float blur) { shadow_ = {true, offset, opacity, blur}; }
    void disableShadow() { shadow_.enabled = false; }
    const Shadow& getShadow() const { return shadow_; }
    void enableOutline(Color3B color, float width) { outline_ = {true, width, color}; }
    void disableOutline() { outline_.enabled = false; }
    const Outline& getOutline() const { return outline_; }

    // The laid-out lines, placed in the content box (origin bottom left).
    size_t lineCount() const { return layout_.lines().size(); }
    const std::vector<TextLayout::Line>& lines() const { return layout_.lines(); }
    std::string_view lineText(size_t i) const;
    float lineHeight() const;
    // Grows by one at each relayout: a backend may keep its rasterised text until it changes.
    uint32_t layoutRevision() const { return revision_; }

    void draw(Renderer& r) override;
    const char* kindName() const override { return "LabelTTF"; }
    std::string_view shownText() const override { return text_; }

  private:
    void relayout();

    std::string text_, fontName_;
    float fontSize_ = 0;
    Size box_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Shadow shadow_;
    Outline outline_;
    TextLayout layout_;
    uint32_t revision_ = 0;
};

} // namespace eng
