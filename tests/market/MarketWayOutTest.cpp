// The market's pop-ups that claim every touch leave by their back button also when its picture
// is missing: a touch where it stands closes them, and the screen under them is live again.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "market/AuctionBid.h"
#include "market/AuctionDisp.h"
#include "market/MarketBuy.h"
#include "market/MarketDisp.h"
#include "support/WayOutTestKit.h"

namespace {

using namespace itemtest;

// The values here are tied to what the tests look for: item 2/21 is the one the offers screen is
// opened with, and the price of 100 gives the row its "100qv" text, which tapOffer() taps.
const std::string kOffers =
    okBody(R"("ret":"DISP_OK","usr":{"g":5,"m":1000},"item":{"t":2,"i":21,"n":"宝箱","r":3},)"
           R"("mkt":[{"x":"7","m":"100","c":3,"un":"じろう"}])");
const std::string kLot = okBody(
    R"("ret":"DISP_OK","usr":{"m":900000},"log":[],"auct":)"
    R"({"i":7,"it":2,"ii":21,"in":"宝箱","ir":3,"lm":100,"bi":5,"bbm":300,"st":0,"bm":"600","t":300})");

// GoogleTest builds a new fixture for each parameter, so hub starts out null in both runs and the
// first open() has to build the whole screen.
class MarketWayOutTest : public ::testing::TestWithParam<const char*>, public ItemFixture {
  public:
    MarketWayOutTest() {
        for (const char* f :
             {"shp.030.png", "shp.031.png", "shp.032.png", "shp.033.png", "shp.035.png", "shp.035_o.png",
              "shp.036.png", "shp.036_o.png", "shp.037.png", "shp.037_o.png", "sys.030.png"})
            addFrame(f, 100, 80);
        for (const char* p :
             {"shp/m.png", "it2/21.png", "auc/020.png", "auc/020_o.png", "auc/021.png", "auc/021_o.png"})
            addPicture(p, 100, 80);
    }

    // The buy pop-up of the one offer, from its row on the offers screen.
    void tapOffer() {
        // A failed ASSERT leaves only this helper, not its caller, so the steps after tapOffer()
        // still run and the test is marked as failed.
        ASSERT_TRUE(h.tapText("100qv"));
        h.advance(0.5f);
    }
    // The bid pop-up, from the lot screen's bid button.
    void tapBid() {
        ASSERT_TRUE(h.tapPicture("auc/020.png"));
        h.advance(0.5f);
    }

    // The callbacks capture this, so a Row must not outlive the fixture. A name other than
    // "MarketBuy" falls through to the auction row.
    wayouttest::Row row(std::string_view screen) {
        if (screen == "MarketBuy")
            return {.screen = "the market's buy pop-up",
                    .open =
                        [this] {
                            // Only the first call starts the hub and answers the request; a later
                            // call finds the offers screen in place and just taps the row again.
                            if (!hub) {
                                start();
                                hub->changeLayerL(MarketDisp::create({2, 21}));
                                h.stepFrames(1);
                                ASSERT_TRUE(answer("/market/disp", kOffers));
                                h.advance(0.5f);
                            }
                            tapOffer();
                        },
                    .shown = [this] { return childOf<MarketBuy>(hub) != nullptr; },
                    .live =
                        [this] {
                            // Opening the pop-up a second time is the proof of life: the row
                            // reacts only if the closed pop-up no longer claims the touches.
                            tapOffer();
                            EXPECT_TRUE(h.findPicture("shp.037.png"))
                                << "the offers do not open the pop-up again";
                        }};
        return {.screen = "the auction's bid pop-up",
                .open =
                    [this] {
                        if (!hub) {
                            start();
                            // Lot 7 is the "i" of kLot. The layer gets one frame before its
                            // request is answered, then half a second to settle.
                            hub->changeLayerL(AuctionDisp::create(7));
                            h.stepFrames(1);
                            ASSERT_TRUE(answer("/auct/disp", kLot));
                            h.advance(0.5f);
                        }
                        tapBid();
                    },
                .shown = [this] { return childOf<AuctionBid>(hub) != nullptr; },
                .live =
                    [this] {
                        tapBid();
                        EXPECT_TRUE(h.findPicture("sys.026.png")) << "the lot does not open the pop-up again";
                    }};
    }
};

TEST_P(MarketWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

// The name generator puts the screen's name into the test's name. A new value here also needs its
// own branch in row().
INSTANTIATE_TEST_SUITE_P(Screens, MarketWayOutTest, ::testing::Values("MarketBuy", "AuctionBid"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
