// The SDL2 window of the desktop host: a resizable window showing the design letterboxed, mouse
// and touch input as engine touches, keyboard text into the focused edit box, minimise/restore
// as the app's trips to the background. Headless, it opens no window and no video driver: an
// offscreen software renderer draws only the screenshots.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "HostWindow.h"
#include "eng/Director.h"
#include "eng/SdlRenderer.h"
#if __has_include("eng/EditBox.h")
#include "eng/EditBox.h"
#define QV_HAVE_EDITBOX 1
#endif

namespace {

// The window's first size and every shot are this size times a scale, so both keep its
// proportions.
constexpr int kDesignWidth = 640, kDesignHeight = 1136;
// The mouse's own pointer id; SDL finger ids are passed as they are.
constexpr intptr_t kMousePointer = std::numeric_limits<intptr_t>::min();

// Rounds to the nearest pixel and stays at 1 or more, since a surface needs some extent. 640 at
// 0.5 gives 320; 1136 at 0.33 is 374.88 and gives 375.
int scaled(int design, float scale) {
    return std::max(1, static_cast<int>(design * scale + 0.5f));
}

// Works in one of two modes that open() fixes. With a window, renderer_ and draw_ serve both the
// frames and the shots; headless, they stay null and surface_, offscreen_ and offscreenDraw_ are
// made when a shot needs them. The engine's drawing objects are built on a raw SDL_Renderer, so
// they are let go before it is destroyed.
class SdlWindow final : public HostWindow {
  public:
    ~SdlWindow() override;
    bool open(bool headless, float scale, const std::string& fontPath);

    bool pollEvents() override;
    // Reading the flag clears it, so one call gets the change and the next answers false until the
    // window is hidden again.
    bool takeMinimised() override { return std::exchange(minimised_, false); }
    bool takeRestored() override { return std::exchange(restored_, false); }
    void present() override;
    bool shot(const std::string& path, float scale) override;

  private:
    bool openOffscreen(int w, int h);
    void closeOffscreen();
    void syncFrameSize();
    eng::Vec2 toDesign(float pixelX, float pixelY) const;
    bool drawShot(SDL_Renderer* r, eng::SdlRenderer& draw, float scale, int w, int h,
                  const std::string& path);
    void handle(const SDL_Event& e);

    bool headless_ = true;
    // Set once the video subsystem has started, so the destructor quits it only in that case.
    bool videoStarted_ = false;
    // hidden_ is the lasting state; minimised_ and restored_ are changes of it that wait to be
    // collected by the take calls.
    bool minimised_ = false, restored_ = false, hidden_ = false;
    // A left press has begun a touch that has not ended yet.
    bool mouseDown_ = false;
    std::string font_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<eng::SdlRenderer> draw_;
    // Headless screenshots: a software renderer over a surface of the shot's size.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* offscreen_ = nullptr;
    std::shared_ptr<eng::SdlRenderer> offscreenDraw_;
};

SdlWindow::~SdlWindow() {
    // The director was given draw_ too and has to drop it before the SDL renderer beneath it goes.
    // The comparison leaves any other renderer in place.
    if (eng::Director* d = eng::Director::current()) {
        if (draw_ && &d->getRenderer() == draw_.get()) d->setRenderer(nullptr);
    }
    closeOffscreen();
    // What depends on something goes before it: the drawing object, the SDL renderer, the window,
    // then the video subsystem.
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    IMG_Quit();
}

// On failure the members keep what was made so far and the destructor frees it, so the early
// returns need no cleanup of their own.
bool SdlWindow::open(bool headless, float scale, const std::string& fontPath) {
    headless_ = headless;
    font_ = fontPath;
    if (headless) return true; // the offscreen renderer is made at the first shot
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "qvgame: no video: %s\n", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; their synthetic mouse events would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ = SDL_CreateWindow("qvgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               scaled(kDesignWidth, scale), scaled(kDesignHeight, scale),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "qvgame: no window: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    // Where no accelerated renderer can be had, the window is still drawn in software.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "qvgame: no renderer: %s\n", SDL_GetError());
        return false;
    }
    draw_ = std::make_shared<eng::SdlRenderer>(renderer_, font_);
    syncFrameSize();
    eng::director().setRenderer(draw_);
    return true;
}

// The frame is the window's drawable size in pixels (larger than its size on high-DPI screens).
void SdlWindow::syncFrameSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good frame size.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    eng::Size frame(static_cast<float>(w), static_cast<float>(h));
    // Runs at every poll, so the director is told only when the size has really changed.
    if (!(eng::director().getFrameSize() == frame)) eng::director().setFrameSize(frame);
}

// Window coordinates (SDL's logical size) to design points.
eng::Vec2 SdlWindow::toDesign(float x, float y) const {
    // Scales window units to drawable pixels before the director's conversion: in a window 640
    // wide with 1280 pixels, x = 100 becomes pixel 200. A window size of 0 gives the factor 1
    // instead of a division by zero.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float sx = ww > 0 ? float(pw) / float(ww) : 1, sy = wh > 0 ? float(ph) / float(wh) : 1;
    return eng::director().convertViewToDesign({x * sx, y * sy});
}

