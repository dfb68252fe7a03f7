// The brawl attack's presentation: its sounds and end on the timeline, the pictures of each attack
// style, the damage number, and the touches it keeps from the screen below.
#include "raid/BossAttack.h"

#include <gtest/gtest.h>

#include <set>

#include "BossTestKit.h"
#include "core/QVSM.h"
#include "eng/LabelBMFont.h"
#include "shared/EcoinView.h"

namespace {

using namespace bosstest;

// Each test puts one presentation on the hub with play() and then drives the harness clock by
// hand, reading the recorded sound calls, the node tree and the hub's busy flag at chosen moments.
class BossAttackTest : public ::testing::Test, protected BossFixture {
  protected:
    // Takes the record as JSON text, so "null" gives a null record. The hub is already held when
    // the presentation joins it. The local owner goes at return and the hub's child list keeps the
    // object alive, so the returned pointer must not be used once the presentation has ended.
    BossAttack* play(const std::string& atk) {
        screen = openBoss(500);
        eng::Ptr<BossAttack> a = BossAttack::create(screen);
        eng::JsonDocument doc;
        doc.parse(atk);
        a->setAttack(doc.root());
        a->holdHub(hub); // as the attack's reply hands it over
        EXPECT_TRUE(hub->isBusy());
        hub->addChild(a.get(), MainScene::kDetailDepth);
        return a.get();
    }
    // Every picture shown below `node` from now until the presentation has gone.
    static void collect(const eng::Node* node, std::set<std::string>& into) {
        // Reads the tree as it stands at this call and leaves out `node` itself. The set counts a
        // picture shown by several nodes once.
        for (eng::Node* c : node->getChildren()) {
            if (!c->shownPicture().empty()) into.insert(std::string(c->shownPicture()));
            collect(c, into);
        }
    }
    // Counts from the start of the test, so a later check sees earlier plays too.
    size_t effects(std::string_view file) {
        size_t n = 0;
        for (const auto& c : h.audio().calls())
            if (c.method == "playEffect" && c.file == QVSM::getPath(file)) ++n;
        return n;
    }
    BossLayer* screen = nullptr;
};

// The steps add up to 0.1, 0.2, 1.05, 1.15, 2.75 and 2.9 s, so each event is caught between a
// moment just before it and one just after.
TEST_F(BossAttackTest, TheTimelineEndsByFreeingTheHubAt285Seconds) {
    play(R"({"d":120,"s":1})");
    h.advance(0.1f);
    EXPECT_EQ(effects("SE039.caf"), 0u);
    h.advance(0.1f);
    EXPECT_EQ(effects("SE039.caf"), 1u);
    h.advance(0.85f);
    EXPECT_EQ(effects("SE060.caf"), 0u);
    h.advance(0.1f);
    EXPECT_EQ(effects("SE060.caf"), 1u);
    h.advance(1.6f); // 2.75 s
    EXPECT_TRUE(hub->isBusy());
    EXPECT_TRUE(childOf<BossAttack>(hub));
    h.advance(0.15f);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(childOf<BossAttack>(hub));
}

TEST_F(BossAttackTest, EachStyleMarksTheHitWithItsOwnPictures) {
    struct Case {
        int style;
        std::set<std::string> pictures;
    };
    // Style 13 takes its pictures from the folder of style 9, with 205 in place of 201. The rows
    // with an empty set must show none of the six pictures.
    const Case cases[] = {
        {1, {"bat/m01/200.png"}},
        {6, {"bat/m06/200.png"}},
        {19, {"bat/m19/200.png"}},
        {9, {"bat/m09/200.png", "bat/m09/201.png"}},
        {13, {"bat/m09/200.png", "bat/m09/205.png"}},
        {0, {}},
        {2, {}},
        {7, {}},
        {14, {}},
        {21, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // All six exist in every round, so a style that drew another style's picture would be
        // seen.
        for (const char* p : {"bat/m01/200.png", "bat/m06/200.png", "bat/m19/200.png", "bat/m09/200.png",
                              "bat/m09/201.png", "bat/m09/205.png"})
            addPicture(p, 50, 50);
        BossAttack* a = play(R"({"d":1,"s":)" + std::to_string(c.style) + "}");
        h.stepFrames(1);
        std::set<std::string> shown;
        collect(a, shown);
        // Keeps the pictures that tell styles apart: "bat/m01/200.png" passes by its ending,
        // "bat/m09/205.png" by its folder. Whatever else is on show does not count.
        std::set<std::string> styled;
        for (const std::string& p : shown)
            if (p.ends_with("/200.png") || p.starts_with("bat/m09/")) styled.insert(p);
        EXPECT_EQ(styled, c.pictures);
        // Past the end at 2.85 s, so the next round starts with a free hub.
        h.advance(3);
        EXPECT_FALSE(hub->isBusy());
    }
}

TEST_F(BossAttackTest, ADamageOfZeroShowsZero) {
    BossAttack* a = play(R"({"d":0,"s":3})");
    h.advance(1.7f);
    // A std::function, because the lambda has to call itself to go down the tree.
    std::function<bool(const eng::Node*)> showsZero = [&](const eng::Node* n) {
        for (eng::Node* c : n->getChildren()) {
            if (auto* l = dynamic_cast<eng::LabelBMFont*>(c); l && l->getString() == "0") return true;
            if (showsZero(c)) return true;
        }
        return false;
    };
    EXPECT_TRUE(showsZero(a));
}

TEST_F(BossAttackTest, TouchesReachNothingBelowWhileItPlays) {
    play(R"({"d":5,"s":1})");
    h.advance(0.5f);
    hub->setBusy(false); // even a free hub: the touch itself is kept from the button
    // The same tap on a free hub opens the confirmation when nothing plays over the screen.
    ASSERT_TRUE(h.tapPicture("bos.017.png"));
    h.stepFrames(2);
    EXPECT_FALSE(childOf<EcoinView>(hub));
}

TEST_F(BossAttackTest, WithoutABossOrARecordItEndsAtOnce) {
    // play() has seen the hub held, so the end must release it as well as remove the node.
    play("null");
    h.stepFrames(2);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(childOf<BossAttack>(hub));
}

} // namespace
