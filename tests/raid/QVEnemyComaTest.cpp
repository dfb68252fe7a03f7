// The panel builders on stand-in pictures (every picture exists at a placeholder size): where each
// panel stands, what lies in its window and on it, and the few rules that are more than layout
// data: mirroring, the all-member attack growing with its members, times before the delay, a
// strip that stays, the spring show's made-up damage.
#include "raid/QVEnemyComa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "eng/AssetCatalog.h"
#include "eng/ClippingNode.h"
#include "eng/Director.h"
#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "support/TestArt.h"

namespace {

using C = QVEnemyComa;

// Returns the texture name of a sprite, or an empty string for a node that is no sprite or has no
// texture. Such nodes therefore never match a picture name, and the searches below need no
// separate test for labels, layers or clipping nodes.
std::string pictureOf(const eng::Node* n) {
    const auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getName() : std::string();
}

// Walks the tree depth first, a parent before its children, and appends the matches to `out` in
// that order. The root itself is not tested, so searching from a panel does not report the panel's
// own picture. Opacity plays no part: a hidden picture is found as long as it is still in the
// tree.
void collect(const eng::Node* root, std::string_view name, std::vector<const eng::Node*>& out) {
    for (const eng::Node* child : root->getChildren()) {
        if (pictureOf(child) == name) out.push_back(child);
        collect(child, name, out);
    }
}

// The pointers returned are plain and own nothing. They stay usable only while the nodes stay in
// the tree, so read them before removing the panel or stepping far enough for a strip to remove
// itself.
std::vector<const eng::Node*> named(const eng::Node* root, std::string_view name) {
    std::vector<const eng::Node*> out;
    collect(root, name, out);
    return out;
}

// Finds the first clipping node below `root`, depth first, or null when there is none. The search
// has to go deeper than the direct children because some panels keep their window inside a copy of
// the panel picture.
const eng::ClippingNode* windowOf(const eng::Node* root) {
    for (const eng::Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<const eng::ClippingNode*>(child)) return w;
        if (const eng::ClippingNode* w = windowOf(child)) return w;
    }
    return nullptr;
}

// Gives each test a running scene with one empty layer. Panels do nothing until they hang in that
// scene: `show` attaches one, and the harness then moves time forward by whole frames.
class QVEnemyComaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before any builder runs: without a panel picture the builders return null,
        // as AMissingPanelPictureBuildsNothing checks.
        testsupport::usePlaceholderArt();
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        // The scene must be the running one, or actions on panels added to the layer would not
        // advance when frames are stepped.
        h.run(scene);
    }
    // The asset catalog is one shared instance, so the placeholder size would outlive this test
    // and make missing pictures seem present in later ones. Clearing it twice does no harm, which
    // matters for the test that already clears it itself.
    void TearDown() override { eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt); }
    // Shows the panel so that its actions run.
    SpriteComa* show(const eng::Ptr<SpriteComa>& panel) {
        // A null panel is passed through rather than added, so that the caller's ASSERT_TRUE
        // reports the failed build instead of a crash here.
        if (panel) layer->addChild(panel);
        // The raw pointer outlives the caller's temporary Ptr because the layer now holds the
        // panel as a child. It is good until the panel is removed from its parent.
        return panel.get();
    }
    // Seconds from now until `node` first shows (opacity above 0); -1 within `limit` never.
    float shownAfter(const eng::Node* node, float limit = 4) {
        // The opacity is read before a frame is stepped, so a node already visible gives 0. The
        // search uses up simulated time: whatever else is on the layer has moved on by the
        // returned seconds too. Only the node's own opacity counts, not its scale or its parents.
        for (float t = 0; t < limit; t += eng::test::Harness::kFrame) {
            if (node->getOpacity() > 0) return t;
            h.stepFrames(1);
        }
        return -1;
    }

    // Declared first and so destroyed last: members go in reverse order, which releases the layer
    // and the scene while the harness still exists.
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::Layer> layer;
};

