// Shows its children only inside (or, inverted, outside) the shape of a stencil node.
// The stencil is held, not a child: it is positioned in this node's space, follows this node's
// lifecycle (so it may run actions) and is never found by child queries or hit tests.
#pragma once
#include "eng/Node.h"

namespace eng {

class ClippingNode : public Node {
  public:
    static Ptr<ClippingNode> create(const Ptr<Node>& stencil = nullptr);

    // Replacing the stencil of a running node ends the old one (exit and cleanup) and enters the
    // new one. The node itself cannot be its own stencil.
    void setStencil(const Ptr<Node>& stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 0-1: the stencil masks where its alpha is above this; 1 masks its whole geometry.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    // Inverted: the children show outside the stencil.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    // Without a visible stencil nothing is masked in: the children show only when inverted.
    void visit(Renderer& r) override;
    const char* kindName() const override { return "ClippingNode"; }

  private:
    Ptr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

} // namespace eng
