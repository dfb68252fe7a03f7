// Colour layers, clipping nodes, progress timers and draw nodes: their state, their lifecycle and
// what they ask of the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "eng/ClippingNode.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/FileUtils.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/ProgressFromTo.h"
#include "eng/ProgressTimer.h"
#include "eng/ProgressTo.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

// One simulated step. Durations in the tests turn into frame counts through it: 0.5 s is 30
// frames, 0.3 s is 18.
constexpr float kFrame = 1.0f / 60;

// One record serves every kind of renderer call, so a field that the kind does not use keeps its
// default. Check `kind` before reading the geometry.
struct Call {
    std::string kind;
    Affine world;
    Rect rect;
    Color4B color;
    Vec2 from, to;
    // Its meaning depends on `kind`: the width of a line, the radius of a circle, or the alpha
    // threshold of a stencil.
    float size = 0;
    bool inverted = false;
};

// Turns drawing into an ordered list, so tests can check both what was asked for and the nesting
// of stencil, content and end. The list keeps growing until someone clears it, which drawFrame()
// does before its frame.
class RecordingRenderer : public Renderer {
  public:
    std::vector<Call> calls;

    void drawRect(const Affine& w, Rect local, Color4B c) override {
        Call& k = add("rect", w, c);
        k.rect = local;
    }
    void drawLine(const Affine& w, Vec2 a, Vec2 b, float width, Color4B c) override {
        Call& k = add("line", w, c);
        k.from = a, k.to = b, k.size = width;
    }
    void drawCircle(const Affine& w, Vec2 center, float radius, Color4B c) override {
        Call& k = add("circle", w, c);
        k.from = center, k.size = radius;
    }
    // The stencil call brings no transform or colour, so both stay at their defaults. The mask's
    // shape comes from the ordinary draw calls recorded between this one and "content".
    void beginStencil(float threshold, bool inverted) override {
        Call& k = add("stencil", {}, {});
        k.size = threshold, k.inverted = inverted;
    }
    void beginClippedContent() override { add("content", {}, {}); }
    void endClip() override { add("end", {}, {}); }

    std::vector<std::string> kinds() const {
        std::vector<std::string> k;
        for (const Call& c : calls) k.push_back(c.kind);
        return k;
    }

  private:
    // The returned reference points into the vector and is good only until the next call is added,
    // since growth may move the elements. The overrides fill in their extra fields at once and do
    // not keep it.
    Call& add(const char* kind, const Affine& world, Color4B color) {
        Call& c = calls.emplace_back();
        c.kind = kind, c.world = world, c.color = color;
        return c;
    }
};

// Appends its lifecycle events to a shared log.
class LifeNode : public Node {
  public:
    // The log is held by reference and must outlive the node, including the exit and cleanup
    // events sent when its scene is torn down.
    explicit LifeNode(std::vector<std::string>& log) : log_(log) {}
    // This and the overrides below log before forwarding to Node, so an event is noted ahead of
    // anything the base class does in response. The forwarding must stay, or the node's own
    // lifecycle handling would be skipped.
    void onEnter() override {
        log_.push_back("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_.push_back("ready");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_.push_back("leaving");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_.push_back("exit");
        Node::onExit();
    }
    void cleanup() override {
        log_.push_back("cleanup");
        Node::cleanup();
    }

  private:
    std::vector<std::string>& log_;
};

class LayerNodesTest : public ::testing::Test {
  protected:
    // The singletons are reset first so that no state leaks in from an earlier test, and the
    // recorder is installed before the scene runs. The closing frame leaves the scene on stage, so
    // a node added by a test enters straight away.
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        renderer_ = std::make_shared<RecordingRenderer>();
        director().setRenderer(renderer_);
        scene_ = Scene::create();
        director().runWithScene(scene_);
        frames(1);
    }
    // Ends the scene while the logs its nodes write to are still alive.
    void TearDown() override { Director::resetInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(kFrame);
    }
    // The calls of one fresh frame.
    const std::vector<Call>& drawFrame() {
        // Clearing first drops the calls of earlier frames. The returned reference is to the
        // recorder's live list, so the next drawFrame() overwrites what an earlier result showed;
        // finish checking one frame before drawing another.
        renderer_->calls.clear();
        frames(1);
        return renderer_->calls;
    }
    // A sprite with a size but no picture: it gives a timer its box without needing an image file,
    // and it records no draw call of its own. Tests that need visible content add a coloured layer
    // to it.
    static Ptr<Sprite> blankSprite(Size s) {
        auto sp = Sprite::create();
        sp->setContentSize(s);
        return sp;
    }

