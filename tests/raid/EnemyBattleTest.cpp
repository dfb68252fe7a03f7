/*
 * Feeds JSON replies, inline or from fixture files, to the raid battle and checks what it shows
 * and when, with time moving through a harness that steps frames on demand. A reply is parsed,
 * turned into a scene and run; the battle layer found in that scene is then observed through its
 * participants, enemy, action index and comic panels. Timed checks first step to the opening
 * caption and count seconds from there, so an extra advance shifts whatever is read after it.
 * Other cases call the battle's helpers directly: ring colours, caption steps, text placeholders
 * and picture offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "eng/Texture.h"
#include "raid/EnemyBCutin.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyResult.h"
#include "raid/QVBact.h"
#include "raid/QVEnemyComa.h"
#include "raid/QVSkill.h"
#include "raid/RaidTestKit.h"
#include "shared/ComicManager.h"
#include "shared/QVEBH.h"

namespace {

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string instead of an error, so a wrong name shows up later, in the caller's checks.
std::string fixture(const char* name) {
    std::ifstream in(std::string(QV_FIXTURES) + "/raid/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void addBattleArt() {
    for (const char* p :
         {"bat/001.png",      "bat/014.png",     "bat/030.png",      "bat/015.png",     "bat/020.png",
          "bat/021.png",      "bat/022.png",     "bat/022m.png",     "sys/300.png",     "bat/m00/100.png",
          "bat/m00/100m.png", "bat/m00/101.png", "bat/m00/101m.png", "bat/m18/100.png", "bat/m03/101.png",
          "emy/3.png",        "mob/1.png",       "mob/2.png",        "mob/0.png",       "mbi/1.png",
          "mbi/2.png"})
        testsupport::addPicture(p, 200, 200);
    testsupport::addFrame("hom.002.png", 100, 100);
}

class EnemyBattleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        raidtest::addRaidArt();
        addBattleArt();
        eng::FileUtils::getInstance().addSearchPath(std::string(QV_FIXTURES) + "/raid/assets", true);
    }
    // Runs the battle of a reply and returns its layer.
    EnemyBattle* start(const std::string& body) {
        // The document is a fixture member, so the parsed reply outlives this call. A second start
        // parses over it, after which the earlier battle's reply is no longer held here.
        doc.parse(body);
        eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root());
        // A refused reply ends here with null, and so does a scene without a battle among its
        // direct children. Callers assert on the result before using it.
        if (!scene) return nullptr;
        f.h.run(scene);
        for (eng::Node* child : scene->getChildren())
            if (auto* b = dynamic_cast<EnemyBattle*>(child)) return b;
        return nullptr;
    }
    // Takes the first label among the panel's direct children; a panel without one gives an empty
    // string, which captions() uses to leave picture panels out.
    static std::string captionText(const SpriteComa* panel) {
        for (eng::Node* child : panel->getChildren())
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) return label->getString();
        return {};
    }
    // Captions in order of addition.
    static std::vector<std::string> captions(const EnemyBattle* b) {
        std::vector<std::string> out;
        for (const eng::Ptr<SpriteComa>& p : b->comics()->panels())
            if (std::string t = captionText(p.get()); !t.empty()) out.push_back(t);
        return out;
    }
    // Null when the gauge is empty or of another type, so a caller that has not yet seen the ring
    // built must check before dereferencing.
    static eng::ProgressTimer* ring(const QVAct& a) {
        return dynamic_cast<eng::ProgressTimer*>(a.gauge.get());
    }
    // Steps until the opening caption shows the start; seconds since the scene ran.
    float untilStarted(EnemyBattle* b) {
        float t = 0;
        // The first comic panel marks the start. The limit of 10 seconds ends the loop when no
        // panel comes, and the caller then sees a time near 10. The result can be late by up to
        // one frame, so it is compared with a tolerance.
        while (b->comics() && b->comics()->panels().empty() && t < 10) {
            f.h.stepFrames(1);
            t += eng::test::Harness::kFrame;
        }
        return t;
    }

    hubtest::HubFixture f;
    eng::JsonDocument doc;
};

TEST_F(EnemyBattleTest, RefusedRepliesGiveNoSceneAndKeepTheHubsKind) {
    // In order: no room, no participants, an empty participant list, an empty action list, an
    // action list holding no object, and a room that is a number instead of an object.
    const char* bodies[] = {
        R"({"act":[{"x":1,"ms":5}],"bact":[{"p":1}]})",
        R"({"rom":{"x":1},"bact":[{"p":1}]})",
        R"({"rom":{"x":1},"act":[],"bact":[{"p":1}]})",
        R"({"rom":{"x":1},"act":[null,{"x":1}],"bact":[]})",
        R"({"rom":{"x":1},"act":[{"x":1}],"bact":[null, 3]})",
        R"({"rom":7,"act":[{"x":1}],"bact":[{"p":1}]})",
    };
    for (const char* body : bodies) {
        // Set again for each row, so a row that switched the kind cannot affect the next. An
        // accepted reply sets kSceneBattle, which makes a refusal that comes too late visible
        // here.
        QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
        doc.parse(body);
        EXPECT_EQ(EnemyBattle::scene(doc.root()), nullptr) << body;
        EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneHub) << body;
    }
}

// The room stopped the music and restarted the audio before the start: the battle resumes it.
TEST_F(EnemyBattleTest, TheBattleResumesTheAudio) {
    // Drops whatever the set-up has recorded, so the count below covers the creation alone. No
    // scene runs, which ties the resume to create() and not to the playback.
    f.h.audio().clear();
    ASSERT_TRUE(EnemyBattle::create());
    EXPECT_EQ(f.h.audio().count("resumeBackgroundMusic"), 1u);
}

// Each skill kind of a participant reaches its own builders: the row's panels carry the pictures
// only those builders draw.
TEST_F(EnemyBattleTest, EachSkillKindBuildsItsOwnPanels) {
    // The catalogue is a shared singleton, so this setting reaches beyond the battle under test;
    // the last line puts it back to none.
    eng::AssetCatalog::getInstance().setPlaceholderSize(eng::AssetCatalog::kDefaultPlaceholderSize);
    EnemyBattle* b = start(R"({"rom":{"x":1,"s":3,"ex":3,"el":1,"es":100},"act":[{"x":1,"mi":1,"ms":100}],)"
                           R"("bact":[{"p":1,"s":1,"v":1},{"p":1,"s":1,"v":1},{"p":1,"s":1,"v":1}]})");
    ASSERT_TRUE(b);
    // Waits for the battle's own first action, so the skills below are built onto a battle in
    // progress. The frame limit keeps a stalled battle from looping forever.
    for (int k = 0; k < 600 && !b->currentAct(); ++k) f.h.stepFrames(1);
    ASSERT_TRUE(b->currentAct()) << "no action started";
    struct Row {
        int kind;
        std::vector<const char*> pictures;
    };
    const Row rows[] = {
        {1, {"bat/m01/200.png", "bat/m01/002.png"}},
        {2, {"bat/m02/100.png", "bat/m02/101.png"}},
        {3, {"bat/m03/100.png", "bat/m03/101.png"}},
        {4, {"bat/m04/100.png", "bat/m04/101.png"}},
        {5, {"bat/m05/100.png", "bat/m05/101.png"}},
        {6, {"bat/m06/100.png", "bat/m06/101.png"}},
        {7, {"bat/m07/100.png"}},
        {8, {"bat/m08/100.png"}},
        {9, {"bat/m09/200.png", "bat/m09/201.png", "bat/m01/002.png"}},
        {14, {"bat/m14/100.png"}},
        {15, {"bat/m15/100.png", "bat/m15/200.png"}},
        {16, {"bat/m16/100.png"}},
        {17, {"bat/m17/100.png", "bat/m17/101.png"}},
        {18, {"bat/m18/100.png", "bat/m01/002.png"}},
        {19, {"bat/m19/100.png"}},
        {20, {"bat/m20/100.png"}},
        {21, {"bat/m21/100.png"}},
        {22, {"bat/m22/100.png"}},
        {23, {"bat/m00/003.png"}},
    };
    // A std::function because the walk calls itself by name. It visits the node and its whole
    // subtree and collects texture names in a set, so a picture drawn several times counts once.
    std::function<void(const eng::Node*, std::set<std::string>&)> names = [&](const eng::Node* n,
                                                                              std::set<std::string>& out) {
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(n); sprite && sprite->getTexture())
            out.insert(sprite->getTexture()->getName());
        for (const eng::Node* child : n->getChildren()) names(child, out);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        eng::Ptr<QVSkill> skill = QVSkill::create(b, b->enemy());
        // New panels are appended, so those from this index on belong to the action below. Taking
        // the size just before the action keeps out panels of earlier rows and of the running
        // battle.
        const size_t before = b->comics()->panels().size();
        QVBact action;
        action.p = 1;
        action.s = r.kind;
        action.v = 1;
        skill->action(action);
        std::set<std::string> drawn;
        const auto& panels = b->comics()->panels();
        for (size_t k = before; k < panels.size(); ++k) names(panels[k].get(), drawn);
        // A subset check: a builder may draw more pictures than its row lists, but the listed ones
        // must be there.
        for (const char* picture : r.pictures) EXPECT_TRUE(drawn.count(picture)) << picture;
        f.h.stepFrames(1);
    }
    eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt);
}

// The recorded short battle: a caption at 75 %, a heal that turns a red ring green again, a buff,
// a knock-out, a revive, an action of nobody, a last knock-out and the end with a survivor.
TEST_F(EnemyBattleTest, TheShortBattlePlaysItsStepsOnTime) {
    EnemyBattle* b = start(fixture("battle_short.json"));
    ASSERT_TRUE(b);
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneBattle);
    EXPECT_TRUE(b->getChildByTag(EnemyBattle::kCoverTag));
    const float started = untilStarted(b);
    // Measured from the moment the scene runs, whereas the times in the table below count from
    // this start.
    EXPECT_NEAR(started, 5.0f, 0.05f) << "the intro of two participants";
    EXPECT_EQ(captions(b), std::vector<std::string>{"$mたちの討伐開始"}) << "no participant yet: $m stays";
    QVAct& a = *b->acts()[0];
    QVAct& c = *b->acts()[1];

    // Each row: when (after the start) the enemy's or a participant's state has changed.
    struct Check {
        // Rows sit about 0.05 s beside a change, so a step that comes early or late is caught:
        // 7.35 still has index 0, and 7.45, after setNext at 7.4, has index 1.
        float at;
        // Stamina is not clamped at zero: a knock-out leaves -10 or -100 here, and the revive sets
        // 1.
        int hp, staminaA, staminaC;
        size_t index;
    };
    const Check checks[] = {
        {2.15f, 1000, 100, 50, 0}, // setAction of the first action at 2.2
        {4.25f, 490, 100, 50, 0},  // its return: the caption "75" keeps the enemy waiting 1.2
        {7.35f, 490, 100, 50, 0},  // setNext at 7.4
        {7.45f, 490, 70, 50, 1},    {9.75f, 480, 70, 50, 1}, // the second return at 9.7 (no caption at 48 %)
        {11.85f, 480, 70, 5, 2},                             // setNext at 11.8: 10 %
        {14.15f, 480, 100, 30, 2},                           // the heal at 14.1
        {20.45f, 480, 100, -10, 4},                          // the buff's setNext at 20.4: a knock-out
        {23.55f, 480, 100, 1, 4},                            // the revive at 23.5
        {26.25f, 480, 100, 1, 6},                            // an action of nobody goes straight on
        {28.45f, 470, 100, 1, 6},   {30.55f, 470, -100, 1, 7},
    };
    float now = 0;
    for (const Check& k : checks) {
        // The table holds absolute times, so the step is the difference from the last one. Blocks
        // below that advance further must add the same amount to now, or later rows would be read
        // too late.
        f.h.advance(k.at - now);
        now = k.at;
        SCOPED_TRACE(k.at);
        EXPECT_EQ(b->enemy()->hp, k.hp);
        EXPECT_EQ(a.stamina, k.staminaA);
        EXPECT_EQ(c.stamina, k.staminaC);
        EXPECT_EQ(b->actionIndex(), k.index);
        // Comparing floats exactly works because both sides come from the same literal. Changing a
        // row's time without changing its condition would silently skip the block.
        if (k.at == 7.45f) {
            // 490 of 1000 hit points is 49 %, the percentage at which the caption was shown. It is
            // stored as the new step, so the later drop to 48 % shows nothing.
            EXPECT_EQ(b->enemy()->captionStep, 49);
        }
        if (k.at == 11.85f) {
            // Stamina 5 of 50 is exactly 10 %, the upper edge of the red range.
            EXPECT_EQ(ring(c)->getColor(), eng::Color3B(214, 60, 46));
        }
        if (k.at == 14.15f) {
            f.h.advance(0.25f);
            now += 0.25f;
            // The heal took stamina from 5 to 30 of 50, which is 60 %. Above 50 ringColour() names
            // no colour, and the ring goes back to its green.
            EXPECT_FLOAT_EQ(ring(c)->getPercentage(), 60);
            EXPECT_EQ(ring(c)->getColor(), EnemyBattle::kRingGreen) << "healed past half: green again";
            EXPECT_TRUE(f.h.findText("+50%"));
        }
        if (k.at == 20.45f) {
            f.h.advance(0.25f);
            now += 0.25f;
            // A knocked-out participant's picture is dimmed to 100 of 255; the revive below brings
            // back full opacity.
            EXPECT_EQ(c.picture.get()->getOpacity(), 100);
        }
        if (k.at == 23.55f) {
            f.h.advance(0.45f);
            now += 0.45f;
            EXPECT_EQ(c.picture.get()->getOpacity(), 255) << "revived";
        }
    }
    EXPECT_FALSE(b->isResultShown());
    // The last knock-out waits 0.9, the "d" caption 0.8, then 0.6: the result at 32.8.
    f.h.advance(32.75f - now);
    EXPECT_FALSE(b->isResultShown());
    f.h.advance(0.1f);
    EXPECT_TRUE(b->isResultShown());
    EXPECT_EQ(raidtest::childOf<EnemyResult>(b)->getZOrder(), EnemyBattle::kResultDepth);
    // Comparing the whole list also shows that the heal, the buff, the revive and the hits at 48 %
    // and 47 % added no caption.
    EXPECT_EQ(captions(b),
              (std::vector<std::string>{"$mたちの討伐開始", "ゴブリンが弱ってきた", "タマが倒れた",
                                        "ポチが倒れた", "ゴブリンは去っていった"}));
}

TEST_F(EnemyBattleTest, DefeatOpensTheResultAfterItsCaption) {
    // The first action takes 100 from an enemy with 100 hit points. The second action and the
    // damage of 5 in both are there to show that neither is applied after the defeat.
    EnemyBattle* b = start(R"({"rom":{"x":1,"ex":3,"en":"ゴブリン","es":100},"act":[{"x":1,"mi":1,"ms":10}],)"
                           R"("bact":[{"p":1,"s":1,"v":100,"d":5},{"p":1,"s":1,"v":1,"d":5}]})");
    ASSERT_TRUE(b);
    untilStarted(b);
    // one participant: c = 0.7; setSetup 1.7, setAction 1.9, setReturn 3.9, result 5.1
    f.h.advance(3.95f);
    EXPECT_EQ(b->enemy()->hp, 0);
    EXPECT_EQ(captions(b).back(), "ゴブリンを倒した");
    // This reaches 5.05, just before the result at 5.1; the next step of 0.1 passes it.
    f.h.advance(1.1f);
    EXPECT_FALSE(b->isResultShown());
    f.h.advance(0.1f);
    EXPECT_TRUE(b->isResultShown());
    f.h.advance(10);
    EXPECT_EQ(b->actionIndex(), 0u) << "nothing follows the defeat";
    // Still 10, not 5: the defeating action's own damage to the participant is dropped as well.
    EXPECT_EQ(b->acts()[0]->stamina, 10);
}

TEST_F(EnemyBattleTest, EveryoneKnockedOutEndsWithoutTheDepartureCaption) {
    EnemyBattle* b =
        start(R"({"rom":{"x":1,"ex":3,"es":100},"act":[{"x":1,"mi":1,"ms":10},{"x":2,"mi":2,"ms":0}],)"
              R"("bact":[{"p":2,"s":1,"v":1,"d":5},{"p":2,"s":1,"v":1,"d":5},{"p":1,"s":1,"v":1,"d":50}]})");
    ASSERT_TRUE(b);
    f.h.advance(12);
    ASSERT_TRUE(ring(*b->acts()[1]));
    // Starting stamina 0 is also the full value, so the share would be 0 of 0; the ring must read
    // 0 in that case.
    EXPECT_EQ(ring(*b->acts()[1])->getPercentage(), 0) << "no stamina to start with: an empty ring";
    f.h.advance(60);
    ASSERT_TRUE(b->isResultShown());
    const std::vector<std::string> shown = captions(b);
    // The text is looked for with its $e in place, as the reply gives the enemy no en.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "$eは去っていった"), 0);
    // Two turns of the participant without stamina plus the one knock-out of the other make 3 with
    // two participants, so this count is not the number of participants who are down.
    EXPECT_EQ(b->knockOuts(), 3) << "the second participant counted on each of its turns";
}

TEST_F(EnemyBattleTest, RingColourThresholds) {
    // Upper bounds are inclusive: up to 10 red, up to 25 orange, up to 50 the third colour. From
    // 51 on the result is empty, and the caller keeps its default green.
    const std::pair<int, std::optional<eng::Color3B>> rows[] = {{0, eng::Color3B(214, 60, 46)},
                                                                {10, eng::Color3B(214, 60, 46)},
                                                                {11, eng::Color3B(233, 123, 42)},
                                                                {25, eng::Color3B(233, 123, 42)},
                                                                {26, eng::Color3B(115, 202, 58)},
                                                                {50, eng::Color3B(115, 202, 58)},
                                                                {51, std::nullopt},
                                                                {100, std::nullopt}};
    for (const auto& [p, colour] : rows) EXPECT_EQ(EnemyBattle::ringColour(p), colour) << p;
}

// The drops of a case run in order on one battle, because captionStep() remembers the last
// percentage that gave a caption. After 49 shows its text, 45 passes no new threshold, gives
// nothing and leaves the step at 49. At 80, still above 75, nothing is shown or stored.
TEST_F(EnemyBattleTest, CaptionStepWalk) {
    struct Case {
        int enemy;
        std::vector<std::pair<int, std::optional<std::string>>> drops; // percent -> caption
        int lastStep;
    };
    const Case cases[] = {
        {3, {{49, "ゴブリンが弱ってきた"}}, 49},
        {3, {{49, "ゴブリンが弱ってきた"}, {45, std::nullopt}}, 49},
        {3, {{80, std::nullopt}, {49, "ゴブリンが弱ってきた"}}, 49},
        {4, {{49, "ゴブリンが怒った"}}, 49}, // the enemy's own "60" replaces the default "75"
        {4, {{100, std::nullopt}}, 100},
    };
    for (const Case& k : cases) {
        // A new battle per case starts the step at 100 again; reusing one would carry over the
        // step of the case before.
        EnemyBattle* b =
            start(R"({"rom":{"x":1,"ex":)" + std::to_string(k.enemy) +
                  R"(,"en":"ゴブリン","es":100},"act":[{"x":1,"mi":1,"ms":10}],"bact":[{"p":1}]})");
        ASSERT_TRUE(b);
        for (const auto& [percent, text] : k.drops) {
            std::optional<std::string> shown = b->captionStep(percent);
            // The caption comes back with its placeholders, while the expected texts carry the
            // enemy's name, so it is expanded first. An empty result skips this, as it has no text
            // to expand.
            if (shown) *shown = EnemyBattle::parseCustomText(b, *shown);
            EXPECT_EQ(shown, text) << k.enemy << " at " << percent;
        }
        EXPECT_EQ(b->enemy()->captionStep, k.lastStep) << k.enemy;
    }
}

TEST_F(EnemyBattleTest, ParseCustomText) {
    const std::string pochi = "ポチ", trick = "$m$e", goblin = "ゴブリン";
    struct Case {
        const char* text;
        // A null name means that nobody is known for the placeholder, which then stays in the text
        // as written.
        const std::string* member;
        const std::string* enemy;
        const char* out;
    };
    // The names that contain placeholders themselves show that inserted text is not expanded
    // again: $e$m with the enemy named $m$e gives $m$eポチ, whereas replacing $e and then $m in the
    // result would also change the inserted $m.
    const Case cases[] = {
        {"$mの攻撃", nullptr, &goblin, "$mの攻撃"},    {"$mが$eに", &pochi, &goblin, "ポチがゴブリンに"},
        {"$m と $m", &pochi, nullptr, "ポチ と ポチ"}, {"$m!", &trick, &goblin, "$m$e!"},
        {"$e$m", &pochi, &trick, "$m$eポチ"},          {"", &pochi, &goblin, ""},
    };
    for (const Case& k : cases) EXPECT_EQ(QVEBH::parseCustomText(k.text, k.member, k.enemy), k.out) << k.text;
    EXPECT_EQ(EnemyBattle::parseCustomText(nullptr, "$m"), "$m");
}

TEST_F(EnemyBattleTest, SetAdjDownloadedFileFirst) {
    struct Case {
        int id;
        bool isEnemy;
        float x, y;
    };
    const std::string dir = f.h.writablePath() + "mbp/";
    eng::FileUtils::getInstance().createDirectory(dir);
    eng::FileUtils::getInstance().writeFile(
        dir + "2.plist",
        "<plist version=\"1.0\"><dict><key>x</key><real>-7</real><key>y</key><real>8</real></dict></plist>");
    // Id 2 has just been written as a download. Id 3 gives an offset for an enemy and none for a
    // participant, so the two kinds are looked up separately. Id 9 has no file and gives zero for
    // both values.
    const Case cases[] = {
        {1, false, 12.5f, 0}, {2, false, -7, 8}, {3, true, 3, -4}, {3, false, 0, 0}, {9, true, 0, 0}};
    for (const Case& k : cases) {
        // Starting from zero makes a key that the file lacks read as 0, as y does for id 1.
        float x = 0, y = 0;
        QVEnemyComa::setAdj(k.id, k.isEnemy, x, y);
        EXPECT_FLOAT_EQ(x, k.x) << k.id;
        EXPECT_FLOAT_EQ(y, k.y) << k.id;
    }
    // a downloaded file replaces a built-in one of the same id
    eng::FileUtils::getInstance().writeFile(
        dir + "1.plist", "<plist version=\"1.0\"><dict><key>y</key><real>2</real></dict></plist>");
    float x = 0, y = 0;
    QVEnemyComa::setAdj(1, false, x, y);
    // The downloaded file replaces the built-in one whole, with no merging of keys: it has no x,
    // so x is 0 and not the built-in 12.5.
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 2);
}

// Pause freezes the whole scene; the skip dialog's No resumes it even after the pause button.
TEST_F(EnemyBattleTest, PauseAndSkip) {
    EnemyBattle* b = start(fixture("battle_short.json"));
    ASSERT_TRUE(b);
    untilStarted(b);
    b->switchPauseResume();
    EXPECT_FALSE(b->isPaused()) << "locked until c + 1";
    b->skipBattle();
    EXPECT_FALSE(b->isSkipDialogOpen());
    // With two participants c is 1.0, so pausing unlocks at 2.0 and skipping at 2.5 after the
    // start. The steps land at 1.9, 2.1 and 2.6, on either side of both limits.
    f.h.advance(1.9f);
    b->switchPauseResume();
    EXPECT_FALSE(b->isPaused()) << "still locked just before c + 1";
    f.h.advance(0.2f);
    b->skipBattle();
    EXPECT_FALSE(b->isSkipDialogOpen()) << "skip stays locked until c + 1.5";
    f.h.advance(0.5f);
    const eng::Vec2 from(320, 600);
    f.h.drag(from, from - eng::Vec2(0, 49), 0.1f);
    EXPECT_FALSE(b->getChildByTag(EnemyBattle::kSkipDialogTag)) << "49 points is no swipe";

    b->switchPauseResume();
    ASSERT_TRUE(b->isPaused());
    // Taken while paused. Ten seconds of running playback would move the index and add panels, so
    // equal values afterwards mean that the actions stood still.
    const size_t index = b->actionIndex();
    const size_t panels = b->comics()->panels().size();
    f.h.advance(10);
    EXPECT_EQ(b->actionIndex(), index);
    EXPECT_EQ(b->comics()->panels().size(), panels);

    // One point more than the drag above, and enough to open the dialog. The battle is still
    // paused, so the swipe and the dialog's buttons have to work while the scene is frozen.
    f.h.drag(from, from - eng::Vec2(0, 50), 0.1f);
    eng::Node* dialog = b->getChildByTag(EnemyBattle::kSkipDialogTag);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getZOrder(), EnemyBattle::kSkipDialogDepth);
    f.h.advance(0.5f);
    ASSERT_TRUE(f.h.tapPicture("sys.012.png")); // No
    f.h.advance(1);
    EXPECT_FALSE(b->isPaused()) << "No resumes the battle paused before";
    EXPECT_FALSE(b->isSkipDialogOpen());
    f.h.advance(10);
    EXPECT_GT(b->actionIndex(), index);

    b->skipBattle();
    f.h.advance(0.5f);
    ASSERT_TRUE(f.h.tapPicture("sys.011.png")); // Yes
    f.h.advance(1);
    EXPECT_TRUE(b->isResultShown());
    EXPECT_TRUE(b->isPaused()) << "the result opens over the paused battle";
    EXPECT_TRUE(raidtest::childOf<EnemyResult>(b));
    // Once the result is open, neither call has an effect: the battle stays paused beneath it and
    // no second dialog appears.
    b->switchPauseResume();
    b->skipBattle();
    EXPECT_TRUE(b->isPaused());
    EXPECT_FALSE(b->getChildByTag(EnemyBattle::kSkipDialogTag));
}

} // namespace

namespace {

// The bottom row and the all-member cut-ins have four places: a fifth participant gets none.
TEST_F(EnemyBattleTest, AFifthParticipantHasNoSlot) {
    // Both builders share one signature, so a single loop can call them through their pointers.
    // Five ids go in, yet just four slots of two nodes come out.
    for (const auto& make : {&EnemyBCutin::createAll, &EnemyBCutin::createAll2}) {
        eng::Ptr<eng::LayerColor> cutin = make({1, 2, 1, 2, 1});
        EXPECT_EQ(cutin->getChildrenCount(), 2 * EnemyBCutin::kSlots) << "a frame and a window per slot";
    }
    EnemyBattle* b =
        start(R"({"rom":{"x":1,"ex":3,"es":100},"act":[{"x":1,"mi":1,"ms":9},{"x":2,"mi":2,"ms":9},)"
              R"({"x":3,"mi":1,"ms":9},{"x":4,"mi":2,"ms":9},{"x":5,"mi":1,"ms":9}],)"
              R"("bact":[{"p":5,"s":7,"v":1,"d":1},{"p":5,"s":22,"v":1,"d":1}]})");
    ASSERT_TRUE(b);
    size_t shown = 0;
    // Icons and rings carry the same tag, hence two nodes per slot. The comparison adds 1 for a
    // match and 0 otherwise.
    for (eng::Node* child : b->getChildren()) shown += child->getTag() == EnemyBattle::kIconTag;
    EXPECT_EQ(shown, 2 * EnemyBattle::kIconSlots) << "icons and rings of four";
    f.h.advance(40);
    EXPECT_TRUE(b->isResultShown());
    // Stamina 9 minus 1 in each of two actions leaves 7: the fifth participant has no icon but
    // still acts and takes damage, so code that draws on a slot must cope with its absence.
    EXPECT_EQ(b->acts()[4]->stamina, 7);
}

} // namespace