// Empties the queue even after a quit, so the events behind it are still handled; the false answer
// comes at the end.
bool SdlWindow::pollEvents() {
    if (headless_) return true;
    syncFrameSize();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            open = false;
        else
            handle(e);
    }
    return open;
}

void SdlWindow::handle(const SDL_Event& e) {
    auto& touches = eng::director().getTouchDispatcher();
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Hiding a window can bring both HIDDEN and MINIMIZED. The first sets minimised_ and
        // hidden_, the second finds hidden_ set and adds nothing. In the same way, the SHOWN of a
        // new window is no restore, because hidden_ is still false.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            if (!hidden_) minimised_ = true;
            hidden_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
            if (hidden_) restored_ = true;
            hidden_ = false;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            syncFrameSize();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes from touches are dropped here as well as by the hint in
        // open(), since the finger events already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        touches.touchBegan(kMousePointer, toDesign(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        touches.touchMoved(kMousePointer, toDesign(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press taken here, so the dispatcher gets no end without a
        // beginning.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touches.touchEnded(kMousePointer, toDesign(float(e.button.x), float(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // The fractions are multiplied by the drawable size and so are pixels already; toDesign()
        // would apply the high-DPI factor a second time.
        eng::Vec2 p = eng::director().convertViewToDesign({e.tfinger.x * float(pw), e.tfinger.y * float(ph)});
        intptr_t id = static_cast<intptr_t>(e.tfinger.fingerId);
        // Keeps a finger off the id reserved for the mouse.
        if (id == kMousePointer) id += 1;
        if (e.type == SDL_FINGERDOWN)
            touches.touchBegan(id, p);
        else if (e.type == SDL_FINGERMOTION)
            touches.touchMoved(id, p);
        else
            touches.touchEnded(id, p);
        break;
    }
#ifdef QV_HAVE_EDITBOX
    case SDL_TEXTINPUT:
        // Carries finished text, after keyboard layout and input method; the editing keys, which
        // make no text, come as key events below.
        if (eng::EditBox* box = eng::EditBox::focused()) box->insertText(e.text.text);
        break;
    case SDL_KEYDOWN:
        if (eng::EditBox* box = eng::EditBox::focused()) {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_BACKSPACE)
                box->deleteBackward();
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                box->pressReturn();
        }
        break;
#endif
    default:
        break;
    }
}

void SdlWindow::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::openOffscreen(int w, int h) {
    // Shots of one size share the surface and its renderer; another size rebuilds both.
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    closeOffscreen();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return false;
    offscreen_ = SDL_CreateSoftwareRenderer(surface_);
    if (!offscreen_) {
        closeOffscreen();
        return false;
    }
    offscreenDraw_ = std::make_shared<eng::SdlRenderer>(offscreen_, font_);
    return true;
}

void SdlWindow::closeOffscreen() {
    // Undoes openOffscreen() backwards, as the software renderer draws into the surface. The
    // pointers are nulled so that a second call, or one after a half-made set, does no harm.
    offscreenDraw_.reset();
    if (offscreen_) SDL_DestroyRenderer(offscreen_);
    offscreen_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool SdlWindow::shot(const std::string& path, float scale) {
    // Written as a negation so that NaN is refused along with 0 and negative scales.
    if (!(scale > 0)) return false;
    const int w = scaled(kDesignWidth, scale), h = scaled(kDesignHeight, scale);
    if (!headless_ && renderer_) {
        // A texture of the shot's own size makes the picture independent of how the window has
        // been resized.
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return false;
        SDL_SetRenderTarget(renderer_, target);
        bool ok = drawShot(renderer_, *draw_, scale, w, h, path);
        // The window becomes the target again before the texture goes, so later frames land on the
        // window.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
        return ok;
    }
    if (!openOffscreen(w, h)) return false;
    // Headless frames draw nothing; the SDL renderer stands in only while the shot is drawn, so
    // that render textures used meanwhile reach it too.
    eng::Director& d = eng::director();
    d.setRenderer(offscreenDraw_);
    bool ok = drawShot(offscreen_, *offscreenDraw_, scale, w, h, path);
    d.setRenderer(nullptr);
    return ok;
}

bool SdlWindow::drawShot(SDL_Renderer* r, eng::SdlRenderer& draw, float scale, int w, int h,
                         const std::string& path) {
    // Holds for this one drawing. It is cleared below because a window's shots and its frames
    // share `draw`, and the frames must not keep the shot's scale.
    draw.setFixedScale(scale);
    draw.beginFrame();
    if (eng::Scene* scene = eng::director().getRunningScene()) scene->visit(draw);
    draw.endFrame();
    draw.setFixedScale(std::nullopt);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return false;
    // Reads from whatever the caller made the renderer's target: the shot texture or the offscreen
    // surface. If the read fails, && stops before a file is written.
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0 &&
              IMG_SavePNG(out, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "qvgame: shot %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(out);
    return ok;
}

} // namespace

std::unique_ptr<HostWindow> makeSdlWindow(bool headless, float scale, const std::string& fontPath) {
    auto w = std::make_unique<SdlWindow>();
    // A window that opened only halfway is destroyed with `w`, which releases what open() had
    // made.
    if (!w->open(headless, scale, fontPath)) return nullptr;
    return w;
}
