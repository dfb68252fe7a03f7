// The platform game played frame by frame on the manual clock: the hero's walk and jump on the
// per-frame speed rules, contacts with blocks, traps, switches, goals and the ending trigger,
// the menus, and what happens when a stage file is missing or broken.
#include "minigames/AdventureGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/RecordingAudio.h"
#include "eng/testing/Harness.h"
#include "minigames/AdventureGameObject.h"
#include "minigames/AdventureGameObjectManager.h"
#include "minigames/MiniTestKit.h"

namespace {

using Object = AdventureGame::Object;
using CharMe = AdventureGame::CharMe;

// Each point is the centre of its button square, well away from the edges that
// AdventureGameControls checks.
constexpr eng::Vec2 kLeft{100, 230}, kRight{250, 230}, kJump{500, 230};
constexpr eng::Vec2 kStrip{600, 60};

// A floor of 20 solid tiles on row 0 (its top at y 152) and the hero on tile (1, 1), standing.
std::string stage(const std::string& more = "", const char* start = "{\"x\": 1, \"y\": 1}") {
    // The floor takes object indices 0 to 19, so the first object in `more` is objects()[20]. Each
    // floor entry ends in a comma, so an empty `more` is replaced by a type 7 object to keep the
    // JSON valid. Tiles are 32 wide and high: tile (1, 1) has its centre at x 1 * 32 + 16 = 48 and
    // y 152 + 16 = 168.
    std::string s = std::string("{\"p\": ") + start + ", \"m\": [";
    for (int x = 0; x < 20; ++x) s += "{\"t\": 2, \"x\": " + std::to_string(x) + "}, ";
    s += more.empty() ? "{\"t\": 7}" : more;
    return s + "]}";
}

class AdventureGameTest : public ::testing::Test {
  protected:
    void SetUp() override { minitest::usePlaceholderArt(); }

    // Runs the game on `stages` and plays through the intro.
    AdventureGame* start(std::initializer_list<const char*> stages) {
        // The stage files must be in place before the scene is run. A null entry stands for a file
        // that is not there. The result is null when no game layer is running, which is why
        // callers wrap the call in ASSERT_TRUE; a game that never gets to play fails the EXPECT
        // but is still returned.
        minitest::writeStages(h, stages);
        h.run(AdventureGame::scene());
        game = minitest::runningLayer<AdventureGame>();
        if (game) {
            EXPECT_TRUE(
                h.runUntil([this] { return game->state() == AdventureGame::kPlaying && !game->frozen(); }));
        }
        return game;
    }
    eng::Vec2 heroAt() const { return game->hero().sprite->getPosition(); }
    // Searches the whole recorded list, so it tells that the effect has been played at some point,
    // not that it was played just now.
    bool effectPlayed(const std::string& name) {
        const std::vector<std::string> played = h.audio().files("playEffect");
        return std::find(played.begin(), played.end(), "se/" + name) != played.end();
    }
    // How many life icons are drawn, counted from the left; -1 when they do not run 1, 2, ...
    int lifeIconsDrawn() const {
        // Only icons that can be seen count, so one that has faded to opacity 0 is left out. The
        // sorted positions are compared with slots 1, 2, 3 and so on, 32 apart. With icons in
        // slots 1 and 3, the second position found is slot 3 where slot 2 is expected, and the
        // result is -1.
        std::vector<float> xs;
        for (eng::Node* c : game->getChildren())
            if (c->shownPicture() == "adv/010.png" && eng::test::Harness::isShown(c) && c->getOpacity() > 0)
                xs.push_back(c->getPositionX());
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k < xs.size(); ++k)
            if (xs[k] != QV::cpT(static_cast<float>(k + 1) * 32 - 310, 448).x) return -1;
        return static_cast<int>(xs.size());
    }
    int menuLayers() const {
        int n = 0;
        for (eng::Node* c : game->getChildren()) n += c->getTag() == AdventureGame::kMenuTag;
        return n;
    }
    // Highest centre reached by one jump from standing; the button released after `held` frames.
    float jumpPeak(int held) {
        // The release comes before the step of frame `held`, so the button is down for exactly
        // that many frames. The landing check waits until after the release, because the hero may
        // still count as standing when the loop begins. `held` must stay below 200 or the finger
        // is never lifted.
        const float ground = heroAt().y;
        float peak = ground;
        h.touchDown(kJump);
        for (int f = 0; f < 200; ++f) {
            if (f == held) h.touchUp(kJump);
            h.stepFrames(1);
            peak = std::max(peak, heroAt().y);
            if (f > held && game->hero().jump == CharMe::kStanding) break;
        }
        return peak - ground;
    }

