// The escape room played through its touches: the opening, the rooms' hit rectangles and what
// each code does with the selected item and the rooms' progress, the magic circle, the
// countdown's end, the ending's roads and the setting that remembers the last outcome.
#include "minigames/EscapeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/QVApp.h"
#include "core/QVDM.h"
#include "eng/RecordingAudio.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "minigames/MiniTestKit.h"
#include "support/TestArt.h"

namespace {

using Item = EscapeGame::Item;

constexpr float kBottomPanel = 478; // puts the room at y 424
constexpr eng::Vec2 kLeftButton{50, 518}, kRightButton{590, 518}, kBackButton{70, 968};
constexpr eng::Vec2 kAnywhere{320, 1000};

class EscapeGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QVApp::registerScreens(); // the sealed box opens another library's presentation
        minitest::usePlaceholderArt();
        testsupport::addPicture("esc/002.png", 640, static_cast<int>(kBottomPanel));
        testsupport::addPicture("esc/004.png", 100, 100);
        testsupport::addPicture("hom/902.png", 80, 80);
        testsupport::addPicture("hom/903.png", 80, 80);
    }

    int setting() const {
        return eng::UserDefault::getInstance().getIntegerForKey(EscapeGame::kSettingKey, 0);
    }
    void setSetting(int v) {
        eng::UserDefault::getInstance().setIntegerForKey(EscapeGame::kSettingKey, v);
        eng::UserDefault::getInstance().flush();
    }

    // Runs the game and taps through the opening until play starts.
    EscapeGame* start() {
        h.run(EscapeGame::scene());
        game = minitest::runningLayer<EscapeGame>();
        if (!game) return nullptr;
        h.advance(2.7f);
        for (int step = 1; step <= 5; ++step) {
            h.tap(kAnywhere);
            h.advance(step == 5 ? 1.2f : 0.6f);
        }
        EXPECT_EQ(game->state(), EscapeGame::kPlaying);
        return game;
    }
    // A tap at a point of the room layer.
    void tapRoom(float x, float y) {
        const eng::Vec2 origin = game->roomLayer()->getPosition();
        h.tap(origin + eng::Vec2(x, y));
        h.stepFrames(1);
    }
    void tapSlot(int i) {
        h.tap(75 + 110.0f * static_cast<float>(i), 88);
        h.stepFrames(2);
    }
    void tapButton(eng::Vec2 at) {
        h.tap(at);
        h.stepFrames(2);
    }
    bool played(const std::string& name) {
        const std::vector<std::string> p = h.audio().files("playEffect");
        return std::find(p.begin(), p.end(), "se/" + name) != p.end();
    }
    // The whole road to the corundum, selected, with the room-1 door in view. With `scratch`,
    // the axe is first tried on the door twice.
    void makeCorundum(bool scratch = false) {
        tapButton(kRightButton); // room 2
        tapRoom(256, 275);       // the circle
        tapRoom(112, 347);       // close-up 21
        tapRoom(412, 222);       // 唐花
        tapButton(kBackButton);
        tapButton(kRightButton); // room 3
        tapRoom(275, 552);       // opens the cupboard
        tapRoom(243, 432);       // close-up 31
        tapRoom(294, 268);       // 綿毛草
        tapButton(kBackButton);
        tapButton(kRightButton); // room 4
        tapRoom(61, 269);        // close-up 41
        tapRoom(321, 283);       // the sealed box
        h.advance(2.5f);
        tapRoom(322, 246); // false bottom
        tapRoom(390, 217); // the key
        tapButton(kBackButton);
        tapButton(kLeftButton); // room 3
        tapRoom(399, 240);      // close-up 32
        tapSlot(2);             // the key
        tapRoom(443, 348);      // opens the box
        tapRoom(345, 365);      // the axe
        tapButton(kBackButton);
        if (scratch) {
            tapSlot(2);
            tapButton(kLeftButton);
            tapButton(kLeftButton); // room 1
            tapRoom(321, 392);      // scratched
            EXPECT_EQ(game->progress(1), 1);
            EXPECT_EQ(game->selectedItem(), (Item{4, 45})) << "the axe stays selected";
            tapRoom(321, 392); // the whisper, only after an earlier escape
            tapSlot(2);
            tapButton(kLeftButton);
            tapButton(kLeftButton); // room 3
        }
        tapButton(kRightButton); // room 4
        tapRoom(543, 319);       // the cat's hint
        tapSlot(3);              // (2, 622)
        tapRoom(543, 319);       // the cat changes
        tapRoom(320, 310);       // the beast moves aside
        tapRoom(238, 269);       // 雫の実
        for (int slotIndex : {0, 1, 2, 3}) {
            tapSlot(slotIndex);
            tapSlot(4);
        }
        tapSlot(4);              // select the corundum
        tapButton(kRightButton); // room 1
    }
    // The end roll's texts, from now until the result shows.
    std::vector<std::string> rollUntilResult() {
        std::vector<std::string> seen;
        for (int f = 0; f < 60 * 80 && !h.findPicture("sys.010.png"); ++f) {
            h.stepFrames(1);
            if (f % 10 == 0)
                for (const std::string& t : h.visibleTexts())
                    if (std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
        }
        return seen;
    }
    static bool saw(const std::vector<std::string>& texts, std::string_view part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const std::string& t) { return t.find(part) != std::string::npos; });
    }

    eng::test::Harness h;
    EscapeGame* game = nullptr;
};

