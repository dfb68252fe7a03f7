// The sliding name: it starts unseen, fades in while it moves into place over its length, at an
// even pace or easing back-out (overshooting on the way), after its delay if it has one.
#include "widgets/SlidingName.h"

#include <gtest/gtest.h>

#include "core/QV.h"
#include "widgets/StageTestKit.h"

namespace {

constexpr eng::Vec2 kAt{400, 600};

using SlidingNameTest = widgetstest::StageTest;

struct MotionCase {
    const char* name;
    SlidingName::Motion motion;
    float midX; // where the label is halfway through its motion
};

TEST_F(SlidingNameTest, FadesInWhileMovingIntoPlace) {
    const MotionCase cases[] = {
        {"even pace", {}, kAt.x - 25},
        {"eased back-out: past the middle at half time", {.eased = true}, kAt.x - 50 * 1.0877f},
        {"to the right", {.dx = 50}, kAt.x + 25},
        {"quicker", {.seconds = 0.2f}, kAt.x - 25},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        eng::Ptr<eng::LabelTTF> label = SlidingName::create("アルテミス", 42, kAt, {80, 80, 80}, c.motion);
        ASSERT_TRUE(label);
        scene->addChild(label);
        EXPECT_TRUE(h.findText("アルテミス") == nullptr) << "unseen before it starts";
        EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(1, 0.5f)) << "right-aligned";
        h.advance(c.motion.seconds / 2);
        EXPECT_NEAR(label->getPosition().x, c.midX, 2);
        EXPECT_NEAR(label->getOpacity(), 128, 6) << "the fade keeps an even pace";
        h.advance(c.motion.seconds / 2 + 0.05f);
        EXPECT_FLOAT_EQ(label->getPosition().x, kAt.x + c.motion.dx);
        EXPECT_EQ(label->getPosition().y, kAt.y);
        EXPECT_EQ(label->getOpacity(), 255);
        EXPECT_TRUE(h.findText("アルテミス"));
    }
}

TEST_F(SlidingNameTest, WaitsForItsDelay) {
    eng::Ptr<eng::Sprite> plate = eng::Sprite::create();
    plate->setPosition(kAt);
    scene->addChild(plate);
    SlidingName::run(plate.get(), {.seconds = 0.2f, .delay = 0.13f});
    h.advance(0.1f);
    EXPECT_EQ(plate->getPosition(), kAt);
    EXPECT_EQ(plate->getOpacity(), 0);
    h.advance(0.3f);
    EXPECT_EQ(plate->getPosition(), kAt + eng::Vec2(-50, 0));
    EXPECT_EQ(plate->getOpacity(), 255);
}

// A name plate that shows another beast runs the motion again from unseen.
TEST_F(SlidingNameTest, RunningAgainStartsFromUnseen) {
    eng::Ptr<eng::LabelTTF> label = SlidingName::create("ルナ", 32, kAt, {80, 80, 80});
    scene->addChild(label);
    h.advance(0.5f);
    label->stopAllActions();
    label->setPosition(kAt);
    SlidingName::run(label.get());
    EXPECT_EQ(label->getOpacity(), 0);
    h.advance(0.35f);
    EXPECT_EQ(label->getPosition(), kAt + eng::Vec2(-50, 0));
    EXPECT_EQ(label->getOpacity(), 255);
}

} // namespace