// Every builder: its panel picture and point, whether its window sits in a copy of the panel, and
// how many pieces stand in the window and on the panel when it is built (the actors included).
TEST_F(QVEnemyComaTest, WhatEachBuilderLaysOut) {
    // One builder and what it must give. The counts are of direct children only, so a window or a
    // panel copy counts as one piece on the panel, whatever it holds.
    struct Row {
        const char* name;
        // The layer is handed to every row because A901 and D902 place pictures straight on it;
        // the other rows ignore it.
        std::function<eng::Ptr<SpriteComa>(eng::Node* layer)> make;
        const char* panel;
        // In the coordinates QV::cpTR takes, not the final position; the check converts it the
        // same way.
        eng::Vec2 point;
        size_t inWindow, onPanel;
        bool windowInCopy = false;
        // Pictures the builder itself adds to the battle layer. The panel is not among them, since
        // this test never adds it there.
        size_t onLayer = 0;
    };
    const Row rows[] = {
        {"A002",
         [](eng::Node*) { return C::makeA002(1, false, 0, false); },
         "bat/m02/100.png",
         {180, 780},
         1,
         2},
        {"A003",
         [](eng::Node*) { return C::makeA003(1, false, 0, false); },
         "bat/m03/100.png",
         {550, 910},
         1,
         3,
         true},
        {"A004",
         [](eng::Node*) { return C::makeA004(1, false, 0, false); },
         "bat/m04/100.png",
         {180, 750},
         1,
         2},
        {"A005",
         [](eng::Node*) { return C::makeA005(1, false, 0, false); },
         "bat/m05/100.png",
         {160, 825},
         1,
         2},
        {"A006",
         [](eng::Node*) { return C::makeA006(1, false, 0, false); },
         "bat/m06/100.png",
         {590, 820},
         1,
         2},
        {"A014", [](eng::Node*) { return C::makeA014(1, false, 0); }, "bat/m14/100.png", {0, 770}, 2, 2},
        {"A015",
         [](eng::Node*) { return C::makeA015(1, false, "bat/m16/100.png", "bat/m16/200.png", 0); },
         "bat/m16/100.png",
         {220, 740},
         3,
         2},
        {"A017", [](eng::Node*) { return C::makeA017(1, false, 0); }, "bat/m17/100.png", {480, 650}, 1, 2},
        {"A901",
         [](eng::Node* l) { return C::makeA901(l, 0, false); },
         "bat/m18/100.png",
         {110, 760},
         0,
         1,
         false,
         4},
        {"D002",
         [](eng::Node*) { return C::makeD002(3, true, 5, 0, false); },
         "bat/m02/101.png",
         {-120, 830},
         2,
         4,
         true},
        {"D004",
         [](eng::Node*) { return C::makeD004(3, true, 5, 0, false); },
         "bat/m04/101.png",
         {-120, 840},
         2,
         3},
        {"D005",
         [](eng::Node*) { return C::makeD005(3, true, 5, 0, false); },
         "bat/m05/101.png",
         {-100, 940},
         3,
         3},
        {"D006",
         [](eng::Node*) { return C::makeD006(3, true, 5, 0, false); },
         "bat/m06/101.png",
         {-100, 820},
         4,
         3},
        {"D007", [](eng::Node*) { return C::makeD007(3, true, 1, 5, 0); }, "bat/m07/100.png", {0, 800}, 5, 6},
        {"D008",
         [](eng::Node*) { return C::makeD008(1, false, 3, true, 5, 0); },
         "bat/m08/100.png",
         {0, 910},
         6,
         5},
        {"D902",
         [](eng::Node* l) {
             // `t` owns the sprite only until the lambda returns. After that it lives on as a
             // child of the panel's window, so the builder has to have attached it by then.
             eng::Ptr<eng::Sprite> t = QV::spriteEnemy(3);
             return C::makeD902(l, t.get(), 0);
         },
         "bat/m08/100.png",
         {0, 910},
         5,
         6,
         false,
         5},
        {"D017",
         [](eng::Node*) { return C::makeD017(3, true, 5, 0); },
         "bat/m17/101.png",
         {-70, 880},
         1,
         6,
         true},
        {"D019",
         [](eng::Node*) { return C::makeD019(1, false, 3, true, 5, 0); },
         "bat/m19/100.png",
         {0, 910},
         8,
         4},
        {"D020",
         [](eng::Node*) { return C::makeD020(1, false, 3, true, 5, 0); },
         "bat/m20/100.png",
         {0, 910},
         9,
         4},
        {"D021", [](eng::Node*) { return C::makeD021(1, false, 0); }, "bat/m21/100.png", {191, 830}, 4, 2},
        {"D022", [](eng::Node*) { return C::makeD022(3, true, 5, 0); }, "bat/m22/100.png", {0, 900}, 6, 4},
        {"D023", [](eng::Node*) { return C::makeD023(1, false, 5, 0); }, "bat/m23/100.png", {133, 910}, 3, 3},
    };
    // A missing panel ends the whole test through ASSERT_TRUE, as nothing further can be read from
    // it; the EXPECT checks let the remaining rows run.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new layer for each row, so that `onLayer` counts this builder's pictures alone. It is
        // not put in the scene and no frame is stepped, so what gets counted is the tree as built,
        // before any strip can remove itself.
        eng::Ptr<eng::Layer> battle = eng::Layer::create();
        eng::Ptr<SpriteComa> panel = r.make(battle.get());
        ASSERT_TRUE(panel);
        EXPECT_EQ(pictureOf(panel.get()), r.panel);
        EXPECT_EQ(panel->getPosition(), QV::cpTR(r.point.x, r.point.y));
        const eng::ClippingNode* window = windowOf(panel.get());
        // A panel without a window counts as 0 pieces, the same as an empty window.
        EXPECT_EQ(window ? window->getChildren().size() : 0, r.inWindow);
        if (window) {
            // A window directly on the panel has the panel as its parent; any other parent means
            // it sits deeper, in a copy. A003, D002 and D017 are the rows that expect this.
            EXPECT_EQ(window->getParent() != panel.get(), r.windowInCopy);
        }
        EXPECT_EQ(panel->getChildren().size(), r.onPanel);
        EXPECT_EQ(battle->getChildren().size(), r.onLayer);
    }
}

TEST_F(QVEnemyComaTest, AMissingPanelPictureBuildsNothing) {
    // Undoes the placeholder size from SetUp, so that the panel pictures no longer exist.
    eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt);
    EXPECT_FALSE(C::makeA002(1, false, 0, false));
    EXPECT_FALSE(C::makeD007(3, true, 2, 5, 0));
    eng::Ptr<eng::Layer> battle = eng::Layer::create();
    // D902 normally leaves five pictures on the layer. The panel has to be checked before those
    // are added, or they would stay behind with no panel to go with them; the empty layer below
    // proves that order.
    EXPECT_FALSE(C::makeD902(battle.get(), nullptr, 0));
    EXPECT_TRUE(battle->getChildren().empty()) << "no pictures on the layer for a panel that is not there";
}

// Mirrored for the enemy's turn: the plain hit stands on the left, flipped, and its actor crosses
// the other way; the triple hit moves only its panel.
TEST_F(QVEnemyComaTest, ReversedPanels) {
    // The last argument asks for the mirrored form.
    SpriteComa* hit = show(C::makeA001(1, false, 0, true));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->getPosition(), QV::cpTR(-110, 810));
    EXPECT_TRUE(hit->isFlipX());
    // Relies on the actor being the first child of the window. A builder that puts something else
    // in front of it would make this test measure the wrong node.
    const eng::Node* actor = windowOf(hit)->getChildren().front();
    const eng::Vec2 start = actor->getPosition();
    // By 0.95 s the first leg of the crossing is over and the second has not begun. Unmirrored,
    // that leg is (-450, 200), as the A001 timeline shows; mirrored, only x changes sign, giving
    // (450, 200).
    h.advance(0.95f);
    EXPECT_NEAR(actor->getPositionX() - start.x, 450, 0.5f);
    EXPECT_NEAR(actor->getPositionY() - start.y, 200, 0.5f);

    SpriteComa* triple = show(C::makeD003(1, false, 5, 0, true));
    ASSERT_TRUE(triple);
    // Here only the place changes: the panel is not flipped, and its target is expected to move as
    // in the normal form.
    EXPECT_EQ(triple->getPosition(), QV::cpTR(170, 840));
    EXPECT_FALSE(triple->isFlipX());
    const eng::Node* target = windowOf(triple)->getChildren().front();
    const eng::Vec2 before = target->getPosition();
    h.advance(1.4f);
    // The unmirrored D003 timeline also ends its knock-back at x -40, so an expected +40 here
    // would mean the motion had been mirrored by mistake.
    EXPECT_NEAR(target->getPositionX() - before.x, -40, 0.5f) << "the knock-back keeps its direction";

    SpriteComa* copies = show(C::makeA003(1, false, 0, true));
    ASSERT_TRUE(copies);
    // The same point as A003's layout row with x negated: 550 becomes -550, and y stays at 910.
    EXPECT_EQ(copies->getPosition(), QV::cpTR(-550, 910));
    EXPECT_TRUE(copies->isFlipX());
}

