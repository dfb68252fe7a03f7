// The raid result without one of its pictures: a missing picture leaves its place empty, the
// presentation ends, and the back button where it stands leads to the raid lobby.
#include <gtest/gtest.h>

#include <string>

#include "RaidTestKit.h"
#include "core/QVDM.h"
#include "core/SpriteMenu_v3.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "hub/MainScene.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyLayer.h"
#include "raid/EnemyResult.h"
#include "support/MissingPictureKit.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

using namespace raidtest;

// One own beast in a room of one, and a result with two drops and money.
constexpr const char* kBattle =
    R"({"rom":{"x":77,"s":3,"pm":1,"pc":1,"ex":3,"en":"E","el":1,"es":100,"ow":1},)"
    R"("act":[{"x":1,"mi":1,"mp":1,"ml":5,"ms":100}],"bact":[{"p":1,"s":1,"es":1,"v":1,"d":0}]})";
// The text has no outer braces because okBody takes the fields of a reply, not a whole document.
// SetUp puts the beast with x 1 in the party at level 2, and this result reports it at level 7.
constexpr const char* kResult =
    R"("ret":"RES_OK","res":{"user_id":1,"reward":500,"drop":[{"t":2,"i":900,"c":1},{"t":2,"i":901,"c":1}],)"
    R"("mobs":[{"mob":{"x":1,"tx":1,"i":1,"l":7,"xp":3,"pr":{"t":0}},"exp":40,"exp_up":1}]})";

// Each Row names one picture to withhold, and the same battle and result are played through
// without it.
class RaidResultMissingPictureTest : public ::testing::TestWithParam<Row>, protected RaidFixture {
  protected:
    void SetUp() override {
        for (const char* p : {"res/001.png", "res/002.png", "res/003.png", "res/050.png", "res/060.png",
                              "res/060b.png", "sys/300.png", "sys/002.png", "emy/3.png", "mbi/1.png"})
            addPicture(p, 200, 60);
        addPicture("itm/002.png", 120, 120);
        addFrame("emy.026.png", 140, 160);
        // Withholding comes after the pictures have been added, so the row's picture is the only
        // one of them that is missing.
        eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing);
        eng::JsonDocument party;
        party.parse(R"([{"x":1,"tx":1,"i":1,"l":2,"r":1,"xp":12,"pr":{"t":0}}])");
        QVDM::sharedDM()->setMobAll(party.root(), 1);
    }
    eng::JsonDocument battleDoc;
    eng::Ptr<EnemyBattle> battle;
};

// The result hangs under the battle, which hangs under the running scene, and it gets its data
// from the answered request. After 8 s it must report itself finished whichever picture is absent,
// and only then is the button tapped.
TEST_P(RaidResultMissingPictureTest, TheResultEndsAndItsBackButtonLeadsToTheLobby) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    battleDoc.parse(kBattle);
    battle = EnemyBattle::create();
    ASSERT_TRUE(battle->setData(battleDoc.root()));
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(battle);
    eng::Ptr<EnemyResult> result = EnemyResult::create();
    result->setBattle(battle.get());
    battle->addChild(result, EnemyBattle::kResultDepth);
    h.run(scene);
    ASSERT_TRUE(answer("/enemy/result_v2", okBody(kResult)));
    h.advance(8);
    EXPECT_TRUE(result->isFinished());
    SpriteMenu_v3* back = result->backButton();
    ASSERT_TRUE(back) << "no way back";
    // The button's position is relative to its parent, so the parent converts it to the world
    // point the tap needs. Tapping a point rather than a picture also works when the button's own
    // picture is the missing one.
    h.tap(back->getParent()->convertToWorldSpace(back->getPosition()));
    h.advance(1.6f);
    eng::Scene* running = eng::director().getRunningScene();
    auto* main = running ? dynamic_cast<MainScene*>(running->getChildByTag(QVHub::kHubTag)) : nullptr;
    ASSERT_TRUE(main) << "the result handed the screen back";
    EXPECT_TRUE(dynamic_cast<EnemyLayer*>(main->getLayer()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, RaidResultMissingPictureTest,
                         ::testing::Values(Row{"the buttons", "sys/300.png"},
                                           Row{"the drops' heading", "res/001.png"},
                                           Row{"the money's heading", "res/002.png"},
                                           Row{"a drop's frame", "itm/002.png"},
                                           Row{"the iris", "sys/002.png"}),
                         rowName);

} // namespace
