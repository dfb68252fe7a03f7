// The SDL renderer draws a fixed scene into a software renderer; pixel probes check what the
// screens rely on: pictures with their transforms and tints, clipping (also inverted and by a
// shape), additive overlap, group opacity, progress timers, render targets, labels and the
// placeholder boxes of missing art, and that a steady frame allocates nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/ClippingNode.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/FileUtils.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "eng/RenderTexture.h"
#include "eng/SdlRenderer.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/AllocationCounter.h"

using namespace eng;

namespace {

constexpr const char* kFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr float kScale = 0.5f; // pixels per design point
// The 640 x 1136 design at kScale.
constexpr int kWidth = 320, kHeight = 568;

struct Rgb {
    int r, g, b;
};

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 8) {
    // The bounds are included: with a tolerance of 8, a wanted 128 takes 120 to 136. One channel
    // outside fails the whole colour.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};

class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These singletons outlive a test, so each test starts from new ones; FileUtils is reset
        // before its search path is set, or the path would be lost.
        Director::resetInstance();
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        FileUtils::resetInstance();
        dir_ = std::filesystem::temp_directory_path() / ("sdl-renderer-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // A fatal failure here skips the test body but not TearDown(), which is why that checks
        // sdl_ and surface_ for null.
        ASSERT_TRUE(surface_);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(sdl_);
        renderer_ = std::make_shared<SdlRenderer>(sdl_, kFont);
        renderer_->setFixedScale(kScale);
        director().setRenderer(renderer_);
        scene_ = Scene::create();
    }

    void TearDown() override {
        // The order matters: the scene and the Director, which was handed the renderer too, go
        // first, then this fixture's reference to SdlRenderer, and only then the SDL renderer it
        // draws with and the surface under that.
        scene_.reset();
        Director::resetInstance();
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        std::filesystem::remove_all(dir_);
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        FileUtils::resetInstance();
    }

    // A w x h PNG along the search paths, coloured per pixel (x right, y down).
    void writePicture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(s);
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgb c = colour(x, y);
                // Packed as opaque ARGB: kRed becomes 0xffff0000. The pitch counts bytes, so it is
                // divided by the 4 bytes of a pixel to step one row.
                px[y * (s->pitch / 4) + x] =
                    0xff000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeSolid(const std::string& name, int w, int h, Rgb c) {
        writePicture(name, w, h, [c](int, int) { return c; });
    }

    void drawFrame() {
        renderer_->beginFrame();
        scene_->visit(*renderer_);
        renderer_->endFrame();
        // at() reads the surface's memory directly, so SDL's queued commands have to be carried
        // out before a probe.
        SDL_RenderFlush(sdl_);
    }

    // The pixel under a design point (origin bottom left).
    Rgb at(float x, float y) const {
        // Design y goes up and surface rows go down: (200, 300) is pixel (100, 418). x must stay
        // below 640 and y above 0, since y = 0 gives row 568, one past the last.
        int px = static_cast<int>(x * kScale), py = static_cast<int>((1136 - y) * kScale);
        uint32_t v = static_cast<const uint32_t*>(surface_->pixels)[py * (surface_->pitch / 4) + px];
        return {int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)};
    }

    Ptr<Sprite> addSprite(const std::string& file, Vec2 pos) {
        Ptr<Sprite> s = Sprite::create(file);
        EXPECT_TRUE(s) << file;
        if (!s) return nullptr;
        s->setPosition(pos);
        scene_->addChild(s);
        return s;
    }

    // White over the whole design, to be clipped.
    Ptr<LayerColor> whiteLayer() { return LayerColor::create({255, 255, 255, 255}); }

    std::filesystem::path dir_;
    // sdl_ draws into this memory and the probes read it, so it has to live longer than sdl_.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::shared_ptr<SdlRenderer> renderer_;
    Ptr<Scene> scene_;
};

TEST_F(SdlRendererTest, SpriteShowsItsPictureTintedAndFadedAtItsPlace) {
    writeSolid("white.png", 40, 40, kWhite);
    struct Case {
        Color3B tint;
        uint8_t opacity;
        Rgb centre;
    } cases[] = {
        {{255, 255, 255}, 255, kWhite},
        {{0, 0, 255}, 255, {0, 0, 255}},
        {{255, 255, 255}, 128, {128, 128, 128}}, // over black
        {{255, 0, 0}, 0, kBlack},
    };
    for (const Case& c : cases) {
        // Each case is drawn alone. The last one, wholly transparent, also shows that a new frame
        // starts from black: the case before left grey at the same pixel.
        scene_->removeAllChildren();
        Ptr<Sprite> s = addSprite("white.png", {200, 300});
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        drawFrame();
        EXPECT_TRUE(near(at(200, 300), c.centre)) << int(c.opacity);
        EXPECT_TRUE(near(at(200 + 30, 300), kBlack)); // past its right edge
    }
}

