// The plain scroll view: offset limits, the animated offset and what it tells its delegate, and
// the swallow switch that lets buttons inside the content take their own touches.
#include <gtest/gtest.h>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/ScrollView.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

class Counting : public ScrollViewDelegate {
  public:
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

// A 500 x 600 view at (70, 268), the size of the news popup's picture view.
class ScrollViewTest : public ::testing::Test {
  protected:
    void open(Size content) {
        view_ = ScrollView::create({500, 600});
        view_->setContentSize(content);
        view_->setPosition({70, 268});
        view_->setDelegate(&delegate_);
        scene_ = Scene::create();
        scene_->addChild(view_.get());
        h_.run(scene_.get());
    }
    test::Harness h_;
    Counting delegate_;
    Ptr<Scene> scene_;
    Ptr<ScrollView> view_;
};

TEST_F(ScrollViewTest, LimitsFollowTheContent) {
    struct Case {
        Size content;
        Vec2 min, max;
    };
    for (Case c : {Case{{500, 1600}, {0, -1000}, {0, 0}}, Case{{500, 200}, {0, 400}, {0, 400}},
                   Case{{800, 600}, {-300, 0}, {0, 0}}}) {
        open(c.content);
        EXPECT_EQ(view_->minContainerOffset(), c.min);
        EXPECT_EQ(view_->maxContainerOffset(), c.max);
        EXPECT_EQ(view_->getContentSize(), c.content);
        EXPECT_EQ(view_->getViewSize(), Size(500, 600));
        view_->setContentOffset({-5000, 5000});
        EXPECT_EQ(view_->getContentOffset(), Vec2(c.min.x, c.max.y)) << "clamped";
    }
}

TEST_F(ScrollViewTest, AnAnimatedOffsetEasesToItsTargetAndAFingerCatchesIt) {
    open({500, 1600});
    view_->setContentOffset({0, -1000}); // the top, as the news popup starts
    delegate_.scrolls = 0;
    view_->setContentOffset({0, -200}, true);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -1000)) << "moves from the next frame on";
    h_.stepFrames(3);
    float midway = view_->getContentOffset().y;
    EXPECT_GT(midway, -1000);
    EXPECT_LT(midway, -200);
    ASSERT_TRUE(h_.runUntil([&] { return !view_->isScrolling(); }, 30));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -200));
    EXPECT_GE(delegate_.scrolls, 3);

    view_->setContentOffset({0, -1000}, true);
    h_.stepFrames(2);
    h_.touchDown({300, 500});
    float caught = view_->getContentOffset().y;
    h_.stepFrames(20);
    EXPECT_EQ(view_->getContentOffset().y, caught);
    h_.touchUp({300, 500});
}

// A button inside the content at a later priority than the view.
class Button : public Node {
  public:
    int presses = 0;
    bool onTouchBegan(Touch&) override { return true; }
    void onTouchEnded(Touch&) override { ++presses; }
};

TEST_F(ScrollViewTest, WithoutSwallowingTheContentsHandlersSeeTheTouchToo) {
    open({500, 1600});
    view_->setTouchPriority(-111);
    Ptr<Button> button = makeRef<Button>();
    view_->getContainer()->addChild(button.get());
    button->registerTouch(-110, true);
    h_.tap({300, 500});
    EXPECT_EQ(button->presses, 0) << "a swallowing view keeps the touch";
    view_->setSwallowTouches(false);
    h_.tap({300, 500});
    EXPECT_EQ(button->presses, 1);
    EXPECT_FALSE(view_->isDragging());
}

} // namespace