// The all-member attack grows with the members the cut-in counted.
TEST_F(QVEnemyComaTest, AllMemberAttackByMembers) {
    // The strip pictures the attack draws from. Their total is counted, not which of them a given
    // member adds.
    const char* strips[] = {"bat/m00/001.png", "bat/m01/001.png", "bat/m03/001.png", "bat/m05/001.png",
                            "bat/m07/001.png"};
    // Expected values follow two rules. Strips come in pairs, one pair a member, up to four pairs:
    // 3 members give 6, while 4 and 7 both give 8. The mark waits 0.5 s longer for each member
    // with no such cap: 0.8 + 0.5 * 3 = 2.3 s, and 0.8 + 0.5 * 7 = 4.3 s. A count of 0 behaves
    // like 1 member, giving 2 strips and 1.3 s.
    struct Case {
        int members;
        size_t strips;
        float mark;
    };
    for (const Case c : {Case{1, 2, 1.3f}, Case{2, 4, 1.8f}, Case{3, 6, 2.3f}, Case{4, 8, 2.8f},
                         Case{7, 8, 4.3f}, Case{0, 2, 1.3f}}) {
        SCOPED_TRACE(c.members);
        SpriteComa* panel = show(C::makeD007(3, true, c.members, 5, 0));
        ASSERT_TRUE(panel);
        size_t n = 0;
        for (const char* s : strips) n += named(panel, s).size();
        EXPECT_EQ(n, c.strips);
        auto mark = named(panel, "bat/015.png");
        // Exactly one mark, and checked fatally, because the next line indexes the list.
        ASSERT_EQ(mark.size(), 1u);
        // The limit of 5 is needed for the case of 7 members: its mark comes at 4.3 s, past the
        // default limit of 4, and would be reported as -1.
        EXPECT_NEAR(shownAfter(mark[0], 5), c.mark, 0.04f);
        // Takes the finished panel off the layer before the next case. Both `panel` and the
        // pointers in `mark` must not be used after this.
        panel->removeFromParent();
    }
}

TEST_F(QVEnemyComaTest, FiveMembersHitFiveTimesWithFifteenPuffs) {
    SpriteComa* panel = show(C::makeD007(3, true, 5, 5, 0));
    ASSERT_TRUE(panel);
    // The puffs are looked for among the window's direct children, and the last match wins. The
    // assertion after the loop catches a panel without any.
    const SmokeObject* puffs = nullptr;
    for (const eng::Node* child : windowOf(panel)->getChildren())
        if (auto* p = dynamic_cast<const SmokeObject*>(child)) puffs = p;
    ASSERT_TRUE(puffs);
    // Three puffs a member: 5 * 3 = 15.
    EXPECT_EQ(puffs->puffCount(), 15);
    // Drops whatever was recorded before, so that the counts below cover this panel's playing time
    // alone.
    h.audio().clear();
    // Long enough for the last member: 1 s of lead-in, half a second for each of five members and
    // 0.1 s to spare, 3.6 s in all. Stopping sooner could cut off the last sounds and make the
    // counts too low.
    h.advance(1.0f + 5 * 0.5f + 0.1f);
    // Counts how often one sound was played. The recorder lists resolved paths such as
    // se/SE057.ogg, so the full path is given here, while the timeline rows name their sounds as
    // SE057.caf and resolve them through QVSM::getPath.
    auto count = [&](const char* file) {
        size_t k = 0;
        // The comparison is made first and is of text, as `f` is a std::string; its result adds 1
        // or 0.
        for (const std::string& f : h.audio().files("playEffect")) k += f == file;
        return k;
    };
    EXPECT_EQ(count("se/SE057.ogg"), 5u);
    EXPECT_EQ(count("se/SE060.ogg"), 5u);
}

TEST_F(QVEnemyComaTest, TimesBeforeTheDelayAndAStripThatStays) {
    // A delay of 1 leaves room for a step that starts before it. With a delay of 0 that step would
    // fall at -0.3 s and could not be told from one at the start.
    SpriteComa* panel = show(C::makeD017(3, true, 5, 1.0f));
    ASSERT_TRUE(panel);
    auto first = named(panel, "bat/m17/002.png");
    ASSERT_EQ(first.size(), 1u);
    // The tolerance of 0.04 s allows for times being read in whole frames.
    EXPECT_NEAR(shownAfter(first[0]), 0.7f, 0.04f) << "0.3 s before the delay of 1";

    SpriteComa* lasting = show(C::makeD023(1, false, 5, 0));
    ASSERT_TRUE(lasting);
    // Well past the end of the strips, the first of which start at 0.7 s, so any that remove
    // themselves are gone by now.
    h.advance(3);
    // Being found at all is the test: a strip that had removed itself would no longer be in the
    // tree, whatever its opacity.
    EXPECT_EQ(named(lasting, "bat/m23/201.png").size(), 1u) << "left on its last frame";
    EXPECT_TRUE(named(lasting, "bat/m23/001.png").empty()) << "the others go after playing";
}

