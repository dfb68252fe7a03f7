// The desktop drawing backend over SDL2's SDL_Renderer (any of its drivers, the software one
// included, which draws headless screenshots). Design points map to the frame with the
// director's show-all view, or with a fixed scale for screenshots; y up becomes y down.
// Pictures along the search paths are loaded once; a missing one is drawn as a labelled box.
// Clipping, group opacity and render textures draw into offscreen targets kept in a pool, so the
// steady state allocates nothing beyond what SDL does itself.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/Renderer.h"
#include "eng/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class LabelBMFont;
class LabelTTF;
class SdlPictureCache;
class SdlTextCache;

class SdlRenderer final : public Renderer {
  public:
    // Draws with `renderer`, which must outlive this. `fallbackFont` is the TTF file for labels
    // whose own font is not found along the search paths.
    SdlRenderer(SDL_Renderer* renderer, std::string fallbackFont);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the renderer's current target to black and clips drawing to the design area.
    void beginFrame() override;
    // Closes anything left open and ages the text cache; presenting is the caller's.
    void endFrame() override;
    void drawQuad(const QuadDraw& q) override;
    void drawRect(const Affine& world, Rect local, Color4B c) override;
    void drawLine(const Affine& world, Vec2 from, Vec2 to, float width, Color4B c) override;
    void drawCircle(const Affine& world, Vec2 center, float radius, Color4B c) override;
    void drawText(const Node& label, const Affine& world) override;
    void pushGroupOpacity(uint8_t opacity) override;
    void popGroupOpacity() override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void beginTarget(const Node& target, Size size, Color4B clear, bool doClear) override;
    void endTarget(const Node& target) override;

    // Frames from now on map one design point to `pixelsPerPoint` pixels from the top left of
    // the target, with no letterbox (screenshots); nullopt goes back to the director's view.
    void setFixedScale(std::optional<float> pixelsPerPoint) { fixedScale_ = pixelsPerPoint; }
    // The pixels of a render texture node, or null before its first pass.
    SDL_Texture* targetTexture(const Node& target) const;
    // True when clip masks are combined on the GPU (a custom blend mode); false on the
    // software renderer, which masks on the CPU.
    bool masksOnGpu() const { return gpuMask_ != 0; }
    SDL_Renderer* sdl() const { return sdl_; }

    // Default size, in points, of the name printed on a placeholder box.
    static constexpr float kPlaceholderTextSize = 12;

  private:
    // Design point -> target pixel: px = ox + scale * x, py = oy - scale * y.
    struct View {
        float scale = 1, ox = 0, oy = 0;
    };
    struct ClipState {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    };
    enum class LayerKind : uint8_t { Pass, Skip, Ignored, Stencil, Scissor, Mask, Group, Target };
    struct Layer {
        LayerKind kind = LayerKind::Pass;
        SDL_Texture* savedTarget = nullptr;
        View savedView;
        ClipState savedClip;
        int savedW = 0, savedH = 0;
        int savedDiscard = 0;
        bool savedRecording = false;
        SDL_Texture* first = nullptr;  // group picture, or the stencil
        SDL_Texture* second = nullptr; // the clipped content
        uint8_t opacity = 255;
        float threshold = 1;
        bool inverted = false;
        const Node* node = nullptr;
        float minX = 0, minY = 0, maxX = 0, maxY = 0; // stencil bounds in pixels
    };
    // A draw call held while a stencil is being drawn, replayed once its shape is known.
    struct StencilCommand {
        enum class Kind : uint8_t { Quad, Rect, Line, Circle, Text } kind;
        QuadDraw quad;
        Affine world;
        Rect rect;
        Vec2 from, to;
        float size = 0;
        Color4B color;
        const Node* label = nullptr;
    };
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct Pooled {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool inUse = false;
    };

    void bind(SDL_Texture* target);
    void applyClip();
    void popLayer();
    void closeAll();
    void recordStencil(const StencilCommand& c);
    void replayStencil(Layer& layer);
    bool scissorFor(const StencilCommand& c, float threshold, ClipState& out) const;
    void combineMask(Layer& layer);
    SDL_Texture* acquire(int w, int h);
    void release(SDL_Texture* t);
    void clearTransparent();
    void compositeWhole(SDL_Texture* t, uint8_t alpha);
    void compositeRegion(SDL_Texture* t, int x, int y, int w, int h);

    void save(Layer& layer) const;
    void toPixels(const Affine& world, Vec2 p, float& x, float& y) const;
    void quadVertices(const Affine& world, Rect local, Color4B c);
    void geometry(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount);
    void texturedRect(SDL_Texture* texture, const Affine& world, Rect local, Rect source, int texW, int texH,
                      Color4B c, bool additive);
    void grow(float x, float y);
    void drawPlaceholder(const QuadDraw& q);
    void linePixels(float x0, float y0, float x1, float y1, float halfWidth, Color4B c);
    // Laid-out lines of `text` in a TTF font; `effects` adds a label's shadow and outline.
    void drawTtfLines(const Affine& world, const std::vector<TextLayout::Line>& lines, std::string_view text,
                      int font, float fontSize, float lineHeight, TextHAlign align, Color4B color,
                      const LabelTTF* effects);
    // False when the label has no parsed font or a page picture is missing.
    bool drawBitmapLines(const LabelBMFont& label, const Affine& world, Color4B color);

    SDL_Renderer* sdl_;
    std::unique_ptr<SdlPictureCache> pictures_;
    std::unique_ptr<SdlTextCache> text_;
    std::optional<float> fixedScale_;
    View view_;
    ClipState clip_;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    int discard_ = 0;        // > 0: draws are dropped (an empty clip, a group at opacity 0)
    bool recording_ = false; // draws go into stencil_
    bool solidStencil_ = false;
    bool tracking_ = false;                 // draws grow the bounds of layers_.back()
    int gpuMask_ = 0, gpuMaskInverted_ = 0; // SDL_BlendMode values, 0 when unsupported
    std::vector<Layer> layers_;
    std::vector<StencilCommand> stencil_;
    std::vector<Pooled> pool_;
    std::unordered_map<const Node*, Target> targets_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<uint32_t> maskPixels_, contentPixels_;
};

} // namespace eng
