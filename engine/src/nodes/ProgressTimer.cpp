#include "eng/ProgressTimer.h"

#include <cmath>
#include <numbers>

#include "TransformRenderer.h"

namespace eng {

namespace {
float unit(float v) {
    return std::isnan(v) ? 0.0f : std::fmin(std::fmax(v, 0.0f), 1.0f);
}
constexpr Color4B kMask{255, 255, 255, 255};

// The half-plane on the side of the direction `degrees` (clockwise from up) of the line through
// `center`, as a rectangle `reach` deep and twice as wide in a frame turned to that direction.
void drawHalfPlane(Renderer& r, const Affine& world, Vec2 center, float degrees, float reach) {
    float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    float s = std::sin(rad), c = std::cos(rad);
    Affine turn{s, c, -c, s, center.x, center.y}; // local +x points along the direction
    r.drawRect(world.concat(turn), Rect(0, -reach, reach, 2 * reach), kMask);
}
} // namespace

Ptr<ProgressTimer> ProgressTimer::create(const Ptr<Sprite>& sprite) {
    Ptr<ProgressTimer> t = makeRef<ProgressTimer>();
    if (!t->init()) return nullptr;
    t->setAnchorPoint({0.5f, 0.5f});
    t->setSprite(sprite.get());
    return t;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    if (!sprite_) return;
    setContentSize(sprite_->getContentSize());
    sprite_->setColor(getColor());
    sprite_->setOpacity(getOpacity());
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.0f : std::fmin(std::fmax(percent, 0.0f), 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {unit(m.x), unit(m.y)};
}
void ProgressTimer::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = {unit(rate.x), unit(rate.y)};
}

void ProgressTimer::setColor(Color3B c) {
    Node::setColor(c);
    if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

Rect ProgressTimer::barRect() const {
    const Size s = getContentSize();
    const float alpha = percentage_ / 100.0f;
    const Vec2 mid = reverse_ ? Vec2(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
    // The shown share of each axis: full where the axis does not follow the percentage.
    const float fx = 1 - barChangeRate_.x + barChangeRate_.x * alpha;
    const float fy = 1 - barChangeRate_.y + barChangeRate_.y * alpha;
    const float x0 = mid.x * (1 - fx), y0 = mid.y * (1 - fy);
    return Rect(x0 * s.width, y0 * s.height, fx * s.width, fy * s.height);
}

// A sweep of at most half a turn is the part inside two half-planes: drawn as an inverted stencil
// of the two half-planes outside it. A larger sweep is the union of two half-planes.
void ProgressTimer::drawRadialStencil(Renderer& r, const Affine& world) const {
    const Size s = getContentSize();
    const Vec2 center{midpoint_.x * s.width, midpoint_.y * s.height};
    const float reach = s.width + s.height + 1; // past every corner from any centre in the box
    const float sweep = percentage_ * 3.6f;
    const float from = reverse_ ? -sweep : 0, to = reverse_ ? 0 : sweep;
    const bool half = sweep <= 180;
    r.beginStencil(1, half);
    if (half) {
        drawHalfPlane(r, world, center, from - 90, reach);
        drawHalfPlane(r, world, center, to + 90, reach);
    } else {
        drawHalfPlane(r, world, center, to - 90, reach);
        drawHalfPlane(r, world, center, from + 90, reach);
    }
}

void ProgressTimer::draw(Renderer& r) {
    if (!sprite_ || percentage_ <= 0) return;
    const Affine world = nodeToWorldTransform();
    // Cancels the sprite's own placement, so that its content box lands on this node's box.
    TransformRenderer here(r, world.concat(sprite_->nodeToParentTransform().inverse()));
    if (percentage_ >= 100) {
        sprite_->visit(here);
        return;
    }
    if (type_ == Type::Bar) {
        r.beginStencil(1, false);
        r.drawRect(world, barRect(), kMask);
    } else {
        drawRadialStencil(r, world);
    }
    r.beginClippedContent();
    sprite_->visit(here);
    r.endClip();
}

} // namespace eng
