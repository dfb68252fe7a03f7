// The panel builders on stand-in pictures (every picture exists at a placeholder size): where each
// panel stands, what lies in its window and on it, and the few rules that are more than layout
// data: mirroring, the all-member attack growing with its members, times before the delay, a
// strip that stays, the spring show's made-up damage.
#include "raid/QVEnemyComa.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/QV.h"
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

std::string pictureOf(const eng::Node* n) {
    const auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getName() : std::string();
}

void collect(const eng::Node* root, std::string_view name, std::vector<const eng::Node*>& out) {
    for (const eng::Node* child : root->getChildren()) {
        if (pictureOf(child) == name) out.push_back(child);
        collect(child, name, out);
    }
}

std::vector<const eng::Node*> named(const eng::Node* root, std::string_view name) {
    std::vector<const eng::Node*> out;
    collect(root, name, out);
    return out;
}

const eng::ClippingNode* windowOf(const eng::Node* root) {
    for (const eng::Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<const eng::ClippingNode*>(child)) return w;
        if (const eng::ClippingNode* w = windowOf(child)) return w;
    }
    return nullptr;
}

class QVEnemyComaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::usePlaceholderArt();
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }
    void TearDown() override { eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt); }
    // Shows the panel so that its actions run.
    SpriteComa* show(const eng::Ptr<SpriteComa>& panel) {
        if (panel) layer->addChild(panel);
        return panel.get();
    }
    // Seconds from now until `node` first shows (opacity above 0); -1 within `limit` never.
    float shownAfter(const eng::Node* node, float limit = 4) {
        for (float t = 0; t < limit; t += eng::test::Harness::kFrame) {
            if (node->getOpacity() > 0) return t;
            h.stepFrames(1);
        }
        return -1;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::Layer> layer;
};

