// The guild screens that claim every touch (the armoury's piece detail, a war base's detail, the
// guild raid room) leave by their back button also when its picture is missing: a touch where it
// stands takes the player out, and what lies under them answers touches again.
#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "guild/EquipDetail.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossTopLayer.h"
#include "guild/GuildEquip.h"
#include "guild/GvgAction.h"
#include "guild/GvgDetail.h"
#include "support/WayOutTestKit.h"

namespace {

using namespace gvgtest;

const std::string kStored = R"([{"t":4,"i":1,"n":"木の剣","x":31,"et":1,"v":5,"f":"あるじ"}])";
const std::string kRoomCheck =
    okBody(R"("ret":"CHECK_OK","boss":{"t_stm":500,"m_stm":1000,"count":0},"act":[],)"
           R"("ent":0,"cd":0,"coin":3,"coin_uptime":0,"coin_interval":600)");

class GuildWayOutTest : public ::testing::TestWithParam<const char*>, public GvgFixture {
  public:
    // The armoury's one stored piece opens its detail.
    void tapPiece() {
        tapRow(tableOf(armoury), 0);
        h.advance(0.5f);
    }
    // The raid top's room button opens the room, which asks for its state. The top asks for the
    // boss as it shows and again as the room leaves.
    void tapRoom() {
        if (pending("/guild/boss")) {
            ASSERT_TRUE(answer("/guild/boss",
                               okBody(R"("ret":"BOSS_OK","ei":12,"en":"竜","et":3,"ti":"攻略戦","p":10)")));
            h.advance(0.5f);
        }
        ASSERT_TRUE(h.tapPicture("gldb/103.png"));
        h.stepFrames(1);
        ASSERT_TRUE(answer("/guild/check", kRoomCheck));
        h.advance(0.5f);
    }

    wayouttest::Row row(std::string_view screen) {
        if (screen == "EquipDetail")
            return {.screen = "the armoury's piece detail",
                    .open =
                        [this] {
                            if (!armoury) {
                                openGuild(5, "\"q\":3");
                                armoury = show(GuildEquip::create());
                                ASSERT_TRUE(answer("/guildex/elist",
                                                   okBody("\"ret\":\"ELIST_OK\",\"lst\":" + kStored +
                                                          ",\"gld\":" + guildObject(5, "\"q\":3"))));
                                h.advance(0.5f);
                            }
                            tapPiece();
                        },
                    .shown = [this] { return onHub<EquipDetail>() != nullptr; },
                    .live =
                        [this] {
                            tapPiece();
                            EXPECT_TRUE(onHub<EquipDetail>()) << "the armoury does not open the detail again";
                        }};
        if (screen == "GvgDetail")
            return {.screen = "a war base's detail",
                    .open =
                        [this] {
                            showOnHub(GvgAction::create());
                            answer("/gvg/area", ret("OK"));
                            GvgDetail::open(hub, "b7", 2);
                            h.stepFrames(1);
                            ASSERT_TRUE(answer("/gvg/detail",
                                               ret("OK", "\"base\":" + baseObject() + ",\"gmob\":[]")));
                            h.advance(0.5f);
                        },
                    .shown = [this] { return onHub<GvgDetail>() != nullptr; },
                    .live = [this] { wayouttest::expectHubMenuOpens(h); }};
        return {.screen = "the guild raid room",
                .open =
                    [this] {
                        if (!hub) {
                            openGuild(5);
                            show(GBossTopLayer::create());
                        }
                        tapRoom();
                    },
                .shown = [this] { return onHub<GBossRoomLayer>() != nullptr; },
                .live =
                    [this] {
                        tapRoom();
                        EXPECT_TRUE(onHub<GBossRoomLayer>()) << "the raid top does not open the room again";
                    }};
    }

    GuildEquip* armoury = nullptr;
};

TEST_P(GuildWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, GuildWayOutTest,
                         ::testing::Values("EquipDetail", "GvgDetail", "GBossRoomLayer"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
