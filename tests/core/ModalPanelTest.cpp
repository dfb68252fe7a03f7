// The shared dialog base: the guard during the opening, one closing per dialog, the action on
// the way out, touches kept from what lies below, and a dialog still closable without its art.
#include "core/ModalPanel.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "core/QVDM.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

class Dialog : public ModalPanel {
  public:
    static eng::Ptr<Dialog> create(const char* frame, bool guarded) {
        return eng::initialized(new Dialog(frame, guarded));
    }
    // A closing tap: counts only when the base lets it.
    void tap() {
        if (beginClose()) closeWith([this](eng::Node* panel) {
            ++actions;
            actionArg = panel;
        });
    }
    int built = 0, actions = 0;
    eng::Node* actionArg = nullptr;

  private:
    Dialog(const char* frame, bool guarded) : ModalPanel(frame, {300, 200}, guarded) {}
    void buildContent() override { ++built; }
};

class ModalPanelTest : public ::testing::Test {
  protected:
    ModalPanelTest() {
        QVDM::resetInstance();
        widgettest::addFrame("dlg.001.png", 540, 360);
        scene = eng::Scene::create();
        below = TouchCatcher::create(0);
        scene->addChild(below);
        h.run(scene.get());
    }
    ~ModalPanelTest() override { QVDM::resetInstance(); }
    eng::Ptr<Dialog> show(const char* frame, bool guarded) {
        eng::Ptr<Dialog> d = Dialog::create(frame, guarded);
        scene->addChild(d, 290);
        h.stepFrames(1);
        return d;
    }
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TouchCatcher> below;
};

// Taps at given times after opening: whether the first tap counts.
TEST_F(ModalPanelTest, GuardedDialogsWaitForTheOpening) {
    const struct {
        bool guarded;
        float after;
        bool counts;
    } cases[] = {{true, 0.1f, false}, {true, ModalPanel::kOpenSeconds + 0.05f, true}, {false, 0.0f, true}};
    for (const auto& c : cases) {
        eng::Ptr<Dialog> d = show("dlg.001.png", c.guarded);
        h.advance(c.after);
        d->tap();
        h.stepFrames(1);
        EXPECT_EQ(d->actions, c.counts ? 1 : 0) << "guarded " << c.guarded << " after " << c.after;
        EXPECT_EQ(d->isClosing(), c.counts);
        d->removeFromParent();
    }
}

TEST_F(ModalPanelTest, ClosesOnceLoweredThenLeaves) {
    eng::Ptr<Dialog> d = show("dlg.001.png", true);
    EXPECT_EQ(d->built, 1);
    ASSERT_TRUE(d->panel());
    h.advance(ModalPanel::kOpenSeconds + 0.05f);
    EXPECT_FLOAT_EQ(d->panel()->getScale(), 1.0f);
    d->tap();
    d->tap(); // a second tap while closing is ignored
    EXPECT_EQ(d->getZOrder(), 288);
    h.stepFrames(1);
    EXPECT_EQ(d->actions, 1);
    EXPECT_EQ(d->actionArg, d->panel());
    EXPECT_TRUE(d->getParent());
    h.advance(ModalPanel::kCloseSeconds + 0.05f);
    EXPECT_FALSE(d->getParent());
    EXPECT_EQ(d->actions, 1);
    EXPECT_EQ(d->built, 1);
}

TEST_F(ModalPanelTest, SwallowsTouchesAndStaysClosableWithoutItsPicture) {
    eng::Ptr<Dialog> d = show("dlg.missing.png", false);
    ASSERT_TRUE(d->panel());
    EXPECT_EQ(d->panel()->getContentSize(), eng::Size(300, 200));
    h.tap(10, 10);
    EXPECT_EQ(below->began, 0);
    d->tap();
    h.advance(ModalPanel::kOpenSeconds + ModalPanel::kCloseSeconds);
    EXPECT_FALSE(d->getParent());
    h.tap(10, 10);
    EXPECT_EQ(below->began, 1);
}

} // namespace
