// The attack presentation asks its room for the refresh exactly once, 2.85 s in, swallowing taps
// meanwhile and showing the reported damage; without a room nothing plays. The cleared popup
// shows its picture and text half a second in and takes them away as it closes.
#include "guild/GBossAttack.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "guild/GBossResult.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossTopLayer.h"

namespace {

using namespace guildtest;

class GBossAttackTest : public ::testing::Test, protected GuildFixture {};

TEST_F(GBossAttackTest, ThePresentationRefreshesItsRoomOnceAt285Seconds) {
    openGuild(5);
    GBossTopLayer* top = show(GBossTopLayer::create());
    ASSERT_TRUE(answer("/guild/boss", okBody(R"("ret":"BOSS_OK","ei":12)")));
    top->goRoom();
    h.stepFrames(1);
    ASSERT_TRUE(answer("/guild/check", okBody(R"("ret":"CHECK_OK","ent":0,"cd":0)")));
    auto* room = onHub<GBossRoomLayer>();
    ASSERT_TRUE(room);

    h.audio().clear();
    room->goEffect(0);
    auto* show = onHub<GBossAttack>();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->getZOrder(), GBossRoomLayer::kAttackDepth);
    h.advance(1.7f);
    EXPECT_TRUE(h.hasText("0"));
    EXPECT_TRUE(h.tapPicture("sys.007.png"));
    h.advance(1.1f);
    EXPECT_EQ(posts("/guild/check"), 1u);
    EXPECT_EQ(onHub<GBossRoomLayer>(), room);
    h.advance(0.1f);
    EXPECT_EQ(posts("/guild/check"), 2u);
    EXPECT_FALSE(onHub<GBossAttack>());
    for (const char* sound : {"se/SE039.ogg", "se/SE057.ogg", "se/SE060.ogg", "se/SE056.ogg"})
        EXPECT_NE(std::find(effects().begin(), effects().end(), sound), effects().end()) << sound;
    h.advance(5);
    EXPECT_EQ(posts("/guild/check"), 2u);

    // Without a room it plays nothing and stays inert.
    eng::Ptr<GBossAttack> alone = GBossAttack::create(12, 5);
    hub->addChild(alone.get(), GBossRoomLayer::kAttackDepth);
    h.advance(3);
    EXPECT_FALSE(h.hasText("5"));
    EXPECT_EQ(posts("/guild/check"), 2u);
}

TEST_F(GBossAttackTest, TheClearedPopupShowsItsContentLateAndRemovesItOnClose) {
    start();
    eng::Ptr<GBossResult> popup = GBossResult::create();
    EXPECT_EQ(popup->touchPriority, -133);
    EXPECT_EQ(popup->popupHeight, 400);
    hub->addChild(popup.get(), GBossRoomLayer::kResultDepth);
    h.advance(0.4f);
    EXPECT_FALSE(h.hasText(GBossResult::kText));
    h.advance(0.2f);
    EXPECT_TRUE(h.hasText(GBossResult::kText));
    EXPECT_TRUE(h.findPicture("gldb/270.png"));
    EXPECT_TRUE(h.hasText(GBossResult::kTitle));
    popup->onClose();
    EXPECT_FALSE(popup->getChildByTag(GBossResult::kAnimeTag));
    EXPECT_FALSE(popup->getChildByTag(GBossResult::kTextTag));
    h.advance(1);
    EXPECT_FALSE(popup->getParent());
}

} // namespace
