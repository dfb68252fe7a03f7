// The mini-games' presentations without one of their pictures: a missing picture leaves its place
// empty and the sequence goes on, to play or to the hub.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/testing/Harness.h"
#include "minigames/AdventureGame.h"
#include "minigames/EscapeGame.h"
#include "minigames/MiniTestKit.h"
#include "support/TestArt.h"

namespace {

constexpr eng::Vec2 kAnywhere{320, 1000};
constexpr eng::Vec2 kEscapeRightButton{590, 518};

// A floor of 20 tiles and the hero on tile (1, 1); `more` adds objects.
std::string floorStage(const std::string& more) {
    std::string s = "{\"p\": {\"x\": 1, \"y\": 1}, \"m\": [";
    for (int x = 0; x < 20; ++x) s += "{\"t\": 2, \"x\": " + std::to_string(x) + "}, ";
    return s + more + "]}";
}

class MinigamesMissingPictureTest;

// One presentation, the picture taken away, and the road that must still reach its end.
struct MissingCase {
    const char* presentation;
    const char* missing;
    bool (*play)(MinigamesMissingPictureTest&);
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.presentation << " without " << c.missing;
}

class MinigamesMissingPictureTest : public ::testing::TestWithParam<MissingCase> {
  public:
    void SetUp() override {
        minitest::usePlaceholderArt();
        testsupport::addPicture("esc/002.png", 640, 478);
        eng::AssetCatalog::getInstance().withholdPicture(GetParam().missing);
    }

    // The dialog on the running layer, if any.
    AlertView* dialogOn(eng::Node* layer) const {
        for (eng::Node* c : layer->getChildren())
            if (auto* d = dynamic_cast<AlertView*>(c)) return d;
        return nullptr;
    }
    // Taps through the escape room's opening; true once play has begun.
    bool escapeOpening() {
        h.run(EscapeGame::scene());
        escape = minitest::runningLayer<EscapeGame>();
        if (!escape) return false;
        h.advance(2.7f);
        for (int step = 1; step <= 5; ++step) {
            h.tap(kAnywhere);
            h.advance(step == 5 ? 1.2f : 0.6f);
        }
        return escape->state() == EscapeGame::kPlaying;
    }
    // Lets the escape room's clock run out and answers the result where its OK stands.
    bool escapeEndingToHub() {
        if (!escape) return false;
        h.advance(EscapeGame::kTimeLimit + 2.0f);
        if (!h.runUntil([this] { return dialogOn(escape) && h.hasText("残念ながら"); }, 60 * 90))
            return false;
        AlertView* result = dialogOn(escape);
        h.advance(0.35f);
        h.tap(result->panel()->convertToWorldSpace({270, 55}));
        h.stepFrames(2);
        return minitest::crossFading(EscapeGame::kEndFade);
    }
    // Runs the adventure on one stage through its intro; true once play has begun.
    bool adventureIntro(const std::string& stage) {
        minitest::writeStages(h, {stage.c_str()});
        h.run(AdventureGame::scene());
        adventure = minitest::runningLayer<AdventureGame>();
        return adventure && h.runUntil([this] {
            return adventure->state() == AdventureGame::kPlaying && !adventure->frozen();
        });
    }
    // Walks into the ending trigger, lets the script run to the clear screen and taps EXIT.
    bool adventureEndingToHub() {
        h.touchDown({250, 230});
        const bool ending = h.runUntil([this] { return adventure->state() == AdventureGame::kEnding; }, 60);
        h.touchUp({250, 230});
        if (!ending || !h.runUntil([this] { return adventure->state() == AdventureGame::kCleared; }, 900))
            return false;
        h.advance(1);
        if (!h.tapText("EXIT")) return false;
        h.stepFrames(2);
        return minitest::crossFading(AdventureGame::kExitFade);
    }

    eng::test::Harness h;
    EscapeGame* escape = nullptr;
    AdventureGame* adventure = nullptr;
};

// The ending trigger, and a trap that the scripted walk ends in (the clear screen follows).
const std::string kEndingStage =
    floorStage("{\"t\": 10, \"x\": 2, \"y\": 1}, {\"t\": 3, \"x\": 5, \"y\": 1}");

bool escapeOpeningThenPlay(MinigamesMissingPictureTest& t) {
    if (!t.escapeOpening()) return false;
    t.h.tap(kEscapeRightButton); // play has the room's touches
    t.h.stepFrames(2);
    return t.escape->view() == 20;
}
bool escapeToHub(MinigamesMissingPictureTest& t) {
    return t.escapeOpening() && t.escapeEndingToHub();
}
bool adventureIntro(MinigamesMissingPictureTest& t) {
    return t.adventureIntro(kEndingStage);
}
bool adventureToHub(MinigamesMissingPictureTest& t) {
    return t.adventureIntro(kEndingStage) && t.adventureEndingToHub();
}

TEST_P(MinigamesMissingPictureTest, ThePresentationGoesOnWithoutThePicture) {
    ASSERT_FALSE(eng::AssetCatalog::getInstance().hasPicture(GetParam().missing));
    EXPECT_TRUE(GetParam().play(*this)) << GetParam().presentation << " without " << GetParam().missing;
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, MinigamesMissingPictureTest,
    ::testing::Values(MissingCase{"escape opening, the kidnapper", "esc/011.png", escapeOpeningThenPlay},
                      MissingCase{"escape opening, the room", "esc/012.png", escapeOpeningThenPlay},
                      MissingCase{"escape ending, its first scene", "esc/091.png", escapeToHub},
                      MissingCase{"escape ending, the end roll", "esc/097.png", escapeToHub},
                      MissingCase{"escape ending, the result's OK", "sys.010.png", escapeToHub},
                      MissingCase{"adventure intro, the title", "adv/001.png", adventureIntro},
                      MissingCase{"adventure ending, the hero", "adv/010.png", adventureToHub},
                      MissingCase{"adventure ending, the EXIT button", "int/050.png", adventureToHub}),
    [](const ::testing::TestParamInfo<MissingCase>& row) {
        std::string name;
        for (const char* c = row.param.missing; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
