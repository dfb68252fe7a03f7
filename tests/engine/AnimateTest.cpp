// Frame animation: cells cut from one picture or named sheet frames, shown in turn on a sprite.
#include <gtest/gtest.h>

#include "eng/Animate.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

class AnimateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetCatalog::getInstance().addPicture("sys/000.png", 512, 512); // two rows of two 256-px cells
        scene_ = Scene::create();
        h_.run(scene_.get());
    }
    // Adds a sprite of the strip's idle cell to the running scene.
    Ptr<Sprite> stageSprite() {
        Ptr<Sprite> s = Sprite::create("sys/000.png", Rect(256, 0, 256, 256));
        scene_->addChild(s.get());
        return s;
    }
    test::Harness h_;
    Ptr<Scene> scene_;
};

TEST_F(AnimateTest, CellsAreCutLeftToRightThenTopToBottom) {
    Ptr<Animation> all = Animation::createWithCells("sys/000.png", Size(256, 256), 0, 0.05f);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->getFrames().size(), 4u);
    EXPECT_EQ(all->getFrames()[1]->getRect(), Rect(256, 0, 256, 256));
    EXPECT_EQ(all->getFrames()[2]->getRect(), Rect(0, 256, 256, 256));
    EXPECT_EQ(all->getFrames()[3]->getName(), "sys/000.png");
    EXPECT_FLOAT_EQ(all->getDuration(), 0.2f);

    // Whole cells only; more than fit is all that fit; none that fit is no animation.
    EXPECT_EQ(Animation::createWithCells("sys/000.png", Size(300, 300), 0, 0.1f)->getFrames().size(), 1u);
    EXPECT_EQ(Animation::createWithCells("sys/000.png", Size(256, 256), 9, 0.1f)->getFrames().size(), 4u);
    EXPECT_FALSE(Animation::createWithCells("sys/000.png", Size(600, 10), 0, 0.1f));
    EXPECT_FALSE(Animation::createWithCells("sys/000.png", Size(0, 10), 0, 0.1f));
    EXPECT_FALSE(Animation::createWithCells("sys/999.png", Size(10, 10), 0, 0.1f));
    EXPECT_FALSE(Animate::create(nullptr));
    EXPECT_FALSE(Animate::create(Animation::create(0.1f)));
}

TEST_F(AnimateTest, ShowsEachCellInTurnOverTheDuration) {
    Ptr<Sprite> s = stageSprite();
    Ptr<Animation> anim = Animation::createWithCells("sys/000.png", Size(256, 256), 4, 0.1f);
    s->runAction(Animate::create(anim.get()));
    // Frame by frame at 60 per second: the cell index is the elapsed time over 0.1 s.
    const Rect expected[] = {Rect(0, 0, 256, 256), Rect(256, 0, 256, 256), Rect(0, 256, 256, 256),
                             Rect(256, 256, 256, 256)};
    for (int cell = 0; cell < 4; ++cell) {
        h_.stepFrames(cell == 0 ? 1 : 6);
        EXPECT_EQ(s->getTextureRect(), expected[cell]) << cell;
        EXPECT_EQ(s->getContentSize(), Size(256, 256));
    }
    h_.advance(0.5f);
    EXPECT_EQ(s->getTextureRect(), expected[3]); // the last cell stays
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalPictureWhenAsked) {
    Ptr<Sprite> s = stageSprite();
    Ptr<Animation> anim = Animation::createWithCells("sys/000.png", Size(256, 256), 2, 0.1f);
    anim->setRestoreOriginalFrame(true);
    anim->setLoops(2);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
    s->runAction(Animate::create(anim.get()));
    h_.advance(0.35f);
    EXPECT_EQ(s->getTextureRect(), Rect(256, 0, 256, 256)); // the second loop's last cell
    h_.advance(0.1f);
    EXPECT_EQ(s->getTextureRect(), Rect(256, 0, 256, 256)); // the idle cell again
    EXPECT_EQ(s->shownPicture(), "sys/000.png");
}

TEST_F(AnimateTest, SheetFramesByNameLoopForever) {
    Ptr<Texture> sheet = AssetCatalog::getInstance().getTexture("sys/000.png");
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    cache.addSpriteFrame(SpriteFrame::create(sheet.get(), Rect(0, 0, 10, 10)), "int.200.png");
    cache.addSpriteFrame(SpriteFrame::create(sheet.get(), Rect(10, 0, 10, 10)), "int.201.png");
    // A missing name is skipped; an animation of only missing names is none.
    Ptr<Animation> anim =
        Animation::createWithSpriteFrameNames({"int.200.png", "int.missing.png", "int.201.png"}, 0.1f);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    EXPECT_FALSE(Animation::createWithSpriteFrameNames({"int.missing.png"}, 0.1f));

    Ptr<Sprite> s = stageSprite();
    s->runAction(RepeatForever::create(Animate::create(anim.get())));
    h_.stepFrames(1);
    EXPECT_EQ(s->shownPicture(), "int.200.png");
    h_.advance(0.1f);
    EXPECT_EQ(s->shownPicture(), "int.201.png");
    h_.advance(0.1f);
    EXPECT_EQ(s->shownPicture(), "int.200.png");
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteItOnlyTakesTime) {
    Ptr<Node> n = Node::create();
    scene_->addChild(n.get());
    n->runAction(Animate::create(Animation::createWithCells("sys/000.png", Size(256, 256), 2, 0.1f)));
    h_.advance(0.1f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    h_.advance(0.15f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

} // namespace
