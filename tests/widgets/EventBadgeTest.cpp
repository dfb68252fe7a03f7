// The event badge: it fades in over half a second and beats for ever, up to 1.2 over 0.4 s,
// back to 1 over 0.3 s, then rests 1 s; the beat alone leaves a shown mark as it is.
#include "widgets/EventBadge.h"

#include "widgets/StageTestKit.h"
#include <gtest/gtest.h>

namespace {

class EventBadgeTest : public widgetstest::StageTest {
  protected:
    EventBadgeTest() { testsupport::addFrame("ev.090.png", 80, 40); }
};

TEST_F(EventBadgeTest, FadesInThenBeatsForEver) {
    eng::Ptr<eng::Sprite> badge = EventBadge::create("ev.090.png", {520, 120});
    ASSERT_TRUE(badge);
    scene->addChild(badge);
    EXPECT_EQ(badge->getPosition(), eng::Vec2(520, 120));
    EXPECT_EQ(badge->getOpacity(), 0);
    struct Moment {
        float at; // seconds since it was added
        float scale;
    };
    float now = 0;
    h.advance(0.25f);
    EXPECT_NEAR(badge->getOpacity(), 128, 6);
    now = 0.25f;
    for (Moment m : {Moment{0.4f, 1.2f}, {0.7f, 1}, {1.6f, 1}, {2.1f, 1.2f}, {2.4f, 1}, {3.8f, 1.2f}}) {
        h.advance(m.at - now);
        now = m.at;
        SCOPED_TRACE(now);
        EXPECT_NEAR(badge->getScale(), m.scale, 0.01f);
    }
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_TRUE(h.findPicture("ev.090.png"));
}

TEST_F(EventBadgeTest, BeatAloneKeepsTheMarkShown) {
    eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("ev.090.png");
    scene->addChild(mark);
    EventBadge::beat(mark.get());
    EXPECT_EQ(mark->getOpacity(), 255);
    h.advance(0.4f);
    EXPECT_NEAR(mark->getScale(), 1.2f, 0.01f);
}

TEST_F(EventBadgeTest, MissingFrameMakesNoBadge) {
    EXPECT_FALSE(EventBadge::create("ev.404.png", {0, 0}));
}

} // namespace
