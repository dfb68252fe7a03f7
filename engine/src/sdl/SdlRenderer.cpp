/*
 * Draws the engine's scene, whose y axis points up, through SDL's 2D renderer, with opacity
 * groups, clips and render textures nested as a stack of layers. A drawing call is dropped while
 * discard_ is positive, recorded while recording_ is set, and otherwise turned into pixel vertices
 * in the shared vertices_ array and sent to SDL by geometry(). Layers that redirect drawing save
 * the state they replace, and popLayer() restores it and composites the result, so calls must
 * nest. A clip runs through beginStencil, beginClippedContent and endClip in that order.
 * beginFrame and endFrame close whatever is still open.
 */
#include "eng/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "SdlPictureCache.h"
#include "SdlTextCache.h"
#include "eng/Director.h"
#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/Utf8.h"

namespace eng {

namespace {

// Two triangles that share the diagonal from vertex 0 to vertex 2, in the vertex order of
// quadVertices().
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Four triangles around vertex 4, the centre that drawQuad() adds to the four corners.
constexpr int kFanIndices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
constexpr int kCircleSegments = 32;
// vertices_ gets this size once, in the constructor. A circle needs 33 vertices, the centre and 32
// on the rim; a shape with more than 40 needs a larger value here.
constexpr int kMaxVertices = kCircleSegments + 8;
constexpr int kMaxTargetSide = 8192;
constexpr float kAxisEpsilon = 1e-4f;

// Triangle i joins the centre, vertex 0, to rim vertices 1 + i and the next one. For i = 31 the
// modulo gives 1 + 32 % 32 = 1, which closes the circle.
constexpr std::array<int, kCircleSegments * 3> makeCircleIndices() {
    std::array<int, kCircleSegments * 3> out{};
    for (int i = 0; i < kCircleSegments; ++i) {
        out[i * 3] = 0;
        out[i * 3 + 1] = 1 + i;
        out[i * 3 + 2] = 1 + (i + 1) % kCircleSegments;
    }
    return out;
}
constexpr std::array<int, kCircleSegments* 3> kCircleIndices = makeCircleIndices();

// Placeholder boxes: a muted fill with a light border, tinted by the sprite's colour.
constexpr Color3B kPlaceholderFill{70, 78, 104};
constexpr Color3B kPlaceholderBorder{190, 196, 220};

// Multiplies two values where 255 stands for one. The product is computed as int, so 255 * 255
// does not overflow, and the result is cut down: 200 and 128 give 100.
uint8_t mul(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}
SDL_Color toSdl(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}
// Tests the off-diagonal terms. A quarter turn also maps rectangles to rectangles but has large b
// and c, so it is not accepted and its clip takes the mask path.
bool axisAligned(const Affine& m) {
    return std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fallbackFont)
    : sdl_(renderer), pictures_(std::make_unique<SdlPictureCache>(renderer)),
      text_(std::make_unique<SdlTextCache>(renderer, std::move(fallbackFont))) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    vertices_.resize(kMaxVertices);
    layers_.reserve(16);
    stencil_.reserve(16);
    // Masks multiply the content by the stencil's alpha where the driver takes custom blending.
    auto mask =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The reverse of the mask: content under stencil alpha 255 is multiplied by 0, and content
    // under alpha 0 stays as it is.
    auto inverse = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Whether a driver takes a custom blend mode shows when the mode is set on a texture, so a
    // throwaway one is used. Both modes must be accepted before gpuMask_ is set, and combineMask()
    // tests that field to pick its path.
    if (SDL_Texture* probe =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        if (SDL_SetTextureBlendMode(probe, mask) == 0 && SDL_SetTextureBlendMode(probe, inverse) == 0) {
            gpuMask_ = static_cast<int>(mask);
            gpuMaskInverted_ = static_cast<int>(inverse);
        }
        SDL_DestroyTexture(probe);
    }
}

// Layers are closed first, while the pooled and target textures they refer to still exist. The
// SDL_Renderer must still be alive here.
SdlRenderer::~SdlRenderer() {
    closeAll();
    for (Pooled& p : pool_) SDL_DestroyTexture(p.texture);
    for (auto& [node, t] : targets_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

// Null when beginTarget() has not run for the node or its texture could not be created.
// beginTarget() replaces the texture when the size changes, so the pointer should not be kept
// across that call.
SDL_Texture* SdlRenderer::targetTexture(const Node& target) const {
    auto it = targets_.find(&target);
    return it == targets_.end() ? nullptr : it->second.texture;
}

// --- frame and target state ---

void SdlRenderer::beginFrame() {
    // Before the target is read: popping a leftover layer may bind another one.
    closeAll();
    // A caller may have bound its own texture; the frame then goes there and takes its size from
    // it.
    target_ = SDL_GetRenderTarget(sdl_);
    if (target_)
        SDL_QueryTexture(target_, nullptr, nullptr, &targetW_, &targetH_);
    else
        SDL_GetRendererOutputSize(sdl_, &targetW_, &targetH_);
    const Director& d = director();
    const Size design = d.getDesignSize();
    float top = 0;
    if (fixedScale_) {
        view_.scale = *fixedScale_;
        view_.ox = 0;
    } else {
        view_.scale = d.getViewScale();
        Vec2 off = d.getViewOffset();
        view_.ox = off.x;
        top = off.y;
    }
    // The pixel row of world y = 0, from which toPixels() subtracts. With a design height of 320,
    // scale 2 and top 10 it is 650, and world y = 320 lands on row 10.
    view_.oy = top + design.height * view_.scale;
    clip_ = {};
    applyClip();
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    // Show-all: nothing is drawn over the letterbox.
    clip_ = {true, static_cast<int>(std::lround(view_.ox)), static_cast<int>(std::lround(top)),
             static_cast<int>(std::lround(design.width * view_.scale)),
             static_cast<int>(std::lround(design.height * view_.scale))};
    applyClip();
}

void SdlRenderer::endFrame() {
    // A group left open is composited here, so its content still reaches the frame.
    closeAll();
    text_->endFrame();
}

// Target changes go through here, so that target_, which save() copies into layers, agrees with
// SDL.
void SdlRenderer::bind(SDL_Texture* target) {
    SDL_SetRenderTarget(sdl_, target);
    target_ = target;
    applyClip(); // SDL resets the clip rectangle with the target
}

void SdlRenderer::applyClip() {
    if (clip_.on) {
        SDL_Rect r{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(sdl_, &r);
    } else {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
}

// Must run before the caller changes any of these fields, since popLayer() restores from this
// copy.
void SdlRenderer::save(Layer& layer) const {
    layer.savedTarget = target_;
    layer.savedView = view_;
    layer.savedClip = clip_;
    layer.savedW = targetW_;
    layer.savedH = targetH_;
    layer.savedDiscard = discard_;
    layer.savedRecording = recording_;
}

// Hands out a pooled texture of exactly this size, or creates one; null if SDL cannot. A reused
// texture still holds its old pixels, so callers clear it after binding. Textures in use are kept
// whatever their size.
SDL_Texture* SdlRenderer::acquire(int w, int h) {
    for (Pooled& p : pool_) {
        if (!p.inUse && p.width == w && p.height == h) {
            p.inUse = true;
            return p.texture;
        }
    }
    // The output changed size: free targets of the old size are of no more use.
    std::erase_if(pool_, [&](const Pooled& p) {
        // The predicate also destroys the texture, so an entry leaves the pool together with what
        // it owns.
        if (p.inUse || (p.width == w && p.height == h)) return false;
        SDL_DestroyTexture(p.texture);
        return true;
    });
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    pool_.push_back({t, w, h, true});
    return t;
}

// The texture stays in the pool for the next acquire() of its size. A null pointer matches no
// entry.
void SdlRenderer::release(SDL_Texture* t) {
    for (Pooled& p : pool_)
        if (p.texture == t) p.inUse = false;
}

// Works on whatever target is bound. Alpha has to be 0 because the layer is later blended or
// masked by its alpha.
void SdlRenderer::clearTransparent() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
}

// Copies a layer over the whole bound target, which has the same size, so pixels map one to one.
// The alpha modulation is reset because the texture goes back to the pool and may next serve as a
// mask.
void SdlRenderer::compositeWhole(SDL_Texture* t, uint8_t alpha) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_RenderCopy(sdl_, t, nullptr, nullptr);
    SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderer::compositeRegion(SDL_Texture* t, int x, int y, int w, int h) {
    // Source and destination are the same rectangle, as a layer uses the pixel coordinates of the
    // target below it.
    SDL_Rect r{x, y, w, h};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(sdl_, t, &r, &r);
}

void SdlRenderer::popLayer() {
    // Copied out, since the entry is gone from the stack while the cases below still use it.
    Layer l = layers_.back();
    layers_.pop_back();
    switch (l.kind) {
    case LayerKind::Pass:
    case LayerKind::Ignored:
        break;
    case LayerKind::Skip:
        --discard_;
        break;
    case LayerKind::Stencil:
        // Reached when a stencil is closed without beginClippedContent(): its recorded shapes are
        // discarded.
        recording_ = false;
        stencil_.clear();
        break;
    case LayerKind::Scissor:
        clip_ = l.savedClip;
        applyClip();
        break;
    case LayerKind::Mask:
        // Both textures must stay reserved until they have been combined.
        combineMask(l);
        release(l.first);
        release(l.second);
        break;
    case LayerKind::Group:
        // The layer is drawn onto the target below, so that one is bound first. View and clip were
        // not changed by the group and need no restoring.
        bind(l.savedTarget);
        compositeWhole(l.first, l.opacity);
        release(l.first);
        break;
    case LayerKind::Target:
        // The clip must be back before bind(), which applies clip_ to the target it selects.
        view_ = l.savedView;
        clip_ = l.savedClip;
        targetW_ = l.savedW;
        targetH_ = l.savedH;
        discard_ = l.savedDiscard;
        recording_ = l.savedRecording;
        bind(l.savedTarget);
        break;
    }
}

void SdlRenderer::closeAll() {
    while (!layers_.empty()) popLayer();
    // With the stack empty, no mode may survive: a leftover discard_ or recording_ would swallow
    // later draws.
    recording_ = false;
    solidStencil_ = false;
    tracking_ = false;
    discard_ = 0;
    stencil_.clear();
}

// --- group opacity ---

void SdlRenderer::pushGroupOpacity(uint8_t opacity) {
    Layer l;
    // A layer is pushed even when there is nothing to do, so that the matching popGroupOpacity()
    // finds one to remove. Group opacity has no effect on shapes recorded for a stencil.
    if (recording_ || discard_ > 0 || opacity == 255) {
        layers_.push_back(l);
        return;
    }
    if (opacity == 0) {
        // A fully transparent group needs no texture; its draws are dropped until the pop lowers
        // discard_ again.
        l.kind = LayerKind::Skip;
        ++discard_;
        layers_.push_back(l);
        return;
    }
    save(l);
    // Drawing the group into its own texture lets opacity apply once to the finished picture: two
    // overlapping opaque quads at opacity 128 do not show through each other. If no texture is
    // available, the group is drawn directly at full opacity.
    l.first = acquire(targetW_, targetH_);
    if (l.first) {
        l.kind = LayerKind::Group;
        l.opacity = opacity;
        bind(l.first);
        clearTransparent();
    }
    layers_.push_back(l);
}

void SdlRenderer::popGroupOpacity() {
    if (layers_.empty()) return;
    LayerKind k = layers_.back().kind;
    // Other kinds on top belong to a clip or render texture still open inside the group, and
    // popping them here would unbalance the stack.
    if (k == LayerKind::Pass || k == LayerKind::Skip || k == LayerKind::Group) popLayer();
}

// --- clipping ---

void SdlRenderer::beginStencil(float alphaThreshold, bool inverted) {
    Layer l;
    if (discard_ > 0 || recording_) {
        l.kind = LayerKind::Ignored; // a clip inside a stencil adds its shapes to the outer one
        layers_.push_back(l);
        return;
    }
    // Shapes are recorded rather than drawn, because the choice between scissor and mask in
    // beginClippedContent() depends on the full list.
    l.kind = LayerKind::Stencil;
    l.threshold = alphaThreshold;
    l.inverted = inverted;
    layers_.push_back(l);
    stencil_.clear();
    recording_ = true;
}

// A text command holds a pointer to its label, so the node must live until beginClippedContent()
// has replayed the list.
void SdlRenderer::recordStencil(const StencilCommand& c) {
    stencil_.push_back(c);
}

// One opaque axis-aligned rectangle (a scroll view, a bar) clips with the scissor alone.
bool SdlRenderer::scissorFor(const StencilCommand& c, float threshold, ClipState& out) const {
    Affine world;
    Rect r;
    if (c.kind == StencilCommand::Kind::Rect) {
        // The rectangle's alpha must exceed the threshold: at 0.5 the limit is 127.5, so alpha 128
        // clips with the scissor and 127 does not.
        float need = threshold >= 1 ? 0 : threshold * 255;
        if (c.color.a <= need) return false;
        world = c.world;
        r = c.rect;
    } else if (c.kind == StencilCommand::Kind::Quad && threshold >= 1) {
        // A picture's alpha can vary from pixel to pixel, so a quad counts as a plain rectangle
        // only at threshold 1, where alpha is ignored.
        world = c.quad.world;
        r = Rect(c.quad.offset.x, c.quad.offset.y, c.quad.size.width, c.quad.size.height);
    } else {
        return false;
    }
    if (!axisAligned(world)) return false;
    float x0, y0, x1, y1;
    toPixels(world, r.origin, x0, y0);
    toPixels(world, {r.maxX(), r.maxY()}, x1, y1);
    // Which corner comes first depends on the y flip and on mirrored transforms, so the edges are
    // sorted before rounding to whole pixels.
    int left = static_cast<int>(std::lround(std::min(x0, x1))),
        right = static_cast<int>(std::lround(std::max(x0, x1)));
    int top = static_cast<int>(std::lround(std::min(y0, y1))),
        bottom = static_cast<int>(std::lround(std::max(y0, y1)));
    out = {true, left, top, right - left, bottom - top};
    return true;
}

void SdlRenderer::beginClippedContent() {
    // A nested clip has an Ignored layer on top and returns here, which leaves the outer stencil
    // recording.
    if (layers_.empty() || layers_.back().kind != LayerKind::Stencil) return;
    Layer& l = layers_.back();
    recording_ = false;
    // A stencil without shapes lets nothing through, or everything when inverted.
    if (stencil_.empty()) {
        if (l.inverted) {
            l.kind = LayerKind::Pass;
        } else {
            l.kind = LayerKind::Skip;
            ++discard_;
        }
        return;
    }
    ClipState sc;
    if (!l.inverted && stencil_.size() == 1 && scissorFor(stencil_[0], l.threshold, sc)) {
        stencil_.clear();
        // A nested clip may not show more than the one around it, so the two are intersected. A
        // scissor from 10 to 110 inside a clip from 50 to 150 leaves 50 to 110.
        ClipState cur = clip_.on ? clip_ : ClipState{true, 0, 0, targetW_, targetH_};
        int x0 = std::max(sc.x, cur.x), y0 = std::max(sc.y, cur.y);
        int x1 = std::min(sc.x + sc.w, cur.x + cur.w), y1 = std::min(sc.y + sc.h, cur.y + cur.h);
        if (x1 <= x0 || y1 <= y0) {
            // Nothing is visible, so the content is dropped instead of being sent to SDL with an
            // empty rectangle.
            l.kind = LayerKind::Skip;
            ++discard_;
            return;
        }
        // Taken before clip_ changes, so that popLayer() gets the outer clip back.
        save(l);
        l.kind = LayerKind::Scissor;
        clip_ = {true, x0, y0, x1 - x0, y1 - y0};
        applyClip();
        return;
    }
    save(l);
    // The mask path needs two textures as large as the target: the first takes the stencil, the
    // second the content drawn until endClip(). Both keep the current view and clip.
    l.first = acquire(targetW_, targetH_);
    l.second = l.first ? acquire(targetW_, targetH_) : nullptr;
    if (!l.second) {
        // No offscreen targets: better unclipped than nothing at all.
        if (l.first) release(l.first);
        l.kind = LayerKind::Pass;
        stencil_.clear();
        return;
    }
    l.kind = LayerKind::Mask;
    bind(l.first);
    clearTransparent();
    // l refers into layers_, so the replay must not push a layer. Its drawing calls reach grow(),
    // which widens the bounds of this same top layer.
    replayStencil(l);
    bind(l.second);
    clearTransparent();
}

void SdlRenderer::replayStencil(Layer& layer) {
    // The bounds start inside out, so the first vertex sets both ends of each range.
    layer.minX = layer.minY = std::numeric_limits<float>::max();
    layer.maxX = layer.maxY = std::numeric_limits<float>::lowest();
    tracking_ = true;
    // At threshold 1 every drawn pixel of the stencil's shapes counts, transparent or not.
    solidStencil_ = layer.threshold >= 1;
    // recording_ is already off here; otherwise the drawing calls would append to the list being
    // walked instead of drawing.
    for (size_t i = 0; i < stencil_.size(); ++i) {
        const StencilCommand& c = stencil_[i];
        switch (c.kind) {
        case StencilCommand::Kind::Quad:
            drawQuad(c.quad);
            break;
        case StencilCommand::Kind::Rect:
            drawRect(c.world, c.rect, c.color);
            break;
        case StencilCommand::Kind::Line:
            drawLine(c.world, c.from, c.to, c.size, c.color);
            break;
        case StencilCommand::Kind::Circle:
            drawCircle(c.world, c.from, c.size, c.color);
            break;
        case StencilCommand::Kind::Text:
            drawText(*c.label, c.world);
            break;
        }
    }
    // Both flags must be off before the content is drawn, or it would turn white and widen the
    // stencil's bounds.
    solidStencil_ = false;
    tracking_ = false;
    stencil_.clear();
}

void SdlRenderer::combineMask(Layer& l) {
    // Without a clip the whole saved target is the limit.
    const ClipState area = l.savedClip.on ? l.savedClip : ClipState{true, 0, 0, l.savedW, l.savedH};
    // Bounds round outwards so that partly covered pixels count: 10.7 to 20.2 becomes 10 to 21.
    int x0 = std::max(area.x, static_cast<int>(std::floor(std::max(l.minX, -1.0f))));
    int y0 = std::max(area.y, static_cast<int>(std::floor(std::max(l.minY, -1.0f))));
    int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(std::min(l.maxX, float(kMaxTargetSide)))));
    int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(std::min(l.maxY, float(kMaxTargetSide)))));
    // The rectangle is used to read and update textures, so it must lie within them.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, l.savedW);
    y1 = std::min(y1, l.savedH);
    const bool shaped = x1 > x0 && y1 > y0;
    if (gpuMask_) {
        // The stencil is blended onto the content and scales it by the stencil's alpha: alpha 128
        // keeps about half, or the other half when inverted. The masked content is then drawn onto
        // the saved target.
        bind(l.second);
        SDL_SetTextureBlendMode(l.first,
                                static_cast<SDL_BlendMode>(l.inverted ? gpuMaskInverted_ : gpuMask_));
        SDL_RenderCopy(sdl_, l.first, nullptr, nullptr);
        // The texture returns to the pool, where others expect normal blending.
        SDL_SetTextureBlendMode(l.first, SDL_BLENDMODE_BLEND);
        bind(l.savedTarget);
        compositeWhole(l.second, 255);
        return;
    }
    // Software: mask the content's pixels inside the stencil's bounds; outside them the content
    // is dropped (shown when inverted).
    const int w = x1 - x0, h = y1 - y0;
    if (shaped) {
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        // The buffers are kept between clips and grow when a larger area comes along.
        if (maskPixels_.size() < n) maskPixels_.resize(n);
        if (contentPixels_.size() < n) contentPixels_.resize(n);
        SDL_Rect r{x0, y0, w, h};
        // SDL reads pixels from the bound target, so each texture is bound in turn. The pitch is
        // in bytes, four for each pixel.
        bind(l.first);
        SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_ARGB8888, maskPixels_.data(), w * 4);
        bind(l.second);
        SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_ARGB8888, contentPixels_.data(), w * 4);
        // At threshold 0.5 the limit is 127, so alpha 128 is inside. At 1 and above it is 0, which
        // the opaque white shapes of a solid stencil pass.
        const uint32_t threshold = l.threshold >= 1 ? 0u : static_cast<uint32_t>(l.threshold * 255);
        for (size_t i = 0; i < n; ++i) {
            bool inside = (maskPixels_[i] >> 24) > threshold;
            // Alpha is the top byte of an ARGB8888 pixel. A normal clip clears pixels where inside
            // is false, an inverted one those where it is true.
            if (inside == l.inverted) contentPixels_[i] = 0;
        }
        SDL_UpdateTexture(l.second, &r, contentPixels_.data(), w * 4);
    }
    // An inverted clip also shows the content outside the bounds, so it copies the whole layer; a
    // normal one copies just the masked rectangle, or nothing if that is empty.
    bind(l.savedTarget);
    if (l.inverted)
        compositeWhole(l.second, 255);
    else if (shaped)
        compositeRegion(l.second, x0, y0, w, h);
}

