// The PIN pad: digits 1 to 8 appended, the PIN handed over once after the fourth, a cancel that
// hands nothing over and ignores the keys after it, and the dial that takes its own touches.
#include "raid/ElockView.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "core/SpriteMenuD.h"

namespace {

using namespace raidtest;

struct Receiver : ElockViewDelegate {
    void setLockPass(const char* pin) override { pins.emplace_back(pin); }
    std::vector<std::string> pins;
};

class ElockViewTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        start();
        eng::Ptr<ElockView> p = ElockView::create(&receiver);
        pad = p.get();
        hub->addChild(p.get(), 290);
        h.advance(0.4f);
    }
    void key(int digit) {
        pad->menuSelected(dynamic_cast<SpriteMenuD*>(pad->getChildByTag(10 + digit)), 10 + digit);
    }
    bool padShown() const { return childOf<ElockView>(hub) != nullptr; }
    Receiver receiver;
    ElockView* pad = nullptr;
};

TEST_F(ElockViewTest, FourDigitsHandThePinOverOnceAndClose) {
    for (int digit : {8, 1, 8, 3}) key(digit);
    EXPECT_EQ(receiver.pins, std::vector<std::string>{"8183"});
    // A fifth key and a touch during the close hand nothing more over.
    key(5);
    h.tap(20, 1100);
    h.stepFrames(1);
    EXPECT_EQ(pad->pin(), "");
    h.advance(1.2f);
    EXPECT_EQ(receiver.pins, std::vector<std::string>{"8183"});
    EXPECT_FALSE(padShown());
}

TEST_F(ElockViewTest, TheKeysThroughTheDispatcher) {
    // Keys 1 to 8 only: there is no 0 and no 9.
    for (int tag = 11; tag <= 18; ++tag) EXPECT_TRUE(pad->getChildByTag(tag)) << tag;
    EXPECT_FALSE(pad->getChildByTag(10));
    EXPECT_FALSE(pad->getChildByTag(19));
    for (int digit : {2, 2, 7, 4}) {
        h.tap(h.worldCenter(pad->getChildByTag(10 + digit)));
        h.stepFrames(2);
    }
    EXPECT_EQ(receiver.pins, std::vector<std::string>{"2274"});
    pad->menuSelected(nullptr, 19); // no such digit
    EXPECT_EQ(receiver.pins.size(), 1u);
}

TEST_F(ElockViewTest, ACancelHandsNothingOverAndIgnoresTheKeysAfterIt) {
    key(1);
    key(2);
    h.tap(20, 1100); // outside the keys and the dial
    h.stepFrames(1);
    EXPECT_TRUE(pad->isCancelled());
    EXPECT_EQ(pad->pin(), "");
    for (int digit : {1, 2, 3, 4}) key(digit);
    EXPECT_EQ(pad->pin(), "");
    h.advance(1.2f);
    EXPECT_TRUE(receiver.pins.empty());
    EXPECT_FALSE(padShown());
}

TEST_F(ElockViewTest, ATouchOnTheDialNeitherEntersNorCancels) {
    eng::Node* dial = pad->getChildByTag(ElockView::kDialTag);
    ASSERT_TRUE(dial);
    // Between the ring's keys, on the dial.
    const eng::Vec2 centre = h.worldCenter(dial);
    h.tap({centre.x + 60, centre.y - 60});
    h.stepFrames(2);
    EXPECT_FALSE(pad->isCancelled());
    EXPECT_EQ(pad->pin(), "");
    EXPECT_TRUE(padShown());
}

} // namespace
