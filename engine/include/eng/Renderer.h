// What the scene graph asks of a drawing backend. The headless renderer draws nothing.
#pragma once
#include <string_view>

#include "eng/Types.h"

namespace eng {

class Node;

// One textured quad: the picture's sub-rectangle `source` drawn over `size` points with `world`.
struct QuadDraw {
    std::string_view texture; // picture file name as found along the search paths
    Rect source;              // in the picture's pixels, origin top left
    bool rotated = false;     // the frame is stored rotated by 90 degrees in its sheet
    Size size;                // in points, origin bottom left of the node
    Vec2 offset;              // where the quad's bottom left sits inside the node
    Affine world;
    Color3B color;
    uint8_t opacity = 255;
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Normal;
    TextureFilter filter = TextureFilter::Linear;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // False when visiting the tree is pointless (headless): the director then skips the draw pass.
    virtual bool wantsDraw() const { return true; }
    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void drawQuad(const QuadDraw&) {}
    virtual void drawRect(const Affine& /*world*/, Rect /*local*/, Color4B) {}
    virtual void drawLine(const Affine& /*world*/, Vec2 /*from*/, Vec2 /*to*/, float /*width*/, Color4B) {}
    virtual void drawCircle(const Affine& /*world*/, Vec2 /*center*/, float /*radius*/, Color4B) {}
    // Text of a label; the backend lays it out in the label's content box.
    virtual void drawText(const Node& /*label*/, const Affine& /*world*/) {}
    // Opacity multiplier for a whole subtree (transitions).
    virtual void pushGroupOpacity(uint8_t) {}
    virtual void popGroupOpacity() {}
    // Clipping: the stencil subtree is drawn first, then the content is drawn inside (or outside) it.
    virtual void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) {}
    virtual void beginClippedContent() {}
    virtual void endClip() {}
    // Offscreen targets of render textures, identified by the node.
    virtual void beginTarget(const Node& /*target*/, Size, Color4B /*clear*/, bool /*clear*/) {}
    virtual void endTarget(const Node& /*target*/) {}
};

class HeadlessRenderer : public Renderer {
  public:
    bool wantsDraw() const override { return false; }
};

} // namespace eng