void SdlRenderer::endClip() {
    if (layers_.empty()) return;
    LayerKind k = layers_.back().kind;
    if (k == LayerKind::Group) return; // a group still open inside the clip: misuse, keep it
    // beginStencil() pushed one layer, whatever kind beginClippedContent() then made of it, so one
    // pop balances the pair.
    popLayer();
}

// --- render textures ---

void SdlRenderer::beginTarget(const Node& target, Size size, Color4B clear, bool doClear) {
    // Rounded to whole pixels and kept between 1 and kMaxTargetSide, so a zero size still gives a
    // texture of one pixel.
    int w = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxTargetSide);
    int h = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxTargetSide);
    // Keyed by the node's address. The entry and its texture outlast the pass, so a later pass
    // without clearing draws over the earlier picture.
    Target& t = targets_[&target];
    if (!t.texture || t.width != w || t.height != h) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t = {SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h), w, h};
        if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        doClear = true; // a new target's pixels are undefined
    }
    Layer l;
    // Saves the outer recording and discard state too, because this pass draws even when it starts
    // inside a stencil or a skipped group.
    save(l);
    l.kind = LayerKind::Target;
    l.node = &target;
    layers_.push_back(l);
    recording_ = false;
    if (!t.texture) {
        discard_ = 1; // draws of this pass go nowhere rather than onto the screen
        return;
    }
    discard_ = 0;
    // One unit is one pixel and the origin is the bottom left: y = 0 maps to row h and y = h to
    // row 0.
    view_ = {1, 0, static_cast<float>(h)};
    clip_ = {};
    targetW_ = w;
    targetH_ = h;
    // After clip_ is cleared, since bind() applies it to the new target.
    bind(t.texture);
    if (doClear) {
        SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl_);
    }
}