    eng::test::Harness h;
    // Not owned: the running scene holds the layer, and each start() sets the pointer anew.
    // Helpers that read it need a successful start() first.
    AdventureGame* game = nullptr;
};

TEST_F(AdventureGameTest, StartsStandingOnTheStartTile) {
    const std::string s = stage();
    ASSERT_TRUE(start({s.c_str()}));
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneOther);
    EXPECT_FLOAT_EQ(heroAt().x, 48);
    EXPECT_FLOAT_EQ(heroAt().y, 168);
    // Thirty idle frames show that the standing hero neither sinks into the floor nor drifts off
    // it.
    h.stepFrames(30);
    EXPECT_FLOAT_EQ(heroAt().y, 168);
    EXPECT_EQ(game->lives(), 5);
    EXPECT_NE(game->getChildByTag(AdventureGame::kLifeTagBase + 5), nullptr);
}

// The hero, its walking step, the life icons and the stage's objects are pixel art drawn with
// hard pixels; the frame and the buttons are not.
TEST_F(AdventureGameTest, ThePixelArtIsDrawnWithHardPixels) {
    ASSERT_TRUE(start({stage().c_str()}));
    // Falls back to Linear when no textured sprite shows the picture, so a Nearest result also
    // proves that the picture is on screen.
    auto filterOf = [this](const char* picture) {
        auto* s = dynamic_cast<eng::Sprite*>(h.findPicture(picture));
        return s && s->getTexture() ? s->getTexture()->getFilter() : eng::TextureFilter::Linear;
    };
    EXPECT_EQ(filterOf("adv/010.png"), eng::TextureFilter::Nearest);
    EXPECT_EQ(filterOf("adv/020.png"), eng::TextureFilter::Nearest) << "a floor tile";
    EXPECT_EQ(filterOf("adv/002.png"), eng::TextureFilter::Linear);
    EXPECT_EQ(filterOf("hom/902.png"), eng::TextureFilter::Linear);
    h.touchDown(kRight);
    // The step picture is there only during part of the walk, so the test waits for it to turn up
    // before reading its filter.
    ASSERT_TRUE(h.runUntil([this] { return h.findPicture("adv/011.png") != nullptr; }, 30));
    h.touchUp(kRight);
    EXPECT_EQ(filterOf("adv/011.png"), eng::TextureFilter::Nearest);
}

TEST_F(AdventureGameTest, WalkingStopsAtTheScreenEdges) {
    const std::string s = stage();
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kLeft);
    h.advance(1);
    // The hero is 16 wide and stops with his side at the edge: 0 + 8 on the left, 640 - 8 = 632 on
    // the right.
    EXPECT_FLOAT_EQ(heroAt().x, 8);
    EXPECT_TRUE(game->hero().sprite->isFlipX());
    // The same finger slides from one button to the other without lifting, and the direction must
    // follow it.
    h.touchMove(kRight);
    h.advance(3);
    EXPECT_FLOAT_EQ(heroAt().x, 632);
    EXPECT_FALSE(game->hero().sprite->isFlipX());
    h.touchUp(kRight);
    EXPECT_EQ(game->moveInput(), AdventureGame::kNoMove);
}

TEST_F(AdventureGameTest, AJumpRisesAsFarAsTheButtonIsHeld) {
    const std::string s = stage();
    ASSERT_TRUE(start({s.c_str()}));
    // One frame of holding lifts him a little over one tile, while 100 frames give about four
    // times that height. The second jump can start only because the first call returned after the
    // landing.
    EXPECT_NEAR(jumpPeak(1), 44.8f, 0.5f);
    EXPECT_TRUE(effectPlayed("XAPRX/SE901.ogg"));
    EXPECT_FLOAT_EQ(heroAt().y, 168) << "lands back on the floor";
    EXPECT_NEAR(jumpPeak(100), 178.3f, 0.5f);
    EXPECT_FLOAT_EQ(heroAt().y, 168);
}

