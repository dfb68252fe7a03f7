// The brawl's attack and result without one of their pictures: a missing picture leaves its place
// empty, the attack ends and frees the hub, and the result leads back to the brawl.
#include <gtest/gtest.h>

#include <string>

#include "BossTestKit.h"
#include "eng/AssetCatalog.h"
#include "raid/BossAttack.h"
#include "raid/BossResult.h"
#include "support/MissingPictureKit.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

using namespace bosstest;

class BrawlMissingPictureTest : public ::testing::TestWithParam<Row>, protected BossFixture {
  protected:
    void SetUp() override { eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing); }
};

using BrawlAttackMissingPictureTest = BrawlMissingPictureTest;
using BrawlResultMissingPictureTest = BrawlMissingPictureTest;

// A style-9 attack (two effect pictures): the presentation ends, frees the hub and goes.
TEST_P(BrawlAttackMissingPictureTest, TheAttackEndsAndFreesTheHub) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    BossLayer* screen = openBoss(500);
    ASSERT_TRUE(screen);
    eng::Ptr<BossAttack> attack = BossAttack::create(screen);
    eng::JsonDocument doc;
    doc.parse(R"({"d":120,"s":9})");
    attack->setAttack(doc.root());
    attack->holdHub(hub); // as the attack's reply hands it over
    ASSERT_TRUE(hub->isBusy());
    hub->addChild(attack.get(), MainScene::kDetailDepth);
    h.advance(3.2f);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(childOf<BossAttack>(hub));
    EXPECT_TRUE(screen->isRunning()) << "the brawl is still on stage";
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrawlAttackMissingPictureTest,
                         ::testing::Values(Row{"the boss", "bos/002.png"},
                                           Row{"the first effect", "bat/m09/200.png"},
                                           Row{"the second effect", "bat/m09/201.png"},
                                           Row{"a burst", "bat/m08/002.png"}),
                         rowName);

// A result with an entry and an item: a tap after it has shown leads back to the brawl.
TEST_P(BrawlResultMissingPictureTest, TheResultLeadsBackToTheBrawl) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    openBoss(0);
    h.advance(0.4f);
    ASSERT_TRUE(
        answer("/boss/result", okBody(R"("ret":"RES_OK","res":{"1":{"x":7,"n":"たろう","ml":30,"v":9000}},)"
                                      R"("get":[{"t":2,"i":802,"c":1}])")));
    ASSERT_TRUE(childOf<BossResult>(hub));
    h.advance(3);
    h.tap(320, 500);
    h.advance(0.5f);
    EXPECT_FALSE(childOf<BossResult>(hub));
    EXPECT_EQ(hub->getLayer()->getLayerID(), QVMainLayers::kBossId);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrawlResultMissingPictureTest,
                         ::testing::Values(Row{"the tap-to-leave picture", "res/001.png"},
                                           Row{"the item frame", "itm/002.png"},
                                           Row{"the puffs", "sys/100.png"}),
                         rowName);

} // namespace
