// The guild raid's attack presentation without one of its pictures: a missing picture leaves its
// place empty, and the presentation still ends in the room's refresh and goes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "GuildTestKit.h"
#include "eng/AssetCatalog.h"
#include "guild/GBossAttack.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossTopLayer.h"

namespace {

using namespace guildtest;

struct MissingCase {
    const char* presentation;
    const char* missing;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.presentation << " without " << c.missing; }

class GuildRaidMissingPictureTest : public ::testing::TestWithParam<MissingCase>, protected GuildFixture {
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
    EXPECT_EQ(posts("/guild/check"), 2u) << "the room's refresh";
    EXPECT_FALSE(onHub<GBossAttack>());
    EXPECT_EQ(onHub<GBossRoomLayer>(), room);
}

INSTANTIATE_TEST_SUITE_P(Pictures, GuildRaidMissingPictureTest,
                         ::testing::Values(MissingCase{"the boss", "bos/002.png"},
                                           MissingCase{"the raid's boss", "gldb/280.png"},
                                           MissingCase{"the hit", "bat/015.png"},
                                           MissingCase{"a burst", "bat/m08/002.png"}),
                         [](const ::testing::TestParamInfo<MissingCase>& row) {
                             std::string name;
                             for (const char* c = row.param.missing; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