// Every builder: its panel picture and point, whether its window sits in a copy of the panel, and
// how many pieces stand in the window and on the panel when it is built (the actors included).
TEST_F(QVEnemyComaTest, WhatEachBuilderLaysOut) {
    struct Row {
        const char* name;
        std::function<eng::Ptr<SpriteComa>(eng::Node* layer)> make;
        const char* panel;
        eng::Vec2 point;
        size_t inWindow, onPanel;
        bool windowInCopy = false;
        size_t onLayer = 0;
    };
    const Row rows[] = {
        {"A002", [](eng::Node*) { return C::makeA002(1, false, 0, false); }, "bat/m02/100.png", {180, 780}, 1, 2},
        {"A003", [](eng::Node*) { return C::makeA003(1, false, 0, false); }, "bat/m03/100.png", {550, 910}, 1, 3, true},
        {"A004", [](eng::Node*) { return C::makeA004(1, false, 0, false); }, "bat/m04/100.png", {180, 750}, 1, 2},
        {"A005", [](eng::Node*) { return C::makeA005(1, false, 0, false); }, "bat/m05/100.png", {160, 825}, 1, 2},
        {"A006", [](eng::Node*) { return C::makeA006(1, false, 0, false); }, "bat/m06/100.png", {590, 820}, 1, 2},
        {"A014", [](eng::Node*) { return C::makeA014(1, false, 0); }, "bat/m14/100.png", {0, 770}, 2, 2},
        {"A015", [](eng::Node*) { return C::makeA015(1, false, "bat/m16/100.png", "bat/m16/200.png", 0); },
         "bat/m16/100.png", {220, 740}, 3, 2},
        {"A017", [](eng::Node*) { return C::makeA017(1, false, 0); }, "bat/m17/100.png", {480, 650}, 1, 2},
        {"A901", [](eng::Node* l) { return C::makeA901(l, 0, false); }, "bat/m18/100.png", {110, 760}, 0, 1, false, 4},
        {"D002", [](eng::Node*) { return C::makeD002(3, true, 5, 0, false); }, "bat/m02/101.png", {-120, 830}, 2, 4, true},
        {"D004", [](eng::Node*) { return C::makeD004(3, true, 5, 0, false); }, "bat/m04/101.png", {-120, 840}, 2, 3},
        {"D005", [](eng::Node*) { return C::makeD005(3, true, 5, 0, false); }, "bat/m05/101.png", {-100, 940}, 3, 3},
        {"D006", [](eng::Node*) { return C::makeD006(3, true, 5, 0, false); }, "bat/m06/101.png", {-100, 820}, 4, 3},
        {"D007", [](eng::Node*) { return C::makeD007(3, true, 1, 5, 0); }, "bat/m07/100.png", {0, 800}, 5, 6},
        {"D008", [](eng::Node*) { return C::makeD008(1, false, 3, true, 5, 0); }, "bat/m08/100.png", {0, 910}, 6, 5},
        {"D902", [](eng::Node* l) { eng::Ptr<eng::Sprite> t = QV::spriteEnemy(3); return C::makeD902(l, t.get(), 0); },
         "bat/m08/100.png", {0, 910}, 5, 6, false, 5},
        {"D017", [](eng::Node*) { return C::makeD017(3, true, 5, 0); }, "bat/m17/101.png", {-70, 880}, 1, 6, true},
        {"D019", [](eng::Node*) { return C::makeD019(1, false, 3, true, 5, 0); }, "bat/m19/100.png", {0, 910}, 8, 4},
        {"D020", [](eng::Node*) { return C::makeD020(1, false, 3, true, 5, 0); }, "bat/m20/100.png", {0, 910}, 9, 4},
        {"D021", [](eng::Node*) { return C::makeD021(1, false, 0); }, "bat/m21/100.png", {191, 830}, 4, 2},
        {"D022", [](eng::Node*) { return C::makeD022(3, true, 5, 0); }, "bat/m22/100.png", {0, 900}, 6, 4},
        {"D023", [](eng::Node*) { return C::makeD023(1, false, 5, 0); }, "bat/m23/100.png", {133, 910}, 3, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::Ptr<eng::Layer> battle = eng::Layer::create();
        eng::Ptr<SpriteComa> panel = r.make(battle.get());
        ASSERT_TRUE(panel);
        EXPECT_EQ(pictureOf(panel.get()), r.panel);
        EXPECT_EQ(panel->getPosition(), QV::cpTR(r.point.x, r.point.y));
        const eng::ClippingNode* window = windowOf(panel.get());
        EXPECT_EQ(window ? window->getChildren().size() : 0, r.inWindow);
        if (window) {
            EXPECT_EQ(window->getParent() != panel.get(), r.windowInCopy);
        }
        EXPECT_EQ(panel->getChildren().size(), r.onPanel);
        EXPECT_EQ(battle->getChildren().size(), r.onLayer);
    }
}

TEST_F(QVEnemyComaTest, AMissingPanelPictureBuildsNothing) {
    eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt);
    EXPECT_FALSE(C::makeA002(1, false, 0, false));
    EXPECT_FALSE(C::makeD007(3, true, 2, 5, 0));
    eng::Ptr<eng::Layer> battle = eng::Layer::create();
    EXPECT_FALSE(C::makeD902(battle.get(), nullptr, 0));
    EXPECT_TRUE(battle->getChildren().empty()) << "no pictures on the layer for a panel that is not there";
}

// Mirrored for the enemy's turn: the plain hit stands on the left, flipped, and its actor crosses
// the other way; the triple hit moves only its panel.
TEST_F(QVEnemyComaTest, ReversedPanels) {
    SpriteComa* hit = show(C::makeA001(1, false, 0, true));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->getPosition(), QV::cpTR(-110, 810));
    EXPECT_TRUE(hit->isFlipX());
    const eng::Node* actor = windowOf(hit)->getChildren().front();
    const eng::Vec2 start = actor->getPosition();
    h.advance(0.95f);
    EXPECT_NEAR(actor->getPositionX() - start.x, 450, 0.5f);
    EXPECT_NEAR(actor->getPositionY() - start.y, 200, 0.5f);

    SpriteComa* triple = show(C::makeD003(1, false, 5, 0, true));
    ASSERT_TRUE(triple);
    EXPECT_EQ(triple->getPosition(), QV::cpTR(170, 840));
    EXPECT_FALSE(triple->isFlipX());
    const eng::Node* target = windowOf(triple)->getChildren().front();
    const eng::Vec2 before = target->getPosition();
    h.advance(1.4f);
    EXPECT_NEAR(target->getPositionX() - before.x, -40, 0.5f) << "the knock-back keeps its direction";

    SpriteComa* copies = show(C::makeA003(1, false, 0, true));
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->getPosition(), QV::cpTR(-550, 910));
    EXPECT_TRUE(copies->isFlipX());
}

