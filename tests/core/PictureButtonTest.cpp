// The picture buttons share one touch rule; the tables run each case through every class.
#include <gtest/gtest.h>

#include <string>

#include "WidgetTestKit.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "core/SpriteMenu_v3.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

// The four button classes under one type, so a table or loop can name the class to build and the
// tests can pick out where one behaves differently.
enum class Kind { Menu, Atlas, D, V3 };

const char* name(Kind k) {
    switch (k) {
    case Kind::Menu:
        return "SpriteMenu";
    case Kind::Atlas:
        return "SpriteMenuAtlas";
    case Kind::D:
        return "SpriteMenuD";
    case Kind::V3:
        return "SpriteMenu_v3";
    }
    // None of the four kinds gets here; it gives the function a value on every path.
    return "";
}

// The size of the button pictures. Positions are centres, so an unscaled button reaches 50 points
// to each side and 30 up and down, which the touch offsets below are chosen around.
constexpr int kW = 100, kH = 60;

// Keeps the tag as well as the count, for the one class that reports to a delegate instead of a
// callback.
class CountingDelegate : public SpriteMenuDelegate {
  public:
    void menuSelected(SpriteMenuD*, int tag) override {
        ++fired;
        lastTag = tag;
    }
    int fired = 0;
    int lastTag = 0;
};

class PictureButtonTest : public ::testing::Test {
  protected:
    PictureButtonTest() {
        // The same look is registered twice: as picture files for three of the classes and as
        // sheet frames for SpriteMenuAtlas.
        widgettest::addPicture("b.png", kW, kH);
        widgettest::addPicture("b_o.png", kW, kH);
        widgettest::addFrame("b.f.png", kW, kH);
        widgettest::addFrame("b.f_o.png", kW, kH);
        scene = eng::Scene::create();
        h.run(scene.get());
    }

    // A button of `kind` counting into `fired`, added to `parent` (the scene when null) at `at`.
    eng::Ptr<PictureButton> make(Kind kind, int& fired, eng::Vec2 at, eng::Node* parent = nullptr) {
        // Holds `fired` by reference, so the caller's counter must outlive the button.
        auto count = [&fired](eng::Node*) { ++fired; };
        eng::Ptr<PictureButton> b;
        switch (kind) {
        case Kind::Menu:
            b = SpriteMenu::create("b.png", "b_o.png", count);
            break;
        case Kind::Atlas:
            b = SpriteMenuAtlas::create("b.f.png", "b.f_o.png", count);
            break;
        case Kind::D: {
            // Each D button gets its own delegate that forwards into `fired`.
            auto* d = new ForwardingDelegate(fired);
            // The fixture owns the delegate, because the button is handed only a plain pointer to
            // it. It is kept until the test ends, after the loops have removed their buttons.
            delegates.emplace_back(d);
            b = SpriteMenuD::create("b.png", "b_o.png", d, PictureButton::kDefaultPriority);
            break;
        }
        case Kind::V3:
            // Takes a single picture, since this class shows a press by darkening it.
            b = SpriteMenu_v3::create("b.png", count);
            break;
        }
        b->setPosition(at);
        (parent ? parent : scene.get())->addChild(b.get());
        return b;
    }

    static std::string normalOf(Kind k) { return k == Kind::Atlas ? "b.f.png" : "b.png"; }
    // Has no meaning for V3, which keeps its normal picture while pressed; tests check its colour
    // instead.
    static std::string pressedOf(Kind k) { return k == Kind::Atlas ? "b.f_o.png" : "b_o.png"; }

    struct ForwardingDelegate : SpriteMenuDelegate {
        explicit ForwardingDelegate(int& f) : fired(f) {}
        void menuSelected(SpriteMenuD*, int) override { ++fired; }
        int& fired;
    };

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    std::vector<std::unique_ptr<ForwardingDelegate>> delegates;
};

constexpr Kind kAll[] = {Kind::Menu, Kind::Atlas, Kind::D, Kind::V3};
const eng::Vec2 kAt{320, 400};