void SdlRenderer::endTarget(const Node& target) {
    // The pass ends only if its own layer is on top; with a different node or an open inner layer
    // the call does nothing.
    if (!layers_.empty() && layers_.back().kind == LayerKind::Target && layers_.back().node == &target)
        popLayer();
}

// --- geometry ---

void SdlRenderer::toPixels(const Affine& world, Vec2 p, float& x, float& y) const {
    // World y points up and pixel y down, hence the subtraction. With ox 0, oy 640 and scale 2,
    // the point (10, 20) becomes (20, 600).
    Vec2 w = world.apply(p);
    x = view_.ox + view_.scale * w.x;
    y = view_.oy - view_.scale * w.y;
}

// Vertices 0-3: bottom left, bottom right, top right, top left of `local`.
void SdlRenderer::quadVertices(const Affine& world, Rect local, Color4B c) {
    // Fills the first four entries of the shared vertices_ array, so geometry() has to run before
    // another shape is built.
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    SDL_Color color = toSdl(c);
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex& v = vertices_[static_cast<size_t>(i)];
        toPixels(world, corners[i], v.position.x, v.position.y);
        v.color = color;
        v.tex_coord = {0, 0};
    }
}

void SdlRenderer::grow(float x, float y) {
    // Called while a stencil is replayed, when the top layer is the mask being built.
    Layer& l = layers_.back();
    l.minX = std::min(l.minX, x);
    l.maxX = std::max(l.maxX, x);
    l.minY = std::min(l.minY, y);
    l.maxY = std::max(l.maxY, y);
}

