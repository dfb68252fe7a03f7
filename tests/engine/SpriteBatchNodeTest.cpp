// Sprite batches: one picture shared by their sprite children.
#include <gtest/gtest.h>

#include "QuadRecorder.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Sprite.h"
#include "eng/SpriteBatchNode.h"

using namespace eng;

namespace {

// Builds a sprite batch on a catalogued picture, adds cells cut from it and draws them into a
// recorder to check that they share the picture. Each test starts from fresh singletons, with one
// picture known by name and size.
class SpriteBatchNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        AssetCatalog::resetInstance();
        AssetCatalog::getInstance().addPicture("sys/000.png", 2304, 256);
    }
};

TEST_F(SpriteBatchNodeTest, ChildrenShareThePictureAndTheCapacityGrows) {
    EXPECT_FALSE(SpriteBatchNode::create("sys/none.png"));
    Ptr<SpriteBatchNode> batch = SpriteBatchNode::create("sys/000.png", 2);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getCapacity(), 2u);
    for (int i = 0; i < 3; ++i) {
        Ptr<Sprite> cell = Sprite::createWithTexture(batch->getTexture(), Rect(256.0f * i, 0, 256, 256));
        batch->addChild(cell.get(), i, 10 + i);
    }
    // The third child exceeds the requested 2, which raises the capacity to 4.
    EXPECT_EQ(batch->getCapacity(), 4u);
    EXPECT_EQ(batch->getChildByTag(12)->getZOrder(), 2);

    QuadRecorder r;
    batch->visit(r);
    ASSERT_EQ(r.quads.size(), 3u);
    for (const RecordedQuad& q : r.quads) EXPECT_EQ(q.texture, "sys/000.png");
    // The last cell starts at 256 * 2 = 512.
    EXPECT_EQ(r.quads[2].quad.source, Rect(512, 0, 256, 256));
}

} // namespace