TEST_F(AdventureGameTest, AFallThatHasJustBegunCanStillTurnIntoAJump) {
    // Only one floor tile: walking right leaves it.
    ASSERT_TRUE(start(
        {"{\"p\": {\"x\": 1, \"y\": 1}, \"m\": [{\"t\": 2, \"x\": 1}, {\"t\": 2, \"x\": 5, \"sw\": 320}]}"}));
    h.touchDown(kRight);
    // Walking off the tile is the only way to reach kFalling without a jump before it. The speed
    // is negative on the way down, and the ASSERT below makes sure that it has not yet dropped to
    // -4 when the button is pressed.
    ASSERT_TRUE(h.runUntil([this] { return game->hero().jump == CharMe::kFalling; }, 60));
    h.touchUp(kRight);
    h.stepFrames(3);
    ASSERT_GT(game->hero().speed, -4);
    h.touchDown(kJump);
    h.stepFrames(1);
    EXPECT_EQ(game->hero().jump, CharMe::kBoosting);
    h.touchUp(kJump);
}

TEST_F(AdventureGameTest, JumpingIntoABlockEndsTheJump) {
    const std::string s = stage("{\"t\": 2, \"x\": 1, \"y\": 4}");
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kJump);
    // The sound marks the very frame of the hit, so position and speed are read before the fall
    // changes them. The block on row 4 has its underside at 152 + 3 * 32 = 248, and the hero's
    // centre is 16 below that.
    ASSERT_TRUE(h.runUntil([this] { return effectPlayed("XAPRX/SE902.ogg"); }, 60));
    EXPECT_FLOAT_EQ(heroAt().y, 248 - 16);
    EXPECT_FLOAT_EQ(game->hero().speed, -0.1f);
    EXPECT_EQ(game->hero().jump, CharMe::kRising);
    // The jump input is cleared although the finger is still down, so holding on does not push him
    // up against the block again.
    EXPECT_EQ(game->jumpInput(), 0);
    h.touchUp(kJump);
    h.advance(1);
    EXPECT_FLOAT_EQ(heroAt().y, 168);
}

TEST_F(AdventureGameTest, AWallStopsTheWalk) {
    const std::string s = stage("{\"t\": 2, \"x\": 4, \"y\": 1}");
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kRight);
    h.advance(1);
    // The wall's left side is at 4 * 32 = 128, and the hero's centre stays half his width, 8, away
    // from it.
    EXPECT_FLOAT_EQ(heroAt().x, 128 - 8);
}

TEST_F(AdventureGameTest, ATrapKillsTheHeroWhoFallsToTheFailureScreen) {
    // Two spikes side by side: the second is never touched, contacts are off while dying.
    const std::string s = stage("{\"t\": 3, \"x\": 3, \"y\": 1}, {\"t\": 3, \"x\": 4, \"y\": 1}");
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kRight);
    // Death goes through two states: kDying while he falls, then kFailed, when the menu comes up.
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kDying; }, 120));
    h.touchUp(kRight);
    EXPECT_TRUE(effectPlayed("XAPRX/SE904.ogg"));
    EXPECT_EQ(game->hero().jump, CharMe::kDying);
    EXPECT_EQ(game->hero().sprite->getZOrder(), AdventureGame::kDyingHeroDepth);
    EXPECT_GE(h.audio().count("stopBackgroundMusic"), 1u);
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kFailed; }, 600));
    const auto& objects = game->manager()->objects();
    // The spike he touched has turned inert, while its neighbour at index 21 still has its deadly
    // type.
    EXPECT_EQ(objects[20]->type, Object::kInert);
    EXPECT_EQ(objects[21]->type, Object::kDeadly);
    h.advance(1);
    EXPECT_TRUE(h.hasText("CONTINUE"));
    EXPECT_TRUE(h.hasText("RESTART"));
}

