// Render textures tell the renderer where drawing goes; passes pair up even when misused.
#include <gtest/gtest.h>

#include <memory>

#include "QuadRecorder.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"

using namespace eng;

namespace {

// Checks which target passes a RenderTexture opens and closes on the renderer. Each test starts
// with a fresh Director and catalogue and installs a QuadRecorder, kept in renderer_ as well, so
// its events and quads can be read after drawing.
class RenderTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        AssetCatalog::resetInstance();
        renderer_ = std::make_shared<QuadRecorder>();
        director().setRenderer(renderer_);
    }
    std::shared_ptr<QuadRecorder> renderer_;
};

TEST_F(RenderTextureTest, NodesVisitedBetweenBeginAndEndGoIntoTheTarget) {
    // Registers the picture by name and size, so the sprite can be made without a file.
    AssetCatalog::getInstance().addPicture("mob/1.png", 4, 4);
    Ptr<RenderTexture> rt = RenderTexture::create(320, 240);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getContentSize(), Size(320, 240));
    Ptr<Sprite> s = Sprite::create("mob/1.png");

    rt->beginWithClear(Color4B(1, 2, 3, 4));
    EXPECT_TRUE(rt->isDrawing());
    // Visits with the Director's renderer, the same recorder that receives the pass calls, so the
    // quad and the events end up together.
    s->visit(director().getRenderer());
    rt->end();
    EXPECT_EQ(renderer_->events, (std::vector<std::string>{"begin+clear", "end"}));
    EXPECT_EQ(renderer_->lastSize, Size(320, 240));
    EXPECT_EQ(renderer_->lastClear, Color4B(1, 2, 3, 4));
    EXPECT_EQ(renderer_->quads.size(), 1u);
    EXPECT_EQ(rt->getPassCount(), 1u);
    EXPECT_FALSE(rt->isDrawing());
}

TEST_F(RenderTextureTest, PassesPairUpWhenMisused) {
    Ptr<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->end(); // nothing begun
    rt->begin();
    rt->begin();                    // already drawing
    rt->clear(Color4B(9, 9, 9, 9)); // inside a pass: restarts it cleared
    rt->end();
    rt->clear(Color4B(0, 0, 0, 255)); // outside: a pass of its own
    // The stray end and the second begin add nothing. The first clear adds "end" and
    // "begin+clear", and the last one a full pair.
    EXPECT_EQ(renderer_->events,
              (std::vector<std::string>{"begin", "end", "begin+clear", "end", "begin+clear", "end"}));
    EXPECT_EQ(rt->getClearColor(), Color4B(0, 0, 0, 255));

    // Destroyed while drawing, it ends its pass.
    rt->begin();
    rt.reset();
    EXPECT_EQ(renderer_->events.back(), "end");

    // A zero or negative side gives null instead of an empty target.
    EXPECT_FALSE(RenderTexture::create(0, 10));
    EXPECT_FALSE(RenderTexture::create(10, -1));
}

} // namespace
