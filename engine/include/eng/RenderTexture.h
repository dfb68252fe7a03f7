// An offscreen picture that nodes are drawn into between begin() and end():
//   rt->begin(); node->visit(director().getRenderer()); rt->end();
// The renderer keeps the pixels (the headless one keeps none); this node keeps the state.
#pragma once
#include "eng/Node.h"

namespace eng {

class RenderTexture : public Node {
  public:
    // A target of width x height pixels; null unless both are positive.
    static Ptr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    // Starts drawing into the target, keeping what it holds. Ignored while already drawing.
    void begin();
    // Starts drawing into the target after clearing it to `color`.
    void beginWithClear(Color4B color);
    // Ends drawing into the target; ignored when not drawing.
    void end();
    // Clears the target to `color`; outside a pass this is a whole pass of its own.
    void clear(Color4B color);

    bool isDrawing() const { return drawing_; }
    // The last clear colour; transparent black until a clear.
    Color4B getClearColor() const { return clearColor_; }
    // Completed begin/end passes.
    unsigned getPassCount() const { return passes_; }
    const char* kindName() const override { return "RenderTexture"; }

  private:
    void start(bool clear);
    Color4B clearColor_{0, 0, 0, 0};
    bool drawing_ = false;
    unsigned passes_ = 0;
};

} // namespace eng