TEST_F(EscapeGameTest, EnteringMarksTheGameAsEnteredAndTheOpeningWaitsForItsAnimations) {
    h.run(EscapeGame::scene());
    game = minitest::runningLayer<EscapeGame>();
    ASSERT_TRUE(game);
    EXPECT_EQ(setting(), EscapeGame::kSettingEntered);
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneOther);
    h.advance(1.2f);
    EXPECT_EQ(game->state(), EscapeGame::kOpening);
    h.tap(kAnywhere); // the kidnapper is still growing: refused
    EXPECT_EQ(game->sequence(), 1);
    h.advance(1.5f);
    EXPECT_TRUE(h.hasText("あずかったわ"));
    for (int step = 1; step <= 3; ++step) {
        h.tap(kAnywhere);
        h.stepFrames(2);
    }
    EXPECT_EQ(game->sequence(), 4);
    EXPECT_EQ(game->touchState(), EscapeGame::kWaiting);
    h.tap(kAnywhere); // refused while the pictures fade out
    EXPECT_EQ(game->sequence(), 4);
    for (int step = 4; step <= 5; ++step) {
        h.advance(0.6f);
        h.tap(kAnywhere);
    }
    EXPECT_EQ(game->sequence(), 6);
    EXPECT_EQ(game->state(), EscapeGame::kOpening);
    h.advance(1.2f);
    EXPECT_EQ(game->state(), EscapeGame::kPlaying);
    EXPECT_EQ(game->timeLeft(), EscapeGame::kTimeLimit);
    EXPECT_EQ(game->sequence(), 0);
}

TEST_F(EscapeGameTest, NavigationWrapsAroundTheFourRooms) {
    ASSERT_TRUE(start());
    tapButton(kLeftButton);
    EXPECT_EQ(game->view(), 40);
    tapButton(kRightButton);
    EXPECT_EQ(game->view(), 10);
    for (int expected : {20, 30, 40, 10}) {
        tapButton(kRightButton);
        EXPECT_EQ(game->view(), expected);
    }
    tapButton(kRightButton);
    tapRoom(112, 347);
    EXPECT_EQ(game->view(), 21);
    tapButton(kBackButton);
    EXPECT_EQ(game->view(), 20);
}

TEST_F(EscapeGameTest, TheWholeRoadOutAndTheSettingItLeaves) {
    ASSERT_TRUE(start());
    makeCorundum();
    EXPECT_EQ(game->progress(2), 11);
    EXPECT_EQ(game->progress(3), 212);
    EXPECT_EQ(game->progress(4), 333);
    EXPECT_EQ(game->slot(4), (Item{4, 78}));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(game->slot(k), (Item{-1, -1})) << k;
    EXPECT_TRUE(played("SE021.ogg"));
    tapRoom(321, 392); // the corundum makes the hole at once
    EXPECT_EQ(game->progress(1) % 10, 2);
    EXPECT_EQ(game->message(), "ドアに大穴を開けた！");
    tapRoom(321, 392); // out
    EXPECT_EQ(game->state(), EscapeGame::kEscaped);
    const std::vector<std::string> roll = rollUntilResult();
    EXPECT_TRUE(saw(roll, "猫の使い魔"));
    EXPECT_FALSE(saw(roll, "扉の向こうの声"));
    EXPECT_TRUE(h.hasText("おめでとうございます"));
    EXPECT_EQ(setting(), EscapeGame::kSettingEscaped);
    h.advance(0.5f);
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.advance(0.3f);
    EXPECT_TRUE(minitest::crossFading(EscapeGame::kEndFade));
}

