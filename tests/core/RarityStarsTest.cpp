// The rarity stars: seven in a row from right to left, lit in the rarity's colour up to the
// rarity, and, where the screen asks, growing in one after another.
#include "core/RarityStars.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/QV.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "support/TestArt.h"

namespace {

class RarityStarsTest : public ::testing::Test {
  protected:
    RarityStarsTest() {
        testsupport::addPicture("itm/004.png", 40, 40);
        scene = eng::Scene::create();
        h.run(scene.get());
    }
    // The stars on the scene, in the order they were added (star 1 first).
    std::vector<eng::Node*> stars() const {
        std::vector<eng::Node*> out;
        for (eng::Node* child : scene->getChildren())
            if (child->shownPicture() == "itm/004.png") out.push_back(child);
        return out;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(RarityStarsTest, StarsStepLeftAndLightUpToTheRarity) {
    struct Case {
        int rarity;
        int lit;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{7, 7}, Case{9, 7}}) {
        SCOPED_TRACE(c.rarity);
        scene->removeAllChildren();
        RarityStars::add(scene.get(), c.rarity, {595, 115}, 8, false);
        const std::vector<eng::Node*> row = stars();
        ASSERT_EQ(row.size(), 7u);
        for (int k = 1; k <= 7; ++k) {
            const eng::Node* star = row[static_cast<size_t>(k - 1)];
            EXPECT_EQ(star->getPosition(), eng::Vec2(595 - 45.0f * static_cast<float>(k - 1), 115));
            EXPECT_EQ(star->getZOrder(), 8);
            EXPECT_EQ(star->getColor(), QV::getRareColor(k <= c.lit ? c.rarity : 0)) << "star " << k;
            EXPECT_EQ(star->getScale(), 1);
        }
    }
}

// Star k stays at nothing for 0.05 k s, then grows to full size over 0.1 s.
TEST_F(RarityStarsTest, GrowingStarsComeInOneAfterAnother) {
    RarityStars::add(scene.get(), 3, {285, 275}, 8, true);
    const std::vector<eng::Node*> row = stars();
    ASSERT_EQ(row.size(), 7u);
    for (const eng::Node* star : row) EXPECT_EQ(star->getScale(), 0);
    h.advance(0.2f); // stars 1 and 2 are in, star 3 halfway, star 4 not started
    EXPECT_FLOAT_EQ(row[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(row[1]->getScale(), 1);
    EXPECT_GT(row[2]->getScale(), 0);
    EXPECT_LT(row[2]->getScale(), 1);
    EXPECT_EQ(row[3]->getScale(), 0);
    h.advance(0.3f);
    for (const eng::Node* star : row) EXPECT_FLOAT_EQ(star->getScale(), 1);
}

TEST_F(RarityStarsTest, NoParentOrNoPictureDrawsNothing) {
    RarityStars::add(nullptr, 5, {0, 0}, 8, true);
    eng::AssetCatalog::getInstance().withholdPicture("itm/004.png");
    RarityStars::add(scene.get(), 5, {0, 0}, 8, true);
    EXPECT_TRUE(stars().empty());
}

} // namespace
