// The shared dialog base: the guard during the opening, one closing per dialog, the action on
// the way out, touches kept from what lies below, and a dialog still closable without its art.
#include "core/ModalPanel.h"

#include <gtest/gtest.h>

#include "core/SpriteMenuAtlas.h"

#include "WidgetTestKit.h"
#include "core/QVDM.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

class Dialog : public ModalPanel {
  public:
    // `button`: the close button's frame; a missing one leaves a blank button where it stands.
    static eng::Ptr<Dialog> create(const char* frame, bool guarded, const char* buttonFrame = "dlg.002.png") {
        return eng::initialized(new Dialog(frame, guarded, buttonFrame));
    }
    // A closing tap: counts only when the base lets it.
    void tap() {
        if (beginClose())
            closeWith([this](eng::Node* panel) {
                ++actions;
                actionArg = panel;
            });
    }
    int built = 0, actions = 0;
    eng::Node* actionArg = nullptr;
    eng::Node* button = nullptr;

  private:
    Dialog(const char* frame, bool guarded, const char* buttonFrame)
        : ModalPanel(frame, {300, 200}, guarded), buttonFrame_(buttonFrame) {}
    void buildContent() override {
        ++built;
        eng::Ptr<SpriteMenuAtlas> b = SpriteMenuAtlas::createOrBlank(
            buttonFrame_, buttonFrame_, {200, 80}, [this](eng::Node*) { tap(); }, kButtonPriority);
        b->setPosition(150, 40);
        panel()->addChild(b.get(), 2);
        b->innerPosition();
        button = b.get();
    }
    const char* buttonFrame_;
};

class ModalPanelTest : public ::testing::Test {
  protected:
    ModalPanelTest() {
        widgettest::addFrame("dlg.001.png", 540, 360);
        widgettest::addFrame("dlg.002.png", 200, 80);
        scene = eng::Scene::create();
        below = TouchCatcher::create(0);
        scene->addChild(below);
        h.run(scene.get());
    }
    eng::Ptr<Dialog> show(const char* frame, bool guarded, const char* buttonFrame = "dlg.002.png") {
        eng::Ptr<Dialog> d = Dialog::create(frame, guarded, buttonFrame);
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

// Neither the panel's frame nor its button's: a touch where the button stands still answers it.
TEST_F(ModalPanelTest, SwallowsTouchesAndStaysClosableWithoutItsPicture) {
    eng::Ptr<Dialog> d = show("dlg.missing.png", false, "dlg.missing_button.png");
    ASSERT_TRUE(d->panel());
    EXPECT_EQ(d->panel()->getContentSize(), eng::Size(300, 200));
    h.tap(10, 10);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(d->actions, 0);
    h.advance(ModalPanel::kOpenSeconds);
    ASSERT_TRUE(d->button);
    h.tap(eng::test::Harness::worldCenter(d->button));
    h.stepFrames(1);
    EXPECT_EQ(d->actions, 1);
    h.advance(ModalPanel::kCloseSeconds + 0.05f);
    EXPECT_FALSE(d->getParent());
    h.tap(10, 10);
    EXPECT_EQ(below->began, 1);
}

} // namespace
