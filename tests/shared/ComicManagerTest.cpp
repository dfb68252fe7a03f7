/*
 * Checks a stack of comic panels that falls down the screen in steps. Panels are added to a
 * ComicManager, which puts them on the layer and keeps them in an array. A drop moves the panels
 * standing above -480 by the given distance and takes the others off the layer, though not out of
 * the array. The tests ask for a drop, advance the harness past its end and then read the
 * positions.
 */
#include <gtest/gtest.h>

#include "core/QV.h"
#include "eng/LabelTTF.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "shared/ComicManager.h"
#include "support/TestArt.h"

namespace {

class ComicManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::addPicture("bat/014.png", 640, 260);
        testsupport::addPicture("bat/m00/100.png", 640, 520);
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        h.run(scene);
        stack = ComicManager::create(layer.get());
    }
    eng::Ptr<SpriteComa> panelAt(float y) {
        eng::Ptr<SpriteComa> p = SpriteComa::create("bat/m00/100.png");
        p->setPosition(0, y);
        return p;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::Layer> layer;
    eng::Ptr<ComicManager> stack;
};

TEST_F(ComicManagerTest, MissingPictureGivesNoPanelAndAddsNothing) {
    EXPECT_EQ(SpriteComa::create("bat/none.png"), nullptr);
    // The null panel must be ignored: after the next add the array holds one panel, not two.
    stack->addComa(SpriteComa::create("bat/none.png"));
    eng::Ptr<SpriteComa> kept = panelAt(100);
    stack->addComa(kept);
    ASSERT_EQ(stack->panels().size(), 1u);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    stack->allDown(0, 200);
    h.advance(0.7f);
    EXPECT_FLOAT_EQ(kept->getPositionY(), -100);
}

TEST_F(ComicManagerTest, EmptyStackDropsNothing) {
    stack->allDown(0, 200);
    h.advance(0.7f);
    EXPECT_TRUE(stack->panels().empty());
}

// Each row is one panel at its starting height. A panel at exactly -480 stays put and leaves the
// layer, while one at -479.5 still moves, to -579.5.
TEST_F(ComicManagerTest, DropTable) {
    struct Row {
        float y;
        bool moves;
    };
    for (Row row : {Row{-480, false}, Row{-479.5f, true}, Row{-1000, false}, Row{300, true}}) {
        eng::Ptr<SpriteComa> p = panelAt(row.y);
        stack->addComa(p, 10);
        EXPECT_EQ(p->getZOrder(), 10);
        stack->allDown(0.5f, 100);
        // 0.49 s ends just short of the 0.5 s delay, so nothing has moved yet. The further 0.7 s
        // covers the rest of the delay and the whole fall.
        h.advance(0.49f);
        EXPECT_FLOAT_EQ(p->getPositionY(), row.y) << row.y << ": waits its delay";
        h.advance(0.7f);
        EXPECT_FLOAT_EQ(p->getPositionY(), row.moves ? row.y - 100 : row.y) << row.y;
        EXPECT_EQ(p->getParent() == layer.get(), row.moves) << row.y;
        p->removeFromParent();
    }
}

// The low panel starts at the limit and leaves at the first drop. The high one goes from 0 to -300
// to -600 and leaves only at the third, because the limit is tested before a move, not after it.
TEST_F(ComicManagerTest, RemovedPanelStaysInTheArrayAndOffTheLayer) {
    eng::Ptr<SpriteComa> low = panelAt(-480);
    eng::Ptr<SpriteComa> high = panelAt(0);
    stack->addComa(low);
    stack->addComa(high);
    EXPECT_EQ(low->getZOrder(), ComicManager::kAttackDepth);
    stack->allDown(0, 300);
    h.advance(0.7f);
    stack->allDown(0, 300);
    h.advance(0.7f);
    ASSERT_EQ(stack->panels().size(), 2u);
    EXPECT_EQ(low->getParent(), nullptr);
    EXPECT_FLOAT_EQ(low->getPositionY(), -480);
    EXPECT_FLOAT_EQ(high->getPositionY(), -600);
    // A drop during a running drop reads where the panel is now: below -480 it leaves.
    stack->allDown(0, 300);
    h.advance(0.7f);
    EXPECT_EQ(high->getParent(), nullptr);
    EXPECT_FLOAT_EQ(high->getPositionY(), -600);
}

// The caption starts at 700 and ends at 440, a fall of 260. The panel already there falls by the
// same 260 from 0, so the strip keeps its spacing.
TEST_F(ComicManagerTest, CaptionPanelDropsAtOnceWithTheStrip) {
    eng::Ptr<SpriteComa> older = panelAt(0);
    stack->addComa(older);
    stack->addTerop("a caption long enough to wrap inside its five hundred point box and more", 0);
    ASSERT_EQ(stack->panels().size(), 2u);
    SpriteComa* caption = stack->panels()[1].get();
    EXPECT_EQ(caption->getZOrder(), ComicManager::kCaptionDepth);
    ASSERT_EQ(caption->getChildrenCount(), 1u);
    auto* label = dynamic_cast<eng::LabelTTF*>(caption->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 500);
    EXPECT_FLOAT_EQ(label->getDimensions().height, 100);
    h.stepFrames(1);
    EXPECT_LT(caption->getPositionY(), QV::cpTR(0, 700).y) << "no delay";
    h.advance(0.7f);
    EXPECT_FLOAT_EQ(caption->getPositionY(), QV::cpTR(0, 440).y);
    EXPECT_FLOAT_EQ(older->getPositionY(), -260);
}

// A null name is silent, and the .caf name is turned into an .ogg path under se/. The cast is
// there because the step takes a non-const char pointer.
TEST_F(ComicManagerTest, PlayEffectStepPlaysItsSoundOrNothing) {
    static const char kSound[] = "SE056.caf";
    SpriteComa::playEffect(nullptr, nullptr);
    SpriteComa::playEffect(nullptr, const_cast<char*>(kSound));
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE056.ogg"});
}

} // namespace
