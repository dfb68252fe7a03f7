// The guild raid top: its four elements slide in once and are replaced in place afterwards, the
// room opens over the hub and asks the top again when it closes, the shop button leaves the
// raid cell able to open the top again, and an ended event returns to the title.
#include "guild/GBossTopLayer.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossShopLayer.h"
#include "guild/QVGuildMenu.h"
#include "hub/Navigator.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace guildtest;

// The fields that can be followed below are "ei", which ends up in `bossId`, "p", which ends up in
// `points`, and "ti", which is drawn as text.
const std::string kBoss =
    okBody(R"("ret":"BOSS_OK","ei":12,"en":"レッドドラゴン","et":3,"ti":"竜の巣","p":1500)");

class GBossTopLayerTest : public ::testing::Test, protected GuildFixture {
  protected:
    // Leaves the request "/guild/boss" unanswered, so each test picks the reply and can look at
    // the layer before and after it.
    GBossTopLayer* openTop() {
        openGuild(5);
        top = show(GBossTopLayer::create());
        return top;
    }
    // Not an owner: the pointer may be followed only while the layer is still on show, so nothing
    // reads it after the shop has taken its place.
    GBossTopLayer* top = nullptr;
};

TEST_F(GBossTopLayerTest, TheFirstDisplaySlidesInAndARefreshReplacesInPlace) {
    openTop();
    ASSERT_TRUE(answer("/guild/boss", kBoss));
    EXPECT_EQ(top->bossId, 12);
    EXPECT_EQ(top->points, 1500);
    for (int tag : {GBossTopLayer::kTitleTag, GBossTopLayer::kPointsTag, GBossTopLayer::kShopTag,
                    GBossTopLayer::kRoomTag}) {
        eng::Node* element = top->getChildByTag(tag);
        ASSERT_TRUE(element) << tag;
        // Read before any time passes: the elements exist as soon as the reply is handled, but
        // start fully transparent.
        EXPECT_EQ(element->getOpacity(), 0) << tag;
    }
    const eng::Vec2 shopAt = QV::cp(-160, -160);
    // The slide starts 50 points to the right of the resting place, and half a second later x is
    // back at exactly `shopAt.x`.
    EXPECT_FLOAT_EQ(top->getChildByTag(GBossTopLayer::kShopTag)->getPositionX(), shopAt.x + 50);
    h.advance(0.5f);
    EXPECT_FLOAT_EQ(top->getChildByTag(GBossTopLayer::kShopTag)->getPositionX(), shopAt.x);
    EXPECT_TRUE(h.hasText("竜の巣"));
    EXPECT_TRUE(h.hasText("1500"));

    // The room opens over the hub; its back button asks the top again, which redraws in place.
    top->goRoom();
    h.stepFrames(1);
    ASSERT_TRUE(onHub<GBossRoomLayer>());
    // This answers the room's own request, so that the next "/guild/boss" can only come from the
    // top asking again.
    ASSERT_TRUE(answer("/guild/check", okBody(R"("ret":"CHECK_OK","ent":0,"cd":0)")));
    onHub<GBossRoomLayer>()->goBack();
    h.stepFrames(1);
    EXPECT_FALSE(onHub<GBossRoomLayer>());
    ASSERT_TRUE(
        answer("/guild/boss",
               okBody(R"("ret":"BOSS_OK","ei":12,"en":"レッドドラゴン","et":3,"ti":"竜の巣","p":1750)")));
    // No time is advanced between the second reply and these two checks. A repeated slide would
    // show here as opacity 0 and an x 50 points too far right.
    EXPECT_EQ(top->getChildByTag(GBossTopLayer::kShopTag)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(top->getChildByTag(GBossTopLayer::kShopTag)->getPositionX(), shopAt.x);
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("1750"));
}

TEST_F(GBossTopLayerTest, TheShopKeepsTheRaidCellOpeningTheTop) {
    openTop();
    ASSERT_TRUE(answer("/guild/boss", kBoss));
    top->goShop();
    h.advance(0.3f);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kRaidShop);
    auto* shop = dynamic_cast<GBossShopLayer*>(shown());
    ASSERT_TRUE(shop);
    // The points are there before "/guild/b_shop" is answered, so they come from the top's reply
    // and not from the shop's.
    EXPECT_EQ(shop->raidPoints, 1500);
    ASSERT_TRUE(answer("/guild/b_shop", okBody(R"("ret":"B_SHOP_OK","lst":[])")));
    // A tap on the cell whose id is already current is ignored. The raid cell works here because
    // the shop put its own id, `kRaidShop`, into `menuId`.
    tapMenu(QVGuildMenu::kRaid);
    h.advance(0.3f);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kRaid);
    EXPECT_TRUE(dynamic_cast<GBossTopLayer*>(shown()));
    EXPECT_TRUE(pending("/guild/boss"));
}

TEST_F(GBossTopLayerTest, AnEndedEventReturnsToTheTitle) {
    int titles = 0;
    // The title is replaced by a counting factory, which must be registered before the reply's
    // dialog is confirmed. The count then shows that the OK led there exactly once.
    Navigator::addScene(ScreenId::Title,
                        [&] {
                            ++titles;
                            return eng::Scene::create();
                        },
                        {.sound = nullptr});
    openTop();
    ASSERT_TRUE(answer("/guild/boss", okBody(R"("ret":"END_EVENT")")));
    EXPECT_EQ(lastMessage(), GBossTopLayer::kMsgEnded);
    // The ended event builds no room button, so the raid cannot be entered from behind the dialog.
    EXPECT_FALSE(top->getChildByTag(GBossTopLayer::kRoomTag));
    ASSERT_TRUE(confirm("sys.010.png"));
    EXPECT_EQ(titles, 1);
}

TEST_F(GBossTopLayerTest, RepliesAfterTheTopLeftDoNothing) {
    // The request goes out when the top is shown, and the layer is then removed with the reply
    // still due. The body is a complete "BOSS_OK", which would build all four elements on a living
    // layer.
    replytest::expectNothingAfterLeaving(h, {.path = "/guild/boss",
                                             .body = kBoss,
                                             .send = [&] { openTop(); },
                                             .leave = [&] { top->removeFromParent(); },
                                             .check = {}});
}

} // namespace
