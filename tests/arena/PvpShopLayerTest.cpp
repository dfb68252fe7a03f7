/*
 * Runs the arena shop inside a test hub and checks how it turns the "/pvp/trade" reply into rows,
 * and how it leads back to the arena my-page. The fixture starts the hub with the shop as its
 * layer. Each test then answers the request by hand before it looks at the goods. The row test
 * reads the drawn cells themselves, so a wrong star position, depth or colour shows up, not just a
 * wrong goods list.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpShopLayer.h"
#include "core/QV.h"
#include "eng/Sprite.h"
#include "eng/TableView.h"
#include "eng/TableViewCell.h"
#include "shared/ShopGoods.h"
#include "support/RowTestKit.h"

namespace {

using arenatest::okBody;

class PvpShopLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        shop = PvpShopLayer::create();
        f.start(shop.get());
    }
    hubtest::HubFixture f;
    // Declared after the fixture, so this reference is released before the hub and its engine go
    // down.
    eng::Ptr<PvpShopLayer> shop;
};

// The goods rows: the cost in grouped digits, the stars lit by rarity from the right.
TEST_F(PvpShopLayerTest, GoodsRows) {
    EXPECT_TRUE(f.h.findPicture("shp/0.png")); // no keeper of its own: shop 0's
    ASSERT_TRUE(f.answer("/pvp/trade",
                         okBody(R"("ret":"TRADE_OK","lst":[{"x":101,"t":2,"i":1,"n":"箱","m":1234567,"r":3},
                                                  {"x":102,"t":1,"i":2,"n":"石","m":5,"r":9},{"x":103,"t":1,"i":3,"n":"草","m":5,"r":0}])")));
    ASSERT_EQ(shop->goods().size(), 3u);
    EXPECT_TRUE(f.h.hasText("費用 1,234,567qv"));
    auto* table = dynamic_cast<eng::TableView*>(shop->getChildByTag(PvpShopLayer::kTableTag));
    ASSERT_TRUE(table);
    struct Case {
        int row, lit;
    };
    // The rarities sent are 3, 9 and 0: 9 is capped at the seven stars there are, and 0 lights
    // none.
    for (const Case& c : {Case{0, 3}, Case{1, 7}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        eng::TableViewCell* cell = table->cellAtIndex(c.row);
        ASSERT_TRUE(cell);
        // Star i stands at (640 - 45 i, 115), so the first stars lit are the right-most.
        std::vector<eng::Sprite*> stars;
        for (eng::Node* child : cell->getChildren())
            if (child->shownPicture() == "itm/004.png")
                if (auto* s = dynamic_cast<eng::Sprite*>(child)) stars.push_back(s);
        ASSERT_EQ(stars.size(), 7u);
        // Child order is not relied on: sorted by falling x, index i - 1 is star i, from 595 for
        // star 1 down to 325 for star 7.
        std::sort(stars.begin(), stars.end(),
                  [](eng::Sprite* a, eng::Sprite* b) { return a->getPositionX() > b->getPositionX(); });
        const eng::Color3B none = QV::getRareColor(0);
        const eng::Color3B rare = QV::getRareColor(shop->goods()[static_cast<size_t>(c.row)]->r);
        for (int i = 1; i <= 7; ++i) {
            const eng::Sprite* star = stars[static_cast<size_t>(i - 1)];
            EXPECT_FLOAT_EQ(star->getPositionX(), 640.0f - 45.0f * static_cast<float>(i)) << "star " << i;
            EXPECT_FLOAT_EQ(star->getPositionY(), 115.0f) << "star " << i;
            EXPECT_EQ(star->getZOrder(), 8);
            const eng::Color3B want = i <= c.lit ? rare : none;
            const eng::Color3B got = star->getColor();
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "star " << i;
        }
    }
    ASSERT_TRUE(rowtest::tapRow(f.h, table, 0));
    f.h.stepFrames(1);
    // The tapped goods open as a child of the hub, not of the shop.
    bool opened = false;
    for (eng::Node* child : f.hub->getChildren()) opened = opened || dynamic_cast<ShopGoods*>(child);
    EXPECT_TRUE(opened);
}

TEST_F(PvpShopLayerTest, BackToTheMypage) {
    // A reply with no "lst" at all counts as an empty list.
    ASSERT_TRUE(f.answer("/pvp/trade", okBody(R"("ret":"TRADE_OK")")));
    EXPECT_TRUE(shop->goods().empty());
    shop->goBack();
    f.h.advance(1);
    EXPECT_NE(dynamic_cast<PvpMypageLayer*>(f.hub->getLayer()), nullptr);
}

} // namespace