    std::shared_ptr<RecordingRenderer> renderer_;
    Ptr<Scene> scene_;
    // Members rather than locals of a test: locals die when the test body returns, before
    // TearDown() ends the scene, and the nodes would then log into destroyed vectors.
    std::vector<std::string> log_, otherLog_;
};

// --- colour layer ---

TEST_F(LayerNodesTest, ColourLayerFillsTheDesignSizeAndFadesLikeAnyNode) {
    // The fourth component becomes the node's opacity and the other three its colour, which is why
    // fading and recolouring work separately further down.
    auto dim = LayerColor::create({10, 20, 30, 70});
    EXPECT_EQ(dim->getContentSize(), director().getDesignSize());
    EXPECT_EQ(dim->getOpacity(), 70);
    EXPECT_EQ(dim->getColor(), Color3B(10, 20, 30));
    scene_->addChild(dim);

    const auto& first = drawFrame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rect, Rect(0, 0, 640, 1136));
    EXPECT_EQ(first[0].color, Color4B(10, 20, 30, 70));

    dim->runAction(FadeTo::create(0.3f, 0));
    dim->setColor({200, 0, 0});
    // 18 frames of 1/60 s cover the 0.3 s fade. The colour set meanwhile survives it, and at
    // opacity 0 the layer still issues its rect, with alpha 0.
    frames(18);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_EQ(drawFrame()[0].color, Color4B(200, 0, 0, 0));

    auto box = LayerColor::create({255, 255, 255, 255}, 200, 100);
    box->setPosition(40, 60);
    EXPECT_EQ(box->getContentSize(), Size(200, 100));
    EXPECT_EQ(box->boundingBox(), Rect(40, 60, 200, 100)); // placed by its origin, like a layer
}

// --- clipping node ---

TEST_F(LayerNodesTest, StencilFollowsTheClippingNodesLifecycleAndRunsItsActions) {
    std::vector<std::string>& log = log_;
    auto stencil = makeRef<LifeNode>(log);
    auto clip = ClippingNode::create(stencil);
    stencil->runAction(MoveBy::create(0.5f, {50, 0})); // given before entering: waits for it
    scene_->addChild(clip);

    // The scene is already running, so both entry events arrive during addChild(), without a frame
    // in between.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "ready"}));
    EXPECT_EQ(clip->getChildrenCount(), 0u); // held, not a child
    EXPECT_EQ(stencil->realParent(), nullptr);
    frames(30);
    EXPECT_FLOAT_EQ(stencil->getPositionX(), 50);

    // Lasts a full second and is given no frames, so it is still running when the clip is removed.
    // The count of 0 below therefore shows that cleanup stopped it, not that it ran out.
    stencil->runAction(MoveBy::create(1, {10, 0}));
    log.clear();
    clip->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"leaving", "exit", "cleanup"}));
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0u);
}

TEST_F(LayerNodesTest, ReplacingTheStencilOfARunningNodeEndsTheOldAndEntersTheNew) {
    std::vector<std::string>& oldLog = log_;
    std::vector<std::string>& newLog = otherLog_;
    auto first = makeRef<LifeNode>(oldLog);
    auto second = makeRef<LifeNode>(newLog);
    auto clip = ClippingNode::create(first);
    scene_->addChild(clip);
    oldLog.clear();

    clip->setStencil(second);
    EXPECT_EQ(oldLog, (std::vector<std::string>{"leaving", "exit", "cleanup"}));
    EXPECT_EQ(newLog, (std::vector<std::string>{"enter", "ready"}));

    clip->setStencil(clip.get()); // refused: it would visit itself
    EXPECT_EQ(clip->getStencil(), second.get());

    // Off stage a stencil change sends nothing.
    auto idle = ClippingNode::create(nullptr);
    // The log already holds the entry events of `second`; without clearing it the emptiness check
    // below would fail whatever the idle node did.
    newLog.clear();
    idle->setStencil(makeRef<LifeNode>(newLog));
    EXPECT_TRUE(newLog.empty());
}

