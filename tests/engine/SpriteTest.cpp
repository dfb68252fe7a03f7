// Sprites: creation that can fail, swapping pictures on a live sprite, texture rectangles, and
// what a sprite hands to the renderer.
#include <gtest/gtest.h>

#include "QuadRecorder.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

using namespace eng;

namespace {

// Checks how a sprite picks, swaps and draws its picture, against a small fixed stock of pictures.
// SetUp drops the shared singletons first, so nothing a previous test registered or changed, such
// as a texture filter, carries over; it then registers two loose pictures and one sheet, and cuts
// two frames from that sheet. The tests build sprites by file name, frame name or texture and read
// the state back, or draw into a QuadRecorder, which keeps the quads in drawing order.
class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        AssetCatalog& assets = AssetCatalog::getInstance();
        assets.addPicture("sys/003.png", 40, 30);
        assets.addPicture("sys/004.png", 10, 12);
        assets.addPicture("sys/001.png", 256, 256);
        Ptr<Texture> sheet = assets.getTexture("sys/001.png");
        // A trimmed frame: 20 x 10 shown inside 30 x 16, nudged right and down.
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create("", "sys/001.png", sheet,
                                                                           Rect(100, 50, 20, 10), false,
                                                                           Vec2(3, -1), Size(30, 16)),
                                                       "sys.002.png");
        // An untrimmed frame on the same sheet. Both frames share one texture, so a change to the
        // sheet reaches them both.
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(sheet.get(), Rect(0, 0, 8, 8)),
                                                       "sys.005.png");
    }
};

// Creation reports failure through an empty pointer, whether the name is unknown or the frame or
// texture passed in is null. Callers have to test the result before using it.
TEST_F(SpriteTest, CreationFailsOnAMissingFileOrFrame) {
    EXPECT_FALSE(Sprite::create("sys/999.png"));
    EXPECT_FALSE(Sprite::create("sys/999.png", Rect(0, 0, 4, 4)));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("sys.999.png"));
    EXPECT_FALSE(Sprite::createWithSpriteFrame(nullptr));
    EXPECT_FALSE(Sprite::createWithTexture(nullptr));
}

TEST_F(SpriteTest, ContentSizeAndShownPictureFollowWhatIsShown) {
    Ptr<Sprite> loose = Sprite::create("sys/003.png");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->getContentSize(), Size(40, 30));
    EXPECT_EQ(loose->shownPicture(), "sys/003.png");
    EXPECT_EQ(loose->getTextureRect(), Rect(0, 0, 40, 30));

    Ptr<Sprite> framed = Sprite::createWithSpriteFrameName("sys.002.png");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->getContentSize(), Size(30, 16)); // the untrimmed size
    // A framed sprite reports its frame's name and not the name of the sheet the frame was cut
    // from.
    EXPECT_EQ(framed->shownPicture(), "sys.002.png");
    // This compares pointers, so the frame has to use the very texture object the catalogue hands
    // out for that name, not a second one of the same picture.
    EXPECT_EQ(framed->getTexture(), AssetCatalog::getInstance().getTexture("sys/001.png").get());

    Ptr<Sprite> empty = Sprite::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->shownPicture(), "");
    empty->addChild(loose.get()); // an empty sprite is a container
    EXPECT_EQ(empty->getChildrenCount(), 1u);
}

TEST_F(SpriteTest, ATextureRectangleSetsTheSize) {
    Ptr<Sprite> cell = Sprite::create("sys/003.png", Rect(10, 0, 5, 7));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getContentSize(), Size(5, 7));
    // The new rectangle is measured from the picture's own corner, not from the earlier cell at
    // (10, 0), and reads back exactly as given. The content size follows it from 5 x 7 to 8 x 9,
    // while the picture's name stays the same.
    cell->setTextureRect(Rect(20, 10, 8, 9));
    EXPECT_EQ(cell->getContentSize(), Size(8, 9));
    EXPECT_EQ(cell->getTextureRect(), Rect(20, 10, 8, 9));
    EXPECT_EQ(cell->shownPicture(), "sys/003.png");
}

TEST_F(SpriteTest, SwappingKeepsTheOldPictureWhenTheNewOneIsMissing) {
    Ptr<Sprite> s = Sprite::create("sys/003.png");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->setTexture("sys/999.png"));
    EXPECT_FALSE(s->setSpriteFrame("sys.999.png"));
    // The casts choose the pointer overloads over the ones that take a name. A null pointer has to
    // leave the sprite as it was, just like the two failed lookups above, which is what the 40 x
    // 30 check below confirms.
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    s->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(s->shownPicture(), "sys/003.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30));

    // Swaps that succeed: file to frame to file, the size following each time.
    EXPECT_TRUE(s->setSpriteFrame("sys.002.png"));
    EXPECT_EQ(s->shownPicture(), "sys.002.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 16));
    EXPECT_TRUE(s->setTexture("sys/004.png"));
    EXPECT_EQ(s->shownPicture(), "sys/004.png");
    // Going back to a plain texture has to drop the frame as well. A frame left behind would still
    // describe the sheet while the sprite shows a loose picture.
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(10, 12));
}