TEST_F(SdlRendererTest, FlipsRotationAndScaleMoveThePictureHalves) {
    // Left half red, right half green.
    writePicture("halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
    struct Case {
        bool flipX;
        float rotation; // degrees clockwise
        float scale;
        Vec2 redProbe, greenProbe; // offsets from the centre, design points
    } cases[] = {
        {false, 0, 1, {-10, 0}, {10, 0}},
        {true, 0, 1, {10, 0}, {-10, 0}},
        {false, 180, 1, {10, 0}, {-10, 0}},
        {false, 90, 1, {0, 10}, {0, -10}}, // clockwise: the left half goes up
        {false, 0, 3, {-50, 0}, {50, 0}},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        // Centred on (320, 568), the picture reaches 20 points to each side, and 60 when scaled by
        // 3; the probes 50 points out hit it only if the scale took effect.
        Ptr<Sprite> s = addSprite("halves.png", {320, 568});
        s->setFlipX(c.flipX);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        drawFrame();
        EXPECT_TRUE(near(at(320 + c.redProbe.x, 568 + c.redProbe.y), kRed)) << c.rotation << " " << c.flipX;
        EXPECT_TRUE(near(at(320 + c.greenProbe.x, 568 + c.greenProbe.y), kGreen))
            << c.rotation << " " << c.flipX;
    }
}

TEST_F(SdlRendererTest, RotatedSheetFrameIsTurnedBackUpright) {
    // The frame shows 20 wide x 40 tall, top red and bottom green; the sheet holds it turned a
    // quarter clockwise, so the sheet's right half is the frame's top.
    writePicture("sheet.png", 40, 20, [](int x, int) { return x >= 20 ? kRed : kGreen; });
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture("sheet.png");
    ASSERT_TRUE(tex);
    // The rectangle gives the frame's upright size, 20 x 40, although it takes up 40 x 20 in the
    // sheet; the flag true marks it as turned.
    Ptr<SpriteFrame> frame =
        SpriteFrame::create("tall.png", "sheet.png", tex, Rect(0, 0, 20, 40), true, {}, {20, 40});
    Ptr<Sprite> s = Sprite::createWithSpriteFrame(frame.get());
    ASSERT_TRUE(s);
    s->setPosition(300, 600);
    scene_->addChild(s);
    drawFrame();
    // The sprite spans x 290 to 310 and y 580 to 620, so these probes lie near its left edge,
    // centre and right edge, in the upper and the lower half.
    for (float x : {292.0f, 300.0f, 308.0f}) {
        EXPECT_TRUE(near(at(x, 615), kRed)) << x;
        EXPECT_TRUE(near(at(x, 585), kGreen)) << x;
    }
    EXPECT_TRUE(near(at(300 + 16, 600), kBlack)); // 20 wide, not 40
}

TEST_F(SdlRendererTest, AdditiveOverlapIsBrighterThanEitherPicture) {
    writeSolid("grey.png", 60, 60, {100, 100, 100});
    // The squares span x 270 to 330 and 310 to 370. The probe at 320 lies in both and the other
    // two in one each; 100 + 100 stays under 255, so the sum is not cut off.
    Ptr<Sprite> a = addSprite("grey.png", {300, 500});
    Ptr<Sprite> b = addSprite("grey.png", {340, 500});
    a->setBlendMode(BlendMode::Additive);
    b->setBlendMode(BlendMode::Additive);
    drawFrame();
    EXPECT_TRUE(near(at(285, 500), {100, 100, 100}));
    EXPECT_TRUE(near(at(355, 500), {100, 100, 100}));
    EXPECT_TRUE(near(at(320, 500), {200, 200, 200}));
}

TEST_F(SdlRendererTest, ClippingShowsContentOnlyInsideTheStencilOrOutsideWhenInverted) {
    // A rectangle clips with the scissor; a dot takes the offscreen mask.
    struct Case {
        const char* name;
        bool dot;
        bool inverted;
    } cases[] = {{"rect", false, false},
                 {"rect inverted", false, true},
                 {"dot", true, false},
                 {"dot inverted", true, true}};
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        Ptr<DrawNode> stencil = DrawNode::create();
        if (c.dot)
            stencil->drawDot({320, 568}, 100, {255, 255, 255, 255});
        else
            stencil->drawSolidRect({220, 468}, {420, 668}, {255, 255, 255, 255});
        Ptr<ClippingNode> clip = ClippingNode::create(stencil.get());
        clip->setInverted(c.inverted);
        clip->addChild(whiteLayer());
        scene_->addChild(clip);
        drawFrame();
        Rgb inside = c.inverted ? kBlack : kWhite, outside = c.inverted ? kWhite : kBlack;
        EXPECT_TRUE(near(at(320, 568), inside)) << c.name;
        // This point is about 85 from the centre, inside the radius of 100 and inside the
        // rectangle, so one probe serves both shapes.
        EXPECT_TRUE(near(at(320 + 60, 568 - 60), inside)) << c.name;
        EXPECT_TRUE(near(at(320, 568 + 130), outside)) << c.name;
        EXPECT_TRUE(near(at(100, 100), outside)) << c.name;
        if (c.dot) {
            // About 127 from the centre, but still within the square around the dot: a dot clipped
            // by its bounding rectangle would fail here.
            EXPECT_TRUE(near(at(320 + 90, 568 + 90), outside)) << c.name; // a square's corner, not the dot's
        }
    }
}