// Sends the first vertexCount entries of vertices_ to SDL. During a stencil replay it also adds
// them to the mask's bounds, which therefore cover whole shapes, transparent parts included.
void SdlRenderer::geometry(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount) {
    if (tracking_)
        for (int i = 0; i < vertexCount; ++i)
            grow(vertices_[size_t(i)].position.x, vertices_[size_t(i)].position.y);
    // SDL uses the renderer's own blend mode for untextured geometry; a texture carries its mode,
    // set by the caller.
    if (!texture) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, texture, vertices_.data(), vertexCount, indices, indexCount);
}

void SdlRenderer::texturedRect(SDL_Texture* texture, const Affine& world, Rect local, Rect source, int texW,
                               int texH, Color4B c, bool additive) {
    // Source pixels become fractions of the texture: x from 32 to 64 in a texture 128 wide gives u
    // from 0.25 to 0.5.
    quadVertices(world, local, c);
    float u0 = source.minX() / float(texW), u1 = source.maxX() / float(texW);
    float v0 = source.minY() / float(texH), v1 = source.maxY() / float(texH); // v0 is the top
    // Picture rows run downwards, so the two bottom vertices take v1.
    vertices_[0].tex_coord = {u0, v1};
    vertices_[1].tex_coord = {u1, v1};
    vertices_[2].tex_coord = {u1, v0};
    vertices_[3].tex_coord = {u0, v0};
    SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(texture, 4, kQuadIndices, 6);
}

