// The tap game: a button takes no tap while it waits and wobbles; once its beast is up a tap
// knocks it away and the cycle starts again; the three buttons run independently.
#include "items/MiniGame.h"

#include <gtest/gtest.h>

#include "core/SpriteMenuAtlas.h"
#include "eng/AssetCatalog.h"
#include "eng/Random.h"
#include "support/HubTestKit.h"

namespace {

class MiniGameTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    MiniGameTest() { testsupport::usePlaceholderArt(); }
};

TEST_F(MiniGameTest, ABeastCanOnlyBeKnockedAwayOnceItIsUp) {
    eng::Random::set(std::make_shared<eng::SeededRandom>(7));
    eng::Ptr<MiniGame> game = MiniGame::create();
    start(game.get());
    h.stepFrames(1);
    std::vector<SpriteMenuAtlas*> buttons;
    for (int tag = MiniGame::kFirstButtonTag; tag < MiniGame::kFirstButtonTag + 3; ++tag)
        buttons.push_back(dynamic_cast<SpriteMenuAtlas*>(game->getChildByTag(tag)));
    for (SpriteMenuAtlas* b : buttons) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->getChildByTag(MiniGame::kBeastTag));
    }
    // Every wait is under 2.1 s: after 2 x 2.1 + 0.4 s every beast is up.
    h.advance(4.7f);
    for (SpriteMenuAtlas* b : buttons) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(b->getChildByTag(MiniGame::kBeastTag));
    }
    game->TBtapOn(buttons[0]);
    EXPECT_FALSE(buttons[0]->getChildByTag(MiniGame::kBeastTag));
    h.advance(0.5f);
    EXPECT_FALSE(buttons[0]->isEnabled());                       // waiting again
    EXPECT_TRUE(buttons[1]->getChildByTag(MiniGame::kBeastTag)); // the others stay up
    eng::Random::set(nullptr);
}

} // namespace