TEST_F(AdventureGameTest, ContinueRebuildsTheStageUntilTheLivesRunOut) {
    // The switch on tile 2 comes before the spike on tile 3, so each walk to the right first
    // removes block 9 and then kills the hero. That gives every rebuild two changes to undo: the
    // missing block and the inert spike.
    const std::string s = stage("{\"t\": 3, \"x\": 3, \"y\": 1}, {\"t\": 5, \"x\": 2, \"y\": 1, \"s\": [9]},"
                                " {\"t\": 4, \"g\": 9, \"x\": 8, \"y\": 5, \"i\": 3, \"a\": [12]}");
    ASSERT_TRUE(start({s.c_str()}));
    EXPECT_EQ(lifeIconsDrawn(), AdventureGame::kLives);
    // Five deaths are followed by CONTINUE, taking the lives from 5 to 0. The sixth death, after
    // the loop, finds none left and offers only RESTART.
    for (int life = 5; life >= 1; --life) {
        h.touchDown(kRight);
        ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kFailed; }, 900));
        h.touchUp(kRight);
        EXPECT_EQ(game->manager()->getObject(9), nullptr) << "the switch removed the block";
        h.advance(1);
        ASSERT_TRUE(h.tapText("CONTINUE"));
        ASSERT_TRUE(
            h.runUntil([this] { return game->state() == AdventureGame::kPlaying && !game->frozen(); }, 300));
        h.advance(0.7f); // the used life's icon has faded away
        EXPECT_EQ(game->lives(), life - 1);
        EXPECT_EQ(lifeIconsDrawn(), life - 1) << "the icons left are the lives left, from the left";
        EXPECT_FLOAT_EQ(heroAt().x, 48);
        EXPECT_EQ(game->hero().sprite->getZOrder(), AdventureGame::kHeroDepth);
        EXPECT_NE(game->manager()->getObject(9), nullptr) << "the stage comes back as in its file";
        EXPECT_EQ(game->manager()->objects()[20]->type, Object::kDeadly);
    }
    h.touchDown(kRight);
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kFailed; }, 900));
    h.touchUp(kRight);
    h.advance(1);
    EXPECT_FALSE(h.hasText("CONTINUE"));
    EXPECT_TRUE(h.hasText("RESTART"));
}

// The stage file has gone (or broken) while the failure screen shows: CONTINUE has nothing to
// play on and returns to the hub instead of leaving an empty stage.
TEST_F(AdventureGameTest, ContinueWithAStageThatCannotBeRebuiltReturnsToTheHub) {
    const std::string s = stage("{\"t\": 3, \"x\": 3, \"y\": 1}");
    // The first pass removes the file and the second cuts its JSON short. The good stage is
    // written by start() and replaced only after the death, so it is the rebuild that fails and
    // not the first load.
    for (const char* after : {static_cast<const char*>(nullptr), "{\"m\": [{\"t\": 2,"}) {
        SCOPED_TRACE(after ? after : "(removed)");
        ASSERT_TRUE(start({s.c_str()}));
        h.touchDown(kRight);
        ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kFailed; }, 900));
        h.touchUp(kRight);
        h.advance(1);
        minitest::writeStages(h, {after});
        ASSERT_TRUE(h.tapText("CONTINUE"));
        h.stepFrames(2);
        EXPECT_TRUE(minitest::crossFading(AdventureGame::kExitFade));
        EXPECT_FALSE(h.hasText("CONTINUE"));
        // Lets the fade run on before the next pass starts a new scene.
        h.advance(1);
    }
}

TEST_F(AdventureGameTest, TheGoalSlidesTheNextStageInAndTheLastOneClears) {
    const std::string one = stage("{\"t\": 9, \"x\": 4, \"y\": 1}");
    // The start tile at x 15 would put the hero at 15 * 32 + 16 = 496, far from the 32 expected
    // after the slide, so the check can tell the two apart.
    const std::string two = stage("{\"t\": 9, \"x\": 6, \"y\": 1}", "{\"x\": 15, \"y\": 1}");
    ASSERT_TRUE(start({one.c_str(), two.c_str()}));
    h.touchDown(kRight);
    ASSERT_TRUE(h.runUntil([this] { return game->stage() == 2; }, 120));
    h.touchUp(kRight);
    EXPECT_TRUE(game->frozen());
    // A release in the strip during the slide does not open the pause.
    h.tap(kStrip);
    EXPECT_EQ(menuLayers(), 0);
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(heroAt().x, 32) << "the new stage's start tile is not used";
    ASSERT_TRUE(
        h.runUntil([this] { return game->state() == AdventureGame::kPlaying && !game->frozen(); }, 60));
    EXPECT_FLOAT_EQ(game->manager()->container()->getPositionX(), 0);
    h.touchDown(kRight);
    // There is no third stage file, so this goal ends the run instead of starting another slide.
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kCleared; }, 300));
    h.touchUp(kRight);
    h.advance(1);
    EXPECT_TRUE(h.hasText("April Fool"));
    EXPECT_TRUE(h.hasText("EXIT"));
}

