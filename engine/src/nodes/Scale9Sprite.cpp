/*
 * Draws a picture stretched to the node's size in a grid of three by three slices, so that corners
 * keep their size while edges and centre stretch. The factories all end in
 * createWithSpriteFrame(), which refuses a null frame, so draw() can use frame_ unchecked. draw()
 * cuts the picture along the cap insets, works out where each slice lands and sends one quad per
 * visible slice.
 */
#include "eng/Scale9Sprite.h"

#include <algorithm>

#include "eng/AssetCatalog.h"
#include "eng/Renderer.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

Ptr<Scale9Sprite> Scale9Sprite::create(std::string_view file, Rect capInsets) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    if (!tex) return nullptr;
    Size px = tex->getPixelSize();
    return createWithSpriteFrame(SpriteFrame::create(tex.get(), Rect(0, 0, px.width, px.height)), capInsets);
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(std::string_view name, Rect capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrame(name), capInsets);
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame, Rect capInsets) {
    if (!frame) return nullptr;
    Ptr<Scale9Sprite> s = makeRef<Scale9Sprite>();
    if (!s->init()) return nullptr;
    s->frame_ = frame;
    s->insets_ = capInsets;
    s->setContentSize(frame->getRect().size);
    return s;
}

void Scale9Sprite::draw(Renderer& r) {
    // The size is that of the upright picture even when the frame is rotated; on the sheet it then
    // covers h across and w down.
    const Rect pic = frame_->getRect();
    const float w = pic.size.width, h = pic.size.height;
    if (w <= 0 || h <= 0) return;
    Rect in = insets_;
    // Without usable insets the picture is cut into thirds: a width of 90 gives 30, 30 and 30.
    if (in.size.width <= 0 || in.size.height <= 0) in = Rect(w / 3, h / 3, w / 3, h / 3);
    // Keep the centre slice inside the picture.
    float l = std::clamp(in.origin.x, 0.0f, w), t = std::clamp(in.origin.y, 0.0f, h);
    float cw = std::clamp(in.size.width, 0.0f, w - l), ch = std::clamp(in.size.height, 0.0f, h - t);
    // The three parts add up to the whole: a centre at 10, 20 wide, in a picture 60 wide gives 10,
    // 20 and 30.
    const float srcW[3] = {l, cw, w - l - cw}, srcH[3] = {t, ch, h - t - ch}; // rows from the top
    const float srcX[3] = {0, l, l + cw}, srcY[3] = {0, t, t + ch};

    const Size target = getContentSize();
    float fixedW = srcW[0] + srcW[2], fixedH = srcH[0] + srcH[2];
    // When the target is narrower than both fixed columns, they shrink together: columns of 10 and
    // 30 in a target of 20 become 5 and 15, and the centre gets nothing.
    float kx = fixedW > target.width ? (fixedW > 0 ? target.width / fixedW : 0) : 1;
    float ky = fixedH > target.height ? (fixedH > 0 ? target.height / fixedH : 0) : 1;
    float dstW[3] = {srcW[0] * kx, 0, srcW[2] * kx}, dstH[3] = {srcH[0] * ky, 0, srcH[2] * ky};
    dstW[1] = std::max(0.0f, target.width - dstW[0] - dstW[2]);
    dstH[1] = std::max(0.0f, target.height - dstH[0] - dstH[2]);
    const float dstX[3] = {0, dstW[0], dstW[0] + dstW[1]};
    // Node space is y up: the top row sits highest.
    const float dstY[3] = {dstH[1] + dstH[2], dstH[2], 0};

    QuadDraw q = lookQuad();
    q.texture = frame_->getTextureName();
    q.rotated = frame_->isRotated();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty slices are skipped, as when an inset touches the picture's edge.
            if (srcW[col] <= 0 || srcH[row] <= 0 || dstW[col] <= 0 || dstH[row] <= 0) continue;
            // A rotated frame holds the picture turned a quarter clockwise: picture x runs down
            // the sheet and picture y runs right to left.
            if (q.rotated)
                q.source = Rect(pic.origin.x + h - srcY[row] - srcH[row], pic.origin.y + srcX[col], srcW[col],
                                srcH[row]);
            else
                q.source = Rect(pic.origin.x + srcX[col], pic.origin.y + srcY[row], srcW[col], srcH[row]);
            q.size = Size(dstW[col], dstH[row]);
            // Mirroring the whole is mirroring each slice in place and the slices' places.
            Vec2 at(dstX[col], dstY[row]);
            // In a target 100 wide, a slice 10 wide at 0 moves to 90.
            if (q.flipX) at.x = target.width - at.x - dstW[col];
            if (q.flipY) at.y = target.height - at.y - dstH[row];
            q.offset = at;
            r.drawQuad(q);
        }
    }
}

} // namespace eng
