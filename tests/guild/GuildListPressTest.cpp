// The guild's plate lists: a held row shows its plate's pressed picture, and the released row its
// own plate again. Each case starts on a hub of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuildTestKit.h"
#include "core/ListCell.h"
#include "guild/GBossShopLayer.h"
#include "guild/GuildEquip.h"
#include "guild/GuildShop.h"

namespace {

using namespace guildtest;

class GuildListPressTest : public ::testing::Test, protected GuildFixture {};

// Each of the three list replies holds a single row, so cell 0 is the row under test, and the
// three screens are expected to share one plate picture, itm.050.png.
TEST_F(GuildListPressTest, AHeldRowShowsItsPlatesPressedPicture) {
    const struct {
        const char* name;
        // Called inside the loop rather than while the table is built, so a hub opens just before
        // its own checks and is not replaced by the next case too early.
        std::function<eng::Node*()> open; // the screen, its list shown
    } cases[] = {
        {"master shop",
         [this]() -> eng::Node* {
             openGuild(9);
             GuildShop* shop = show(GuildShop::create());
             EXPECT_TRUE(answer("/guildex/shop",
                                okBody(R"("ret":"SHOP_OK","lst":[{"x":1,"t":3,"v":100,"m":2000}])")));
             return shop;
         }},
        {"boss shop",
         [this]() -> eng::Node* {
             openGuild(5);
             GBossShopLayer* shop = show(GBossShopLayer::create(0));
             EXPECT_TRUE(answer(
                 "/guild/b_shop",
                 okBody(R"("ret":"B_SHOP_OK","lst":[{"t":2,"i":50,"n":"砂時計","m":1,"r":2,"x":9,"p":0}])")));
             return shop;
         }},
        {"armoury",
         [this]() -> eng::Node* {
             openGuild(5, "\"q\":2");
             GuildEquip* armoury = show(GuildEquip::create());
             // The reply carries the guild again and repeats the values the hub was opened with,
             // so taking it changes nothing but the list.
             EXPECT_TRUE(
                 answer("/guildex/elist",
                        okBody(R"("ret":"ELIST_OK","lst":[{"t":4,"i":1,"n":"剣","x":31,"et":1}],"gld":)" +
                               guildObject(5, "\"q\":2"))));
             return armoury;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* screen = c.open();
        h.advance(0.2f);
        eng::TableView* table = tableOf(screen);
        // A failed ASSERT returns from the whole test, so the cases after it do not run.
        ASSERT_TRUE(table);
        eng::TableViewCell* row = table->cellAtIndex(0);
        ASSERT_TRUE(row);
        // Found by tag and not by picture name, because the picture is the thing that changes
        // during the press.
        eng::Node* plate = row->getChildByTag(ListCell::kFrameTag);
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->shownPicture(), "itm.050.png");
        // Press and release use the same point, which makes the pair a tap on the row and not a
        // drag.
        const eng::Vec2 at = eng::test::Harness::worldCenter(row);
        h.touchDown(at);
        EXPECT_EQ(plate->shownPicture(), "itm.050_o.png");
        h.touchUp(at); // the tap's popup opens on the hub, over the row
        EXPECT_EQ(plate->shownPicture(), "itm.050.png");
    }
}

} // namespace