TEST_F(SpriteTest, ACopyFromAnotherSpritesPictureSharesIt) {
    Ptr<Sprite> original = Sprite::create("sys/003.png");
    // Only the texture is passed on here, so the copy has to take both its size and its shown name
    // from the texture itself.
    Ptr<Sprite> copy = Sprite::createWithTexture(original->getTexture());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getTexture(), original->getTexture());
    EXPECT_EQ(copy->shownPicture(), "sys/003.png");
    EXPECT_EQ(copy->getContentSize(), Size(40, 30));
}

TEST_F(SpriteTest, APictureOutlivesTheCatalogue) {
    Ptr<Sprite> s = Sprite::create("sys/003.png");
    // Clearing both caches drops their references to the texture. The sprite has to hold its own,
    // or the next line would read a destroyed object.
    AssetCatalog::resetInstance();
    SpriteFrameCache::resetInstance();
    EXPECT_EQ(s->getTexture()->getName(), "sys/003.png");
}

TEST_F(SpriteTest, DrawSendsTheDisplayedStateToTheRenderer) {
    Ptr<Node> parent = Node::create();
    // The parent's opacity reaches its children only with cascading on. The sprite's own opacity
    // is never set, so the 128 expected in the quad has to come from the parent.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Ptr<Sprite> s = Sprite::create("sys/003.png");
    parent->addChild(s.get());
    s->setPosition(100, 200);
    s->setColor(Color3B(10, 20, 30));
    s->setBlendMode(BlendMode::Additive);
    s->setFlipY(true);

    QuadRecorder r;
    // The visit starts at the parent so that the sprite is drawn with its inherited opacity, which
    // a direct draw call on the sprite would not show.
    parent->visit(r);
    ASSERT_EQ(r.quads.size(), 1u);
    const QuadDraw& q = r.quads[0].quad;
    EXPECT_EQ(r.quads[0].texture, "sys/003.png");
    EXPECT_EQ(q.source, Rect(0, 0, 40, 30));
    EXPECT_EQ(q.size, Size(40, 30));
    EXPECT_EQ(q.opacity, 128);
    EXPECT_EQ(q.color, Color3B(10, 20, 30));
    EXPECT_EQ(q.blend, BlendMode::Additive);
    EXPECT_TRUE(q.flipY);
    EXPECT_FALSE(q.flipX);
    // A sprite is placed by its centre.
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The lower left corner is the position less half the size: 100 - 40 / 2 = 80 and 200 - 30 / 2
    // = 185.
    EXPECT_EQ(q.world.apply(q.offset), Vec2(80, 185));
}

TEST_F(SpriteTest, ATrimmedFrameSitsInsideItsUntrimmedBoxAndFlipsWithIt) {
    Ptr<Sprite> s = Sprite::createWithSpriteFrameName("sys.002.png");
    QuadRecorder r;
    s->draw(r);
    ASSERT_EQ(r.quads.size(), 1u);
    // Centred in 30 x 16 gives (5, 3); the frame's offset moves it by (3, -1).
    EXPECT_EQ(r.quads[0].quad.offset, Vec2(8, 2));
    EXPECT_EQ(r.quads[0].quad.source, Rect(100, 50, 20, 10));
    EXPECT_EQ(r.quads[0].texture, "sys/001.png");

    // Only x is mirrored, so the offset's y stays 2. The recorder keeps the earlier quad, which is
    // why the flipped one is at index 1.
    s->setFlipX(true);
    s->draw(r);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[1].quad.offset, Vec2(2, 2)); // mirrored: 30 - 8 - 20
}

// The picture's filter goes with every quad drawn from it, loose or from a sheet.
TEST_F(SpriteTest, AQuadCarriesItsPicturesFilter) {
    Ptr<Sprite> loose = Sprite::create("sys/003.png");
    Ptr<Sprite> frame = Sprite::createWithSpriteFrameName("sys.005.png");
    QuadRecorder r;
    loose->draw(r);
    frame->draw(r);
    // The filter is changed on the textures, after both sprites exist and have drawn once. Quads 0
    // and 1 keep the Linear they were recorded with, and quads 2 and 3 pick up Nearest, so a
    // sprite has to read the filter when it draws and not when it is created.
    AssetCatalog::getInstance().getTexture("sys/003.png")->setFilter(TextureFilter::Nearest);
    AssetCatalog::getInstance().getTexture("sys/001.png")->setFilter(TextureFilter::Nearest);
    loose->draw(r);
    frame->draw(r);
    ASSERT_EQ(r.quads.size(), 4u);
    EXPECT_EQ(r.quads[0].quad.filter, TextureFilter::Linear);
    EXPECT_EQ(r.quads[1].quad.filter, TextureFilter::Linear);
    EXPECT_EQ(r.quads[2].quad.filter, TextureFilter::Nearest);
    EXPECT_EQ(r.quads[3].quad.filter, TextureFilter::Nearest);
}

TEST_F(SpriteTest, AnEmptySpriteDrawsNothing) {
    QuadRecorder r;
    // The temporary pointer lives until the end of the statement, so the sprite outlasts its own
    // draw call.
    Sprite::create()->draw(r);
    EXPECT_TRUE(r.quads.empty());
}

} // namespace