TEST_F(SdlRendererTest, NestedClipsShowOnlyTheirIntersection) {
    Ptr<DrawNode> outerShape = DrawNode::create();
    outerShape->drawSolidRect({100, 100}, {400, 400}, {255, 255, 255, 255});
    Ptr<DrawNode> innerShape = DrawNode::create();
    innerShape->drawDot({400, 400}, 100, {255, 255, 255, 255});
    Ptr<ClippingNode> outer = ClippingNode::create(outerShape.get());
    Ptr<ClippingNode> inner = ClippingNode::create(innerShape.get());
    inner->addChild(whiteLayer());
    outer->addChild(inner);
    scene_->addChild(outer);
    drawFrame();
    // (360, 360) and (440, 440) are both about 57 from the dot's centre, so only the rectangle's
    // edge at 400 tells them apart.
    EXPECT_TRUE(near(at(360, 360), kWhite));
    EXPECT_TRUE(near(at(440, 440), kBlack)); // in the dot, outside the rectangle
    EXPECT_TRUE(near(at(150, 150), kBlack)); // in the rectangle, outside the dot
}

TEST_F(SdlRendererTest, GroupOpacityFadesTheWholeGroupOnce) {
    renderer_->beginFrame();
    renderer_->pushGroupOpacity(128);
    // Two opaque squares overlapping: the overlap is as faded as the rest.
    renderer_->drawRect(Affine::identity(), Rect(100, 100, 200, 200), {255, 0, 0, 255});
    renderer_->drawRect(Affine::identity(), Rect(200, 100, 200, 200), {255, 0, 0, 255});
    renderer_->popGroupOpacity();
    renderer_->endFrame();
    SDL_RenderFlush(sdl_);
    EXPECT_TRUE(near(at(150, 200), {128, 0, 0}, 12));
    // Both squares cover x = 250. Fading each by itself would let the red add up to about 192
    // here, far outside the tolerance of 12; drawn opaque first and faded as one, the group gives
    // 128.
    EXPECT_TRUE(near(at(250, 200), {128, 0, 0}, 12));
}

TEST_F(SdlRendererTest, ProgressTimersShowTheirShare) {
    writeSolid("bar.png", 200, 100, kWhite);
    Ptr<ProgressTimer> bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(320, 300);
    Ptr<ProgressTimer> radial = ProgressTimer::create(Sprite::create("bar.png"));
    // No type is set, so this one relies on the default being radial. A quarter turn fills the
    // upper right, which the three probes around (320, 800) check against two of the empty
    // quarters.
    radial->setPercentage(25); // twelve to three o'clock
    radial->setPosition(320, 800);
    scene_->addChild(bar);
    scene_->addChild(radial);
    drawFrame();
    // The bar spans x 220 to 420 and half of it, from the left, ends at 320.
    EXPECT_TRUE(near(at(320 - 50, 300), kWhite));
    EXPECT_TRUE(near(at(320 + 50, 300), kBlack));
    EXPECT_TRUE(near(at(320 + 40, 800 + 25), kWhite));
    EXPECT_TRUE(near(at(320 - 40, 800 + 25), kBlack));
    EXPECT_TRUE(near(at(320 + 40, 800 - 25), kBlack));
}

