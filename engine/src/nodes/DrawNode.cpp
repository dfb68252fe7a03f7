/*
 * Records shapes and replays them on each draw. The points of all shapes sit in one shared array,
 * and a shape holds only its start index and count, which stay right when the array grows or
 * moves. So points_ may only be appended to, or cleared together with shapes_.
 */
#include "eng/DrawNode.h"

#include <algorithm>
#include <functional>

#include "eng/Renderer.h"

namespace eng {

namespace {
Color4B faded(Color4B c, uint8_t opacity) {
    // The product is computed as int, so it cannot overflow: 128 at opacity 128 gives 16384 / 255
    // = 64.
    c.a = static_cast<uint8_t>(c.a * opacity / 255);
    return c;
}

// True when the four points are the corners of an axis-aligned rectangle, in either winding.
bool asAxisRect(std::span<const Vec2> p, Rect& out) {
    if (p.size() != 4) return false;
    // The first edge may be horizontal or vertical; the comparisons are exact, so a slightly
    // turned rectangle does not pass. (0,0), (4,0), (4,2), (0,2) passes as xFirst and gives origin
    // 0,0 and size 4 by 2.
    bool xFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool yFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!xFirst && !yFirst) return false;
    float x0 = std::min(p[0].x, p[2].x), y0 = std::min(p[0].y, p[2].y);
    out = Rect(x0, y0, std::max(p[0].x, p[2].x) - x0, std::max(p[0].y, p[2].y) - y0);
    return true;
}
} // namespace

Ptr<DrawNode> DrawNode::create() {
    Ptr<DrawNode> n = makeRef<DrawNode>();
    return n->init() ? n : nullptr;
}

void DrawNode::add(Kind kind, Color4B fill, Color4B border, float size, std::initializer_list<Vec2> pts) {
    // points_.size() is read before the insertion, so it is the index of the first new point; the
    // two statements must keep this order.
    shapes_.push_back({kind, fill, border, size, points_.size(), pts.size()});
    points_.insert(points_.end(), pts);
}

void DrawNode::drawSolidRect(Vec2 corner, Vec2 opposite, Color4B color) {
    add(Kind::Rect, color, {}, 0, {corner, opposite});
}

void DrawNode::drawPolygon(std::span<const Vec2> vertices, Color4B fill, float borderWidth, Color4B border) {
    if (vertices.size() < 3) return;
    // The vertices may be this node's own points (pointsOf), which the insertion may move.
    std::less<const Vec2*> before;
    // std::less gives a total order even for pointers into different arrays, where < promises
    // none.
    bool own = !points_.empty() && !before(vertices.data(), points_.data()) &&
               before(vertices.data(), points_.data() + points_.size());
    std::vector<Vec2> copy;
    if (own) {
        copy.assign(vertices.begin(), vertices.end());
        vertices = copy;
    }
    shapes_.push_back(
        {Kind::Polygon, fill, border, std::max(borderWidth, 0.0f), points_.size(), vertices.size()});
    points_.insert(points_.end(), vertices.begin(), vertices.end());
}

void DrawNode::drawDot(Vec2 center, float radius, Color4B color) {
    add(Kind::Dot, color, {}, radius, {center});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Color4B color) {
    add(Kind::Segment, color, {}, width, {from, to});
}

void DrawNode::clear() {
    shapes_.clear();
    points_.clear();
}

void DrawNode::draw(Renderer& r) {
    if (shapes_.empty()) return;
    const Affine world = nodeToWorldTransform();
    const uint8_t opacity = getDisplayedOpacity();
    for (const Shape& s : shapes_) {
        std::span<const Vec2> p = pointsOf(s);
        switch (s.kind) {
        case Kind::Rect: {
            // The corners may come in any order: (5,1) and (2,4) give origin 2,1 and size 3 by 3.
            float x0 = std::min(p[0].x, p[1].x), y0 = std::min(p[0].y, p[1].y);
            r.drawRect(world, Rect(x0, y0, std::max(p[0].x, p[1].x) - x0, std::max(p[0].y, p[1].y) - y0),
                       faded(s.fill, opacity));
            break;
        }
        case Kind::Dot:
            r.drawCircle(world, p[0], s.size, faded(s.fill, opacity));
            break;
        case Kind::Segment:
            r.drawLine(world, p[0], p[1], s.size, faded(s.fill, opacity));
            break;
        case Kind::Polygon: {
            Rect box;
            bool filled = asAxisRect(p, box);
            if (filled) r.drawRect(world, box, faded(s.fill, opacity));
            bool bordered = s.size > 0;
            if (filled && !bordered) break;
            Color4B c = faded(bordered ? s.border : s.fill, opacity);
            float w = bordered ? s.size : 1;
            // The modulo closes the outline: with 4 points the last edge runs from point 3 to
            // point 0.
            for (size_t i = 0; i < p.size(); ++i) r.drawLine(world, p[i], p[(i + 1) % p.size()], w, c);
            break;
        }
        }
    }
}

} // namespace eng