TEST_F(AdventureGameTest, ABrokenNextStageEndsTheRunAsCleared) {
    const std::string one = stage("{\"t\": 9, \"x\": 3, \"y\": 1}");
    ASSERT_TRUE(start({one.c_str(), "{\"m\": [{\"t\": 2,"}));
    h.touchDown(kRight);
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kCleared; }, 120));
    h.touchUp(kRight);
    // The stage number has already moved on to 2 although that stage could not be read.
    EXPECT_EQ(game->stage(), 2);
    h.advance(1);
    ASSERT_TRUE(h.tapText("EXIT"));
    h.stepFrames(2);
    EXPECT_TRUE(minitest::crossFading(AdventureGame::kExitFade));
}

TEST_F(AdventureGameTest, WithoutAFirstStageTheGameLeavesForTheHub) {
    // A missing, an empty and a malformed file must all end the same way. start() is not used here
    // because it waits for play to begin, which never happens in these cases.
    for (const char* first : {static_cast<const char*>(nullptr), "", "{not json"}) {
        minitest::writeStages(h, {first});
        h.run(AdventureGame::scene());
        h.stepFrames(3);
        EXPECT_TRUE(minitest::crossFading(AdventureGame::kExitFade)) << (first ? first : "(missing)");
        h.advance(1);
    }
}

TEST_F(AdventureGameTest, TwoFingersLiftedInTheStripOpenOnePause) {
    const std::string s = stage();
    ASSERT_TRUE(start({s.c_str()}));
    // Both fingers go down before either lifts. The first release opens the pause, and the second
    // arrives with the menu already up and must not add another.
    h.touchDown(kStrip, 0);
    h.touchDown({560, 40}, 1);
    h.touchUp(kStrip, 0);
    h.touchUp({560, 40}, 1);
    EXPECT_EQ(game->state(), AdventureGame::kPaused);
    EXPECT_EQ(menuLayers(), 1);
    h.advance(1);
    ASSERT_TRUE(h.tapText("RESUME"));
    h.stepFrames(2);
    EXPECT_EQ(game->state(), AdventureGame::kPlaying);
    EXPECT_EQ(menuLayers(), 0);
    const float x = heroAt().x;
    h.touchDown(kRight);
    h.stepFrames(10);
    EXPECT_GT(heroAt().x, x) << "play goes on after the pause";
}

TEST_F(AdventureGameTest, AReleaseAwayFromTheJumpButtonStopsWalking) {
    const std::string s = stage();
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kRight, 0);
    h.stepFrames(5);
    EXPECT_EQ(game->moveInput(), AdventureGame::kRight);
    // The second finger goes down and up outside the buttons. Its release clears the walking input
    // even though the first finger still rests on the right button.
    h.touchDown({400, 700}, 1);
    h.touchUp({400, 700}, 1);
    EXPECT_EQ(game->moveInput(), AdventureGame::kNoMove);
    const float x = heroAt().x;
    h.stepFrames(5);
    EXPECT_FLOAT_EQ(heroAt().x, x);
    h.touchUp(kRight, 0);
}

TEST_F(AdventureGameTest, ASwitchSetsABlockFallingUntilItLands) {
    // The switch lies on the hero's own start tile, so it goes off without any input.
    const std::string s = stage("{\"t\": 5, \"x\": 1, \"y\": 1, \"s\": [9]},"
                                " {\"t\": 6, \"g\": 9, \"x\": 8, \"y\": 6, \"a\": [13]}");
    ASSERT_TRUE(start({s.c_str()}));
    const Object& block = *game->manager()->getObject(9);
    // Row 6 spans y 312 to 344, so the height limit keeps the wait from ending before the block
    // has fallen. A `next` of 0 then tells that it has come to rest.
    ASSERT_TRUE(h.runUntil([&block] { return block.next == 0 && block.place().y < 300; }, 120));
    EXPECT_TRUE(effectPlayed("XAPRX/SE902.ogg"));
    const float landed = block.place().y;
    // The floor's top is at 152. The block moves in whole frame steps, so its underside may come
    // to rest a little past that line, and the range allows for it.
    EXPECT_LE(block.rect().minY(), 153);
    EXPECT_GE(block.rect().minY(), 145);
    h.stepFrames(20);
    EXPECT_FLOAT_EQ(block.place().y, landed);
    EXPECT_EQ(game->state(), AdventureGame::kPlaying);
}