TEST_F(SdlRendererTest, RenderTextureTakesTheDrawingInsteadOfTheScreen) {
    writeSolid("red.png", 20, 20, kRed);
    Ptr<Sprite> s = Sprite::create("red.png");
    s->setPosition(10, 10);
    Ptr<RenderTexture> rt = RenderTexture::create(40, 30);
    renderer_->beginFrame();
    rt->beginWithClear({0, 0, 255, 255});
    s->visit(*renderer_);
    rt->end();
    renderer_->endFrame();
    SDL_RenderFlush(sdl_);
    // The sprite was drawn at this position, so red here would mean that it went to the screen.
    EXPECT_TRUE(near(at(10, 10), kBlack));
    SDL_Texture* t = renderer_->targetTexture(*rt);
    ASSERT_TRUE(t);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    // The target's size is in design points; the screen's scale of 0.5 does not apply to it.
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    uint32_t px[2] = {};
    // SDL reads pixels from the current target, so the texture is made current for both reads and
    // the screen is put back after them.
    SDL_SetRenderTarget(sdl_, t);
    SDL_Rect sprite{10, 30 - 10, 1, 1}, clear{30, 5, 1, 1}; // y down in the target
    SDL_RenderReadPixels(sdl_, &sprite, SDL_PIXELFORMAT_ARGB8888, &px[0], 4);
    SDL_RenderReadPixels(sdl_, &clear, SDL_PIXELFORMAT_ARGB8888, &px[1], 4);
    SDL_SetRenderTarget(sdl_, nullptr);
    EXPECT_EQ(px[0] & 0xffffff, 0xff0000u);
    EXPECT_EQ(px[1] & 0xffffff, 0x0000ffu);
}

TEST_F(SdlRendererTest, LabelDrawsItsTextInsideItsBox) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no " << kFont;
    Ptr<LabelTTF> l = LabelTTF::create("HHHH", "font/none.ttf", 60);
    l->setPosition(320, 568);
    l->setColor({0, 255, 0});
    scene_->addChild(l);
    drawFrame();
    Size box = l->getContentSize();
    int lit = 0, strayLit = 0;
    // Covers twice the box's width and height, so text running over an edge is seen. A step of 2
    // design points is one pixel at kScale.
    for (float x = 320 - box.width; x < 320 + box.width; x += 2)
        for (float y = 568 - box.height; y < 568 + box.height; y += 2) {
            Rgb c = at(x, y);
            bool on = c.g > 128 && c.r < 64;
            // 2 points, one pixel, are allowed on each side for rounding. The bool on adds 1 to
            // the counter the place belongs to.
            bool inBox = std::abs(x - 320) <= box.width / 2 + 2 && std::abs(y - 568) <= box.height / 2 + 2;
            (inBox ? lit : strayLit) += on;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(strayLit, 0);
}

TEST_F(SdlRendererTest, MissingPictureIsALabelledBoxWithPlaceholderArt) {
    // Without a placeholder size a missing picture gives no sprite at all; the box appears only
    // once a size is set.
    EXPECT_FALSE(Sprite::create("nowhere/box.png"));
    AssetCatalog::getInstance().setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    Ptr<Sprite> s = addSprite("nowhere/box.png", {320, 568});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(120, 60));
    drawFrame();
    // The box is 120 x 60, so this lies 5 points inside its left edge; the two black probes are 10
    // points past its right and top edges.
    Rgb fill = at(320 - 55, 568 + 10);
    EXPECT_FALSE(near(fill, kBlack, 20));
    EXPECT_TRUE(near(at(320 + 70, 568), kBlack));
    EXPECT_TRUE(near(at(320, 568 + 40), kBlack));
}

TEST_F(SdlRendererTest, SteadyFrameAllocatesNothing) {
    writeSolid("white.png", 40, 40, kWhite);
    AssetCatalog::getInstance().setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    addSprite("white.png", {100, 100})->setBlendMode(BlendMode::Additive);
    addSprite("missing.png", {300, 300});
    scene_->addChild(LabelTTF::create("score 100", "font/none.ttf", 30));
    Ptr<DrawNode> shape = DrawNode::create();
    shape->drawDot({320, 568}, 80, {255, 255, 255, 255});
    Ptr<ClippingNode> clip = ClippingNode::create(shape.get());
    clip->addChild(whiteLayer());
    scene_->addChild(clip);
    // The first frames may allocate, as pictures and text are made ready for drawing; counting
    // starts after them.
    for (int i = 0; i < 3; ++i) drawFrame();
    eng::test::AllocationScope allocations;
    for (int i = 0; i < 5; ++i) drawFrame();
    EXPECT_EQ(allocations.count(), 0);
}

} // namespace
