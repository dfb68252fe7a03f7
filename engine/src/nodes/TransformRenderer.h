// Forwards every drawing call to another renderer with one transform applied before each world
// transform. Draws a node that is held but not parented (a clipping stencil, a progress
// timer's sprite) in its holder's space. Lives on the stack for one visit.
#pragma once
#include "eng/Renderer.h"

namespace eng {

class TransformRenderer final : public Renderer {
  public:
    TransformRenderer(Renderer& target, const Affine& pre) : target_(target), pre_(pre) {}

    bool wantsDraw() const override { return target_.wantsDraw(); }
    void drawQuad(const QuadDraw& q) override {
        QuadDraw moved = q;
        moved.world = pre_.concat(q.world);
        target_.drawQuad(moved);
    }
    void drawRect(const Affine& world, Rect local, Color4B c) override {
        target_.drawRect(pre_.concat(world), local, c);
    }
    void drawLine(const Affine& world, Vec2 from, Vec2 to, float width, Color4B c) override {
        target_.drawLine(pre_.concat(world), from, to, width, c);
    }
    void drawCircle(const Affine& world, Vec2 center, float radius, Color4B c) override {
        target_.drawCircle(pre_.concat(world), center, radius, c);
    }
    void drawText(const Node& label, const Affine& world) override {
        target_.drawText(label, pre_.concat(world));
    }
    void pushGroupOpacity(uint8_t o) override { target_.pushGroupOpacity(o); }
    void popGroupOpacity() override { target_.popGroupOpacity(); }
    void beginStencil(float threshold, bool inverted) override { target_.beginStencil(threshold, inverted); }
    void beginClippedContent() override { target_.beginClippedContent(); }
    void endClip() override { target_.endClip(); }
    void beginTarget(const Node& t, Size s, Color4B c, bool clear) override {
        target_.beginTarget(t, s, c, clear);
    }
    void endTarget(const Node& t) override { target_.endTarget(t); }

  private:
    Renderer& target_;
    Affine pre_;
};

} // namespace eng