// The all-member attack grows with the members the cut-in counted.
TEST_F(QVEnemyComaTest, AllMemberAttackByMembers) {
    const char* strips[] = {"bat/m00/001.png", "bat/m01/001.png", "bat/m03/001.png", "bat/m05/001.png",
                            "bat/m07/001.png"};
    struct Case {
        int members;
        size_t strips;
        float mark;
    };
    for (const Case c : {Case{1, 2, 1.3f}, Case{2, 4, 1.8f}, Case{3, 6, 2.3f}, Case{4, 8, 2.8f}, Case{7, 8, 4.3f},
                         Case{0, 2, 1.3f}}) {
        SCOPED_TRACE(c.members);
        SpriteComa* panel = show(C::makeD007(3, true, c.members, 5, 0));
        ASSERT_TRUE(panel);
        size_t n = 0;
        for (const char* s : strips) n += named(panel, s).size();
        EXPECT_EQ(n, c.strips);
        auto mark = named(panel, "bat/015.png");
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_NEAR(shownAfter(mark[0], 5), c.mark, 0.04f);
        panel->removeFromParent();
    }
}

TEST_F(QVEnemyComaTest, FiveMembersHitFiveTimesWithFifteenPuffs) {
    SpriteComa* panel = show(C::makeD007(3, true, 5, 5, 0));
    ASSERT_TRUE(panel);
    const SmokeObject* puffs = nullptr;
    for (const eng::Node* child : windowOf(panel)->getChildren())
        if (auto* p = dynamic_cast<const SmokeObject*>(child)) puffs = p;
    ASSERT_TRUE(puffs);
    EXPECT_EQ(puffs->puffCount(), 15);
    h.audio().clear();
    h.advance(1.0f + 5 * 0.5f + 0.1f);
    auto count = [&](const char* file) {
        size_t k = 0;
        for (const std::string& f : h.audio().files("playEffect")) k += f == file;
        return k;
    };
    EXPECT_EQ(count("se/SE057.ogg"), 5u);
    EXPECT_EQ(count("se/SE060.ogg"), 5u);
}

TEST_F(QVEnemyComaTest, TimesBeforeTheDelayAndAStripThatStays) {
    SpriteComa* panel = show(C::makeD017(3, true, 5, 1.0f));
    ASSERT_TRUE(panel);
    auto first = named(panel, "bat/m17/002.png");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(shownAfter(first[0]), 0.7f, 0.04f) << "0.3 s before the delay of 1";

    SpriteComa* lasting = show(C::makeD023(1, false, 5, 0));
    ASSERT_TRUE(lasting);
    h.advance(3);
    EXPECT_EQ(named(lasting, "bat/m23/201.png").size(), 1u) << "left on its last frame";
    EXPECT_TRUE(named(lasting, "bat/m23/001.png").empty()) << "the others go after playing";
}

TEST_F(QVEnemyComaTest, TheSpringClashShowsAMadeUpDamage) {
    eng::Ptr<eng::Sprite> enemy = QV::spriteEnemy(3);
    SpriteComa* panel = show(C::makeD902(layer.get(), enemy.get(), 0));
    ASSERT_TRUE(panel);
    bool notice = false;
    for (const eng::Node* child : panel->getChildren())
        if (auto* l = dynamic_cast<const eng::LabelTTF*>(child)) notice = notice || l->getString() == C::kSpringNotice;
    EXPECT_TRUE(notice);
    auto mark = named(panel, "bat/015.png");
    ASSERT_EQ(mark.size(), 1u);
    std::string number;
    for (const eng::Node* child : mark[0]->getChildren())
        if (auto* l = dynamic_cast<const eng::LabelBMFont*>(child)) number = l->getString();
    EXPECT_EQ(number, "999999999");
    EXPECT_EQ(enemy->getParent(), windowOf(panel)) << "the given picture, without offsets";
    EXPECT_EQ(enemy->getPosition(), eng::Vec2(600, 0));
    h.advance(4);
    EXPECT_EQ(named(layer.get(), "esc/093.png").size(), 0u) << "the pictures on the layer go";
}

} // namespace
