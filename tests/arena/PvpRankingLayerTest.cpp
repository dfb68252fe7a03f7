#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "arena/ArenaTestKit.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpRankingLayer.h"
#include "eng/TableView.h"
#include "hub/MainScene.h"

namespace {

using arenatest::okBody;

const char* kRows =
    R"([{"ox":7,"on":"たろう","p":1500,"a":575,"c":3,"mi":1},{"ox":8,"on":"はなこ","p":1200,"a":500,"c":0}])";

class PvpRankingLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        f.start();
        popup = PvpRankingLayer::create(f.hub);
        f.hub->addChild(popup.get(), MainScene::kDetailDepth);
        f.h.stepFrames(1);
    }
    bool tableShown() {
        return dynamic_cast<eng::TableView*>(popup->getChildByTag(PvpRankingLayer::kViewTag));
    }

    hubtest::HubFixture f;
    eng::Ptr<PvpRankingLayer> popup;
};

// The ranking numbers its rows by their place in the list, shows the streak only when there is
// one, and switches to the own history; an empty list shows its note in either mode.
TEST_F(PvpRankingLayerTest, ModesAndRows) {
    EXPECT_TRUE(f.hub->isBusy());
    ASSERT_TRUE(
        f.answer("/pvp/rank", okBody(std::string("\"ret\":\"RANK_OK\",\"lst\":[],\"pvp\":") + kRows)));
    EXPECT_FALSE(f.hub->isBusy());
    EXPECT_EQ(popup->mode(), PvpRankingLayer::Mode::List);
    EXPECT_FALSE(tableShown());
    EXPECT_TRUE(f.h.hasText(PvpRankingLayer::kMsgEmpty));
    popup->changeMode();
    f.h.stepFrames(2);
    EXPECT_EQ(popup->mode(), PvpRankingLayer::Mode::Log);
    EXPECT_TRUE(tableShown());
    EXPECT_TRUE(f.h.hasText("第3回"));
    EXPECT_TRUE(f.h.hasText("勝率57.5%"));
    EXPECT_FALSE(f.h.hasText("連勝中"));
    popup->changeMode();
    f.h.stepFrames(2);
    EXPECT_TRUE(f.h.hasText(PvpRankingLayer::kMsgEmpty));
}

TEST_F(PvpRankingLayerTest, ListPlacesAndStreaks) {
    ASSERT_TRUE(f.answer("/pvp/rank", okBody(std::string("\"ret\":\"RANK_OK\",\"lst\":") + kRows)));
    EXPECT_TRUE(f.h.hasText("1位"));
    EXPECT_TRUE(f.h.hasText("2位"));
    EXPECT_TRUE(f.h.hasText("3連勝中!!"));
    EXPECT_FALSE(f.h.hasText("0連勝中"));
    popup->changeMode();
    f.h.stepFrames(2);
    EXPECT_TRUE(f.h.hasText(PvpRankingLayer::kMsgEmpty)); // no "pvp" in the reply
}

// Closing with the request out hands the hub back at once; the late reply then clears no flag that
// another request has taken since.
TEST_F(PvpRankingLayerTest, CloseWhileRequestOut) {
    ASSERT_TRUE(f.hub->isBusy());
    popup->onClose();
    EXPECT_FALSE(f.hub->isBusy());
    f.hub->setBusy(true); // another screen's request, while the popup is still closing
    ASSERT_TRUE(f.answer("/pvp/rank", okBody(std::string("\"ret\":\"RANK_OK\",\"lst\":") + kRows)));
    EXPECT_TRUE(f.hub->isBusy());
    EXPECT_FALSE(f.h.hasText("1位"));
}

TEST_F(PvpRankingLayerTest, FailedRequestFreesTheHub) {
    ASSERT_TRUE(f.answerNoBody("/pvp/rank"));
    EXPECT_FALSE(f.hub->isBusy());
    EXPECT_FALSE(popup->isRequestOut());
}

// The mode button shows the mode at once: "pvp/400.png" over the ranking, "pvp/401.png" over the
// own history, switched by a tap where it is drawn.
TEST_F(PvpRankingLayerTest, TheModeButtonShowsTheMode) {
    ASSERT_TRUE(f.answer("/pvp/rank", okBody(std::string("\"ret\":\"RANK_OK\",\"lst\":") + kRows)));
    f.h.advance(0.5f);
    for (const char* shown : {"pvp/401.png", "pvp/400.png", "pvp/401.png"}) {
        const char* other = std::string_view(shown) == "pvp/400.png" ? "pvp/401.png" : "pvp/400.png";
        ASSERT_TRUE(f.h.tapPicture(other)) << "the mode button before the tap";
        f.h.stepFrames(2);
        EXPECT_TRUE(f.h.findPicture(shown));
        EXPECT_FALSE(f.h.findPicture(other));
    }
    EXPECT_EQ(popup->mode(), PvpRankingLayer::Mode::Log);
}

} // namespace