TEST_F(QVEnemyComaTest, TheSpringClashShowsAMadeUpDamage) {
    // Held by this Ptr for the whole test, so that the checks on its parent and position read a
    // live sprite even if the panel lets go of it.
    eng::Ptr<eng::Sprite> enemy = QV::spriteEnemy(3);
    // The test's own layer serves both as the battle layer that takes the loose pictures and as
    // the parent of the panel, so both run in the scene.
    SpriteComa* panel = show(C::makeD902(layer.get(), enemy.get(), 0));
    ASSERT_TRUE(panel);
    bool notice = false;
    // Several labels may lie on the panel; one that carries the notice is enough.
    for (const eng::Node* child : panel->getChildren())
        if (auto* l = dynamic_cast<const eng::LabelTTF*>(child))
            notice = notice || l->getString() == C::kSpringNotice;
    EXPECT_TRUE(notice);
    auto mark = named(panel, "bat/015.png");
    ASSERT_EQ(mark.size(), 1u);
    std::string number;
    // The number is a bitmap-font label attached to the mark itself. D902 is given no damage
    // value, unlike D008, so this text can only come from the builder.
    for (const eng::Node* child : mark[0]->getChildren())
        if (auto* l = dynamic_cast<const eng::LabelBMFont*>(child)) number = l->getString();
    EXPECT_EQ(number, "999999999");
    // The builder must move the very sprite it was given into the window, not draw a second one
    // from its picture.
    EXPECT_EQ(enemy->getParent(), windowOf(panel)) << "the given picture, without offsets";
    EXPECT_EQ(enemy->getPosition(), eng::Vec2(600, 0));
    // The last of the three esc pictures first shows at 2.55 s, so 4 s leaves it time to appear
    // and go again.
    h.advance(4);
    // The search starts at the layer and so takes in the panel as well: the picture must have left
    // the tree, not merely have faded out.
    EXPECT_EQ(named(layer.get(), "esc/093.png").size(), 0u) << "the pictures on the layer go";
}

// Every builder's timeline at delay 0 (one row at delay 1, for a time before the delay): when its
// pictures first show, where its panel and actors have moved or scaled to by a time, which
// sounds it plays and when. Pictures are found by name; `nth` picks among pictures of one name.
class QVEnemyComaTimelineTest : public QVEnemyComaTest {
  public:
    // Public because the alias K is declared outside the class. Shows is the first moment a
    // picture is visible; the other three are read once, at the first frame that reaches the
    // beat's time.
    enum class Kind { Shows, Moved, Scaled, Faded };

