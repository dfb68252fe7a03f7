/*
 * Shows a whole texture, a part of one, or a sprite frame that may be rotated and trimmed on its
 * sheet. Creation and picture changes go through showPicture() or showFrame(), which replace
 * texture, rectangle, rotation, trim and content size as one set. When frame_ is set it decides
 * the names and texture that draw() uses; otherwise texture_ does. A missing picture makes the
 * factories return null and leaves an existing sprite as it was.
 */
#include "eng/Sprite.h"

#include "eng/AssetCatalog.h"
#include "eng/Renderer.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

namespace {
Rect wholePicture(const Texture* t) {
    return Rect(0, 0, t->getPixelSize().width, t->getPixelSize().height);
}
} // namespace

Ptr<Sprite> Sprite::create() {
    Ptr<Sprite> s = makeRef<Sprite>();
    return s->init() ? s : nullptr;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

Ptr<Sprite> Sprite::create(std::string_view file) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    // A failed lookup passes on null, which createWithTexture() answers with null.
    return createWithTexture(tex.get());
}

Ptr<Sprite> Sprite::create(std::string_view file, Rect rect) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    return createWithTexture(tex.get(), rect);
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, wholePicture(texture));
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture, Rect rect) {
    if (!texture) return nullptr;
    Ptr<Sprite> s = create();
    if (s) s->showPicture(texture, rect);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(std::string_view name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrame(name));
}

Ptr<Sprite> Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame) {
    if (!frame) return nullptr;
    Ptr<Sprite> s = create();
    if (s) s->showFrame(frame);
    return s;
}

bool Sprite::setTexture(std::string_view file) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    if (!tex) return false;
    showPicture(tex.get(), wholePicture(tex.get()));
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture) showPicture(texture, wholePicture(texture));
}

bool Sprite::setSpriteFrame(std::string_view name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrame(name);
    if (!frame) return false;
    showFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) showFrame(frame);
}

void Sprite::setTextureRect(Rect rect) {
    // Only the area changes: texture_ and frame_ stay, while rotation and trim are reset because
    // they belonged to the old rectangle.
    rect_ = rect;
    rotated_ = false;
    trimOffset_ = Vec2();
    originalSize_ = rect.size;
    setContentSize(rect.size);
}

void Sprite::showPicture(Texture* texture, Rect rect) {
    // The old frame must go, or textureName(), shownPicture() and draw() would still prefer it to
    // the new texture.
    frame_.reset();
    texture_ = texture;
    setTextureRect(rect);
}

void Sprite::showFrame(SpriteFrame* frame) {
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    trimOffset_ = frame->getOffset();
    originalSize_ = frame->getOriginalSize();
    // The content size is the untrimmed one, so frames trimmed differently from equal originals
    // keep the node's box and anchor steady.
    setContentSize(originalSize_);
}

Ptr<SpriteFrame> Sprite::getDisplayFrame() const {
    if (!hasPicture()) return nullptr;
    // Built from the sprite's current fields rather than returned from frame_, so a rectangle set
    // by setTextureRect() is included.
    return SpriteFrame::create(std::string(shownPicture()), std::string(textureName()), texture_, rect_,
                               rotated_, trimOffset_, originalSize_);
}

std::string_view Sprite::textureName() const {
    if (frame_) return frame_->getTextureName();
    if (texture_) return texture_->getName();
    return {};
}

// For a frame this is the frame's own name, while textureName() gives the sheet's; for a plain
// texture the two agree.
std::string_view Sprite::shownPicture() const {
    if (frame_) return frame_->getName();
    if (texture_) return texture_->getName();
    return {};
}

void Sprite::draw(Renderer& r) {
    std::string_view name = textureName();
    if (name.empty()) return;
    // A loose picture is drawn from the file it was found in, which may be one chosen in its place.
    if (!frame_ && texture_ && !texture_->getFullPath().empty()) name = texture_->getFullPath();
    QuadDraw q = lookQuad();
    q.texture = name;
    // The filter comes from the same source as the name, frame first.
    if (const Texture* t = frame_ ? frame_->getTexture() : texture_.get()) q.filter = t->getFilter();
    q.source = rect_;
    q.rotated = rotated_;
    // Only the trimmed part is drawn, though the node's box is originalSize_.
    q.size = rect_.size;
    // A trimmed frame sits inside the untrimmed box; flipping mirrors its place too.
    Vec2 off((originalSize_.width - rect_.size.width) / 2 + trimOffset_.x,
             (originalSize_.height - rect_.size.height) / 2 + trimOffset_.y);
    // For an original 100 wide, a part 60 wide and a trim offset of 10, off.x is 20 + 10 = 30;
    // flipped it becomes 100 - 30 - 60 = 10.
    if (isFlipX()) off.x = originalSize_.width - off.x - rect_.size.width;
    if (isFlipY()) off.y = originalSize_.height - off.y - rect_.size.height;
    q.offset = off;
    r.drawQuad(q);
}

} // namespace eng
