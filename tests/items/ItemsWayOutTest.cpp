// The item screens that claim every touch (the detail and its dialogs, the enhancement, the goods
// popup, the point purchase) leave by their back button also when its picture is missing: a touch
// where it stands closes them, and what lies under them answers touches again.
#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "items/ItemSell.h"
#include "items/ShopEnhan.h"
#include "items/ShopEquip.h"
#include "items/ZptBuy.h"
#include "items/ZptLayer.h"
#include "shared/ShopGoods.h"
#include "support/TestArt.h"
#include "support/WayOutTestKit.h"

namespace {

using namespace itemtest;

// Runs one shared way-out check per screen name. row() turns the name into closures: open puts the
// screen up, shown tells whether it still hangs in the tree, live proves that what lies beneath
// answers touches. The closures capture this and keep what they create in the fixture's members,
// so a row is only usable while its fixture lives. Each builds the hub, box or detail only when
// there is none yet, which lets open run again over the same hub.
class ItemsWayOutTest : public ::testing::TestWithParam<const char*>, public ItemFixture {
  public:
    ItemsWayOutTest() {
        testsupport::usePlaceholderArt();
        // The user holds more than the amounts used below: m 1000 against 200 and 300, g 5 against
        // 1, p 500 against 100.
        QVDM::sharedDM()->setUser(parsed(R"({"x":5,"g":5,"m":1000,"p":500})").root());
    }

    // A name that matches no branch falls through to the point purchase, which is how "ZptBuy"
    // gets there; a new screen needs its own branch before the last return.
    wayouttest::Row row(std::string_view screen) {
        auto hubLive = [this] { wayouttest::expectHubMenuOpens(h); };
        if (screen == "ItemDetail")
            return {.screen = "the item detail",
                    .open =
                        [this] {
                            if (!box) openBox();
                            openDetail(QVDM::sharedDM()->itemS->find(21),
                                       R"({"t":2,"i":21,"n":"宝箱","c":5,"r":3})");
                        },
                    .shown = [this] { return detail() != nullptr; },
                    .live = hubLive};
        // The sell dialog takes the detail's menu, and with it the detail's back, while it shows.
        if (screen == "ItemSell")
            return {.screen = "the item detail's sell dialog",
                    .open =
                        [this] {
                            // A detail that is still up is reused, so opening again after the
                            // dialog has closed brings back the dialog alone.
                            if (!detail()) {
                                if (!box) openBox();
                                openDetail(QVDM::sharedDM()->itemC->find(11),
                                           R"({"t":1,"i":11,"n":"石","m":30,"c":3})");
                            }
                            // A failed ASSERT here returns from this closure only; the shared
                            // check goes on after it.
                            ASSERT_TRUE(h.tapPicture("itm.012.png"));
                            h.advance(0.5f);
                        },
                    .shown = [this] { return detail() && childOf<ItemSell>(detail()); },
                    .pictures = {"sys.008.png", "sys.008_o.png"},
                    .live =
                        [this] {
                            // Beneath this dialog lies the detail, not the hub, so the proof is
                            // that the detail's own back button can be tapped again and closes it.
                            ASSERT_TRUE(h.tapPicture("sys.007.png"))
                                << "the detail's back does not come back";
                            h.advance(1.0f);
                            EXPECT_FALSE(detail());
                        }};
        if (screen == "ShopEnhan")
            return {.screen = "the enhancement",
                    .open =
                        [this] {
                            // The assignment inside the argument keeps the entry screen in the
                            // fixture, so equip.get() still works on a later open that skips
                            // start().
                            if (!hub) start(equip = ShopEquip::create());
                            enhan =
                                ShopEnhan::open(hub, equip.get(), QVDM::sharedDM()->itemE->findSerial(501));
                            h.stepFrames(1);
                            ASSERT_TRUE(answer(
                                "/shop/equip",
                                okBody(R"("ret":"EQUIP_OK","item":{"t":4,"i":41,"n":"剣","v":100,"g":30},)"
                                       R"("ehn":{"m":200,"i":2,"n":"鉄鉱石","c":1,"g":1})")));
                            h.advance(0.5f);
                        },
                    .shown = [this] { return enhan && enhan->getParent() != nullptr; },
                    .live = hubLive};
        if (screen == "ShopGoods")
            return {.screen = "the goods popup",
                    .open =
                        [this] {
                            if (!hub) start();
                            goods = ShopGoods::create();
                            goods->goods = QVItemD::create(
                                parsed(R"({"t":2,"i":50,"m":300,"n":"品","x":70,"r":3})").root());
                            hub->addChild(goods.get(), MainScene::kDetailDepth);
                            h.stepFrames(1);
                            ASSERT_TRUE(
                                answer("/shop/disp",
                                       okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":21,"n":"宝箱","c":2}])")));
                            h.advance(0.5f);
                        },
                    .shown = [this] { return goods && goods->getParent() != nullptr; },
                    .live = hubLive};
        return {.screen = "the point purchase",
                .open =
                    [this] {
                        if (!hub) {
                            // The point list is loaded along with the hub only; later opens take
                            // their entry from the list already there.
                            start(points = ZptLayer::create());
                            ASSERT_TRUE(answer("/zpt/get",
                                               okBody(R"("ret":"OK","lst":[{"p":100,"i":60,"n":"渾身"}])")));
                        }
                        // Guards the list[0] below, which would be undefined on an empty list.
                        ASSERT_FALSE(points->list.empty());
                        zpt = ZptBuy::open(hub, points.get(), points->list[0].get());
                        h.advance(0.5f);
                    },
                .shown = [this] { return zpt && zpt->getParent() != nullptr; },
                .live = hubLive};
    }

    // These hold the screens after the hub has let them go, so that shown can still ask a closed
    // one for its parent; before the first open they are null.
    eng::Ptr<ShopEquip> equip;
    eng::Ptr<ShopEnhan> enhan;
    eng::Ptr<ShopGoods> goods;
    eng::Ptr<ZptLayer> points;
    eng::Ptr<ZptBuy> zpt;
};

TEST_P(ItemsWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

// The last argument makes each parameter the test's name suffix, so the strings must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ItemsWayOutTest,
                         ::testing::Values("ItemDetail", "ItemSell", "ShopEnhan", "ShopGoods", "ZptBuy"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