  protected:
    // One expectation about one picture. The field order matters, as the rows fill it by position:
    // a beat that needs `nth` but no vector passes {} in between, as the last Faded beat of A018
    // does.
    struct Beat {
        Kind kind;
        const char* picture;
        // Seconds from the panel's first frame, with the builder's delay included.
        float t;
        eng::Vec2 v = {}; // Moved: the displacement; Scaled: x is the scale
        // Index in tree order as built, counting the panel itself. In A003, 2 is the third picture
        // named bat/m03/100.png. Shows takes the earliest of all pictures of the name, so `nth`
        // does not choose one there.
        int nth = 0;
    };
    // `file` is the name before QVSM::getPath resolves it.
    struct Sound {
        const char* file;
        float t;
    };
    struct Row {
        const char* name;
        std::function<eng::Ptr<SpriteComa>(eng::Node* layer)> make;
        std::vector<Beat> beats;
        // An empty list is a claim too: the panel must then stay silent for as long as the row is
        // played.
        std::vector<Sound> sounds; // every sound the panel plays, in order
    };
    // Unlike `collect` this tests the root as well and gives nodes that can be held in a Ptr.
    static void nodesNamed(eng::Node* root, std::string_view name, std::vector<eng::Node*>& out) {
        if (pictureOf(root) == name) out.push_back(root);
        for (eng::Node* child : root->getChildren()) nodesNamed(child, name, out);
    }
    // A scale of 0 counts as hidden, so a picture that is opaque from the start but grows out of
    // nothing shows only once it begins to grow. Parents are not consulted.
    static bool showing(const eng::Node* n) {
        return n->isVisible() && n->getOpacity() > 0 && n->getScaleX() != 0 && n->getScaleY() != 0;
    }
    // Plays one row from its first frame to just past its last expected time, noting what shows,
    // moves and sounds, and then compares. The ASSERT checks leave only this function, so the
    // calling loop still goes on to the next row.
    void play(const Row& r) {
        SCOPED_TRACE(r.name);
        eng::Ptr<eng::Layer> battle = eng::Layer::create();
        // The battle layer joins the running scene before the build, so pictures the builder adds
        // to it run as well. No frame is stepped until everything is in place, so they and the
        // panel start together.
        layer->addChild(battle);
        eng::Ptr<SpriteComa> panel = r.make(battle.get());
        ASSERT_TRUE(panel);
        battle->addChild(panel);
        // The pictures each beat reads, taken as built (strips may remove themselves later).
        std::vector<eng::Ptr<eng::Node>> picked(r.beats.size());
        // Positions before the first frame. Moved beats are measured from these, so the rows hold
        // displacements and need not know where a piece was laid out.
        std::vector<eng::Vec2> start(r.beats.size());
        for (size_t k = 0; k < r.beats.size(); ++k) {
            std::vector<eng::Node*> found;
            nodesNamed(battle.get(), r.beats[k].picture, found);
            // Guards the index on the next line, and also catches a misspelt picture name, which
            // would otherwise look like a picture that never shows.
            ASSERT_GT(found.size(), static_cast<size_t>(r.beats[k].nth)) << r.beats[k].picture;
            picked[k] = found[static_cast<size_t>(r.beats[k].nth)];
            start[k] = picked[k]->getPosition();
        }
        // -1 means not yet seen. A picture that never shows keeps it and so fails the comparison
        // at the end, even for an expected time of 0.
        std::vector<float> shown(r.beats.size(), -1);
        std::vector<bool> done(r.beats.size(), false);
        std::vector<std::pair<std::string, float>> heard;
        float end = 0;
        for (const Beat& b : r.beats) end = std::max(end, b.t);
        for (const Sound& s : r.sounds) end = std::max(end, s.t);
        // Sounds from the build or from earlier rows must not count as this panel's.
        h.audio().clear();
        // How many recorded sounds have been taken over so far. The recorder returns its whole
        // list each time, so only the tail beyond this index is new.
        size_t sounds = 0;
        // Counts whole frames and multiplies, so that rounding errors do not pile up over a long
        // row. The extra 0.3 s lets the last beats be reached and catches a sound played after the
        // last one listed.
        for (int frame = 1; frame * eng::test::Harness::kFrame <= end + 0.3f; ++frame) {
            h.stepFrames(1);
            // The time at the end of the frame just stepped. A picture visible from the start is
            // thus noted one frame late, which the tolerance covers for beats at 0.
            const float now = static_cast<float>(frame) * eng::test::Harness::kFrame;
            const std::vector<std::string> played = h.audio().files("playEffect");
            for (; sounds < played.size(); ++sounds) heard.emplace_back(played[sounds], now);
            for (size_t k = 0; k < r.beats.size(); ++k) {
                const Beat& b = r.beats[k];
                if (b.kind == Kind::Shows) {
                    // The earliest moment any picture of the name shows.
                    std::vector<eng::Node*> found;
                    // Searched afresh each frame rather than taken from `picked`, since the first
                    // of several pictures to show need not be the first in the tree.
                    nodesNamed(battle.get(), b.picture, found);
                    if (shown[k] < 0 && std::any_of(found.begin(), found.end(), showing)) shown[k] = now;
                    continue;
                }
                // The slack of 5 ms keeps a frame that lands a rounding error below the beat's
                // time from being passed over in favour of the next one. `done` makes sure that a
                // beat is read once, not again while the motion goes on.
                if (done[k] || now < b.t - 0.005f) continue;
                done[k] = true;
                // May have left the tree by now; the Ptr in `picked` keeps it readable in its last
                // state.
                const eng::Node* n = picked[k].get();
                const std::string what = std::string(b.picture) + " at " + std::to_string(b.t);
                if (b.kind == Kind::Moved) {
                    // Three points of tolerance, as the reading may come up to a frame after the
                    // exact time while the piece is moving.
                    EXPECT_NEAR(n->getPositionX() - start[k].x, b.v.x, 3) << what;
                    EXPECT_NEAR(n->getPositionY() - start[k].y, b.v.y, 3) << what;
                } else if (b.kind == Kind::Scaled) {
                    // Only the horizontal scale is compared; v.y is unused here.
                    EXPECT_NEAR(n->getScaleX(), b.v.x, 0.03f) << what;
                } else {
                    EXPECT_EQ(n->getOpacity(), 0) << what;
                }
            }
        }
        // Left until after the loop, because only then is it certain that a picture did not show
        // at all.
        for (size_t k = 0; k < r.beats.size(); ++k)
            if (r.beats[k].kind == Kind::Shows) {
                EXPECT_NEAR(shown[k], r.beats[k].t, 0.04f) << r.beats[k].picture;
            }
        // Checked before pairing by index. One sound too many or too few would otherwise shift the
        // pairs or read past the end of the expected list.
        ASSERT_EQ(heard.size(), r.sounds.size());
        // Sounds of one moment may come in either order.
        std::vector<Sound> expected = r.sounds;
        // Puts a time into a slot of 50 ms: 2.6 gives 52, and a sound heard at 2.61 gives 52 as
        // well, so the two count as one moment despite the frame error.
        auto moment = [](float t) { return static_cast<int>(std::lround(t * 20)); };
        // Orders by slot, then by resolved path, just as the heard sounds are ordered below. Both
        // lists must use the same rule for the index pairing to hold: D008 plays SE052 and SE067
        // at 2.6 s, and either may be recorded first.
        std::stable_sort(expected.begin(), expected.end(), [&](const Sound& a, const Sound& b) {
            return moment(a.t) != moment(b.t) ? moment(a.t) < moment(b.t)
                                              : QVSM::getPath(a.file) < QVSM::getPath(b.file);
        });
        std::stable_sort(heard.begin(), heard.end(), [&](const auto& a, const auto& b) {
            return moment(a.second) != moment(b.second) ? moment(a.second) < moment(b.second)
                                                        : a.first < b.first;
        });
        for (size_t k = 0; k < heard.size(); ++k) {
            EXPECT_EQ(heard[k].first, QVSM::getPath(expected[k].file)) << k;
            // Compares the real times, not the slots, so the coarse sorting does not loosen the
            // check.
            EXPECT_NEAR(heard[k].second, expected[k].t, 0.04f) << expected[k].file;
        }
        // Takes the panel and its loose pictures out of the scene, so that nothing left running
        // can play into the next row.
        battle->removeFromParent();
    }
};

using K = QVEnemyComaTimelineTest::Kind;
// The pictures of the two creatures the rows ask for: a builder given (1, false) shows the first,
// one given (3, true) the second. Changing the ids in a row means changing the picture in its
// beats.
constexpr const char* kBeast = "mob/1.png";
constexpr const char* kEnemy = "emy/3.png";
constexpr const char* kMark = "bat/015.png";

