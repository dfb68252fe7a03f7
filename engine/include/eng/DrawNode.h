// Simple shapes drawn in the node's space: filled rectangles and polygons, dots, line segments.
// Shapes stay until clear(); drawing them allocates nothing.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "eng/Node.h"

namespace eng {

class DrawNode : public Node {
  public:
    enum class Kind : uint8_t { Rect, Polygon, Dot, Segment };
    struct Shape {
        Kind kind;
        Color4B fill;
        Color4B border;   // polygons only
        float size = 0;   // dot radius, segment width, polygon border width; points
        size_t first = 0; // index of the first point in points()
        size_t count = 0; // rect 2 (corners), polygon n, dot 1 (centre), segment 2
    };

    static Ptr<DrawNode> create();

    // Any two opposite corners.
    void drawSolidRect(Vec2 corner, Vec2 opposite, Color4B color);
    // A filled polygon with an optional border (`borderWidth` 0: none). Fewer than 3 points: ignored.
    void drawPolygon(std::span<const Vec2> vertices, Color4B fill, float borderWidth = 0,
                     Color4B border = {});
    void drawDot(Vec2 center, float radius, Color4B color);
    void drawSegment(Vec2 from, Vec2 to, float width, Color4B color);
    void clear();

    const std::vector<Shape>& shapes() const { return shapes_; }
    const std::vector<Vec2>& points() const { return points_; }
    std::span<const Vec2> pointsOf(const Shape& s) const { return {points_.data() + s.first, s.count}; }

    // Colours are multiplied by the displayed opacity. The renderer fills rectangles only: a
    // polygon that is an axis-aligned rectangle is filled, any other shows its outline (the
    // border when it has one, else a 1-point line in the fill colour).
    void draw(Renderer& r) override;
    const char* kindName() const override { return "DrawNode"; }

  private:
    void add(Kind kind, Color4B fill, Color4B border, float size, std::initializer_list<Vec2> pts);

    std::vector<Shape> shapes_;
    std::vector<Vec2> points_;
};

} // namespace eng