TEST_F(LayerNodesTest, ClippingDrawsStencilInItsSpaceThenTheContentInsideIt) {
    auto stencil = LayerColor::create({255, 255, 255, 255}, 50, 50);
    stencil->setPosition(10, 20);
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(100, 200);
    clip->setAlphaThreshold(0);
    clip->addChild(LayerColor::create({0, 0, 0, 255}, 30, 30));
    scene_->addChild(clip);

    const auto& calls = drawFrame();
    ASSERT_EQ(renderer_->kinds(), (std::vector<std::string>{"stencil", "rect", "content", "rect", "end"}));
    EXPECT_EQ(calls[0].size, 0);
    EXPECT_FALSE(calls[0].inverted);
    // The stencil is placed in the clipping node's space: (100, 200) plus its own (10, 20) gives
    // (110, 220). The content layer has no position of its own and starts at the clip's origin.
    EXPECT_EQ(calls[1].world.apply({0, 0}), Vec2(110, 220));
    EXPECT_EQ(calls[3].world.apply({0, 0}), Vec2(100, 200));

    // No visible stencil: nothing is masked in, so only an inverted node shows its content.
    stencil->setVisible(false);
    EXPECT_TRUE(drawFrame().empty());
    // A single call means the content's rect is drawn plainly, with no stencil, content or end
    // calls around it. Removing the stencil altogether, just below, gives the same result as
    // hiding it.
    clip->setInverted(true);
    EXPECT_EQ(drawFrame().size(), 1u);
    clip->setStencil(nullptr);
    EXPECT_EQ(drawFrame().size(), 1u);

    // NaN compares false with everything, so a plain min/max clamp may let it through or not
    // depending on argument order. Here it must land on 1, while numbers below the range go to 0.
    clip->setAlphaThreshold(std::nanf(""));
    EXPECT_EQ(clip->getAlphaThreshold(), 1);
    clip->setAlphaThreshold(-2);
    EXPECT_EQ(clip->getAlphaThreshold(), 0);
}

// --- progress timer ---

TEST_F(LayerNodesTest, ProgressPercentageAndGeometryAreClamped) {
    auto timer = ProgressTimer::create(blankSprite({100, 40}));
    EXPECT_EQ(timer->getContentSize(), Size(100, 40));
    // Pairs of input and stored value: the range is 0 to 100, and NaN counts as 0 here, unlike the
    // alpha threshold, where it becomes 1.
    const std::pair<float, float> cases[] = {{42, 42}, {-5, 0}, {150, 100}, {std::nanf(""), 0}, {100, 100}};
    for (auto [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_EQ(timer->getPercentage(), out) << in;
    }
    // The two components are clamped to 0..1 independently, so one bad coordinate does not disturb
    // the other.
    timer->setMidpoint({-1, 2});
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate({0.5f, 3});
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(0.5f, 1));

    EXPECT_NE(ProgressTimer::create(nullptr), nullptr); // a missing picture: a timer that draws nothing
}

