#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpBattle.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpResultLayer.h"
#include "core/QVHttp.h"
#include "eng/Director.h"
#include "hub/MainScene.h"

namespace {

using arenatest::okBody;

class PvpResultLayerTest : public ::testing::Test {
  protected:
    void SetUp() override { arenatest::addArenaArt(); }
    // The playback of a one-turn match, skipped at once to its result.
    PvpResultLayer* start(const std::string& members) {
        doc.parse("{" + members + "}");
        eng::Ptr<eng::Scene> scene =
            PvpBattle::scene(QVPvpRoom::create(doc.root()["rom"]), makeTurnList(doc.root()["act"]));
        if (!scene) return nullptr;
        f.h.run(scene);
        f.h.stepFrames(1);
        auto* battle = dynamic_cast<PvpBattle*>(scene->getChildren().front());
        if (!battle) return nullptr;
        battle->setResult();
        f.h.stepFrames(1);
        for (eng::Node* child : battle->getChildren())
            if (auto* r = dynamic_cast<PvpResultLayer*>(child)) return r;
        return nullptr;
    }
    static std::string result(const std::string& rom, bool lvup = false) {
        return okBody("\"ret\":\"RESULT_OK\"" + (rom.empty() ? "" : ",\"rom\":" + rom) +
                      (lvup ? ",\"lvup\":1" : ""));
    }
    bool inHub() {
        eng::Scene* scene = eng::director().getRunningScene();
        auto* hub = scene ? dynamic_cast<MainScene*>(scene->getChildByTag(100)) : nullptr;
        return hub && dynamic_cast<PvpMypageLayer*>(hub->getLayer()) &&
               hub->titleText() == PvpResultLayer::kHubTitle;
    }

