// The experience bar: the need per level, the roll-over into the next levels, the level-up pop,
// sound and label.
#include "core/ExpBar.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "core/QVDM.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

class ExpBarTest : public ::testing::Test {
  protected:
    ExpBarTest() {
        widgettest::addPicture("bar.png", 400, 20);
        scene = eng::Scene::create();
        h.run(scene.get());
    }

    eng::Ptr<ExpBar> bar(int level, int rebirth, float experience, float gained, float duration) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::create("bar.png");
        eng::Ptr<ExpBar> b =
            ExpBar::create(s.get(), 1, {0, 200, 255}, level, rebirth, experience, gained, duration);
        b->setPosition(320, 500);
        scene->addChild(b.get());
        return b;
    }
    // The label is not started, so it moves by one step each time the bar reports a level-up
    // through its levelLabel pointer.
    eng::Ptr<CountUpLabelTTF> levelLabel(int from, int to) {
        eng::Ptr<CountUpLabelTTF> l =
            CountUpLabelTTF::create("Lv%d", CountUpValue::kPlain, 30, from, to, 1, {}, {});
        l->externalStep = 1;
        scene->addChild(l.get());
        return l;
    }
    // Runs the bar to its end; the most level-up pops that appeared in one frame.
    int fillToEnd(ExpBar* b) {
        // Counts the level-up pops currently attached to the bar, recognised by their tag.
        auto pops = [b] {
            int n = 0;
            for (eng::Node* c : b->getChildren()) n += c->getTag() == ExpBar::kLevelUpTag;
            return n;
        };
        int most = 0;
        // The limit of 600 frames keeps a bar that never finishes from hanging the test; it then
        // fails on the checks after the call.
        for (int frame = 0; frame < 600 && b->isFilling(); ++frame) {
            const int before = pops();
            h.stepFrames(1);
            most = std::max(most, pops() - before);
        }
        return most;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(ExpBarTest, NeedPerLevel) {
    // Without rebirths these needs fit 11 * level - 3, so level 10 needs 107. Level 50 would need
    // 547, and two rebirths add 100.
    EXPECT_EQ(ExpBar::needFor(10, 0), 107);
    EXPECT_EQ(ExpBar::needFor(11, 0), 118);
    EXPECT_EQ(ExpBar::needFor(50, 2), 647);
    // The same sum gives -3 at level 0, so the need is held at 1 or more. With a need of 0 or
    // less, the roll-over would have no end.
    EXPECT_EQ(ExpBar::needFor(0, 0), 1); // a broken record cannot level up for ever
}

TEST_F(ExpBarTest, OneLevelUpRollsOverIntoTheNextLevel) {
    // Level 10 needs 107. The 100 held plus 20 gained make 120, which leaves 13 of the 118 needed
    // at level 11.
    eng::Ptr<ExpBar> b = bar(10, 0, 100, 20, 0.5f);
    eng::Ptr<CountUpLabelTTF> label = levelLabel(10, 11);
    b->levelLabel = label.get();
    b->start();
    // Cleared after start(), so a sound made by starting the bar is not counted with those of the
    // level-up.
    h.audio().clear();
    fillToEnd(b.get());
    EXPECT_FALSE(b->isFilling());
    EXPECT_EQ(b->level(), 11);
    EXPECT_FLOAT_EQ(b->experience(), 13);
    EXPECT_EQ(b->need(), 118);
    EXPECT_FLOAT_EQ(b->getPercentage(), 13.0f / 118 * 100);
    EXPECT_EQ(label->getString(), "Lv11");
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE015.ogg"});
    EXPECT_EQ(h.audio().count("stopAllEffects"), 1u);
    EXPECT_TRUE(QVDM::sharedDM()->lvupSound);
    ASSERT_TRUE(h.hasText("LEVEL UP!"));
    h.advance(1.4f);
    EXPECT_FALSE(h.hasText("LEVEL UP!")); // the pop removes itself
}

TEST_F(ExpBarTest, NothingGainedStopsAtOnce) {
    eng::Ptr<ExpBar> b = bar(5, 0, 10, 0, 0.5f);
    b->start();
    // One frame is enough for the bar to see that there is nothing to add and to stop.
    h.stepFrames(1);
    EXPECT_FALSE(b->isFilling());
    EXPECT_EQ(b->level(), 5);
    EXPECT_FALSE(h.hasText("LEVEL UP!"));
}

TEST_F(ExpBarTest, ABigGainLevelsUpOnceAFrameUntilItIsUsedUp) {
    // Level 1 needs 8, then 19, 30, 41, 52: 100 gained ends at level 5 with 2 of 52.
    eng::Ptr<ExpBar> b = bar(1, 0, 0, 100, 0.05f);
    eng::Ptr<CountUpLabelTTF> label = levelLabel(1, 3);
    b->levelLabel = label.get();
    b->start();
    h.audio().clear();
    // The gain is spread over 0.05 s, about three frames, but it pays for four level-ups. With at
    // most one a frame, the bar has to keep filling after that time until the remainder no longer
    // covers a level.
    EXPECT_LE(fillToEnd(b.get()), 1);
    EXPECT_EQ(b->level(), 5);
    EXPECT_FLOAT_EQ(b->experience(), 2);
    EXPECT_EQ(label->getString(), "Lv3");         // never past its target
    EXPECT_EQ(h.audio().count("playEffect"), 1u); // the first level-up only
}

TEST_F(ExpBarTest, TheLevelUpSoundPlaysOnlyWhileTheFlagIsClear) {
    // Set before the bar starts, as if a level-up sound had already been played. The gain of 10
    // passes the need of 8, so a level-up does take place, in silence.
    QVDM::sharedDM()->lvupSound = true;
    eng::Ptr<ExpBar> b = bar(1, 0, 0, 10, 0.1f);
    b->start();
    h.audio().clear();
    fillToEnd(b.get());
    EXPECT_EQ(b->level(), 2);
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
}

TEST_F(ExpBarTest, FillingStopsWhenTheBarLeaves) {
    eng::Ptr<ExpBar> b = bar(1, 0, 0, 1000, 2);
    b->start();
    h.stepFrames(2);
    // Two frames into a fill of two seconds, leaving the scene must end the filling. The test's
    // Ptr keeps the bar alive for the check.
    b->removeFromParent();
    EXPECT_FALSE(b->isFilling());
}

} // namespace