TEST_F(LayerNodesTest, BarShowsThePartGrowingFromItsMidpoint) {
    struct Case {
        Vec2 midpoint, rate;
        bool reverse;
        float percent;
        Rect shown; // of a 100 x 40 bar
    };
    // The rate says how far an axis follows the percentage: at 1 it scales fully, at 0 it stays at
    // full length. With rate (1, 1) and 50 percent, the 100 x 40 bar shrinks to 50 x 20; centred
    // on the midpoint (50, 20), it starts at (25, 10). Reversing mirrors the result: 25 wide moves
    // from x 0 to x 75. At 0 percent the rect has no width but still sits at its midpoint, x 100.
    const Case cases[] = {
        {{0, 0}, {1, 0}, false, 25, {0, 0, 25, 40}}, // left to right
        {{0, 0}, {1, 0}, true, 25, {75, 0, 25, 40}}, // reversed: right to left
        {{0.5f, 0.5f}, {1, 1}, false, 50, {25, 10, 50, 20}},
        {{0, 0}, {0, 1}, false, 50, {0, 0, 100, 20}}, // bottom to top
        {{1, 0}, {1, 0}, false, 0, {100, 0, 0, 40}},
    };
    for (const auto& c : cases) {
        auto timer = ProgressTimer::create(blankSprite({100, 40}));
        timer->setType(ProgressTimer::Type::Bar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        EXPECT_EQ(timer->barRect(), c.shown) << c.percent << (c.reverse ? " reversed" : "");
    }
}

TEST_F(LayerNodesTest, TimerDrawsItsSpriteOverItsOwnBoxAndPassesColourOn) {
    auto sprite = blankSprite({100, 40});
    sprite->setPosition(1000, 1000); // ignored: the sprite lands on the timer's box
    // This layer is the one thing that draws, since the blank sprite records nothing. Its rect
    // therefore reveals where the sprite's origin landed.
    sprite->addChild(LayerColor::create({255, 255, 255, 255}, 10, 10));
    auto timer = ProgressTimer::create(sprite);
    timer->setPosition(300, 400); // anchored at its centre: box from (250, 380)
    scene_->addChild(timer);

    timer->setColor({155, 202, 60});
    timer->setOpacity(100);
    EXPECT_EQ(sprite->getColor(), Color3B(155, 202, 60));
    EXPECT_EQ(sprite->getOpacity(), 100);

    EXPECT_TRUE(drawFrame().empty()); // 0 percent

    // A full timer needs no mask, so the sprite is drawn without any stencil calls. The box origin
    // is the position less half the size: (300 - 50, 400 - 20).
    timer->setPercentage(100);
    const auto& full = drawFrame();
    ASSERT_EQ(renderer_->kinds(), (std::vector<std::string>{"rect"}));
    EXPECT_EQ(full[0].world.apply({0, 0}), Vec2(250, 380));

    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    const auto& bar = drawFrame();
    ASSERT_EQ(renderer_->kinds(), (std::vector<std::string>{"stencil", "rect", "content", "rect", "end"}));
    // The first rect is the mask, half of the 100 wide bar; the second, at index 3, is the
    // sprite's child drawn inside it.
    EXPECT_EQ(bar[1].rect, Rect(0, 0, 50, 40));
    EXPECT_EQ(bar[1].world.apply({0, 0}), Vec2(250, 380));
    EXPECT_EQ(bar[3].world.apply({0, 0}), Vec2(250, 380));
}

TEST_F(LayerNodesTest, RadialStencilShowsTheSweptSector) {
    struct Case {
        float percent;
        bool reverse;
        Vec2 midpoint;
        Vec2 point; // in the 100 x 100 timer
        bool shown;
    };
    // The sweep starts straight up from the midpoint and runs clockwise, or anticlockwise when
    // reversed, with y pointing up. From the centre, 25 percent covers the upper right quarter, so
    // (75, 75) shows and (25, 75) does not. From the corner (0, 0), 12.5 percent is 45 degrees:
    // (10, 90) lies about 6 degrees from vertical and shows, (90, 10) lies about 84 degrees away
    // and needs the 25 percent case.
    const Case cases[] = {
        {25, false, {0.5f, 0.5f}, {75, 75}, true},  {25, false, {0.5f, 0.5f}, {25, 75}, false},
        {25, false, {0.5f, 0.5f}, {75, 25}, false}, {25, true, {0.5f, 0.5f}, {25, 75}, true},
        {25, true, {0.5f, 0.5f}, {75, 75}, false},  {50, false, {0.5f, 0.5f}, {75, 10}, true},
        {50, false, {0.5f, 0.5f}, {25, 10}, false}, {75, false, {0.5f, 0.5f}, {25, 25}, true},
        {75, false, {0.5f, 0.5f}, {75, 25}, true},  {75, false, {0.5f, 0.5f}, {25, 75}, false},
        {12.5f, false, {0, 0}, {10, 90}, true},     {12.5f, false, {0, 0}, {90, 10}, false},
        {25, false, {0, 0}, {90, 10}, true},
    };
    auto timer = ProgressTimer::create(blankSprite({100, 100}));
    timer->setAnchorPoint({0, 0}); // timer space is world space
    scene_->addChild(timer);
    for (const auto& c : cases) {
        timer->setPercentage(c.percent);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        const auto& calls = drawFrame();
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(calls[0].kind, "stencil");
        bool covered = false;
        // The mask may be made of several rects under different transforms, so the point is taken
        // back into the local space of each one. The loop stops at the first call that is not a
        // rect, which keeps the content out of the test.
        for (size_t i = 1; i < calls.size() && calls[i].kind == "rect"; ++i)
            covered = covered || calls[i].rect.contains(calls[i].world.inverse().apply(c.point));
        // An inverted stencil shows what its rects do not cover, so the point is visible exactly
        // when coverage and inversion differ. This leaves the timer free to mask either the sector
        // or its complement.
        EXPECT_EQ(covered != calls[0].inverted, c.shown)
            << c.percent << "% at (" << c.point.x << ", " << c.point.y << ")"
            << (c.reverse ? " reversed" : "");
    }
}

TEST_F(LayerNodesTest, ProgressActionsMoveThePercentageOverFrames) {
    auto timer = ProgressTimer::create(blankSprite({100, 40}));
    scene_->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1, 100));
    frames(30);
    // Halfway from 20 to 100 is 60. The tolerance absorbs rounding from adding up 1/60 s steps;
    // the end value is compared exactly because the action must finish on its target.
    EXPECT_NEAR(timer->getPercentage(), 60, 0.01);
    frames(30);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    // Begins at 80 although the timer stands at 100, so after half of its 0.5 s it reads 50,
    // midway between 80 and 20.
    timer->runAction(ProgressFromTo::create(0.5f, 80, 20));
    frames(15);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.01);
    frames(15);
    EXPECT_EQ(timer->getPercentage(), 20);

    // A clone starts from its own target's percentage.
    auto other = ProgressTimer::create(blankSprite({10, 10}));
    scene_->addChild(other);
    other->setPercentage(90);
    auto to = ProgressTo::create(0.5f, 40);
    timer->runAction(to);
    // Cloned after the original was handed to `timer`, so a starting percentage carried over would
    // show. After half the time `timer` goes from 20 to 30, and `other` from 90 to 65.
    other->runAction(to->clone());
    frames(15);
    EXPECT_NEAR(timer->getPercentage(), 30, 0.01);
    EXPECT_NEAR(other->getPercentage(), 65, 0.01);

    // On a node that is not a timer the action just runs out.
    auto plain = Node::create();
    scene_->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    // 0.1 s is six frames; the seventh leaves room for rounding in the summed time steps.
    frames(7);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// --- draw node ---

