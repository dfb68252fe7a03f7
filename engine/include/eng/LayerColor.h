// A layer filled with one colour. Its alpha is the node's opacity, so fade actions work on it.
#pragma once
#include "eng/Scene.h"

namespace eng {

class LayerColor : public Layer {
  public:
    // Covers the director's design size.
    static Ptr<LayerColor> create(Color4B color);
    // `width` and `height` in points.
    static Ptr<LayerColor> create(Color4B color, float width, float height);

    void draw(Renderer& r) override;
    const char* kindName() const override { return "LayerColor"; }
};

} // namespace eng
