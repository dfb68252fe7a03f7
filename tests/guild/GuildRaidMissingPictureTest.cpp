// The guild raid's attack presentation without one of its pictures: a missing picture leaves its
// place empty, and the presentation still ends in the room's refresh and goes.
#include <gtest/gtest.h>

#include <string>

#include "GuildTestKit.h"
#include "eng/AssetCatalog.h"
#include "guild/GBossAttack.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossTopLayer.h"
#include "support/MissingPictureKit.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

using namespace guildtest;

// Withholds one picture per case, then takes the player from the guild screen to the raid's top,
// the room and the attack, answering each request by hand. The attack is started directly with
// goEffect(0) once the room's first check has been answered, and the clock then runs past its end.
// A case passes when a second check has gone out, the attack has left the hub and the room is
// still the same object.
class GuildRaidMissingPictureTest : public ::testing::TestWithParam<Row>, protected GuildFixture {
  protected:
    void SetUp() override { eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing); }
};

TEST_P(GuildRaidMissingPictureTest, TheAttackEndsInTheRoomsRefresh) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    openGuild(5);
    GBossTopLayer* top = show(GBossTopLayer::create());
    ASSERT_TRUE(answer("/guild/boss", okBody(R"("ret":"BOSS_OK","ei":12)")));
    top->goRoom();
    h.stepFrames(1);
    ASSERT_TRUE(answer("/guild/check", okBody(R"("ret":"CHECK_OK","ent":0,"cd":0)")));
    auto* room = onHub<GBossRoomLayer>();
    ASSERT_TRUE(room);
    room->goEffect(0);
    ASSERT_TRUE(onHub<GBossAttack>());
    h.advance(3.2f);
    // The count includes the check answered on entering the room, so 2 means exactly one refresh.
    EXPECT_EQ(posts("/guild/check"), 2u) << "the room's refresh";
    EXPECT_FALSE(onHub<GBossAttack>());
    EXPECT_EQ(onHub<GBossRoomLayer>(), room);
}

INSTANTIATE_TEST_SUITE_P(Pictures, GuildRaidMissingPictureTest,
                         ::testing::Values(Row{"the boss", "bos/002.png"},
                                           Row{"the raid's boss", "gldb/280.png"},
                                           Row{"the hit", "bat/015.png"}, Row{"a burst", "bat/m08/002.png"}),
                         rowName);

} // namespace
