// The flash as a beast appears: a faint squeezed copy of its picture that flattens out and goes,
// at once or after a delay.
#include "widgets/BeastFlash.h"

#include "widgets/StageTestKit.h"
#include <gtest/gtest.h>

namespace {

class BeastFlashTest : public widgetstest::StageTest {
  protected:
    BeastFlashTest() {
        testsupport::addPicture("emy/7.png", 300, 400);
        beast = eng::Sprite::create("emy/7.png");
        scene->addChild(beast, 30);
    }
    eng::Ptr<eng::Sprite> beast;
};

TEST_F(BeastFlashTest, FlattensOutAndGoesAfterItsDelay) {
    // With no delay the flash stands at its peak opacity of 80 from the start; with a delay it
    // starts at 0 and has to rise first.
    struct Case {
        const char* name;
        BeastFlash::Timing timing;
        uint8_t opacityAtStart;
    };
    for (const Case& c :
         {Case{"at once", {}, 80}, Case{"after the result's pause", {.delay = 0.5f, .rise = 0.01f}, 0}}) {
        SCOPED_TRACE(c.name);
        eng::Ptr<eng::Sprite> flash = BeastFlash::create(beast.get(), {320, 710}, c.timing);
        ASSERT_TRUE(flash);
        scene->addChild(flash, 31);
        EXPECT_EQ(flash->shownPicture(), "emy/7.png");
        EXPECT_EQ(flash->getPosition(), eng::Vec2(320, 710));
        EXPECT_EQ(flash->getOpacity(), c.opacityAtStart);
        EXPECT_FLOAT_EQ(flash->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(flash->getScaleY(), 1.1f);
        if (c.timing.delay > 0) {
            // For the delayed case this stops at 0.45 s, just short of the 0.5 s delay. The next
            // step adds 0.05 + 0.01 + 0.02 s and lands at 0.53 s, 0.02 s after the rise ends, when
            // the fade may have begun; hence a range up to 80 and no exact value.
            h.advance(c.timing.delay - 0.05f);
            EXPECT_EQ(flash->getOpacity(), 0) << "unseen through the delay";
            h.advance(0.05f + c.timing.rise + 0.02f);
            EXPECT_GT(flash->getOpacity(), 0);
            EXPECT_LE(flash->getOpacity(), 80);
        }
        h.advance(0.15f);
        EXPECT_EQ(flash->getOpacity(), 0);
        EXPECT_FLOAT_EQ(flash->getScaleX(), 0);
        EXPECT_FLOAT_EQ(flash->getScaleY(), 1.5f);
        // The beast stays on stage for both cases, so the flash is taken off before the next one
        // is added.
        flash->removeFromParent();
    }
}

TEST_F(BeastFlashTest, NoBeastNoFlash) {
    EXPECT_FALSE(BeastFlash::create(nullptr, {0, 0}));
}

} // namespace
