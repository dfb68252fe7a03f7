// The pedestal under a beast: the two rings' pictures, colours and layering as each screen asks,
// and their motion (grow in, then turn for ever in opposite directions).
#include "widgets/BeastPedestal.h"

#include "widgets/StageTestKit.h"
#include <gtest/gtest.h>

namespace {

constexpr eng::Color3B kFire{230, 80, 40};

class BeastPedestalTest : public widgetstest::StageTest {
  protected:
    BeastPedestalTest() {
        testsupport::addPicture("sys/020.png", 300, 300);
        testsupport::addPicture("sys/021.png", 360, 360);
    }
    // The scene holds the pedestal once it is added, so the plain pointer stays good after the
    // local Ptr goes, until the scene's children are removed.
    eng::Node* show(const BeastPedestal::Look& look) {
        eng::Ptr<eng::Node> pedestal = BeastPedestal::create(look);
        pedestal->setPosition({320, 400});
        scene->addChild(pedestal);
        return pedestal.get();
    }
    // Tells the rings apart by picture and not by child order, since the order changes with the
    // look's depths. Null when no direct child shows the picture.
    static eng::Node* ring(eng::Node* pedestal, std::string_view picture) {
        for (eng::Node* child : pedestal->getChildren())
            if (child->shownPicture() == picture) return child;
        return nullptr;
    }
};

// The expected blend, order, back position and back opacity are written out here, while colour,
// tags, front opacity and tilt are compared with the look itself. The defaults {0, 20} and 230
// serve the looks that leave backY and backOpacity unset.
struct LookCase {
    const char* name;
    BeastPedestal::Look look;
    eng::BlendMode blend;
    bool frontOnTop; // drawn last
    eng::Vec2 backAt{0, 20};
    uint8_t backOpacity = 230;
};

TEST_F(BeastPedestalTest, DrawsBothRingsAsEachScreenAsks) {
    const LookCase cases[] = {
        {"layered, back ring over the front one", {.back = kFire}, eng::BlendMode::Normal, false},
        {"one depth, the front ring over the back one",
         {.back = kFire,
          .backDepth = 0,
          .backTag = eng::kInvalidTag,
          .frontDepth = 0,
          .frontTag = eng::kInvalidTag},
         eng::BlendMode::Normal,
         true},
        {"lighting, dark front ring",
         {.back = kFire,
          .front = {80, 80, 80},
          .additive = true,
          .backDepth = 1,
          .backTag = eng::kInvalidTag,
          .frontDepth = 0,
          .frontTag = eng::kInvalidTag},
         eng::BlendMode::Additive,
         false},
        {"faint front ring, tilted",
         {.back = kFire, .front = {200, 190, 160}, .frontOpacity = 140, .tilt = 5e-7f},
         eng::BlendMode::Normal,
         false},
        {"higher back ring at full strength, lighting",
         {.back = kFire,
          .backY = 40,
          .backOpacity = 255,
          .front = {60, 90, 200},
          .additive = true,
          .tilt = 5e-7f},
         eng::BlendMode::Additive,
         false,
         {0, 40},
         255},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the previous look's pedestal away, so one pedestal stands on stage at a time.
        scene->removeAllChildren();
        eng::Node* pedestal = show(c.look);
        eng::Node* back = ring(pedestal, "sys/020.png");
        eng::Node* front = ring(pedestal, "sys/021.png");
        ASSERT_TRUE(back && front);
        EXPECT_EQ(back->getPosition(), c.backAt);
        EXPECT_EQ(front->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(back->getColor(), kFire);
        EXPECT_EQ(front->getColor(), c.look.front);
        EXPECT_EQ(back->getOpacity(), c.backOpacity);
        EXPECT_EQ(front->getOpacity(), c.look.frontOpacity);
        EXPECT_EQ(back->getBlendMode(), c.blend);
        EXPECT_EQ(front->getBlendMode(), c.blend);
        EXPECT_EQ(back->getTag(), c.look.backTag);
        EXPECT_EQ(front->getTag(), c.look.frontTag);
        // The last child is drawn on top. With both depths at 0 the front ring comes last; with
        // the back ring at depth 1 and the front at 0, the back ring does.
        EXPECT_EQ(pedestal->getChildren().back() == front, c.frontOnTop);
        // The float comparison is relative to the values' size, so a tilt of 5e-7 still differs
        // from 0; a fixed tolerance such as 0.001 would let a missing tilt pass.
        EXPECT_FLOAT_EQ(pedestal->getCamera().centerY, c.look.tilt);
    }
}

// Both rings start at nothing, stand at full size once their ease ends (0.4 s and 0.5 s), and
// turn one full turn every 17 s (back, to the left) and 22 s (front, to the right).
TEST_F(BeastPedestalTest, RingsGrowInThenTurnOppositeWays) {
    eng::Node* pedestal = show({.back = kFire});
    eng::Node* back = ring(pedestal, "sys/020.png");
    eng::Node* front = ring(pedestal, "sys/021.png");
    ASSERT_TRUE(back && front);
    EXPECT_EQ(back->getScale(), 0);
    EXPECT_EQ(front->getScale(), 0);
    // At 0.45 s the back ring's 0.4 s ease is over but the front ring's 0.5 s one is not, so the
    // front ring gets only an upper bound until 0.55 s.
    h.advance(0.45f);
    EXPECT_FLOAT_EQ(back->getScale(), 1);
    EXPECT_LT(front->getScale(), 1.01f);
    h.advance(0.1f);
    EXPECT_FLOAT_EQ(front->getScale(), 1);
    // Brings the total to 8.5 s, half of the back ring's 17 s turn: 180 degrees, and about -139
    // for the front ring. The turn counts from the start, not from the end of the growth: begun at
    // 0.4 s, the back ring would stand near 171.5, outside the tolerance.
    h.advance(8.5f - 0.55f);
    EXPECT_NEAR(back->getRotation(), 180, 1);
    EXPECT_NEAR(front->getRotation(), -360 * 8.5 / 22, 1);
}

// Stands apart from the fixture, whose constructor declares both ring pictures.
TEST(BeastPedestalNoArtTest, MissingPicturesLeaveAnEmptyHolder) {
    eng::test::Harness h;
    eng::Ptr<eng::Node> pedestal = BeastPedestal::create({.back = kFire});
    ASSERT_TRUE(pedestal);
    EXPECT_EQ(pedestal->getChildrenCount(), 0u);
}

} // namespace
