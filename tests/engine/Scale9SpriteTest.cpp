// Nine-slice sprites: corners keep their size, edges and centre stretch to the preferred size.
#include <gtest/gtest.h>

#include "QuadRecorder.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Scale9Sprite.h"
#include "eng/SpriteFrameCache.h"

using namespace eng;

namespace {

struct Slice {
    Rect source;
    Size size;
    Vec2 offset;
};

class Scale9SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        AssetCatalog::getInstance().addPicture("gld/002.png", 30, 30);
    }
    static void expectSlices(const QuadRecorder& r, const std::vector<Slice>& want) {
        ASSERT_EQ(r.quads.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(r.quads[i].quad.source, want[i].source) << i;
            EXPECT_EQ(r.quads[i].quad.size, want[i].size) << i;
            EXPECT_EQ(r.quads[i].quad.offset, want[i].offset) << i;
            EXPECT_EQ(r.quads[i].texture, "gld/002.png") << i;
        }
    }
};

TEST_F(Scale9SpriteTest, StretchesEdgesAndCentreToThePreferredSize) {
    Ptr<Scale9Sprite> s = Scale9Sprite::create("gld/002.png", Rect(10, 10, 10, 10));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    s->setPreferredSize(Size(100, 50));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    QuadRecorder r;
    s->draw(r);
    // Rows from the picture's top, which is drawn highest.
    expectSlices(r, {
                        {Rect(0, 0, 10, 10), Size(10, 10), Vec2(0, 40)},
                        {Rect(10, 0, 10, 10), Size(80, 10), Vec2(10, 40)},
                        {Rect(20, 0, 10, 10), Size(10, 10), Vec2(90, 40)},
                        {Rect(0, 10, 10, 10), Size(10, 30), Vec2(0, 10)},
                        {Rect(10, 10, 10, 10), Size(80, 30), Vec2(10, 10)},
                        {Rect(20, 10, 10, 10), Size(10, 30), Vec2(90, 10)},
                        {Rect(0, 20, 10, 10), Size(10, 10), Vec2(0, 0)},
                        {Rect(10, 20, 10, 10), Size(80, 10), Vec2(10, 0)},
                        {Rect(20, 20, 10, 10), Size(10, 10), Vec2(90, 0)},
                    });
}

TEST_F(Scale9SpriteTest, CornersShrinkEvenlyBelowTheirSize) {
    Ptr<Scale9Sprite> s = Scale9Sprite::create("gld/002.png", Rect(10, 10, 10, 10));
    s->setPreferredSize(Size(10, 20));
    QuadRecorder r;
    s->draw(r);
    // No room for the centre column: two half-width columns, rows as the height allows.
    expectSlices(r, {
                        {Rect(0, 0, 10, 10), Size(5, 10), Vec2(0, 10)},
                        {Rect(20, 0, 10, 10), Size(5, 10), Vec2(5, 10)},
                        {Rect(0, 20, 10, 10), Size(5, 10), Vec2(0, 0)},
                        {Rect(20, 20, 10, 10), Size(5, 10), Vec2(5, 0)},
                    });
}

TEST_F(Scale9SpriteTest, OddInsetsAreKeptInsideThePicture) {
    // No insets: the middle third. Insets past the picture: clamped, never a negative slice.
    for (Rect insets : {Rect(), Rect(25, 25, 40, 40), Rect(-5, -5, 100, 100)}) {
        Ptr<Scale9Sprite> s = Scale9Sprite::create("gld/002.png", insets);
        s->setPreferredSize(Size(60, 60));
        QuadRecorder r;
        s->draw(r);
        ASSERT_FALSE(r.quads.empty());
        float area = 0;
        for (const RecordedQuad& q : r.quads) {
            EXPECT_GT(q.quad.source.size.width, 0);
            EXPECT_GT(q.quad.source.size.height, 0);
            EXPECT_GE(q.quad.source.origin.x, 0);
            EXPECT_LE(q.quad.source.maxX(), 30);
            EXPECT_LE(q.quad.source.maxY(), 30);
            area += q.quad.size.width * q.quad.size.height;
        }
        EXPECT_FLOAT_EQ(area, 3600) << insets.origin.x; // the slices tile the preferred size
    }
}

TEST_F(Scale9SpriteTest, ASliceOfARotatedFrameIsFoundInTheTurnedPicture) {
    Ptr<Texture> sheet = AssetCatalog::getInstance().getTexture("gld/002.png");
    // Shown 20 wide and 10 high; stored turned at (5, 5), taking 10 x 20 pixels of the sheet.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create("", "gld/002.png", sheet, Rect(5, 5, 20, 10), true, Vec2(), Size(20, 10)),
        "gld.frame.png");
    Ptr<Scale9Sprite> s = Scale9Sprite::createWithSpriteFrameName("gld.frame.png", Rect(4, 2, 12, 6));
    ASSERT_TRUE(s);
    QuadRecorder r;
    s->draw(r);
    ASSERT_EQ(r.quads.size(), 9u);
    EXPECT_TRUE(r.quads[0].quad.rotated);
    // The shown top-left corner (4 x 2) sits at the stored picture's top right.
    EXPECT_EQ(r.quads[0].quad.source, Rect(5 + 10 - 2, 5, 4, 2));
    // The shown bottom-right corner (4 x 2) sits at the stored picture's bottom left.
    EXPECT_EQ(r.quads[8].quad.source, Rect(5, 5 + 16, 4, 2));
    EXPECT_FALSE(Scale9Sprite::createWithSpriteFrameName("gld.none.png"));
    EXPECT_FALSE(Scale9Sprite::create("gld/none.png"));
}

} // namespace