void SdlRenderer::linePixels(float x0, float y0, float x1, float y1, float halfWidth, Color4B c) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the division below would fail.
    if (len < 1e-4f) return;
    // The normal of the line, scaled to half its width. From (0, 0) to (10, 0) with halfWidth 2 it
    // is (0, 2), and the quad spans y from -2 to 2.
    float nx = -dy / len * halfWidth, ny = dx / len * halfWidth;
    const SDL_FPoint p[4] = {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
    for (size_t i = 0; i < 4; ++i) vertices_[i] = SDL_Vertex{p[i], toSdl(c), {0, 0}};
    geometry(nullptr, 4, kQuadIndices, 6);
}

// --- drawing calls ---

void SdlRenderer::drawQuad(const QuadDraw& q) {
    if (discard_ > 0) return;
    if (recording_) return recordStencil({StencilCommand::Kind::Quad, q, {}, {}, {}, {}, 0, {}, nullptr});
    const Rect local(q.offset.x, q.offset.y, q.size.width, q.size.height);
    // The quad is filled in white without looking up its picture, since neither its alpha nor its
    // opacity matters here.
    if (solidStencil_) {
        quadVertices(q.world, local, Color4B(255, 255, 255, 255));
        geometry(nullptr, 4, kQuadIndices, 6);
        return;
    }
    const SdlPictureCache::Picture& pic = pictures_->get(q.texture);
    if (!pic.texture) {
        drawPlaceholder(q);
        return;
    }
    quadVertices(q.world, local, Color4B(q.color.r, q.color.g, q.color.b, q.opacity));
    // Picture corners (pixels, y down) of the shown image's top left, top right, bottom right,
    // bottom left. A rotated frame is stored turned a quarter clockwise.
    const float sx = q.source.minX(), sy = q.source.minY(), w = q.source.size.width, h = q.source.size.height;
    SDL_FPoint tl, tr, br, bl;
    if (q.rotated) {
        // For a 30 by 10 image stored at (0, 0) as 10 by 30, the shown top left is at (10, 0), the
        // top right at (10, 30), the bottom right at (0, 30) and the bottom left at (0, 0).
        tl = {sx + h, sy};
        tr = {sx + h, sy + w};
        br = {sx, sy + w};
        bl = {sx, sy};
    } else {
        tl = {sx, sy};
        tr = {sx + w, sy};
        br = {sx + w, sy + h};
        bl = {sx, sy + h};
    }
    // Flips swap corners after the rotation is resolved, so they act on the image as shown, not as
    // stored.
    if (q.flipX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (q.flipY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    const float iw = 1.0f / float(pic.width), ih = 1.0f / float(pic.height);
    // Reordered to match the vertices that quadVertices() wrote: bottom left, bottom right, top
    // right, top left.
    const SDL_FPoint uv[4] = {bl, br, tr, tl};
    for (size_t i = 0; i < 4; ++i) vertices_[i].tex_coord = {uv[i].x * iw, uv[i].y * ih};
    // Blend and scale modes belong to the cached texture, which quads with other settings may
    // share, so both are set for each draw.
    SDL_SetTextureBlendMode(pic.texture,
                            q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic.texture,
                            q.filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The software driver draws a two-triangle rectangle as a plain copy, which loses a quarter
    // turn between the picture and the screen; a fan around the centre keeps it.
    const float ex = vertices_[1].position.x - vertices_[0].position.x;
    const float ey = vertices_[1].position.y - vertices_[0].position.y;
    const float du = uv[1].x - uv[0].x, dv = uv[1].y - uv[0].y;
    // Compares the bottom edge on screen with the same edge in the picture. An upright quad
    // showing the rotated 30 by 10 frame runs along x on screen but along y in the picture, so the
    // two tests differ and the fan is used.
    if ((std::fabs(ex) < std::fabs(ey)) != (std::fabs(du) < std::fabs(dv))) {
        // The centre is the mean of the four corners in both position and texture coordinates.
        // Copying vertex 0 first also gives it the colour.
        SDL_Vertex& c = vertices_[4];
        c = vertices_[0];
        for (size_t i = 1; i < 4; ++i) {
            c.position.x += vertices_[i].position.x;
            c.position.y += vertices_[i].position.y;
            c.tex_coord.x += vertices_[i].tex_coord.x;
            c.tex_coord.y += vertices_[i].tex_coord.y;
        }
        c.position = {c.position.x / 4, c.position.y / 4};
        c.tex_coord = {c.tex_coord.x / 4, c.tex_coord.y / 4};
        geometry(pic.texture, 5, kFanIndices, 12);
        return;
    }
    geometry(pic.texture, 4, kQuadIndices, 6);
}

// A missing picture: a box of the quad's size with the picture's name in small text.
void SdlRenderer::drawPlaceholder(const QuadDraw& q) {
    const Rect box(q.offset.x, q.offset.y, q.size.width, q.size.height);
    // An empty or negative size has no box to show.
    if (box.size.width <= 0 || box.size.height <= 0) return;
    const Color3B& t = q.color;
    quadVertices(q.world, box,
                 Color4B(mul(kPlaceholderFill.r, t.r), mul(kPlaceholderFill.g, t.g),
                         mul(kPlaceholderFill.b, t.b), mul(q.opacity, 210)));
    geometry(nullptr, 4, kQuadIndices, 6);
    const Color4B border(mul(kPlaceholderBorder.r, t.r), mul(kPlaceholderBorder.g, t.g),
                         mul(kPlaceholderBorder.b, t.b), q.opacity);
    float x[4], y[4];
    const Vec2 corners[4] = {{box.minX(), box.minY()},
                             {box.maxX(), box.minY()},
                             {box.maxX(), box.maxY()},
                             {box.minX(), box.maxY()}};
    // Kept in local arrays because linePixels() overwrites vertices_ for each edge.
    for (int i = 0; i < 4; ++i) toPixels(q.world, corners[i], x[i], y[i]);
    // The modulo joins the last corner to the first. The half width is in pixels, so the border is
    // one pixel wide at any view scale.
    for (int i = 0; i < 4; ++i) linePixels(x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4], 0.5f, border);

    // The name is rendered at its size in output pixels, at least 6, and k brings the texture back
    // to points.
    const int px = std::max(6, static_cast<int>(std::lround(kPlaceholderTextSize * view_.scale)));
    const SdlTextCache::Line* line = text_->line(text_->fallbackFont(), px, 0, q.texture);
    if (!line) return;
    const float k = kPlaceholderTextSize / float(px); // points per text pixel
    float w = line->width * k, h = line->height * k;
    // Shrinks the text to leave 2 points free on the left and right and 1 above and below, but
    // does not enlarge it. A name 100 wide in a box 54 wide gets 0.5; a box narrower than 4 gives
    // a negative fit and returns below.
    float fit = std::min({1.0f, (box.size.width - 4) / w, (box.size.height - 2) / h});
    if (fit < 0.25f) return; // too small to read
    w *= fit;
    h *= fit;
    Rect at(box.midX() - w / 2, box.midY() - h / 2, w, h);
    texturedRect(line->texture, q.world, at, Rect(0, 0, float(line->width), float(line->height)), line->width,
                 line->height, Color4B(255, 255, 255, q.opacity), false);
}

void SdlRenderer::drawRect(const Affine& world, Rect local, Color4B c) {
    // A fully transparent rectangle is not recorded either, so it adds nothing to a stencil, even
    // at threshold 1.
    if (discard_ > 0 || c.a == 0) return;
    if (recording_)
        return recordStencil({StencilCommand::Kind::Rect, {}, world, local, {}, {}, 0, c, nullptr});
    quadVertices(world, local, solidStencil_ ? Color4B(255, 255, 255, 255) : c);
    geometry(nullptr, 4, kQuadIndices, 6);
}

void SdlRenderer::drawLine(const Affine& world, Vec2 from, Vec2 to, float width, Color4B c) {
    if (discard_ > 0 || c.a == 0) return;
    if (recording_)
        return recordStencil({StencilCommand::Kind::Line, {}, world, {}, from, to, width, c, nullptr});
    float x0, y0, x1, y1;
    toPixels(world, from, x0, y0);
    toPixels(world, to, x1, y1);
    // The root of the determinant is the mean scale of the transform: factors 2 and 8 give 4,
    // whatever the line's direction.
    float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) * view_.scale;
    // Half a pixel is the least half width, so thin lines stay visible when the view is small.
    linePixels(x0, y0, x1, y1, std::max(0.5f, width * scale / 2),
               solidStencil_ ? Color4B(255, 255, 255, 255) : c);
}

void SdlRenderer::drawCircle(const Affine& world, Vec2 center, float radius, Color4B c) {
    // Written as a negation so that a NaN radius is rejected too.
    if (discard_ > 0 || c.a == 0 || !(radius > 0)) return;
    if (recording_)
        return recordStencil({StencilCommand::Kind::Circle, {}, world, {}, center, {}, radius, c, nullptr});
    SDL_Color color = toSdl(solidStencil_ ? Color4B(255, 255, 255, 255) : c);
    vertices_[0].color = color;
    vertices_[0].tex_coord = {0, 0};
    toPixels(world, center, vertices_[0].position.x, vertices_[0].position.y);
    // Each rim point is transformed by itself, so a stretched or skewed transform gives the right
    // ellipse.
    for (int i = 0; i < kCircleSegments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * float(i) / kCircleSegments;
        SDL_Vertex& v = vertices_[size_t(i + 1)];
        toPixels(world, {center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, v.position.x,
                 v.position.y);
        v.color = color;
        v.tex_coord = {0, 0};
    }
    geometry(nullptr, kCircleSegments + 1, kCircleIndices.data(), static_cast<int>(kCircleIndices.size()));
}

void SdlRenderer::drawText(const Node& label, const Affine& world) {
    if (discard_ > 0) return;
    if (recording_) return recordStencil({StencilCommand::Kind::Text, {}, world, {}, {}, {}, 0, {}, &label});
    // Read when the text is drawn, so a label in a stencil uses the colour and opacity it has at
    // replay.
    const Color3B c = label.getDisplayedColor();
    const Color4B color(c.r, c.g, c.b, label.getDisplayedOpacity());
    if (color.a == 0) return;
    if (const auto* ttf = dynamic_cast<const LabelTTF*>(&label)) {
        drawTtfLines(world, ttf->lines(), ttf->getString(), text_->fontFor(ttf->getFontName()),
                     ttf->getFontSize(), ttf->lineHeight(), ttf->getHorizontalAlignment(), color, ttf);
    } else if (const auto* bm = dynamic_cast<const LabelBMFont*>(&label)) {
        // False means that nothing was drawn, so the fallback below does not overlap a partial
        // text.
        if (drawBitmapLines(*bm, world, color)) return;
        // Without its pictures the text is still shown, in the fallback font at the font's size.
        float size = LabelBMFont::kFallbackSize;
        // The font's size may be negative, so its magnitude counts. If it is 0 the size comes from
        // the line height: 24 gives 20.
        if (const BMFont* f = bm->font())
            size = std::fabs(f->size()) > 0 ? std::fabs(f->size()) : f->lineHeight() / 1.2f;
        // The lines were measured with the bitmap font, so centring spreads the difference in
        // width evenly. The null pointer turns shadow and outline off.
        drawTtfLines(world, bm->lines(), bm->getString(), text_->fallbackFont(), size, bm->lineHeight(),
                     TextHAlign::Center, color, nullptr);
    }
}

void SdlRenderer::drawTtfLines(const Affine& world, const std::vector<TextLayout::Line>& lines,
                               std::string_view text, int font, float fontSize, float lineHeight,
                               TextHAlign align, Color4B color, const LabelTTF* effects) {
    if (font < 0 || !(fontSize > 0)) return;
    // Text is rendered at its size on the output: 12 points at view scale 2 give 24 pixels and k =
    // 0.5. When the clamp applies, k changes with it and the text keeps its size in points.
    const int px =
        std::clamp(static_cast<int>(std::lround(fontSize * view_.scale)), 1, SdlTextCache::kMaxPixelSize);
    const float k = fontSize / float(px); // points per text pixel
    const bool shadow = effects && effects->getShadow().enabled && effects->getShadow().opacity > 0;
    const bool outline = effects && effects->getOutline().enabled && effects->getOutline().width > 0;
    for (const TextLayout::Line& ln : lines) {
        // Blank lines have nothing to draw, and a range past the end of the string is skipped
        // rather than read.
        if (ln.end <= ln.begin || ln.end > text.size()) continue;
        std::string_view s = text.substr(ln.begin, ln.end - ln.begin);
        const SdlTextCache::Line* line = text_->line(font, px, 0, s);
        if (!line) continue;
        const float w = line->width * k, h = line->height * k;
        // The rendered width can differ from the laid out one, so the line is aligned again within
        // its own width: laid out 100 wide, rendered 96, centred text moves right by 2.
        float x = ln.origin.x;
        if (align == TextHAlign::Center)
            x += (ln.width - w) / 2;
        else if (align == TextHAlign::Right)
            x += ln.width - w;
        // Centres the texture in the line's height; origin is the bottom of the line.
        const float y = ln.origin.y + (lineHeight - h) / 2;
        const Rect whole(0, 0, float(line->width), float(line->height));
        // Shadow, outline and text are drawn in this order, each over the one before.
        if (shadow) {
            const LabelTTF::Shadow& sh = effects->getShadow();
            texturedRect(line->texture, world, Rect(x + sh.offset.x, y + sh.offset.y, w, h), whole,
                         line->width, line->height, Color4B(0, 0, 0, mul(color.a, sh.opacity)), false);
        }
        if (outline) {
            const LabelTTF::Outline& ol = effects->getOutline();
            // From points to text pixels, at least 1: a width of 1.5 with k = 0.5 gives 3.
            int o = std::max(1, static_cast<int>(std::lround(ol.width / k)));
            if (const SdlTextCache::Line* edge = text_->line(font, px, o, s)) {
                float ow = edge->width * k, oh = edge->height * k;
                // The larger outline texture is placed o text pixels left of and above the text's
                // top left corner, so its rim surrounds the letters. As y points up, its top edge
                // comes out at y + h + o * k.
                texturedRect(edge->texture, world, Rect(x - o * k, y + h - oh + o * k, ow, oh),
                             Rect(0, 0, float(edge->width), float(edge->height)), edge->width, edge->height,
                             Color4B(ol.color.r, ol.color.g, ol.color.b, color.a), false);
            }
        }
        texturedRect(line->texture, world, Rect(x, y, w, h), whole, line->width, line->height, color, false);
    }
}

bool SdlRenderer::drawBitmapLines(const LabelBMFont& label, const Affine& world, Color4B color) {
    const BMFont* font = label.font();
    if (!font || font->pages().empty()) return false;
    // Every page is checked before the first glyph is drawn, so the caller can still switch to the
    // fallback font for the whole label.
    for (const std::string& page : font->pages())
        if (page.empty() || !pictures_->get(page).texture) return false;
    const std::string& text = label.getString();
    const float lineHeight = font->lineHeight();
    for (const TextLayout::Line& ln : label.lines()) {
        if (ln.end > text.size()) continue;
        float pen = ln.origin.x;
        // Glyph offsets count down from the top of the line, while y points up.
        const float top = ln.origin.y + lineHeight;
        char32_t prev = 0;
        for (size_t i = ln.begin; i < ln.end;) {
            size_t len = 1;
            char32_t cp = utf8::decode(text, i, len);
            // Advanced before the glyph test, so the continue below cannot repeat the same
            // character forever.
            i += len;
            const BMFont::Glyph* g = font->glyph(cp);
            // A character without a glyph takes no room and leaves prev alone, so its neighbours
            // are kerned as a pair.
            if (!g) continue;
            if (prev) pen += font->kerning(prev, cp);
            prev = cp;
            const size_t page = static_cast<size_t>(g->page);
            // A glyph with an empty image, such as a space, still moves the pen. A negative page
            // turns into a huge size_t and fails the range test.
            if (page < font->pages().size() && g->source.size.width > 0 && g->source.size.height > 0) {
                const SdlPictureCache::Picture& pic = pictures_->get(font->pages()[page]);
                // The rectangle starts at the glyph's bottom edge: top 40, offset 5 and height 20
                // put it at y = 15, reaching up to 35.
                Rect at(pen + g->offset.x, top - g->offset.y - g->source.size.height, g->source.size.width,
                        g->source.size.height);
                texturedRect(pic.texture, world, at, g->source, pic.width, pic.height, color, false);
            }
            pen += g->advance;
        }
    }
    return true;
}

} // namespace eng