TEST_F(QVEnemyComaTimelineTest, TheAttackPanels) {
    // The crossing that A000, A001 and A009 share: still until 0.7 s, a first leg of (-450, 200),
    // a stop, then a second leg of the same size, which makes (-900, 400) in all.
    const std::vector<Beat> swoop = {{K::Shows, "bat/m00/100.png", 0},
                                     {K::Moved, kBeast, 0.7f, {0, 0}},
                                     {K::Moved, kBeast, 1.3f, {-450, 200}},
                                     {K::Moved, kBeast, 1.7f, {-900, 400}}};
    // Takes the base list by value, so `swoop` stays as it is for the rows after.
    auto with = [](std::vector<Beat> base, std::initializer_list<Beat> more) {
        base.insert(base.end(), more);
        return base;
    };
    // The empty sound lists of A002 to A006 require silence: A002's last beat is at 1.5 s, so no
    // sound may come up to about 1.8 s.
    const Row rows[] = {
        {"A000", [](eng::Node*) { return C::makeA000(1, false, 0, false); }, swoop, {{"SE056.caf", 1.4f}}},
        {"A001",
         [](eng::Node*) { return C::makeA001(1, false, 0, false); },
         with(swoop, {{K::Shows, "bat/m01/200.png", 0.9f}, {K::Moved, "bat/m01/200.png", 1.1f, {100, 10}}}),
         {{"SE056.caf", 1.4f}}},
        {"A009",
         [](eng::Node*) { return C::makeA009(1, false, "bat/m09/201.png", 0, false); },
         with(swoop, {{K::Shows, "bat/m09/201.png", 0.8f}, {K::Shows, "bat/m09/200.png", 0.9f}}),
         {{"SE056.caf", 1.4f}}},
        {"A002",
         [](eng::Node*) { return C::makeA002(1, false, 0, false); },
         {{K::Shows, "bat/m02/100.png", 0.6f},
          {K::Scaled, "bat/m02/100.png", 0.8f, {1, 0}},
          {K::Scaled, kBeast, 1.3f, {0.8f, 0}},
          {K::Scaled, kBeast, 1.5f, {1, 0}},
          {K::Shows, "bat/m02/200.png", 1.2f},
          {K::Moved, "bat/m02/200.png", 1.4f, {100, -50}}},
         {}},
        {"A003",
         [](eng::Node*) { return C::makeA003(1, false, 0, false); },
         {{K::Moved, "bat/m03/100.png", 0.8f, {0, 0}},
          {K::Moved, "bat/m03/100.png", 1.0f, {-430, -150}},
          {K::Moved, "bat/m03/100.png", 1.2f, {-430, -150}, 2},
          {K::Moved, kBeast, 1.3f, {-470, -280}},
          {K::Shows, "bat/m03/200.png", 1.1f}},
         {}},
        {"A004",
         [](eng::Node*) { return C::makeA004(1, false, 0, false); },
         {{K::Shows, "bat/m04/100.png", 0.6f},
          {K::Shows, kBeast, 0.7f},
          {K::Scaled, kBeast, 1.0f, {1, 0}},
          {K::Scaled, kBeast, 1.5f, {0.8f, 0}},
          {K::Scaled, kBeast, 1.7f, {1, 0}},
          {K::Shows, "bat/m04/200.png", 1.3f},
          {K::Moved, "bat/m04/200.png", 1.5f, {0, 80}}},
         {}},
        {"A005",
         [](eng::Node*) { return C::makeA005(1, false, 0, false); },
         {{K::Moved, kBeast, 1.0f, {0, 500}},
          {K::Moved, kBeast, 1.4f, {0, 450}},
          {K::Moved, kBeast, 1.8f, {0, 1000}},
          {K::Shows, "bat/m05/200.png", 1.2f}},
         {}},
        {"A006",
         [](eng::Node*) { return C::makeA006(1, false, 0, false); },
         {{K::Moved, "bat/m06/100.png", 0.9f, {-400, 0}},
          {K::Scaled, kBeast, 0.7f, {1.3f, 0}},
          {K::Moved, kBeast, 1.0f, {-360, 350}},
          {K::Scaled, kBeast, 1.0f, {1, 0}},
          {K::Moved, kBeast, 1.6f, {-760, 700}},
          {K::Scaled, kBeast, 1.6f, {0.3f, 0}},
          {K::Shows, "bat/m06/200.png", 0.9f}},
         {}},
        {"A014",
         [](eng::Node*) { return C::makeA014(1, false, 0); },
         {{K::Shows, kBeast, 0.8f},
          {K::Scaled, kBeast, 1.0f, {1, 0}},
          {K::Scaled, kBeast, 1.6f, {0.9f, 0}},
          {K::Scaled, kBeast, 1.8f, {1, 0}},
          {K::Shows, "bat/m14/001.png", 1.7f},
          {K::Shows, "bat/m14/200.png", 1.3f}},
         {{"SE068.caf", 1.4f}}},
        {"A015",
         [](eng::Node*) { return C::makeA015(1, false, "bat/m16/100.png", "bat/m16/200.png", 0); },
         {{K::Shows, "bat/m16/100.png", 0.6f},
          {K::Moved, "bat/m16/100.png", 0.8f, {-200, 60}},
          {K::Shows, kBeast, 0.8f},
          {K::Scaled, kBeast, 1.4f, {0.9f, 0}},
          {K::Shows, "bat/m15/001.png", 0.6f},
          {K::Shows, "bat/m16/200.png", 1.4f}},
         {{"SE069.caf", 1.2f}}},
        {"A017",
         [](eng::Node*) { return C::makeA017(1, false, 0); },
         {{K::Shows, "bat/m17/100.png", 0.6f},
          {K::Moved, "bat/m17/100.png", 0.8f, {-380, 60}},
          {K::Shows, kBeast, 0.8f},
          {K::Shows, "bat/m17/200.png", 1.4f}},
         {{"SE079.caf", 0.8f}}},
        {"A018",
         [](eng::Node*) { return C::makeA018(1, false, 0, false); },
         {{K::Shows, "bat/m18/100.png", 0.5f},
          {K::Moved, kBeast, 1.4f, {0, 0}},
          {K::Moved, kBeast, 1.7f, {0, 400}},
          {K::Shows, "bat/m18/001.png", 0.8f},
          {K::Moved, "bat/m18/001.png", 0.9f, {0, 0}},
          {K::Moved, "bat/m18/001.png", 1.2f, {0, 170}},
          {K::Faded, "bat/m18/001.png", 1.2f},
          {K::Faded, "bat/m18/001.png", 1.6f, {}, 4},
          {K::Shows, "bat/m18/200.png", 0.9f}},
         {{"SE013.caf", 0.8f}}},
        {"A901",
         [](eng::Node* l) { return C::makeA901(l, 0, false); },
         {{K::Shows, "bat/m18/100.png", 0.5f},
          {K::Shows, "bat/m18/200.png", 0.9f},
          {K::Shows, "bat/m901/103.png", 0.8f},
          {K::Shows, "bat/m901/101.png", 1.7f},
          {K::Shows, "bat/m901/102.png", 2.1f}},
         {{"SE083.caf", 1.7f}}},
    };
    for (const Row& r : rows) play(r);
}

