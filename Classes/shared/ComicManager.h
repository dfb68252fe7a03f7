// The strip of comic panels of one screen: new panels are placed above the top edge, then the
// whole strip drops by the new row's height. Panels far below the screen leave the layer at the
// next drop; the stack keeps every panel until it is released with its screen.
#pragma once
#include <string_view>
#include <vector>

#include "eng/Node.h"
#include "eng/Ref.h"
#include "shared/SpriteComa.h"

class ComicManager : public eng::Ref {
  public:
    // Panels at this height or lower are taken off the layer instead of dropping.
    static constexpr float kOffScreenY = -480;
    static constexpr int kAttackDepth = 5;
    static constexpr int kDamageDepth = 10;
    static constexpr int kCaptionDepth = 15;
    static constexpr float kCaptionDrop = 260;

    // `layer` is not retained: its screen owns this stack.
    static eng::Ptr<ComicManager> create(eng::Node* layer);

    // Nothing for a null panel.
    void addComa(const eng::Ptr<SpriteComa>& panel, int z = kAttackDepth);
    void allDown(float delay, float distance);
    // A caption panel with the text above the top edge, then a drop of one caption row.
    void addTerop(std::string_view text, float delay);

    const std::vector<eng::Ptr<SpriteComa>>& panels() const { return panels_; }

  private:
    explicit ComicManager(eng::Node* layer) : layer_(layer) {}
    eng::Node* layer_;
    std::vector<eng::Ptr<SpriteComa>> panels_;
};
