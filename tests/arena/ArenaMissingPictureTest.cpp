// The arena's playback and result without one of their pictures: a missing picture leaves its
// place empty, the match plays to its result and the result leads back to the hub.
#include <gtest/gtest.h>

#include <string>

#include "arena/ArenaTestKit.h"
#include "arena/PvpBattle.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpResultLayer.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "hub/MainScene.h"
#include "support/MissingPictureKit.h"

namespace {

using missingpicture::Row;
using missingpicture::rowName;

using arenatest::okBody;

// One run per row: the row names the picture that is withheld before the test body starts.
class ArenaMissingPictureTest : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        // The art is added first and one picture then taken out of it; the test's opening
        // assertion confirms that it is gone.
        eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing);
    }
    // The result layer is looked for among the battle's direct children. Null means that the
    // playback has not reached it yet, which is what the test polls for.
    PvpResultLayer* resultOn(PvpBattle* battle) const {
        for (eng::Node* child : battle->getChildren())
            if (auto* r = dynamic_cast<PvpResultLayer*>(child)) return r;
        return nullptr;
    }
    // True once the running scene has a MainScene under tag 100 whose current layer is the arena's
    // own page. A missing scene or hub just gives false, as this is polled while the screens
    // change.
    bool inHub() const {
        eng::Scene* scene = eng::director().getRunningScene();
        auto* hub = scene ? dynamic_cast<MainScene*>(scene->getChildByTag(100)) : nullptr;
        return hub && dynamic_cast<PvpMypageLayer*>(hub->getLayer());
    }

    hubtest::HubFixture f;
    eng::JsonDocument doc;
};

// A won two-turn match with a skill and a caption, played to its end, its result collected, and
// the tap that closes the result.
TEST_P(ArenaMissingPictureTest, TheMatchPlaysToItsResultAndBackToTheHub) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    // "rom" holds the two players and "act" one inner array per turn, here two turns of two
    // entries each. The caption is the "f" of the first entry.
    doc.parse("{\"rom\":{\"s\":2,\"p1\":" + arenatest::player(1, "わたし", true) +
              ",\"p2\":" + arenatest::player(2, "じろう", false) +
              "},\"act\":[[{\"s\":3,\"t\":1,\"f\":\"一撃！\",\"v\":600},{\"s\":0,\"v\":900}],"
              "[{\"s\":0,\"v\":0},{\"s\":10,\"v\":800}]]}");
    eng::Ptr<eng::Scene> scene =
        PvpBattle::scene(QVPvpRoom::create(doc.root()["rom"]), makeTurnList(doc.root()["act"]));
    ASSERT_TRUE(scene);
    f.h.run(scene);
    auto* battle = dynamic_cast<PvpBattle*>(scene->getChildren().front());
    ASSERT_TRUE(battle);
    // A fatal assertion, because the lines below use the result layer without a null check.
    ASSERT_TRUE(f.h.runUntil([&] { return resultOn(battle) != nullptr; }, 60 * 30))
        << "the playback reached its result";
    // The test plays the server here: the match's result is answered by hand, and only then does
    // the test wait for the layer to report that it has finished.
    ASSERT_TRUE(f.answer("/pvp/result", okBody(R"("ret":"RESULT_OK","rom":{"p":12,"e":34},"lvup":1)")));
    PvpResultLayer* result = resultOn(battle);
    ASSERT_TRUE(f.h.runUntil([&] { return result->finished() == 1; }, 60 * 3));
    f.h.advance(2);
    // Tapped only after finished() has answered 1 and some further time has passed, since this tap
    // is meant to close the result.
    f.h.tap(320, 500);
    EXPECT_TRUE(f.h.runUntil([this] { return inHub(); }, 60 * 4)) << "the result handed the screen back";
}

// The rows follow the match from playback to result, each with a label and the picture to
// withhold. A new row needs the exact name of a picture in the arena's art, because the opening
// assertion also holds for a name that was never there.
INSTANTIATE_TEST_SUITE_P(Presentations, ArenaMissingPictureTest,
                         ::testing::Values(Row{"playback, the background", "bat/001.png"},
                                           Row{"playback, p1's icon frame", "pvp/010.png"},
                                           Row{"playback, p1's action panel", "pvp/100.png"},
                                           Row{"playback, p2's panel window", "pvp/101m.png"},
                                           Row{"playback, the clash panel", "bat/m08/100.png"},
                                           Row{"playback, the hit mark", "pvp/110.png"},
                                           Row{"result, the win stamp", "bat/120.png"},
                                           Row{"result, the points plate", "res/004.png"},
                                           Row{"result, the profile button", "pvp/800.png"},
                                           Row{"result, the iris", "sys/002.png"}),
                         rowName);

} // namespace