TEST_F(AdventureGameTest, DyingInTheEndingLeadsToTheClearScreen) {
    const std::string s = stage("{\"t\": 10, \"x\": 2, \"y\": 1}, {\"t\": 3, \"x\": 5, \"y\": 1}");
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kRight);
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kEnding; }, 60));
    h.touchUp(kRight);
    // The script walks the hero on; touches do nothing now.
    h.touchDown(kLeft);
    h.touchUp(kLeft);
    ASSERT_TRUE(h.runUntil([this] { return game->hero().jump == CharMe::kDying; }, 400));
    // The hero is dying but the game stays in kEnding, unlike a death in normal play, which moves
    // it to kDying and then kFailed. This is what leads to the clear screen.
    EXPECT_EQ(game->state(), AdventureGame::kEnding);
    ASSERT_TRUE(h.runUntil([this] { return game->state() != AdventureGame::kEnding; }, 900));
    EXPECT_EQ(game->state(), AdventureGame::kCleared);
}

TEST_F(AdventureGameTest, TheEndingScriptWalksOnAndDropsABlock) {
    const std::string s = stage("{\"t\": 10, \"x\": 2, \"y\": 1}");
    ASSERT_TRUE(start({s.c_str()}));
    h.touchDown(kRight);
    ASSERT_TRUE(h.runUntil([this] { return game->state() == AdventureGame::kEnding; }, 60));
    h.touchUp(kRight);
    // Taken before the script runs, so that the dropped block shows up as exactly one more object
    // at the back of the list.
    const size_t before = game->manager()->objects().size();
    h.stepFrames(2);
    EXPECT_EQ(game->moveInput(), AdventureGame::kRight);
    h.stepFrames(60);
    EXPECT_FLOAT_EQ(game->world()->getScale(), 2);
    EXPECT_EQ(game->moveInput(), AdventureGame::kNoMove) << "the walk-about has begun";
    // A step ends in the frame its counter reaches 11, 201 or 56 (that frame counts no further),
    // so the steps last 12, 202 and 57 frames; the block drops in the next one.
    h.stepFrames(12 + 202 + 57 - 62);
    EXPECT_EQ(game->manager()->objects().size(), before);
    h.stepFrames(1);
    ASSERT_EQ(game->manager()->objects().size(), before + 1);
    const Object& block = *game->manager()->objects().back();
    EXPECT_EQ(block.type, Object::kFalling);
    EXPECT_FLOAT_EQ(block.size.width, 64);
    EXPECT_TRUE(effectPlayed("XAPRX/SE903.ogg"));
    h.advance(0.2f);
    EXPECT_FLOAT_EQ(block.place().y, 280 + 64);
}

// No scene is run: the button checks are called directly on a newly created game. The harness is
// declared first so that it is there before the game is created and outlives it.
TEST(AdventureGameControls, ButtonSquaresIncludeTheirEdges) {
    eng::test::Harness h;
    eng::Ptr<AdventureGame> g = AdventureGame::create();
    // A move of 1 is left, 2 is right and 0 is none. The squares reach 85 from their centres,
    // edges included: the left one runs from x 15 to 185 and from y 145 to 315. At x 175 and 185
    // the answer is still left, and right begins at 186. One unit past an outer edge, as at x 336,
    // x 586 or y 316, nothing is hit.
    struct Case {
        eng::Vec2 at;
        int move;
        bool jump;
    } cases[] = {
        {{100, 230}, 1, false}, {{15, 145}, 1, false},  {{185, 315}, 1, false}, {{175, 230}, 1, false},
        {{186, 230}, 2, false}, {{335, 230}, 2, false}, {{336, 230}, 0, false}, {{500, 230}, 0, true},
        {{585, 315}, 0, true},  {{586, 230}, 0, false}, {{100, 316}, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g->_checkButtonMove(c.at), c.move) << c.at.x << "," << c.at.y;
        EXPECT_EQ(g->_checkButtonJump(c.at), c.jump) << c.at.x << "," << c.at.y;
    }
    // The stage number goes into the path as it is, and the path has no extension.
    EXPECT_EQ(AdventureGame::_getStageFilePath(12), "png/adv/stage12");
}

} // namespace
