// A text label in a bitmap font (.fnt). Without the font file it lays out with the fixed
// headless metrics at kFallbackSize, so a screen still gets sizes and its text.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/BMFont.h"
#include "eng/Node.h"
#include "eng/TextLayout.h"

namespace eng {

class LabelBMFont : public Node {
  public:
    static constexpr float kFallbackSize = 32; // points

    // `fntFile` is looked up along the search paths. `width` > 0 wraps the text at that many
    // points and makes it the content width. Anchored at its centre.
    static Ptr<LabelBMFont> create(std::string_view text, std::string_view fntFile, float width = 0,
                                   TextHAlign alignment = TextHAlign::Left);

    // Lays the text out again only when it differs.
    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    // The parsed font; null when the file was missing or unreadable.
    const BMFont* font() const { return font_ ? &*font_ : nullptr; }
    float lineHeight() const;

    size_t lineCount() const { return layout_.lines().size(); }
    const std::vector<TextLayout::Line>& lines() const { return layout_.lines(); }
    std::string_view lineText(size_t i) const;
    uint32_t layoutRevision() const { return revision_; }

    void draw(Renderer& r) override;
    const char* kindName() const override { return "LabelBMFont"; }
    std::string_view shownText() const override { return text_; }

  private:
    void relayout();

    std::string text_, fntFile_;
    std::optional<BMFont> font_;
    float width_ = 0;
    TextHAlign align_ = TextHAlign::Left;
    TextLayout layout_;
    uint32_t revision_ = 0;
};

} // namespace eng