    hubtest::HubFixture f;
    eng::JsonDocument doc;
};

// The outcome sound by the player's side and "s"; any other "s" counts as a loss.
TEST_F(PvpResultLayerTest, OutcomeSounds) {
    struct Case {
        bool p1Me;
        int s;
        const char* sound;
    };
    for (const Case& c : {Case{true, 2, "SE005"}, Case{false, 3, "SE005"}, Case{true, 3, "SE006"},
                          Case{false, 2, "SE006"}, Case{true, 4, "SE075"}, Case{true, 9, "SE006"}}) {
        SCOPED_TRACE(std::to_string(c.s) + (c.p1Me ? " p1" : " p2"));
        const int before = arenatest::played(f.h.audio(), c.sound);
        const size_t sent = f.posts("/pvp/result");
        ASSERT_TRUE(start(arenatest::match(1, c.s, c.p1Me, !c.p1Me)));
        f.h.advance(0.6f);
        EXPECT_EQ(arenatest::played(f.h.audio(), c.sound), before + 1);
        EXPECT_EQ(f.posts("/pvp/result"), sent + 1);
    }
}

// The point change and experience; the result finishes 0.8 s after the reply, before which taps
// do nothing, and the next tap closes it into the hub with the arena my-page.
TEST_F(PvpResultLayerTest, FinishesThenLeadsToTheHub) {
    PvpResultLayer* r = start(arenatest::match(1));
    ASSERT_TRUE(r);
    ASSERT_TRUE(f.answer("/pvp/result", result(R"({"p":-15,"e":0})")));
    f.h.tap(320, 500);
    f.h.advance(0.5f);
    EXPECT_EQ(r->finished(), 0);
    f.h.advance(0.5f);
    EXPECT_EQ(r->finished(), 1);
    f.h.advance(1);
    EXPECT_TRUE(f.h.hasText("-15"));
    EXPECT_TRUE(f.h.hasText("+0"));
    f.h.tap(320, 500);
    EXPECT_TRUE(f.h.runUntil([this] { return inHub(); }, 60 * 4));
}

// A result with no side marked as the player's is still collected; one without "rom" still
// finishes: neither can lock the player in.
TEST_F(PvpResultLayerTest, NeverLocksThePlayerIn) {
    PvpResultLayer* r = start(arenatest::match(1, 2, false, false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->opponent(), nullptr);
    ASSERT_TRUE(f.answer("/pvp/result", result("")));
    f.h.advance(1);
    EXPECT_EQ(r->finished(), 1);
    f.h.tap(320, 500);
    EXPECT_TRUE(f.h.runUntil([this] { return inHub(); }, 60 * 4));
}

// Every failure offers the request again from its dialog, the maintenance block included.
TEST_F(PvpResultLayerTest, FailuresRetry) {
    PvpResultLayer* r = start(arenatest::match(1));
    ASSERT_TRUE(r);
    struct Failure {
        std::function<void()> answer;
        const char* message;
    };
    const Failure failures[] = {
        {[&] { f.answerNoBody("/pvp/result"); }, QVHttp::kMsgConnection},
        {[&] { f.answer("/pvp/result", "<html>"); }, QVHttp::kMsgSystem},
        {[&] { f.answer("/pvp/result", okBody("\"ret\":\"ERR\"")); }, QVHttp::kMsgMismatch},
        {[&] { f.answer("/pvp/result", "{\"sys\":{\"m\":1},\"ret\":\"ERR\"}"); }, QVHttp::kMsgMismatch},
    };
    size_t sent = f.posts("/pvp/result");
    for (const Failure& failure : failures) {
        failure.answer();
        f.h.advance(0.5f);
        ASSERT_TRUE(f.h.hasText(failure.message));
        ASSERT_TRUE(f.h.tapPicture("sys.010.png"));
        f.h.advance(0.5f);
        EXPECT_EQ(f.posts("/pvp/result"), ++sent);
        EXPECT_EQ(r->finished(), 0);
    }
    ASSERT_TRUE(f.answer("/pvp/result", result(R"({"p":3,"e":8})", true)));
    f.h.advance(2);
    EXPECT_TRUE(f.h.hasText("+3"));
    EXPECT_EQ(r->finished(), 1);
}

// The profile opens only once finished, without a hub, on the result itself.
TEST_F(PvpResultLayerTest, ProfileOnlyWhenFinished) {
    PvpResultLayer* r = start(arenatest::match(1));
    ASSERT_TRUE(r);
    const size_t before = r->getChildrenCount();
    r->selectOther();
    EXPECT_EQ(r->getChildrenCount(), before);
    f.answer("/pvp/result", result(R"({"p":1,"e":1})"));
    f.h.advance(1.5f);
    const size_t finished = r->getChildrenCount();
    r->selectOther();
    f.h.stepFrames(1);
    EXPECT_EQ(r->getChildrenCount(), finished + 1);
}

// The point change is signed by its own sign: 0 reads "+0", never "-0". The experience (345)
// cannot be mistaken for any of them.
TEST_F(PvpResultLayerTest, PointChangeLabels) {
    const struct {
        int p;
        const char* shown;
        const char* never;
    } cases[] = {{0, "+0", "-0"}, {-15, "-15", "+15"}, {7, "+7", "-7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        ASSERT_TRUE(start(arenatest::match(1)));
        ASSERT_TRUE(f.answer("/pvp/result", result("{\"p\":" + std::to_string(c.p) + ",\"e\":345}")));
        f.h.advance(2);
        EXPECT_TRUE(f.h.hasText(c.shown));
        EXPECT_FALSE(f.h.hasText(c.never));
        EXPECT_TRUE(f.h.hasText("+345"));
    }
}

// A win's two puff bursts are of "sys/100.png".
TEST_F(PvpResultLayerTest, WinPuffs) {
    arenatest::addPicture("sys/100.png", 40, 40);
    arenatest::addPicture("sys/101.png", 40, 40);
    ASSERT_TRUE(start(arenatest::match(1, 2)));
    EXPECT_FALSE(f.h.findPicture("sys/100.png"));
    f.h.advance(1.7f);
    EXPECT_TRUE(f.h.findPicture("sys/100.png"));
    f.h.advance(0.5f);
    EXPECT_TRUE(f.h.findPicture("sys/100.png"));
    EXPECT_FALSE(f.h.findPicture("sys/101.png"));
}

} // namespace
