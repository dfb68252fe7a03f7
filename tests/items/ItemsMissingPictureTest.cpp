// The enhancement's result and the box opening without one of their pictures: a missing picture
// leaves its place empty, and each presentation ends and hands the screen back.
#include <gtest/gtest.h>

#include <string>

#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "items/PandraLayer.h"
#include "items/ShopEnhan.h"
#include "items/ShopEquip.h"
#include "support/HubTestKit.h"
#include "support/MissingPictureKit.h"
#include "support/TestArt.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

using hubtest::okBody;

// Every picture a placeholder but the one taken away.
class ItemsMissingPictureTest : public ::testing::TestWithParam<Row>, protected hubtest::HubFixture {
  protected:
    // The order matters: placeholders are set up first, then the one picture named by the test's
    // parameter is withheld. Stored settings are reset so that nothing carries over from an
    // earlier test.
    ItemsMissingPictureTest() {
        testsupport::usePlaceholderArt();
        eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing);
        eng::UserDefault::resetInstance();
        QVDM::sharedDM()->token = "tok";
    }
    // Takes a QVDM setter as a member pointer, so one helper serves the user and the item lists.
    // The parsed document lives just for the call, and the setter must accept its root as the sole
    // argument.
    template <class Set> static void load(Set set, const char* json) {
        eng::JsonDocument doc;
        doc.parse(json);
        (QVDM::sharedDM()->*set)(doc.root());
    }
};

using EnhancementMissingPictureTest = ItemsMissingPictureTest;
using BoxOpeningMissingPictureTest = ItemsMissingPictureTest;

// One level up: the presentation ends, frees the hub and leaves the screen refreshed.
TEST_P(EnhancementMissingPictureTest, TheResultEndsOnTheRefreshedScreen) {
    // Without this check, a picture that was still there would let the test pass and prove
    // nothing.
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    load(&QVDM::setUser, R"({"x":5,"m":1000,"g":5})");
    load(&QVDM::setItemE, R"([{"x":7,"i":1,"n":"木の剣","et":1,"l":1}])");
    load(&QVDM::setItemC, R"([{"t":1,"i":2,"c":3}])");
    // The shop screen has to be running in the hub first, because the enhancement screen is opened
    // with both.
    eng::Ptr<ShopEquip> entry = ShopEquip::create();
    start(entry.get());
    eng::Ptr<ShopEnhan> screen =
        ShopEnhan::open(hub, entry.get(), QVDM::sharedDM()->itemE->items.front().get());
    h.stepFrames(1);
    // The first reply brings the terms for the next level: 200 in money and one piece of item 2,
    // of which three are held.
    ASSERT_TRUE(
        answer("/shop/equip", okBody(R"("ret":"EQUIP_OK","item":{"t":4,"i":1,"n":"木の剣","v":100,"g":30},)"
                                     R"("ehn":{"m":200,"i":2,"n":"鉄鉱石","c":1,"g":1})")));
    h.advance(0.5f);
    screen->checkEnhan();
    // The figures follow from the first reply: 1000 less 200 leaves 800, and the piece goes from l
    // 1 to l 2. The new terms ask for 300.
    ASSERT_TRUE(answer("/shop/enhan", okBody(R"("ret":"ENHAN_OK","usr":{"x":5,"m":800,"g":5},)"
                                             R"("ehn":{"m":300,"i":2,"n":"鉄鉱石","c":1,"g":1},)"
                                             R"("get":{"t":4,"x":7,"i":1,"n":"木の剣","et":1,"l":2})")));
    // Long enough for the whole presentation to play out, with or without the picture.
    h.advance(3.3f);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_TRUE(screen->isRunning());
    // The first terms said 200, so 300 can be on screen only if the second reply's terms were
    // taken up.
    EXPECT_TRUE(h.hasText("300qv")) << "the screen shows the next level's terms";
}

// Each row takes away one picture and leaves the others as placeholders. Both suite names are
// aliases of one class, and the name given here decides which test gets these rows.
INSTANTIATE_TEST_SUITE_P(Pictures, EnhancementMissingPictureTest,
                         ::testing::Values(Row{"the hammer", "she.002.png"}, Row{"the piece", "she.003.png"},
                                           Row{"a letter", "ite.101.png"}, Row{"the banner", "ite.103.png"},
                                           Row{"the smoke", "sys/100.png"}),
                         rowName);

// A box opened with nothing to hand out: the presentation ends and goes at 2.4 s.
TEST_P(BoxOpeningMissingPictureTest, ThePresentationEndsAndGoes) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    start();
    eng::Ptr<PandraLayer> box = PandraLayer::create();
    hub->addChild(box.get(), 285);
    h.stepFrames(1);
    // Shows that the presentation did start, so that its not running later means it has ended.
    ASSERT_TRUE(box->isRunning());
    h.advance(PandraLayer::kOpenAt + 0.1f);
    // The Ptr keeps the layer alive after it leaves the hub, so it can still be asked.
    EXPECT_FALSE(box->isRunning());
}

// The smoke picture is in both lists, since each presentation has to manage without it.
INSTANTIATE_TEST_SUITE_P(Pictures, BoxOpeningMissingPictureTest,
                         ::testing::Values(Row{"the box", "box.001.png"}, Row{"the open box", "box.002.png"},
                                           Row{"a spark", "box.003.png"}, Row{"the glitter", "itm/091.png"},
                                           Row{"the smoke", "sys/100.png"}),
                         rowName);

} // namespace
