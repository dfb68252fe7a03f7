// The framed panel: its vertical opening and the header bar, which shows only with a value.
#include "core/InfoView.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

class InfoViewTest : public ::testing::Test {
  protected:
    InfoViewTest() {
        for (const char* f : {"sys.023.png", "sys.025.png", "sys.027.png"}) widgettest::addFrame(f, 600, 40);
        // Only one point high, because the panel stretches it to the height it needs.
        widgettest::addPicture("sys/024.png", 600, 1);
        scene = eng::Scene::create();
        h.run(scene.get());
    }
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(InfoViewTest, OpensVerticallyToItsHeight) {
    eng::Ptr<InfoView> view = InfoView::create(300, 0.4f);
    scene->addChild(view.get());
    h.stepFrames(1);
    EXPECT_LT(view->getScaleY(), 0.5f);
    // The panel is fully open by about half of the 0.4 s it was given.
    h.advance(0.2f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1);
    h.advance(0.2f);
    eng::Node* top = h.findPicture("sys.023.png");
    eng::Node* middle = h.findPicture("sys/024.png");
    eng::Node* bottom = h.findPicture("sys.025.png");
    ASSERT_TRUE(top && middle && bottom);
    // Each end piece stands half the height, 150, plus 18 from the middle, while the filling is
    // stretched to 302, two points more than the 300 asked for.
    EXPECT_FLOAT_EQ(top->getPositionY(), 18 + 150);
    EXPECT_FLOAT_EQ(bottom->getPositionY(), -18 - 150);
    EXPECT_FLOAT_EQ(middle->getScaleY(), 302);
    EXPECT_FLOAT_EQ(middle->getScaleX(), 1);

    // The defaults can be read without putting the panel on stage.
    eng::Ptr<InfoView> plain = InfoView::create();
    EXPECT_EQ(plain->height(), 210);
    EXPECT_FLOAT_EQ(plain->duration(), 0.2f);
}

TEST_F(InfoViewTest, HeaderBarOnlyWithAValue) {
    eng::Ptr<InfoView> bare = InfoView::create(100, 0.2f);
    bare->headerTitle = "費用";
    scene->addChild(bare.get());
    h.advance(0.2f);
    EXPECT_FALSE(bare->hasHeader());
    EXPECT_FALSE(h.findPicture("sys.027.png"));
    // A refresh stores the value but does not build a bar that was missing when the panel
    // appeared, so the text stays off the screen.
    bare->refreshHeader("費用", "500qv");
    EXPECT_EQ(bare->headerValue, "500qv");
    EXPECT_FALSE(h.hasText("500qv"));
    // The text searches below cover the scene, so this panel must be gone first.
    bare->removeFromParent();

    eng::Ptr<InfoView> priced = InfoView::create(100, 0.2f);
    priced->headerTitle = "費用";
    // The value has to be set before the panel is added, since that is when the bar is decided on.
    priced->headerValue = "1,000qv";
    scene->addChild(priced.get());
    h.advance(0.2f);
    EXPECT_TRUE(priced->hasHeader());
    EXPECT_TRUE(h.hasText("費用"));
    EXPECT_TRUE(h.hasText("1,000qv"));
    // An existing bar takes both new texts at once, and the old value disappears.
    priced->refreshHeader("所持", "2,000qv");
    EXPECT_TRUE(h.hasText("所持"));
    EXPECT_TRUE(h.hasText("2,000qv"));
    EXPECT_FALSE(h.hasText("1,000qv"));
}

} // namespace
