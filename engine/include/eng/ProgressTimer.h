// Shows part of a sprite by a percentage: a bar growing from a midpoint, or a radial sweep
// clockwise from twelve o'clock around the midpoint. The sprite is held, not a child, and is
// drawn over this node's box whatever its own position; colour and opacity pass on to it.
#pragma once
#include <cstdint>

#include "eng/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
  public:
    enum class Type : uint8_t { Radial, Bar };

    // A null sprite gives a timer that draws nothing. Anchored at its centre; radial; 0 percent.
    static Ptr<ProgressTimer> create(const Ptr<Sprite>& sprite);

    // The content size becomes the sprite's.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // 0-100, clamped; not a number reads as 0.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // Fractions of the content size, each clamped to 0-1. Bar: where the bar grows from; radial:
    // the centre of the sweep.
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar only, each 0-1: how much each axis follows the percentage (0: that axis is always full).
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Bar: grows from the mirrored midpoint; radial: sweeps counter-clockwise.
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }

    // The shown part of a bar, in this node's space.
    Rect barRect() const;

    void setColor(Color3B c) override;
    void setOpacity(uint8_t o) override;
    void draw(Renderer& r) override;
    const char* kindName() const override { return "ProgressTimer"; }
    std::string_view shownPicture() const override {
        return sprite_ ? sprite_->shownPicture() : std::string_view();
    }

  private:
    void drawRadialStencil(Renderer& r, const Affine& world) const;

    Ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

} // namespace eng
