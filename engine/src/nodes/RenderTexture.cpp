#include "eng/RenderTexture.h"

#include "eng/Director.h"

namespace eng {

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Ptr<RenderTexture> rt = makeRef<RenderTexture>();
    if (!rt->init()) return nullptr;
    rt->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return rt;
}

void RenderTexture::start(bool clear) {
    if (drawing_) return;
    drawing_ = true;
    director().getRenderer().beginTarget(*this, getContentSize(), clearColor_, clear);
}

void RenderTexture::begin() {
    start(false);
}

void RenderTexture::beginWithClear(Color4B color) {
    if (drawing_) return;
    clearColor_ = color;
    start(true);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    ++passes_;
    director().getRenderer().endTarget(*this);
}

void RenderTexture::clear(Color4B color) {
    // Inside a pass the clear restarts it, so what was drawn before is wiped and drawing goes on.
    bool wasDrawing = drawing_;
    end();
    beginWithClear(color);
    if (!wasDrawing) end();
}

RenderTexture::~RenderTexture() {
    // The renderer must not keep drawing into a target that is gone.
    if (drawing_)
        if (Director* d = Director::current()) d->getRenderer().endTarget(*this);
}

} // namespace eng
