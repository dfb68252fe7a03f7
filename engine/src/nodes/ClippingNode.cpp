/*
 * Draws a node's own content through the shape of a separate stencil node. The stencil is not
 * added as a child, so the lifecycle calls are passed on to it by hand: after this node when
 * entering, before it when leaving.
 */
#include "eng/ClippingNode.h"

#include <cmath>

#include "TransformRenderer.h"

namespace eng {

Ptr<ClippingNode> ClippingNode::create(const Ptr<Node>& stencil) {
    Ptr<ClippingNode> n = makeRef<ClippingNode>();
    if (!n->init()) return nullptr;
    n->setStencil(stencil);
    return n;
}

void ClippingNode::setStencil(const Ptr<Node>& held) {
    Node* stencil = held.get();
    if (stencil == stencil_.get() || stencil == this) return;
    // The new stencil is in place before the old one's exit callbacks run, and this local
    // reference keeps the old one alive through them.
    Ptr<Node> old = std::move(stencil_);
    stencil_ = stencil;
    if (!isRunning()) return;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    if (Ptr<Node> s = stencil_) {
        s->onEnter();
        s->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // Without the isnan test, fmax would turn NaN into 0.
    alphaThreshold_ = std::isnan(threshold) ? 1.0f : std::fmin(std::fmax(threshold, 0.0f), 1.0f);
}

// The stencil's callbacks may swap the stencil: each call holds the one it started on.

void ClippingNode::onEnter() {
    Node::onEnter();
    if (Ptr<Node> s = stencil_) s->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (Ptr<Node> s = stencil_) s->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (Ptr<Node> s = stencil_) s->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (Ptr<Node> s = stencil_) s->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (Ptr<Node> s = stencil_) s->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& r) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // With no visible stencil nothing lies inside it, so plain clipping draws nothing and
        // inverted clipping draws everything.
        if (inverted_) Node::visit(r);
        return;
    }
    r.beginStencil(alphaThreshold_, inverted_);
    // Not being a child, the stencil needs this node's transform handed to it.
    TransformRenderer inHere(r, nodeToWorldTransform());
    stencil_->visit(inHere);
    r.beginClippedContent();
    Node::visit(r);
    r.endClip();
}

} // namespace eng
