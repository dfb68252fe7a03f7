#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpBattle.h"
#include "arena/PvpResultLayer.h"
#include "arena/PvpWaitLayer.h"
#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/LabelTTF.h"

namespace {

class PvpBattleTest : public ::testing::Test {
  protected:
    void SetUp() override { arenatest::addArenaArt(); }
    // Runs the playback of a match body ("rom" and "act").
    PvpBattle* start(const std::string& members) {
        doc.parse("{" + members + "}");
        eng::Ptr<eng::Scene> scene =
            PvpBattle::scene(QVPvpRoom::create(doc.root()["rom"]), makeTurnList(doc.root()["act"]));
        if (!scene) return nullptr;
        f.h.run(scene);
        for (eng::Node* child : scene->getChildren())
            if (auto* b = dynamic_cast<PvpBattle*>(child)) return b;
        return nullptr;
    }
    static int results(const PvpBattle* b) {
        int n = 0;
        for (eng::Node* child : b->getChildren()) n += dynamic_cast<PvpResultLayer*>(child) ? 1 : 0;
        return n;
    }
    static std::string shown(const QVPlayer* p) {
        const eng::LabelTTF* label = p ? p->hitPointsLabel.get() : nullptr;
        return label ? label->getString() : "";
    }

    hubtest::HubFixture f;
    eng::JsonDocument doc;
};

// What one action panel costs in time, before the next step.
TEST_F(PvpBattleTest, ActionDelays) {
    struct Case {
        int t, s;
        float delay;
    };
    for (const Case& c : {Case{0, 0, 1.1f}, Case{0, -3, 1.1f}, Case{0, 1, 1.6f}, Case{0, 30, 1.6f},
                          Case{1, 0, 1.7f}, Case{2, -1, 1.6f}, Case{1, 1, 2.1f}, Case{-1, 5, 1.6f}}) {
        QVAction a;
        a.t = c.t;
        a.s = c.s;
        EXPECT_FLOAT_EQ(PvpBattle::actionDelay(&a), c.delay) << "t " << c.t << " s " << c.s;
    }
    EXPECT_FLOAT_EQ(PvpBattle::actionDelay(nullptr), 0.6f);
}

TEST_F(PvpBattleTest, EffectPicturesByKind) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PvpBattle::effectPictures(0), V{});
    EXPECT_EQ(PvpBattle::effectPictures(-2), V{});
    EXPECT_EQ(PvpBattle::effectPictures(24), (V{"bat/m04/200.png", "bat/151.png"}));
    EXPECT_EQ(PvpBattle::effectPictures(25), (V{"bat/m06/200.png", "bat/151.png"}));
    EXPECT_EQ(PvpBattle::effectPictures(9), (V{"bat/m09/201.png", "bat/m09/200.png"}));
    EXPECT_EQ(PvpBattle::effectPictures(10), (V{"bat/m09/202.png", "bat/m09/200.png"}));
    EXPECT_EQ(PvpBattle::effectPictures(13), (V{"bat/m09/205.png", "bat/m09/200.png"}));
    EXPECT_EQ(PvpBattle::effectPictures(3), V{"bat/m03/200.png"});
    EXPECT_EQ(PvpBattle::effectPictures(14), V{"bat/m14/200.png"});
}

// Thirteen steps close about two thirds of the gap, falling or rising; the labels read tenths.
TEST_F(PvpBattleTest, HitPointStepsAndText) {
    for (const auto& [from, to, end] : {std::tuple{1000, 400, 591}, std::tuple{0, 1000, 674}}) {
        int hp = from;
        for (int k = 0; k < PvpBattle::kDamageSteps; ++k) hp = PvpBattle::stepToward(hp, to);
        EXPECT_EQ(hp, end) << from << " -> " << to;
    }
    EXPECT_EQ(PvpBattle::percentText(1000), "100.0%");
    EXPECT_EQ(PvpBattle::percentText(999), "99.9%");
    EXPECT_EQ(PvpBattle::percentText(0), "0.0%");
}

// A one-turn match plays its turn fully, the displays end on the exact targets, and the result
// comes 1.7 s after the turn ends: 0.8 + 1 (opening) + 0.2 + 1.1 + 1.1 + 3.4 + 1.7 = 9.3 s.
TEST_F(PvpBattleTest, OneTurnPlaysToTheResult) {
    PvpBattle* b = start(arenatest::match(1));
    ASSERT_TRUE(b);
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneBattle);
    f.h.advance(9.2f);
    EXPECT_EQ(results(b), 0);
    EXPECT_EQ(b->turnIndex(), 1u);
    EXPECT_EQ(b->room()->p1->hitPoints, 950);
    EXPECT_EQ(b->room()->p2->hitPoints, 900);
    EXPECT_EQ(shown(b->room()->p1.get()), "95.0%");
    EXPECT_EQ(shown(b->room()->p2.get()), "90.0%");
    f.h.advance(0.2f);
    EXPECT_EQ(results(b), 1);
}

// The environment caption opens the turn whose index its first action's "d" names, never turn 0.
TEST_F(PvpBattleTest, EnvironmentCaptionOpensItsTurn) {
    PvpBattle* b =
        start(R"("rom":{"s":2,"p1":{"me":1},"p2":{}},"act":[[{"d":0},{}],[{"d":0},{}],[{"d":2},{}]])");
    ASSERT_TRUE(b);
    const auto captions = [b] {
        int n = 0;
        for (const auto& panel : b->comics()->panels())
            for (eng::Node* child : panel->getChildren())
                if (auto* l = dynamic_cast<eng::LabelTTF*>(child);
                    l && l->getString() == PvpBattle::kMsgEnvironment)
                    ++n;
        return n;
    };
    f.h.runUntil([b] { return b->turnIndex() == 2; }, 60 * 30);
    EXPECT_EQ(captions(), 0);
    f.h.advance(0.5f);
    EXPECT_EQ(captions(), 1);
}

// Strokes are ignored during the first two turns; from the third, a downward stroke within
// 130 points sideways asks to skip, and the natural end then adds no second result.
TEST_F(PvpBattleTest, SkipFromTheThirdTurnOnce) {
    PvpBattle* b = start(arenatest::match(4));
    ASSERT_TRUE(b);
    f.h.advance(3);
    f.h.drag({320, 600}, {320, 300}, 0.2f);
    EXPECT_FALSE(f.h.hasText("スキップしますか"));
    ASSERT_TRUE(f.h.runUntil([b] { return b->turnIndex() == 2; }, 60 * 30));
    f.h.tap(320, 600);
    f.h.stepFrames(2);
    EXPECT_FALSE(f.h.hasText("スキップしますか"));
    f.h.drag({320, 600}, {600, 300}, 0.2f);
    f.h.stepFrames(2);
    EXPECT_FALSE(f.h.hasText("スキップしますか"));
    f.h.drag({320, 600}, {400, 300}, 0.2f);
    f.h.stepFrames(2);
    ASSERT_TRUE(f.h.hasText("スキップしますか"));
    b->setResult(); // the dialog's yes
    f.h.advance(30);
    EXPECT_EQ(results(b), 1);
}

TEST_F(PvpBattleTest, UnplayableMatchMakesNoScene) {
    doc.parse("{" + arenatest::match(1) + "}");
    EXPECT_FALSE(PvpBattle::scene(QVPvpRoom::create(doc.root()["rom"]), {}));
}

} // namespace