TEST_F(QVEnemyComaTimelineTest, TheDamagePanels) {
    // D000 and D001 differ only in the strip, the text picture and the sound. In both the strip
    // comes first at 0.6 s, the texts at 0.65 s and the mark at 0.7 s, while the target is knocked
    // back by (-20, 20) before 0.9 s.
    auto plain = [](const char* strip, const char* text) {
        return std::vector<Beat>{{K::Shows, "bat/m00/101.png", 0},
                                 {K::Moved, kBeast, 0.7f, {0, 0}},
                                 {K::Moved, kBeast, 0.9f, {-20, 20}},
                                 {K::Shows, strip, 0.6f},
                                 {K::Shows, "bat/m00/002.png", 0.65f},
                                 {K::Shows, text, 0.65f},
                                 {K::Shows, kMark, 0.7f},
                                 {K::Moved, kMark, 0.9f, {-50, -30}}};
    };
    // Times are absolute even for the row with a delay: D017's first strip at 0.7 s is 0.3 s
    // before its delay of 1, and its mark at 1.9 s is 0.9 s after it.
    const Row rows[] = {
        {"D000",
         [](eng::Node*) { return C::makeD000(1, false, 5, 0, false); },
         plain("bat/m00/001.png", "bat/m00/003.png"),
         {{"SE057.caf", 0.7f}}},
        {"D001",
         [](eng::Node*) { return C::makeD001(1, false, 5, 0, false); },
         plain("bat/m01/001.png", "bat/m01/002.png"),
         {{"SE060.caf", 0.7f}}},
        {"D002",
         [](eng::Node*) { return C::makeD002(3, true, 5, 0, false); },
         {{K::Scaled, "bat/m02/101.png", 0.3f, {1, 0}, 1},
          {K::Scaled, "bat/m02/101.png", 0.8f, {0.9f, 0}, 1},
          {K::Shows, "bat/m02/102.png", 0.6f},
          {K::Shows, "bat/m02/001.png", 0.5f},
          {K::Shows, "bat/m02/002.png", 0.7f},
          {K::Shows, kMark, 0.9f}},
         {{"SE061.caf", 0.5f}}},
        {"D003",
         [](eng::Node*) { return C::makeD003(1, false, 5, 0, false); },
         {{K::Moved, kBeast, 0.9f, {0, 0}},
          {K::Moved, kBeast, 1.0f, {-10, -10}},
          {K::Moved, kBeast, 1.3f, {-40, -40}},
          {K::Shows, "bat/m03/001.png", 0.9f},
          {K::Shows, "bat/m03/002.png", 1.0f},
          {K::Shows, "bat/m03/003.png", 1.2f},
          {K::Shows, kMark, 1.3f}},
         {{"SE062.caf", 0.9f}}},
        {"D004",
         [](eng::Node*) { return C::makeD004(3, true, 5, 0, false); },
         {{K::Shows, "bat/m04/101.png", 0},
          {K::Moved, kEnemy, 0.8f, {0, 0}},
          {K::Shows, "bat/m04/001.png", 0.5f},
          {K::Shows, "bat/m04/002.png", 0.6f},
          {K::Shows, kMark, 0.9f}},
         {{"SE063.caf", 0.5f}}},
        {"D005",
         [](eng::Node*) { return C::makeD005(3, true, 5, 0, false); },
         {{K::Moved, kEnemy, 0.7f, {0, 0}},
          {K::Moved, kEnemy, 1.0f, {0, 50}},
          {K::Scaled, kEnemy, 1.0f, {0.9f, 0}},
          {K::Shows, "bat/m05/101m.png", 0.7f},
          {K::Shows, "bat/m05/001.png", 0.6f},
          {K::Shows, "bat/m05/003.png", 0.8f},
          {K::Shows, kMark, 0.7f}},
         {{"SE064.caf", 0.7f}}},
        {"D006",
         [](eng::Node*) { return C::makeD006(3, true, 5, 0, false); },
         {{K::Moved, kEnemy, 0.8f, {-20, 20}},
          {K::Moved, kEnemy, 1.1f, {0, 0}},
          {K::Scaled, kEnemy, 1.1f, {1, 0}},
          {K::Shows, "bat/m05/101m.png", 0.7f},
          {K::Shows, "bat/m06/001.png", 0.6f},
          {K::Shows, "bat/m06/002.png", 0.7f},
          {K::Shows, "bat/m06/003.png", 0.8f},
          {K::Shows, kMark, 1.1f}},
         {{"SE065.caf", 0.6f}}},
        {"D007",
         [](eng::Node*) { return C::makeD007(3, true, 1, 5, 0); },
         {{K::Shows, "bat/m07/100.png", 0.6f},
          {K::Scaled, kEnemy, 1.1f, {1.1f, 0}},
          {K::Scaled, kEnemy, 1.3f, {0.9f, 0}},
          {K::Shows, "bat/m07/100m.png", 1.0f},
          {K::Shows, "bat/m00/001.png", 1.0f},
          {K::Shows, "bat/m03/001.png", 1.3f},
          {K::Shows, "bat/m01/002.png", 1.2f},
          {K::Shows, "bat/m03/002.png", 1.4f},
          {K::Shows, "bat/m07/200.png", 0.7f},
          {K::Shows, "bat/m07/201.png", 0.9f},
          {K::Shows, kMark, 1.3f}},
         {{"SE057.caf", 1.0f}, {"SE060.caf", 1.2f}}},
        {"D008",
         [](eng::Node*) { return C::makeD008(1, false, 3, true, 5, 0); },
         {{K::Shows, "bat/m08/100.png", 0.6f},
          {K::Moved, kBeast, 1.3f, {400, 0}},
          {K::Moved, kBeast, 1.9f, {450, 0}},
          {K::Moved, kBeast, 2.2f, {600, 0}},
          {K::Moved, kBeast, 2.6f, {780, 0}},
          {K::Moved, kEnemy, 1.1f, {-400, 0}},
          {K::Moved, kEnemy, 1.9f, {-450, 0}},
          {K::Moved, kEnemy, 2.2f, {-600, 0}},
          {K::Moved, kEnemy, 2.6f, {-660, 0}},
          {K::Shows, "bat/m08/100m.png", 1.2f},
          {K::Shows, "bat/m08/002.png", 2.6f},
          {K::Shows, "bat/m08/004.png", 2.7f},
          {K::Shows, "bat/m08/005.png", 2.8f},
          {K::Shows, "bat/m08/200.png", 2.3f},
          {K::Shows, kMark, 2.9f}},
         {{"SE052.caf", 2.6f}, {"SE067.caf", 2.6f}}},
        {"D902",
         [](eng::Node* l) {
             // As in the layout test, the window has to hold the sprite once this Ptr goes at the
             // end of the lambda; the beats on kEnemy then find it there.
             eng::Ptr<eng::Sprite> t = QV::spriteEnemy(3);
             return C::makeD902(l, t.get(), 0);
         },
         {{K::Moved, kEnemy, 1.1f, {-400, 0}},
          {K::Moved, kEnemy, 2.6f, {-660, 0}},
          {K::Shows, "bat/m08/100m.png", 1.2f},
          {K::Shows, "bat/002.png", 0.95f},
          {K::Shows, "esc/091.png", 0.95f},
          {K::Shows, "esc/092.png", 1.75f},
          {K::Shows, "esc/093.png", 2.55f},
          {K::Shows, "bat/m08/002.png", 2.6f},
          {K::Shows, kMark, 2.9f}},
         {{"SE063.caf", 0.95f}, {"SE067.caf", 2.6f}}},
        {"D017 at delay 1",
         [](eng::Node*) { return C::makeD017(3, true, 5, 1.0f); },
         {{K::Shows, "bat/m17/002.png", 0.7f},
          {K::Shows, "bat/m17/102.png", 1.5f},
          {K::Shows, "bat/m17/001.png", 2.0f},
          {K::Shows, "bat/m17/003.png", 1.7f},
          {K::Shows, kMark, 1.9f}},
         {{"SE080.caf", 2.0f}}},
        {"D019",
         [](eng::Node*) { return C::makeD019(1, false, 3, true, 5, 0); },
         {{K::Shows, "bat/m19/100.png", 0.6f},
          {K::Moved, kBeast, 1.6f, {300, 0}},
          {K::Moved, kBeast, 1.9f, {700, 0}},
          {K::Faded, kBeast, 1.9f},
          {K::Moved, kBeast, 2.8f, {750, 0}},
          {K::Moved, kEnemy, 1.6f, {-200, 0}},
          {K::Shows, "bat/m19/100m.png", 1.6f},
          {K::Shows, "bat/m19/001.png", 1.9f},
          {K::Shows, "bat/m19/201.png", 2.2f},
          {K::Shows, "bat/m19/202.png", 2.8f},
          {K::Shows, kMark, 3.0f}},
         {{"SE081.caf", 1.9f}, {"SE082.caf", 2.8f}}},
        {"D020",
         [](eng::Node*) { return C::makeD020(1, false, 3, true, 5, 0); },
         {{K::Shows, "bat/m20/100.png", 0.6f},
          {K::Moved, kBeast, 1.4f, {300, 0}},
          {K::Moved, kBeast, 1.8f, {900, 0}},
          {K::Scaled, kEnemy, 1.6f, {0.95f, 0}},
          {K::Shows, "bat/m20/100m.png", 1.0f},
          {K::Shows, "bat/m20/001.png", 1.0f},
          {K::Shows, "bat/m20/002.png", 1.24f},
          {K::Shows, "bat/m20/006.png", 1.64f},
          {K::Shows, "bat/m20/201.png", 1.0f},
          {K::Shows, "bat/m20/202.png", 1.7f},
          {K::Shows, kMark, 2.0f}},
         {{"SE063.caf", 1.0f}, {"SE073.caf", 1.4f}, {"SE067.caf", 1.6f}}},
        {"D021",
         [](eng::Node*) { return C::makeD021(1, false, 0); },
         {{K::Shows, "bat/m21/100.png", 0.6f},
          {K::Moved, "bat/m21/100.png", 0.9f, {-100, 0}},
          {K::Shows, kBeast, 0.6f},
          {K::Shows, "bat/m21/001.png", 0.9f},
          {K::Shows, "bat/m21/002.png", 1.14f},
          {K::Shows, "bat/m21/003.png", 0.6f},
          {K::Moved, "bat/m21/003.png", 1.2f, {-160, 0}},
          {K::Shows, "bat/m21/201.png", 0.6f}},
         {{"SE084.caf", 0.7f}}},
        {"D022",
         [](eng::Node*) { return C::makeD022(3, true, 5, 0); },
         {{K::Shows, "bat/m22/100.png", 0.6f},
          {K::Shows, kEnemy, 0.7f},
          {K::Scaled, kEnemy, 1.0f, {1, 0}},
          {K::Moved, kEnemy, 2.0f, {30, 0}},
          {K::Moved, kEnemy, 2.1f, {0, 0}},
          {K::Shows, "bat/m22/001.png", 1.2f},
          {K::Shows, "bat/m22/002.png", 1.44f},
          {K::Shows, "bat/m22/003.png", 1.68f},
          {K::Shows, "bat/m22/004.png", 1.9f},
          {K::Shows, "bat/m22/005.png", 2.0f},
          {K::Shows, "bat/m22/201.png", 1.7f},
          {K::Shows, "bat/m22/202.png", 2.0f},
          {K::Shows, kMark, 2.3f}},
         {{"SE086.caf", 0.7f}}},
        {"D023",
         [](eng::Node*) { return C::makeD023(1, false, 5, 0); },
         {{K::Shows, "bat/m23/100.png", 0},
          {K::Shows, "bat/m23/001.png", 0.7f},
          {K::Shows, "bat/m23/002.png", 0.88f},
          {K::Shows, "bat/m23/201.png", 0.7f},
          {K::Shows, kMark, 0.7f}},
         {{"SE087.caf", 0.7f}}},
    };
    for (const Row& r : rows) play(r);
}

} // namespace