// Each view lays the pictures of the digit it shows, and none of another digit's or view's.
TEST_F(EscapeGameTest, AViewLaysThePicturesOfItsDigit) {
    const struct {
        int view, digit;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {10, 1, {"esc.110_1.png"}, {"esc.110_2.png"}},
        {10, 2, {"esc.110_2.png"}, {"esc.110_1.png", "esc.110_3.png"}},
        {11, 2, {}, {"esc.110_1.png", "esc.110_2.png"}},
        {21, 0, {"esc.121_1.png"}, {"esc.120_1.png"}},
        {30, 1, {"esc.130_2.png"}, {"esc.130_1.png", "esc.130_3.png"}},
        {30, 2, {"esc.130_2.png", "esc.130_3.png"}, {"esc.130_1.png"}},
        {32, 1, {"esc.132_2.png", "esc.132_3.png"}, {"esc.132_1.png"}},
        {40, 1, {"esc.140_2.png", "esc/140_3.png", "esc.140_6.png"}, {"esc.140_1.png", "esc/140_4.png"}},
        {40, 2, {"esc.140_2.png", "esc/140_4.png", "esc.140_5.png"}, {"esc/140_3.png", "esc.140_6.png"}},
        {41, 2, {"esc.141_2.png", "esc.141_4.png"}, {"esc.141_1.png", "esc.141_3.png"}},
    };
    testsupport::addPicture("esc/140_3.png", 40, 40);
    testsupport::addPicture("esc/140_4.png", 40, 40);
    ASSERT_TRUE(start());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + " showing " + std::to_string(c.digit));
        game->roomView(c.view, c.digit);
        h.stepFrames(1);
        for (const char* picture : c.shown) EXPECT_NE(h.findPicture(picture), nullptr) << picture;
        for (const char* picture : c.hidden) EXPECT_EQ(h.findPicture(picture), nullptr) << picture;
    }
}

TEST_F(EscapeGameTest, AfterAnEscapeTheAxeLetsTheWhisperBeHeardAndTheFigureShow) {
    setSetting(EscapeGame::kSettingEscaped);
    ASSERT_TRUE(start());
    makeCorundum(true);
    EXPECT_EQ(game->progress(1), 11);
    tapRoom(321, 392); // the hole; the figure shows itself
    EXPECT_EQ(game->progress(1), 22);
    h.advance(3.2f);
    EXPECT_NE(h.findPicture("esc.110_3.png"), nullptr);
    tapRoom(321, 392);
    EXPECT_EQ(game->state(), EscapeGame::kEscapedSecret);
    const std::vector<std::string> roll = rollUntilResult();
    EXPECT_TRUE(saw(roll, "扉の向こうの声"));
    EXPECT_TRUE(saw(roll, "黄衣の少女"));
    EXPECT_TRUE(h.hasText("おめでとうございます"));
}

TEST_F(EscapeGameTest, WithoutAnEarlierEscapeTheAxeOnlyScratches) {
    ASSERT_TRUE(start());
    makeCorundum(true);
    EXPECT_EQ(game->progress(1), 1) << "no whisper";
    tapRoom(321, 392);
    tapRoom(321, 392);
    EXPECT_EQ(game->state(), EscapeGame::kEscaped);
}

// The locked things answer by what is held: the door and the box say they are locked, the key
// does not fit the door, and none of it moves the rooms on.
TEST_F(EscapeGameTest, LockedThingsAnswerByWhatIsHeld) {
    ASSERT_TRUE(start());
    tapRoom(321, 392);
    EXPECT_EQ(game->message(), "鍵がかかっていて開かない…！");
    tapButton(kLeftButton); // room 4
    tapRoom(61, 269);       // close-up 41
    tapRoom(321, 283);      // the sealed box
    EXPECT_EQ(game->message(), "ゴゴゴゴ…パカッ！");
    h.advance(2.5f);
    tapRoom(322, 246); // false bottom
    tapRoom(390, 217); // the key
    EXPECT_EQ(game->slot(2), (Item{3, 901}));
    tapButton(kBackButton);
    tapButton(kLeftButton); // room 3
    tapRoom(399, 240);      // close-up 32
    tapRoom(443, 348);      // the box, nothing held
    EXPECT_EQ(game->message(), "鍵のかかった箱がある…");
    EXPECT_EQ(game->progress(3), 0);
    tapSlot(2);
    tapButton(kBackButton);
    tapButton(kRightButton);
    tapButton(kRightButton); // room 1
    tapRoom(321, 392);
    EXPECT_EQ(game->message(), "この鍵は合わないようだ…");
    EXPECT_EQ(game->progress(1), 0);
    EXPECT_EQ(game->selectedItem(), (Item{3, 901})) << "the key stays held";
}