TEST_F(LayerNodesTest, DrawNodeDrawsItsShapesUntilCleared) {
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 200};
    auto dn = DrawNode::create();
    // The two corners are given in reverse order and must come out as origin (10, 20) with size 40
    // x 20, never a negative size.
    dn->drawSolidRect({50, 40}, {10, 20}, red);
    dn->drawDot({5, 5}, 60, blue);
    dn->drawSegment({0, 0}, {30, 40}, 2, red);
    const Vec2 triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    dn->drawPolygon(triangle, blue);
    const Vec2 square[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    dn->drawPolygon(square, red, 2, blue);
    // The span passes just the first two points of the triangle. Nothing is stored for it, hence
    // five shapes and not six.
    dn->drawPolygon(std::span<const Vec2>(triangle, 2), red); // not a polygon: ignored
    EXPECT_EQ(dn->shapes().size(), 5u);
    scene_->addChild(dn);

    const auto& calls = drawFrame();
    // Calls follow the order in which shapes were added: rect, dot and segment make one each, the
    // triangle three edges, and the axis-aligned square one filled rect plus four border lines, 11
    // in all.
    ASSERT_EQ(renderer_->kinds(), (std::vector<std::string>{"rect", "circle", "line", "line", "line", "line",
                                                            "rect", "line", "line", "line", "line"}));
    EXPECT_EQ(calls[0].rect, Rect(10, 20, 40, 20));
    EXPECT_EQ(calls[1].from, Vec2(5, 5));
    EXPECT_EQ(calls[1].size, 60);
    EXPECT_EQ(calls[2].to, Vec2(30, 40));
    EXPECT_EQ(calls[2].size, 2);
    EXPECT_EQ(calls[3].color, blue); // the triangle's outline in its fill colour
    EXPECT_EQ(calls[6].rect, Rect(0, 0, 10, 10));
    EXPECT_EQ(calls[6].color, red);
    EXPECT_EQ(calls[7].color, blue); // its border
    EXPECT_EQ(calls[7].size, 2);

    dn->setOpacity(128);
    // The node's opacity scales the alpha stored with the shape when drawing: 255 at opacity 128
    // gives 128, with the colour itself untouched.
    EXPECT_EQ(drawFrame()[0].color, Color4B(255, 0, 0, 128));

    dn->clear();
    EXPECT_TRUE(dn->shapes().empty());
    EXPECT_TRUE(drawFrame().empty());
}

} // namespace
} // namespace eng
