#include "hub/MenuLayer.h"

#include <gtest/gtest.h>

#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "startup/HomeTestKit.h"

namespace {

using hometest::StandInScreen;

class MenuLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    MenuLayerTest() {
        for (const char* p : {"sys/005.png", "sys/006.png", "sys/007.png", "sys/120.png", "sys/120_o.png"})
            hubtest::addPicture(p, 100, 80);
        for (const char* f :
             {"sys.018.png", "sys.018_o.png", "sys.019.png", "sys.019_o.png", "sys.020.png", "sys.020_o.png"})
            hubtest::addFrame(f, 100, 80);
        hubtest::setBeastState(0);
        // A plain screen below, so that no request of the home screen is out.
        start(StandInScreen::create("Below", 5, ""));
    }
    MenuLayer* menu() const {
        return dynamic_cast<MenuLayer*>(h.stage()->getChildByTag(MainScene::kMenuTag));
    }
    // Opens the menu and waits until its entries have dropped in and it may close.
    MenuLayer* open() {
        hub->showMenu();
        h.advance(0.35f);
        return menu();
    }
    size_t sounds(const char* name) {
        size_t n = 0;
        for (const std::string& f : h.audio().files("playEffect")) n += f.find(name) != std::string::npos;
        return n;
    }
    // A point beside the entries and the bar.
    static eng::Vec2 beside() { return QV::cp(200, -100); }
};

// A touch during the first 0.3 s is swallowed and the menu stays; later one closes it, and it
// keeps tag 90 while it leaves, so the menu button closes it rather than opening another.
TEST_F(MenuLayerTest, ClosesOnATouchOnceItHasOpened) {
    hub->showMenu();
    MenuLayer* opened = menu();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getZOrder(), MainScene::kMenuTag);
    h.advance(0.1f);
    h.tap(beside());
    h.stepFrames(1);
    EXPECT_EQ(menu(), opened);
    EXPECT_FALSE(opened->isClosing());
    hub->hideMenu(); // a screen switch this early leaves it open too
    EXPECT_FALSE(opened->isClosing());

    h.advance(0.3f);
    h.audio().clear();
    h.tap(beside());
    EXPECT_TRUE(opened->isClosing());
    EXPECT_EQ(sounds("SE010"), 1u);
    EXPECT_EQ(menu(), opened);
    hub->showMenu(); // the menu button while it leaves
    EXPECT_EQ(sounds("SE010"), 1u);
    h.advance(0.4f);
    EXPECT_EQ(menu(), opened);
    h.advance(0.1f);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(h.stage()->getChildByTag(MainScene::kMenuTag), nullptr);
}

// A touch that reaches the menu goes no further: the screen below does not see it.
TEST_F(MenuLayerTest, SwallowsTheTouchThatClosesIt) {
    struct Counter : eng::Layer {
        bool onTouchBegan(eng::Touch&) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    eng::Ptr<Counter> counter(new Counter());
    counter->init();
    hub->getLayer()->addChild(counter.get());
    counter->registerTouch(-110, true);
    open();
    h.tap(beside());
    EXPECT_EQ(counter->touches, 0);
    h.advance(0.5f);
    h.tap(beside());
    EXPECT_EQ(counter->touches, 1);
}

// Each entry with its guards: busy hub, its own screen showing, the tutorial.
TEST_F(MenuLayerTest, EntriesOpenTheirScreensUnlessGuarded) {
    struct {
        const char* name;
        const char* picture;
        bool busy;
        int showingId;
        int step;
        const char* opens; // the screen switched in; null: nothing
        bool lobi;
    } cases[] = {
        {"chat", "sys/120.png", false, 5, 0, nullptr, true},
        {"chat while busy", "sys/120.png", true, 5, 0, nullptr, true},
        {"chat in the tutorial", "sys/120.png", false, 5, 2, nullptr, false},
        {"friends", "sys.018.png", false, 5, 0, "FriendLayer", false},
        {"friends while busy", "sys.018.png", true, 5, 0, nullptr, false},
        {"friends on friends", "sys.018.png", false, 92, 0, nullptr, false},
        {"guild", "sys.019.png", false, 5, 0, "GuildLayer", false},
        {"guild on a guild screen", "sys.019.png", false, 70, 0, "GuildLayer", false},
        {"guild while busy", "sys.019.png", true, 5, 0, nullptr, false},
        {"my page", "sys.020.png", false, 5, 0, "MypageLayer", false},
        {"my page on my page", "sys.020.png", false, 90, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hub->changeLayerL(StandInScreen::create("Below", c.showingId, ""));
        h.advance(0.55f); // the switch closes an open menu
        ASSERT_NE(open(), nullptr);
        QVMainLayers* before = hub->getLayer();
        QVDM::sharedDM()->myTrial = c.step;
        hub->setBusy(c.busy);
        h.java().clear();
        ASSERT_TRUE(h.tapPicture(c.picture));
        h.stepFrames(2);
        hub->setBusy(false);
        QVDM::sharedDM()->myTrial = 0;
        if (c.opens) {
            EXPECT_NE(hub->getLayer(), before);
            EXPECT_STREQ(hub->getLayer()->kindName(), c.opens);
            EXPECT_TRUE(menu() == nullptr || menu()->isClosing());
        } else {
            EXPECT_EQ(hub->getLayer(), before);
            EXPECT_FALSE(menu()->isClosing()); // the entry took the tap
        }
        EXPECT_EQ(h.java().count("openLobi"), c.lobi ? 1u : 0u);
    }
}

// The bar's buttons are asked before the menu: a bar button acts, and its switch closes the menu.
TEST_F(MenuLayerTest, BarButtonActsWhileTheMenuIsOpen) {
    MenuLayer* opened = open();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(h.tapPicture("sys.005.png")); // the item box
    h.stepFrames(2);
    EXPECT_STREQ(hub->getLayer()->kindName(), "ItemLayer");
    EXPECT_TRUE(opened->isClosing());
}

TEST_F(MenuLayerTest, EntriesDropInAndTheDecorationIsClipped) {
    MenuLayer* opened = open();
    ASSERT_NE(opened, nullptr);
    const struct {
        int tag;
        eng::Vec2 place;
    } entries[] = {{MenuLayer::kChatTag, QV::cpT(-250, 30)},
                   {MenuLayer::kFriendTag, QV::cpT(-123, 90)},
                   {MenuLayer::kGuildTag, QV::cpT(-20, 185)},
                   {MenuLayer::kMypageTag, QV::cpT(40, 310)}};
    for (const auto& e : entries) {
        eng::Node* entry = opened->getChildByTag(e.tag);
        ASSERT_NE(entry, nullptr) << e.tag;
        EXPECT_EQ(entry->getPosition(), e.place) << e.tag;
        EXPECT_EQ(entry->getZOrder(), e.tag);
    }
    EXPECT_EQ(opened->getChildByTag(MenuLayer::kPanelTag)->getPosition(), QV::cpT(-100, 170));
    eng::Node* board = opened->getChildByTag(MenuLayer::kBoardTag);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), QV::cpT(-190, 265));
    ASSERT_EQ(board->getChildrenCount(), 1u);
    EXPECT_STREQ(board->getChildren()[0]->kindName(), "ClippingNode");
    EXPECT_EQ(board->getChildren()[0]->getChildrenCount(), 2u);
}

} // namespace
