// The raid creation screen claims every touch and leaves by its back button: also when that
// picture is missing, a touch where it stands closes it, and the hub answers touches again.
#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyMake.h"
#include "support/TestArt.h"
#include "support/WayOutTestKit.h"

namespace {

using namespace raidtest;

class RaidWayOutTest : public ::testing::TestWithParam<const char*>, protected RaidFixture {
  protected:
    RaidWayOutTest() { testsupport::usePlaceholderArt(); }

    wayouttest::Row row(std::string_view) {
        return {.screen = "the raid creation",
                .open =
                    [this] {
                        if (!hub) start();
                        eng::JsonDocument doc;
                        doc.parse(R"({"x":11,"n":"ゴブリン","t":1,"l":10,"r":1200,"ep":3000})");
                        hub->addChild(EnemyMake::create(hub, QVEMake::create(doc.root())),
                                      MainScene::kDetailDepth);
                        h.advance(0.5f);
                    },
                .shown = [this] { return childOf<EnemyMake>(hub) != nullptr; },
                .live = [this] { wayouttest::expectHubMenuOpens(h); }};
    }
};

TEST_P(RaidWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, RaidWayOutTest, ::testing::Values("EnemyMake"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
