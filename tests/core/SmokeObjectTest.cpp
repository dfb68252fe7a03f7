// The puff burst: where its puffs appear, how they turn or mirror, how they grow and shrink, the
// start delay, and that the node removes itself when its last puff has gone (from inside that
// puff's own last step) or ends at once when its parent removes it.
#include "core/SmokeObject.h"

#include <gtest/gtest.h>

#include <map>

#include "WidgetTestKit.h"
#include "core/QVDM.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

class SmokeObjectTest : public ::testing::Test {
  protected:
    SmokeObjectTest() {
        widgettest::addPicture("sys/101.png", 60, 60);
        widgettest::addPicture("itm/091.png", 30, 30);
        scene = eng::Scene::create();
        h.run(scene.get());
    }

    struct Seen {
        eng::Vec2 position;
        bool flipped = false;
        float rotation = 0;
        float maxScale = 0, lastScale = 0;
    };
    // Steps frame by frame until the node has gone (or `seconds` passed), recording every puff by
    // its depth, which is its number in the burst. Returns the seconds it took.
    float watch(SmokeObject* smoke, float seconds = 5) {
        eng::Ptr<SmokeObject> keep(smoke);
        float t = 0;
        while (smoke->getParent() && t < seconds) {
            h.stepFrames(1);
            t += eng::test::Harness::kFrame;
            for (eng::Node* batch : smoke->getChildren())
                for (eng::Node* puff : batch->getChildren()) {
                    Seen& s = seen[puff->getZOrder()];
                    s.position = puff->getPosition();
                    s.flipped = puff->isFlipX();
                    s.rotation = puff->getRotation();
                    s.maxScale = std::max(s.maxScale, puff->getScale());
                    s.lastScale = puff->getScale();
                }
        }
        return t;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    std::map<int, Seen> seen;
};

TEST_F(SmokeObjectTest, OnePuffWithoutABoxShowsAtThePositionAndGoesWithin055s) {
    for (float interval : {0.1f, 0.2f}) {
        SCOPED_TRACE(interval);
        seen.clear();
        eng::Ptr<SmokeObject> smoke = SmokeObject::create({100, 200}, 1, interval, {0, 0});
        scene->addChild(smoke.get());
        float took = watch(smoke.get());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[1].position, eng::Vec2(0, 0)); // the node's own position
        EXPECT_EQ(smoke->getPosition(), eng::Vec2(100, 200));
        EXPECT_GE(took, 0.35f);
        EXPECT_LE(took, 0.55f + eng::test::Harness::kFrame);
        EXPECT_EQ(smoke->getChildrenCount(), 0u);
    }
}

TEST_F(SmokeObjectTest, PuffsAppearInsideTheBoxOnePerInterval) {
    eng::Ptr<SmokeObject> smoke = SmokeObject::create({300, 300}, 35, 0.1f, {450, 200});
    smoke->imageFile = "itm/091.png";
    scene->addChild(smoke.get());
    float took = watch(smoke.get(), 0.05f);
    EXPECT_EQ(smoke->addedCount(), 1);
    took += watch(smoke.get(), 0.5f);
    EXPECT_EQ(smoke->addedCount(), 6);
    took += watch(smoke.get());
    ASSERT_EQ(seen.size(), 35u);
    for (const auto& [n, s] : seen) {
        EXPECT_LE(std::abs(s.position.x), 225.0f) << n;
        EXPECT_LE(std::abs(s.position.y), 100.0f) << n;
    }
    EXPECT_NEAR(took, 34 * 0.1f + 0.55f, 0.25f);
}

// With a rotation range the puffs turn and never mirror; without one about half mirror.
TEST_F(SmokeObjectTest, RotationRangeOrMirroring) {
    eng::Ptr<SmokeObject> turned = SmokeObject::create({0, 0}, 60, 0.01f, {140, 140});
    turned->setRotation(360);
    scene->addChild(turned.get());
    watch(turned.get());
    ASSERT_EQ(seen.size(), 60u);
    int turnedCount = 0;
    for (const auto& [n, s] : seen) {
        EXPECT_FALSE(s.flipped) << n;
        turnedCount += s.rotation != 0;
    }
    EXPECT_GT(turnedCount, 50);
    EXPECT_EQ(turned->getRotation(), 0);

    seen.clear();
    eng::Ptr<SmokeObject> plain = SmokeObject::create({0, 0}, 60, 0.01f, {140, 140});
    scene->addChild(plain.get());
    watch(plain.get());
    ASSERT_EQ(seen.size(), 60u);
    int mirrored = 0;
    for (const auto& [n, s] : seen) {
        EXPECT_EQ(s.rotation, 0) << n;
        mirrored += s.flipped;
    }
    EXPECT_GT(mirrored, 15);
    EXPECT_LT(mirrored, 45);
}

TEST_F(SmokeObjectTest, TheNodeScaleIsThePuffScale) {
    eng::Ptr<SmokeObject> smoke = SmokeObject::create({0, 0}, 1, 0.1f, {0, 0});
    smoke->setScale(2);
    scene->addChild(smoke.get());
    watch(smoke.get());
    EXPECT_FLOAT_EQ(smoke->getScale(), 1);
    EXPECT_FLOAT_EQ(smoke->puffScale(), 2);
    EXPECT_GT(seen[1].maxScale, 1.95f);
    EXPECT_NEAR(seen[1].lastScale, 1.6f, 0.05f);
}

TEST_F(SmokeObjectTest, StartDelay) {
    eng::Ptr<SmokeObject> smoke = SmokeObject::create({0, 0}, 3, 0.1f, {50, 50});
    smoke->startDelay = 0.5f;
    scene->addChild(smoke.get());
    h.advance(0.48f);
    EXPECT_EQ(smoke->addedCount(), 0);
    float took = 0.48f + watch(smoke.get());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(took, 0.5f + 0.2f + 0.35f - 0.02f);
    EXPECT_LT(took, 0.5f + 0.2f + 0.55f + 0.05f);
}

// Removed with its parent in the middle of a burst: no further puff, nothing left running.
TEST_F(SmokeObjectTest, RemovedEarlyItEndsAtOnce) {
    eng::Ptr<eng::Node> holder = eng::Node::create();
    scene->addChild(holder.get());
    eng::Ptr<SmokeObject> smoke = SmokeObject::create({0, 0}, 10, 0.05f, {100, 100});
    holder->addChild(smoke.get());
    h.advance(0.2f);
    int added = smoke->addedCount();
    holder->removeFromParent();
    h.advance(1.0f);
    EXPECT_EQ(smoke->addedCount(), added);
    EXPECT_EQ(smoke->getNumberOfRunningActions(), 0u);
}

TEST_F(SmokeObjectTest, WithoutItsPictureItStillGoes) {
    eng::Ptr<SmokeObject> smoke = SmokeObject::create({0, 0}, 4, 0.1f, {50, 50});
    smoke->imageFile = "nothing/here.png";
    scene->addChild(smoke.get());
    h.stepFrames(2);
    EXPECT_FALSE(smoke->getParent());
}

} // namespace