// A touch that once leaves the button is lost, even if the finger comes back before the release.
TEST_F(PictureButtonTest, SlidingOutLosesThePressForGood) {
    for (Kind k : kAll) {
        SCOPED_TRACE(name(k));
        int fired = 0;
        eng::Ptr<PictureButton> b = make(k, fired, kAt);
        h.touchDown(kAt);
        EXPECT_TRUE(b->isPressed());
        if (k == Kind::V3)
            EXPECT_EQ(b->getColor(), SpriteMenu_v3::darkened(eng::colors::kWhite));
        else
            EXPECT_EQ(b->shownPicture(), pressedOf(k));
        // 200 points up is far outside the 60 high picture and also past V3's 40 point allowance,
        // so one move suits all four classes.
        h.touchMove(kAt + eng::Vec2(0, 200));
        h.touchMove(kAt);
        EXPECT_FALSE(b->isPressed());
        h.touchUp(kAt);
        // Callbacks wait for an action step, so frames must pass before a count of 0 proves that
        // nothing was queued.
        h.stepFrames(2);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(b->shownPicture(), normalOf(k));
        // Catches a V3 button left dark after the press was lost; the picture check above covers
        // the others.
        EXPECT_EQ(b->getColor(), eng::colors::kWhite);
        b->removeFromParent();
    }
}

TEST_F(PictureButtonTest, AReleaseOutsideWithoutAMoveFiresAllButV3) {
    for (Kind k : kAll) {
        SCOPED_TRACE(name(k));
        int fired = 0;
        eng::Ptr<PictureButton> b = make(k, fired, kAt);
        h.touchDown(kAt);
        // The finger lifts 100 points up, well beyond the 30 of half the height, but no move was
        // reported. Three classes give up a press only on a move and so still fire; V3 also looks
        // at where the release happened.
        h.touchUp(kAt + eng::Vec2(0, 100));
        h.stepFrames(1);
        EXPECT_EQ(fired, k == Kind::V3 ? 0 : 1);
        b->removeFromParent();
    }
}

TEST_F(PictureButtonTest, CallbacksRunAtTheNextActionStepAndNotAfterRemoval) {
    // SpriteMenuD is left out of the loop because it does not wait for a step; it is checked on
    // its own below.
    for (Kind k : {Kind::Menu, Kind::Atlas, Kind::V3}) {
        SCOPED_TRACE(name(k));
        int fired = 0;
        eng::Ptr<PictureButton> b = make(k, fired, kAt);
        h.touchDown(kAt);
        h.touchUp(kAt);
        // Still 0 straight after the release: the callback is queued as an action on the button
        // and runs with the next frame.
        EXPECT_EQ(fired, 0);
        h.stepFrames(1);
        EXPECT_EQ(fired, 1);
        h.touchDown(kAt);
        h.touchUp(kAt);
        // Removing the button between the release and the next step drops the queued callback, so
        // a removed button does not call into its owner.
        b->removeFromParent();
        h.stepFrames(2);
        EXPECT_EQ(fired, 1);
    }
    // SpriteMenuD tells its delegate at once, with its tag.
    CountingDelegate d;
    eng::Ptr<SpriteMenuD> b = SpriteMenuD::create("b.png", "b_o.png", &d, -110);
    b->setPosition(kAt);
    b->setTag(42);
    scene->addChild(b.get());
    h.touchDown(kAt);
    h.touchUp(kAt);
    // No frame is stepped before this check. The delegate may therefore be called in the middle of
    // touch handling.
    EXPECT_EQ(d.fired, 1);
    EXPECT_EQ(d.lastTag, 42);
}