TEST_F(EscapeGameTest, ThePotExplodesWithAnyItemAndOnlyTalksWithout) {
    ASSERT_TRUE(start());
    tapButton(kLeftButton); // room 4
    tapRoom(230, 368);
    EXPECT_EQ(game->message(), "何かが煮られている大鍋。");
    EXPECT_EQ(game->state(), EscapeGame::kPlaying);
    tapButton(kRightButton); // room 1
    tapButton(kRightButton); // room 2
    tapRoom(256, 275);       // the circle
    tapSlot(4);
    tapButton(kLeftButton);
    tapButton(kLeftButton); // room 4
    const float rest = game->roomLayer()->getPositionY();
    tapRoom(230, 368);
    EXPECT_EQ(game->state(), EscapeGame::kExploded);
    EXPECT_EQ(game->slot(4), (Item{-1, -1}));
    EXPECT_TRUE(played("SE024.ogg"));
    float low = rest, high = rest;
    for (int f = 0; f < 100; ++f) {
        h.stepFrames(1);
        if (eng::Node* room = game->roomLayer()) {
            low = std::min(low, room->getPositionY());
            high = std::max(high, room->getPositionY());
        }
    }
    EXPECT_NEAR(high - rest, 5, 0.01f);
    EXPECT_NEAR(rest - low, 5, 0.01f);
    EXPECT_FLOAT_EQ(game->roomLayer()->getPositionY(), rest);
    const int ticks = game->timeLeft();
    h.advance(3);
    EXPECT_EQ(game->timeLeft(), ticks) << "the countdown stopped";
    const std::vector<std::string> roll = rollUntilResult();
    EXPECT_TRUE(saw(roll, "誘拐犯"));
    EXPECT_FALSE(saw(roll, "猫の使い魔"));
    EXPECT_FALSE(saw(roll, "大鍋 ……"));
    EXPECT_TRUE(h.hasText("鍋が爆発し"));
    EXPECT_EQ(setting(), EscapeGame::kSettingEntered);
}

// The pot's shake goes to its own heights (429 and 419, resting at 424), also when a bottom
// panel of another height puts the room elsewhere.
TEST_F(EscapeGameTest, ThePotShakesTheRoomToItsOwnHeights) {
    testsupport::addPicture("esc/002.png", 640, 300);
    ASSERT_TRUE(start());
    tapButton(kRightButton);
    tapRoom(256, 275); // the circle
    tapSlot(4);
    tapButton(kLeftButton);
    tapButton(kLeftButton);
    EXPECT_FLOAT_EQ(game->roomLayer()->getPositionY(), 300 - 54);
    tapRoom(230, 368);
    h.advance(0.1f); // the first rise, from wherever the room rested
    float low = 1000, high = -1000;
    for (int f = 0; f < 82; ++f) {
        h.stepFrames(1);
        low = std::min(low, game->roomLayer()->getPositionY());
        high = std::max(high, game->roomLayer()->getPositionY());
    }
    EXPECT_NEAR(high, 429, 0.01f);
    EXPECT_NEAR(low, 419, 0.01f);
    h.advance(0.15f);
    EXPECT_FLOAT_EQ(game->roomLayer()->getPositionY(), 424);
    EXPECT_FLOAT_EQ(game->roomLayer()->getPositionX(), 0);
}

// The sealed box opens with the box-opening presentation over the room: the dimmed screen and
// the box show, the inventory and the navigation take no tap while it runs, and the item comes
// after 2 s.
TEST_F(EscapeGameTest, TheSealedBoxOpensWithTheBoxPresentation) {
    ASSERT_TRUE(start());
    tapButton(kRightButton);
    tapRoom(256, 275); // the circle, into slot 4
    tapButton(kRightButton);
    tapButton(kRightButton); // room 4
    tapRoom(61, 269);
    tapRoom(321, 283); // the sealed box
    h.advance(0.5f);
    eng::Node* box = h.findPicture("box.001.png");
    ASSERT_TRUE(box) << "the box shows";
    ASSERT_TRUE(box->getParent());
    EXPECT_EQ(box->getParent()->getZOrder(), 285); // above every piece of the room
    EXPECT_EQ(box->getParent()->getParent(), game);
    tapSlot(4);
    EXPECT_EQ(game->selectedSlot(), EscapeGame::kNoSlot) << "the inventory takes no tap";
    tapButton(kLeftButton);
    EXPECT_EQ(game->view(), 41) << "the view stays";
    h.advance(1.6f);
    EXPECT_EQ(game->slot(3), (Item{2, 622}));
    h.advance(0.5f);
    EXPECT_FALSE(h.findPicture("box.001.png")) << "the presentation has gone";
    tapSlot(4);
    EXPECT_EQ(game->selectedSlot(), 4);
    tapButton(kBackButton);
    EXPECT_EQ(game->view(), 40);
}

