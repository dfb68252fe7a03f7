// The raid battle without one of its pictures: a missing picture leaves its place empty, and the
// intro and the playback still run to the result.
#include <gtest/gtest.h>

#include <string>

#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "raid/EnemyBattle.h"
#include "raid/RaidTestKit.h"
#include "support/MissingPictureKit.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

class RaidBattleMissingPictureTest : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        raidtest::addRaidArt();
        // Each picture that a row withholds is first added here, so the cases differ from one
        // another by that one picture alone.
        for (const char* p :
             {"bat/001.png",      "bat/002.png", "bat/003.png",     "bat/100.png",      "bat/014.png",
              "bat/030.png",      "bat/015.png", "bat/020.png",     "bat/021.png",      "bat/022.png",
              "bat/022m.png",     "sys/300.png", "bat/m00/100.png", "bat/m00/100m.png", "bat/m00/101.png",
              "bat/m00/101m.png", "emy/3.png",   "mob/1.png",       "mob/0.png",        "mbi/1.png"})
            testsupport::addPicture(p, 200, 200);
        testsupport::addFrame("hom.002.png", 100, 100);
        eng::FileUtils::getInstance().addSearchPath(std::string(QV_FIXTURES) + "/raid/assets", true);
        // Comes last, after the pictures and the asset folder are registered; the test's first
        // check confirms that the name is gone.
        eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing);
    }
    hubtest::HubFixture f;
    eng::JsonDocument doc;
};

// A two-turn defeat of the enemy by one participant: the result shows.
TEST_P(RaidBattleMissingPictureTest, TheBattleRunsToItsResult) {
    // With the picture still present the battle would run as usual and the test would prove
    // nothing, so it stops here.
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    doc.parse(R"({"rom":{"x":1,"ex":3,"en":"ゴブリン","es":100},"act":[{"x":1,"mi":1,"ms":10}],)"
              R"("bact":[{"p":1,"s":1,"v":100,"d":5},{"p":1,"s":1,"v":1,"d":5}]})");
    eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root());
    ASSERT_TRUE(scene);
    f.h.run(scene);
    EnemyBattle* battle = nullptr;
    // The battle is a child of the scene, not the scene itself. The raw pointer stays usable
    // because the scene is held until the test ends.
    for (eng::Node* child : scene->getChildren())
        if (auto* b = dynamic_cast<EnemyBattle*>(child)) battle = b;
    ASSERT_TRUE(battle);
    // Catches a battle that jumps straight to its result when a picture of the intro is absent.
    f.h.advance(1);
    EXPECT_FALSE(battle->isResultShown()) << "still in the intro";
    // The limit of 60 * 30 = 1800 turns a stalled intro or playback into a failure instead of an
    // endless wait.
    EXPECT_TRUE(f.h.runUntil([battle] { return battle->isResultShown(); }, 60 * 30));
}

// Each row becomes a test of its own, named through rowName. Test names may hold only letters,
// digits and underscores, so a label such as "intro, the bars" cannot serve as it stands.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RaidBattleMissingPictureTest,
    ::testing::Values(Row{"intro, the bars", "bat/002.png"}, Row{"intro, the band", "bat/003.png"},
                      Row{"intro, a title", "bat/100.png"}, Row{"playback, the background", "bat/001.png"},
                      Row{"playback, the enemy", "emy/3.png"}, Row{"playback, a panel", "bat/m00/100.png"},
                      Row{"playback, a panel's window", "bat/m00/100m.png"},
                      Row{"playback, the buttons", "sys/300.png"}),
    rowName);

} // namespace