TEST_F(PictureButtonTest, V3ForgivesFortyPointsFromTheTouchDown) {
    // At 300 points square its edge is 150 from the centre, so a move of 41 stays on the picture
    // and only the distance from the touch-down can cancel it.
    widgettest::addPicture("big.png", 300, 300);
    struct Case {
        eng::Vec2 move;
        int fired;
    };
    // Each axis is measured on its own: (-39, 39) is about 55 points away in a straight line and
    // still fires, while 41 along a single axis does not.
    const Case cases[] = {{{39, 0}, 1}, {{0, -39}, 1}, {{41, 0}, 0}, {{0, 41}, 0}, {{-39, 39}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
        int fired = 0;
        eng::Ptr<SpriteMenu_v3> b = SpriteMenu_v3::create("big.png", [&](eng::Node*) { ++fired; });
        b->setPosition(kAt);
        scene->addChild(b.get());
        h.touchDown(kAt);
        h.touchMove(kAt + c.move);
        h.touchUp(kAt + c.move);
        h.stepFrames(1);
        EXPECT_EQ(fired, c.fired);
        b->removeFromParent();
    }
}

TEST_F(PictureButtonTest, ASecondFingerIsSwallowedAndFiresNothing) {
    for (Kind k : kAll) {
        SCOPED_TRACE(name(k));
        int firstFired = 0, secondFired = 0;
        // The buttons are far apart, so the second finger lands on a different button and not on
        // the pressed one.
        eng::Ptr<PictureButton> first = make(k, firstFired, {160, 300});
        eng::Ptr<PictureButton> second = make(k, secondFired, {480, 800});
        // Priority 100 puts the catcher behind the buttons, so it counts a touch only when no
        // button claims it.
        eng::Ptr<TouchCatcher> below = TouchCatcher::create(100);
        scene->addChild(below.get());
        h.touchDown({160, 300}, 0);
        h.touchDown({480, 800}, 1);
        h.touchUp({480, 800}, 1);
        h.stepFrames(1);
        EXPECT_EQ(secondFired, 0);
        EXPECT_FALSE(second->isPressed());
        // The second button claims the touch without pressing, which keeps an extra finger from
        // reaching whatever lies underneath.
        EXPECT_EQ(below->began, 0);
        h.touchUp({160, 300}, 0);
        h.stepFrames(1);
        // The first press survives the other finger and fires on its own release.
        EXPECT_EQ(firstFired, 1);
        first->removeFromParent();
        second->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(PictureButtonTest, DisabledButtonsClaimNothingAndShowTheirDisabledLook) {
    struct Case {
        Kind kind;
        // Read only for SpriteMenu; the other classes have no such switch, and their rows just
        // carry true.
        bool swapImage;
        std::string picture;
        eng::Color3B colour;
    };
    const eng::Color3B dark = SpriteMenu_v3::darkened(eng::colors::kWhite);
    const Case cases[] = {
        {Kind::Menu, true, "b_o.png", eng::colors::kWhite},
        {Kind::Menu, false, "b.png", eng::colors::kWhite},
        {Kind::Atlas, true, "b.f_o.png", eng::colors::kWhite},
        {Kind::D, true, "b_o.png", eng::colors::kWhite},
        {Kind::V3, true, "b.png", dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.kind) << " swap " << c.swapImage);
        int fired = 0;
        eng::Ptr<PictureButton> b = make(c.kind, fired, kAt);
        // Set before `setEnable`, because the picture is chosen at the moment the button is
        // disabled. The cast gives null for the other classes.
        if (auto* menu = dynamic_cast<SpriteMenu*>(b.get())) menu->swapImage = c.swapImage;
        eng::Ptr<TouchCatcher> below = TouchCatcher::create(100);
        scene->addChild(below.get());
        b->setEnable(false);
        EXPECT_EQ(b->shownPicture(), c.picture);
        EXPECT_EQ(b->getColor(), c.colour);
        h.tap(kAt);
        // A disabled button lets the touch through to the catcher, unlike an enabled one that
        // merely ignores a second finger.
        EXPECT_EQ(below->began, 1);
        EXPECT_EQ(fired, 0);
        b->setEnable(true);
        // Enabling brings back the normal picture and white, which also undoes V3's dark tint.
        EXPECT_EQ(b->shownPicture(), c.kind == Kind::Atlas ? "b.f.png" : "b.png");
        EXPECT_EQ(b->getColor(), eng::colors::kWhite);
        h.tap(kAt);
        // No `stepFrames` follows, so the tap itself has to run the frame in which the queued
        // callback fires.
        EXPECT_EQ(fired, 1);
        b->removeFromParent();
        below->removeFromParent();
    }
}

// Three of the classes still answer when hidden, so hiding such a button does not switch it off;
// that takes `setEnable(false)` or removal. Only the atlas button checks its visibility and leaves
// the touch to what lies below.
TEST_F(PictureButtonTest, OnlyAnInvisibleAtlasButtonLetsTouchesThrough) {
    for (Kind k : kAll) {
        SCOPED_TRACE(name(k));
        int fired = 0;
        eng::Ptr<PictureButton> b = make(k, fired, kAt);
        eng::Ptr<TouchCatcher> below = TouchCatcher::create(100);
        scene->addChild(below.get());
        b->setVisible(false);
        h.tap(kAt);
        const bool through = k == Kind::Atlas;
        EXPECT_EQ(below->began, through ? 1 : 0);
        EXPECT_EQ(fired, through ? 0 : 1);
        b->removeFromParent();
        below->removeFromParent();
    }
}

// Where each class answers: scaled or not, and in which space its rectangle lies.
TEST_F(PictureButtonTest, HitRectanglesUnderScaleInBothModes) {
    struct Case {
        Kind kind;
        bool worldMode;
        eng::Vec2 parentAt; // the container's position
        eng::Vec2 tap;      // offset from the button's world position
        bool fires;
    };
    const eng::Vec2 origin{0, 0}, moved{300, 200};
    // The drawn button reaches 100 points to each side at scale 2, the unscaled rectangle only 50,
    // so a tap 80 to the right tells the two apart.
    const eng::Vec2 inScaledOnly{80, 0}; // inside 2 x 100 wide, outside 100 wide
    // Outside world mode SpriteMenu answers over its scaled size, but in world mode over the
    // unscaled one. The atlas and D buttons use the unscaled size in both modes. V3 has no mode
    // and follows both the scale and the container.
    const Case cases[] = {
        {Kind::Menu, false, origin, inScaledOnly, true},
        {Kind::Menu, true, origin, inScaledOnly, false},
        {Kind::Atlas, false, origin, inScaledOnly, false},
        {Kind::Atlas, true, origin, inScaledOnly, false},
        {Kind::D, false, origin, inScaledOnly, false},
        {Kind::D, true, origin, inScaledOnly, false},
        {Kind::V3, false, origin, inScaledOnly, true},
        // In a moved container only the world rectangle matches the picture on screen.
        {Kind::Menu, false, moved, {0, 0}, false},
        {Kind::Menu, true, moved, {0, 0}, true},
        {Kind::Atlas, false, moved, {0, 0}, false},
        {Kind::Atlas, true, moved, {0, 0}, true},
        {Kind::D, false, moved, {0, 0}, false},
        {Kind::D, true, moved, {0, 0}, true},
        {Kind::V3, false, moved, {0, 0}, true},
        {Kind::V3, false, moved, {80, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.kind) << " world " << c.worldMode << " parent "
                                        << c.parentAt.x << " tap " << c.tap.x);
        eng::Ptr<eng::Node> box = eng::Node::create();
        box->setPosition(c.parentAt);
        scene->addChild(box.get());
        int fired = 0;
        // In the moved container the button appears at (220 + 300, 350 + 200) = (520, 550). A
        // rectangle kept in the container's own space still lies around (220, 350), so a tap on
        // the picture misses it.
        const eng::Vec2 local{220, 350};
        eng::Ptr<PictureButton> b = make(c.kind, fired, local, box.get());
        b->setScale(2);
        // `innerPosition` turns on world mode. Each class is cast to on its own, and only the
        // matching cast is not null; V3 needs none.
        if (c.worldMode) {
            if (auto* m = dynamic_cast<SpriteMenu*>(b.get())) m->innerPosition();
            if (auto* m = dynamic_cast<SpriteMenuAtlas*>(b.get())) m->innerPosition();
            if (auto* m = dynamic_cast<SpriteMenuD*>(b.get())) m->innerPosition();
        }
        h.tap(c.parentAt + local + c.tap);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // Takes the button away together with its container, so it cannot claim the next case's
        // tap.
        box->removeFromParent();
    }
}

TEST_F(PictureButtonTest, V3TintsItsBaseColourAndTakesANewPriorityOnStage) {
    int firedA = 0, firedB = 0;
    eng::Ptr<SpriteMenu_v3> a = SpriteMenu_v3::create("b.png", [&](eng::Node*) { ++firedA; });
    eng::Ptr<SpriteMenu_v3> b = SpriteMenu_v3::create("b.png", [&](eng::Node*) { ++firedB; });
    a->setPosition(kAt);
    b->setPosition(kAt);
    // Set before the button is on stage, and shown in place of white as the colour that presses
    // start from and return to.
    a->setBaseColor({161, 66, 87});
    scene->addChild(a.get());
    scene->addChild(b.get());
    EXPECT_EQ(a->getColor(), eng::Color3B(161, 66, 87));

    // Equal priorities: the later registration is asked first.
    h.tap(kAt);
    // Both buttons lie at the same spot, so `b`, added last, hides `a` from touches until the
    // priority changes.
    EXPECT_EQ(firedB, 1);
    EXPECT_EQ(firedA, 0);

    // Lower numbers are asked first, so at -120 `a` comes before `b`, which keeps the default. The
    // change works while the button is on stage, with no need to add it again.
    a->setTouchPriority(-120);
    h.touchDown(kAt);
    // The pressed tint is worked out from the base colour: each part falls to about 0.784 of its
    // value, rounded down, so 161 gives 126, 66 gives 51 and 87 gives 68.
    EXPECT_EQ(a->getColor(), eng::Color3B(126, 51, 68));
    h.touchUp(kAt);
    h.stepFrames(1);
    EXPECT_EQ(firedA, 1);
    // The release goes back to the base colour, not to white.
    EXPECT_EQ(a->getColor(), eng::Color3B(161, 66, 87));
}

TEST_F(PictureButtonTest, V3DataCallbackGetsItsPointer) {
    int payload = 7;
    void* seen = nullptr;
    eng::Ptr<SpriteMenu_v3> b = SpriteMenu_v3::createAtlas(
        "b.f.png", [&](eng::Node*, void* data) { seen = data; }, &payload);
    ASSERT_TRUE(b);
    b->setPosition(kAt);
    scene->addChild(b.get());
    h.tap(kAt);
    // The callback gets the very address given at creation, so the data has to stay alive as long
    // as the button can fire.
    EXPECT_EQ(seen, &payload);
}

TEST_F(PictureButtonTest, SpriteMenuDWithoutADelegateOnlySwapsPictures) {
    // A null delegate is allowed: the button still takes touches and swaps its frames, and the
    // release simply tells nobody.
    eng::Ptr<SpriteMenuD> b = SpriteMenuD::create("b.f.png", "b.f_o.png", nullptr, -110);
    ASSERT_TRUE(b);
    // `create` decides by name whether it has a file or a frame, so the caller does not say which
    // one is meant.
    EXPECT_TRUE(b->isFrameMode()); // not a picture file, so a sheet frame
    b->setPosition(kAt);
    scene->addChild(b.get());
    h.touchDown(kAt);
    EXPECT_EQ(b->shownPicture(), "b.f_o.png");
    h.touchUp(kAt);
    EXPECT_EQ(b->shownPicture(), "b.f.png");

    // setEnableTrue enables without a picture change.
    b->setEnable(false);
    // Puts the normal frame back by hand while the button is still disabled, so the picture is
    // already right when it is enabled.
    b->setMyTexture("b.f.png");
    b->setEnableTrue();
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->shownPicture(), "b.f.png");
}

TEST_F(PictureButtonTest, ImageChanges) {
    widgettest::addPicture("c.png", kW, kH);
    widgettest::addPicture("c_o.png", kW, kH);
    widgettest::addFrame("c.f.png", kW, kH);
    int fired = 0;
    // SpriteMenu shows new pictures only at its next change of state.
    eng::Ptr<PictureButton> m = make(Kind::Menu, fired, kAt);
    static_cast<SpriteMenu*>(m.get())->setImage("c.png", "c_o.png");
    // The old picture stays until a touch or an enable change redraws the button, so a caller who
    // needs the new one at once cannot rely on `setImage` alone.
    EXPECT_EQ(m->shownPicture(), "b.png");
    h.touchDown(kAt);
    EXPECT_EQ(m->shownPicture(), "c_o.png");
    h.touchUp(kAt);
    EXPECT_EQ(m->shownPicture(), "c.png");
    // SpriteMenuAtlas shows its new normal frame at once, even when disabled.
    eng::Ptr<PictureButton> a = make(Kind::Atlas, fired, {100, 100});
    // Disabling shows the pressed frame, so the next check can see that `setImage` replaces it
    // with the new normal frame although the button stays disabled.
    a->setEnable(false);
    static_cast<SpriteMenuAtlas*>(a.get())->setImage("c.f.png", "b.f_o.png");
    EXPECT_EQ(a->shownPicture(), "c.f.png");
    // A missing normal picture makes no button.
    EXPECT_FALSE(SpriteMenu::create("none.png", "b_o.png", nullptr));
    // Each class reports the missing picture with a null result, so a caller must check it before
    // placing the button; a present pressed picture does not help.
    EXPECT_FALSE(SpriteMenuAtlas::create("none.png", "b.f_o.png", nullptr));
    EXPECT_FALSE(SpriteMenuD::create("none.png", "b_o.png", nullptr, -110));
    EXPECT_FALSE(SpriteMenu_v3::create("none.png", PictureButton::Callback()));
}

} // namespace
