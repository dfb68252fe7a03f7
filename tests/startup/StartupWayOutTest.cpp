// The beast's status screen claims every touch and leaves by its back button: also when that
// picture is missing, a touch where it stands closes it, and the hub answers touches again.
#include <gtest/gtest.h>

#include "BeastTestKit.h"
#include "hub/QVMainLayers.h"
#include "startup/StatusLayer.h"
#include "support/WayOutTestKit.h"

namespace {

using beasttest::beast;

// The home screen as the status screen sees it.
class StandInHome : public QVMainLayers, public StatusLayerOwner {
  public:
    void startTrans() override {}
    void startUnlimit() override {}
};

class StartupWayOutTest : public ::testing::TestWithParam<const char*>, public beasttest::BeastFixture {
  public:
    wayouttest::Row row(std::string_view) {
        return {.screen = "the status screen",
                .open =
                    [this] {
                        if (!hub) {
                            beasttest::setBeasts({beast(1, ",\"p\":2")});
                            home = eng::makeRef<StandInHome>();
                            home->init();
                            start(home.get());
                        }
                        eng::Ptr<StatusLayer> layer = StatusLayer::create(home.get(), home.get());
                        hub->addChild(layer.get(), StatusLayer::kDepth);
                        status = layer;
                        h.advance(0.5f);
                    },
                .shown = [this] { return status && status->getParent() != nullptr; },
                .live = [this] { wayouttest::expectHubMenuOpens(h); }};
    }

    eng::Ptr<StandInHome> home;
    eng::Ptr<StatusLayer> status;
};

TEST_P(StartupWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupWayOutTest, ::testing::Values("StatusLayer"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
