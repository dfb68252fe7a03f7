// The count-up labels: counting once a frame to an exact end, the money form, outside steps.
#include <gtest/gtest.h>

#include "core/CountUpLabelBMF.h"
#include "core/CountUpLabelTTF.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

class CountUpLabelTest : public ::testing::Test {
  protected:
    CountUpLabelTest() {
        scene = eng::Scene::create();
        h.run(scene.get());
    }
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(CountUpLabelTest, CountsByAFixedAmountAFrameAndEndsOnTheTarget) {
    // Counting from 0 to 100 in 0.5 s takes 30 frames at 60 a second. After two frames the value
    // is about 6.67 and shows as 6; after 28 it is about 93.3 and still counting.
    eng::Ptr<CountUpLabelTTF> l =
        CountUpLabelTTF::create("%d", CountUpValue::kPlain, 30, 0, 100, 0.5f, {10, 10}, {});
    ASSERT_TRUE(l);
    scene->addChild(l.get());
    EXPECT_EQ(l->getString(), "0");
    EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0, 0.5f));
    l->start();
    h.stepFrames(1);
    EXPECT_EQ(l->getString(), "3"); // 100 / 30 a frame, whole parts shown
    h.stepFrames(1);
    EXPECT_EQ(l->getString(), "6");
    h.stepFrames(26);
    EXPECT_TRUE(l->isCounting());
    // Adding 100 / 30 repeatedly is inexact in floating point, so the last frame is not pinned
    // down. The final value still has to be exactly 100, which needs the end set to the target.
    ASSERT_TRUE(h.runUntil([&] { return !l->isCounting(); }, 5));
    EXPECT_EQ(l->currentValue(), 100.0f);
    EXPECT_EQ(l->getString(), "100");
}

TEST_F(CountUpLabelTest, MoneyFormAndFormats) {
    struct Case {
        const char* format;
        int type;
        float target;
        const char* text;
    };
    // The money form hands the format a grouped text and therefore needs %s; the plain form hands
    // it a whole number for %d.
    const Case cases[] = {
        {"+%s", CountUpValue::kMoney, 1234567, "+1,234,567"},
        {"%sqv", CountUpValue::kMoney, 999, "999qv"},
        {"Lv%d", CountUpValue::kPlain, 12, "Lv12"},
        {"%d%%", CountUpValue::kPlain, 50, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        eng::Ptr<CountUpLabelTTF> ttf =
            CountUpLabelTTF::create(c.format, c.type, 30, 0, c.target, 0.2f, {}, {});
        eng::Ptr<CountUpLabelBMF> bmf =
            CountUpLabelBMF::create(c.format, c.type, "font/count.fnt", 0, c.target, 0.2f);
        ASSERT_TRUE(ttf && bmf);
        scene->addChild(ttf.get());
        scene->addChild(bmf.get());
        ttf->start();
        bmf->start();
        // Longer than the 0.2 s count, so both labels have reached their targets.
        h.advance(0.3f);
        EXPECT_EQ(ttf->getString(), c.text);
        EXPECT_EQ(bmf->label()->getString(), c.text);
        EXPECT_TRUE(h.hasText(c.text));
    }
    // A type that is neither plain nor money gives no label, in both classes.
    EXPECT_FALSE(CountUpLabelTTF::create("%d", 2, 30, 0, 1, 1, {}, {}));
    EXPECT_FALSE(CountUpLabelBMF::create("%d", 2, "font/count.fnt", 0, 1, 1));
}

TEST_F(CountUpLabelTest, OutsideStepsStopAtTheTargetAndTurnGold) {
    eng::Ptr<CountUpLabelTTF> l =
        CountUpLabelTTF::create("Lv%d", CountUpValue::kPlain, 30, 10, 12, 1, {}, eng::colors::kWhite);
    scene->addChild(l.get());
    // The label is never started here, so its value moves by these calls alone.
    l->countUpByExtCall(); // no step set: nothing
    EXPECT_EQ(l->getString(), "Lv10");
    EXPECT_EQ(l->getColor(), eng::colors::kWhite);
    l->externalStep = 1;
    l->countUpByExtCall();
    EXPECT_EQ(l->getString(), "Lv11");
    EXPECT_EQ(l->getColor(), CountUpLabelTTF::kSteppedColor);
    // The first of these two steps goes from 11 to 12; the second would reach 13 but is held at
    // the target.
    l->countUpByExtCall();
    l->countUpByExtCall();
    EXPECT_EQ(l->getString(), "Lv12");
}

TEST_F(CountUpLabelTest, CountingStopsWhenTheLabelLeaves) {
    eng::Ptr<CountUpLabelBMF> l =
        CountUpLabelBMF::create("%d", CountUpValue::kPlain, "font/count.fnt", 0, 100, 1);
    scene->addChild(l.get());
    l->start();
    h.stepFrames(3);
    // Three frames into a count of one second the value is near 5. Leaving the scene ends the
    // count where it stands and does not jump to the target. The test's own Ptr keeps the label
    // readable afterwards.
    l->removeFromParent();
    EXPECT_FALSE(l->isCounting());
    EXPECT_LT(l->currentValue(), 100.0f);
}

} // namespace