TEST_F(EscapeGameTest, TheCircleAbsorbsOnlyTheHerbsAndTheAxe) {
    ASSERT_TRUE(start());
    tapButton(kRightButton);
    tapRoom(256, 275); // the circle
    tapButton(kRightButton);
    tapButton(kRightButton); // room 4
    tapRoom(61, 269);
    tapRoom(321, 283);
    h.advance(2.5f);
    EXPECT_EQ(game->slot(3), (Item{2, 622}));
    tapSlot(3);
    tapSlot(4); // (2, 622) is not absorbed: the circle is simply selected
    EXPECT_EQ(game->selectedSlot(), 4);
    EXPECT_EQ(game->slot(4), (Item{5, 1}));
    EXPECT_EQ(game->slot(3), (Item{2, 622}));
    tapSlot(4); // again: deselects and clears the message
    EXPECT_EQ(game->selectedSlot(), EscapeGame::kNoSlot);
    EXPECT_EQ(game->message(), "");
    tapSlot(1); // an empty slot does nothing
    EXPECT_EQ(game->selectedSlot(), EscapeGame::kNoSlot);
}

TEST_F(EscapeGameTest, ATouchThatSlidesAwayDoesNothing) {
    ASSERT_TRUE(start());
    tapButton(kRightButton);
    const eng::Vec2 origin = game->roomLayer()->getPosition();
    h.touchDown(origin + eng::Vec2(112, 347));
    h.touchMove(origin + eng::Vec2(112 + 26, 347));
    h.touchUp(origin + eng::Vec2(112 + 26, 347));
    h.stepFrames(1);
    EXPECT_EQ(game->view(), 20);
    h.touchDown(origin + eng::Vec2(112, 347));
    h.touchMove(origin + eng::Vec2(112 + 25, 347 - 25));
    h.touchUp(origin + eng::Vec2(112 + 25, 347 - 25));
    h.stepFrames(1);
    EXPECT_EQ(game->view(), 21);
}

TEST_F(EscapeGameTest, TheCountdownEndsTheGameAsTimeOver) {
    setSetting(EscapeGame::kSettingEscaped);
    ASSERT_TRUE(start());
    h.advance(1.05f);
    EXPECT_TRUE(h.hasText("10:00"));
    EXPECT_EQ(game->timeLeft(), 599);
    h.advance(598);
    EXPECT_TRUE(h.hasText("00:02"));
    EXPECT_EQ(game->timeLeft(), 1);
    h.advance(1);
    EXPECT_TRUE(h.hasText("00:01"));
    EXPECT_EQ(game->timeLeft(), 0);
    EXPECT_EQ(game->state(), EscapeGame::kPlaying);
    h.advance(1);
    EXPECT_TRUE(h.hasText("00:00"));
    EXPECT_EQ(game->state(), EscapeGame::kTimeOver);
    ASSERT_TRUE(h.runUntil([this] { return h.hasText("残念ながら"); }, 60 * 70));
    EXPECT_EQ(setting(), EscapeGame::kSettingEntered) << "a time over undoes an earlier escape";
}

} // namespace

namespace {

// The display shows the time before the tick lowers it: leaving while it shows 00:01 is already
// too late, while it shows 00:02 it is an escape.
class EscapeDoorTimingTest : public EscapeGameTest,
                             public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(EscapeDoorTimingTest, LeavingAtTheLastSecondsOfTheClock) {
    ASSERT_TRUE(start());
    makeCorundum();
    tapRoom(321, 392); // the hole
    const std::string shown = GetParam().first;
    ASSERT_TRUE(h.runUntil([&] { return h.hasText(shown); }, 60 * 620));
    tapRoom(321, 392);
    EXPECT_EQ(game->state(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Clock, EscapeDoorTimingTest,
                         ::testing::Values(std::make_pair("00:02", EscapeGame::kEscaped),
                                           std::make_pair("00:01", EscapeGame::kTimeOver)));

} // namespace
