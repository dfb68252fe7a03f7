// The pieces the market's item screens draw alike, as each screen draws them: the item's name
// slides 50 points left while it fades in, eased back-out on the offers screen and at an even pace
// on the own listing and the auction lot.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "market/AuctionDisp.h"
#include "market/MarketDisp.h"
#include "market/MarketMyitem.h"

namespace {

using namespace itemtest;

class MarketPanelsTest : public ::testing::Test, protected ItemFixture {
  protected:
    MarketPanelsTest() {
        for (const char* f : {"shp.040.png", "shp.040_o.png", "shp.041.png", "shp.041_o.png"})
            addFrame(f, 100, 80);
        for (const char* p : {"auc/020.png", "auc/020_o.png", "auc/021.png", "auc/021_o.png"})
            addPicture(p, 100, 80);
    }
};

TEST_F(MarketPanelsTest, TheNameSlidesEasedOnlyOnTheOffersScreen) {
    struct Case {
        const char* screen;
        std::function<eng::Ptr<QVMainLayers>()> make;
        const char* path;
        std::string reply;
        bool eased;
    };
    const std::vector<Case> cases = {
        {"offers",
         [] {
             return MarketDisp::create({2, 21});
         },
         "/market/disp", okBody(R"("ret":"DISP_OK","item":{"t":2,"i":21,"n":"宝箱","r":3},"mkt":[])"), true},
        {"own listing",
         [] {
             return MarketMyitem::create({2, 9});
         },
         "/market/myitem",
         okBody(
             R"("ret":"MYITEM_OK","mkt":{"x":"9","i":21,"m":500,"c":1,"mc":3},"item":{"t":2,"i":21,"n":"宝箱"})"),
         false},
        {"auction lot", [] { return AuctionDisp::create(7); }, "/auct/disp",
         okBody(R"("ret":"DISP_OK","auct":{"i":7,"it":2,"ii":21,"in":"宝箱","ir":3,"bm":"600","t":300})"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        hub = nullptr;
        start();
        eng::Ptr<QVMainLayers> screen = c.make();
        hub->changeLayerL(screen.get());
        h.stepFrames(1);
        ASSERT_TRUE(answer(c.path, c.reply));
        h.advance(0.15f); // half of the slide
        eng::Node* name = h.findText("宝箱");
        ASSERT_TRUE(name);
        const float half = name->getPosition().x;
        h.advance(0.5f);
        const float end = name->getPosition().x;
        // Even pace: half of the 50 points still to go. Back-out: already past the end.
        if (c.eased)
            EXPECT_LT(half - end, 5.0f);
        else
            EXPECT_NEAR(half - end, 25.0f, 4.0f);
    }
}

} // namespace
