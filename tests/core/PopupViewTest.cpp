// The popup base: opening, the 0.2 s during which its buttons do nothing, the delegate's veto,
// the closing sounds per button type and the touches it swallows.
#include "core/PopupView.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

// Stands in for the popup's owner. It refuses by default, so a test must set allow to true before
// a tap can close the popup; asked counts refused taps too.
class Veto : public PopupViewDelegate {
  public:
    bool tapPopupButton() override {
        ++asked;
        return allow;
    }
    bool allow = false;
    int asked = 0;
};

// Counts each onClose and then hands on to the base, so the real closing still runs and a test can
// check both the count and the removal from the scene.
class CountingPopup : public PopupView {
  public:
    static eng::Ptr<CountingPopup> create() {
        eng::Ptr<CountingPopup> p(new CountingPopup());
        return p->init() ? p : nullptr;
    }
    void onClose() override {
        ++closes;
        PopupView::onClose();
    }
    int closes = 0;
};

// A popup with a look of its own whose content is one label, added when the frame has opened.
class NoticePopup : public PopupView {
  public:
    static eng::Ptr<NoticePopup> create() { return eng::initialized(new NoticePopup()); }

  private:
    NoticePopup() : PopupView({.title = "お知らせ", .height = 300, .buttonType = 2, .touchPriority = -150}) {}
    void onOpened() override {
        addChild(QV::MakeLabel("本文", 30, QV::cp(0, 0), {80, 80, 80}, 1), kContentDepth);
    }
};

// Registers the pictures before any popup is built, then runs a scene whose only child is a touch
// catcher at priority 0. A touch the popup lets through shows up in below->began.
class PopupViewTest : public ::testing::Test {
  protected:
    PopupViewTest() {
        // Types 0 and 1 draw their buttons from sheet frames, type 2 from single picture files, so
        // both sources have to be filled.
        for (const char* f : {"sys.040.png", "sys.042.png"}) widgettest::addFrame(f, 560, 90);
        for (const char* f : {"sys.043.png", "sys.043_o.png", "sys.044.png", "sys.044_o.png"})
            widgettest::addFrame(f, 240, 80);
        widgettest::addPicture("sys/041.png", 560, 1);
        widgettest::addPicture("sys/122.png", 240, 80);
        widgettest::addPicture("sys/123.png", 240, 80);
        scene = eng::Scene::create();
        below = TouchCatcher::create(0);
        scene->addChild(below.get());
        h.run(scene.get());
    }

    // Type and delegate are set before the popup joins the scene, so it opens with them in place.
    // The sounds are cleared just before that, which leaves the opening sound as the first one
    // recorded.
    eng::Ptr<CountingPopup> open(int buttonType, PopupViewDelegate* delegate = nullptr) {
        eng::Ptr<CountingPopup> p = CountingPopup::create();
        p->buttonType = buttonType;
        p->delegate = delegate;
        h.audio().clear();
        scene->addChild(p.get(), 120);
        return p;
    }
    // Taps the centre of the popup's button showing `picture` as it stands now.
    bool tapButton(const char* picture) { return h.tapPicture(picture); }
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }

    // Declared first and therefore destroyed last: the scene and the catcher are released while
    // the harness still exists.
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TouchCatcher> below;
};

TEST_F(PopupViewTest, OpensWithItsPartsInPlace) {
    eng::Ptr<CountingPopup> p = open(1);
    h.stepFrames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"se/window_open.ogg"});
    // Longer than the 0.2 s opening, so the positions checked below are the final ones.
    h.advance(0.25f);
    ASSERT_TRUE(p->getChildByTag(PopupView::kDimTag));
    EXPECT_EQ(p->getChildByTag(PopupView::kDimTag)->getOpacity(), 90);
    eng::Node* frame = p->getChildByTag(PopupView::kFrameTag);
    ASSERT_TRUE(frame);
    eng::Node* top = frame->getChildByTag(PopupView::kTopCapTag);
    ASSERT_TRUE(top);
    // The top cap sits 45 above half the popup's height. Here the half is 250, for a height of
    // 500; a height of 300 would give 45 + 150 = 195.
    const eng::Vec2 expected = QV::cp(0, 45 + 250);
    EXPECT_NEAR(top->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(top->getPositionY(), expected.y, 0.01);
    EXPECT_FALSE(top->getChildByTag(PopupView::kTitleTag)); // no title, no label
    eng::Node* button = h.findPicture("sys.044.png");
    ASSERT_TRUE(button);
    // The button mirrors this below the frame: 47 under the lower edge, at -47 - 250 = -297.
    EXPECT_NEAR(button->getPositionY(), QV::cp(0, -47 - 250).y, 0.01);
    EXPECT_EQ(button->getZOrder(), PopupView::kButtonDepth);

    p->changeTitle("称号");
    eng::Node* label = top->getChildByTag(PopupView::kTitleTag);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->shownText(), "称号");
    // changeTitle on an open popup creates the missing label but does not write the title field.
    EXPECT_TRUE(p->title.empty());
}

TEST_F(PopupViewTest, ButtonsDoNothingDuringTheOpening) {
    eng::Ptr<CountingPopup> p = open(1);
    h.advance(0.1f);
    // True here says only that the picture was there to tap; the unchanged close count shows that
    // the popup ignored it.
    ASSERT_TRUE(tapButton("sys.044.png"));
    EXPECT_EQ(p->closes, 0);
    EXPECT_TRUE(p->getParent());
    h.advance(0.15f);
    EXPECT_TRUE(p->isEnabled());
    ASSERT_TRUE(tapButton("sys.044.png"));
    // onClose runs with the tap itself, while the popup leaves its parent only after the closing
    // has played, hence the wait before the next check.
    EXPECT_EQ(p->closes, 1);
    h.advance(0.35f);
    EXPECT_FALSE(p->getParent());
}

TEST_F(PopupViewTest, ClosingSoundsPerButtonType) {
    struct Case {
        int type;
        const char* button;
        const char* effect;
    };
    const Case cases[] = {{0, "sys.043.png", "se/SE008.ogg"},
                          {1, "sys.044.png", "se/SE010.ogg"},
                          {2, "sys/122.png", "se/SE010.ogg"},
                          {2, "sys/123.png", "se/SE010.ogg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::Ptr<CountingPopup> p = open(c.type);
        h.advance(0.25f);
        // Drops the opening sound, so the list compared below holds just the closing sound
        // followed by the button's own.
        h.audio().clear();
        ASSERT_TRUE(tapButton(c.button));
        EXPECT_EQ(p->closes, 1);
        EXPECT_EQ(effects(), (std::vector<std::string>{"se/window_close.ogg", c.effect}));
        // The popup must be gone before the next case opens, or its button could be found in place
        // of the new one.
        h.advance(0.35f);
        EXPECT_FALSE(p->getParent());
    }
}

TEST_F(PopupViewTest, ASecondTapWhileClosingDoesNothing) {
    eng::Ptr<CountingPopup> p = open(0);
    h.advance(0.25f);
    h.audio().clear();
    eng::Node* button = h.findPicture("sys.043.png");
    ASSERT_TRUE(button);
    // The spot is taken once, before the first tap, so both taps land on the same point whatever
    // the closing does to the button.
    const eng::Vec2 at = eng::test::Harness::worldCenter(button);
    h.tap(at);
    h.tap(at);
    EXPECT_EQ(p->closes, 1);
    // One closing makes two sounds, the window's and the button's; a second one would make four.
    EXPECT_EQ(h.audio().count("playEffect"), 2u);
}

TEST_F(PopupViewTest, TheDelegateCanKeepThePopupOpenForBothButtons) {
    Veto veto;
    eng::Ptr<CountingPopup> p = open(2, &veto);
    h.advance(0.25f);
    ASSERT_TRUE(tapButton("sys/122.png"));
    ASSERT_TRUE(tapButton("sys/123.png")); // the default OK is the close button, veto included
    EXPECT_EQ(veto.asked, 2);
    EXPECT_EQ(p->closes, 0);
    // A refusal leaves the popup enabled, which is why the third tap can still close it.
    EXPECT_TRUE(p->isEnabled());
    veto.allow = true;
    ASSERT_TRUE(tapButton("sys/123.png"));
    EXPECT_EQ(p->closes, 1);
}

TEST_F(PopupViewTest, SwallowsEveryTouchUntilItHasGone) {
    eng::Ptr<CountingPopup> p = open(1);
    h.tap(20, 20); // opening
    h.advance(0.25f);
    h.tap(20, 20); // open
    ASSERT_TRUE(tapButton("sys.044.png"));
    h.advance(0.1f);
    h.tap(20, 20); // closing
    EXPECT_EQ(below->began, 0);
    h.advance(0.3f);
    EXPECT_FALSE(p->getParent());
    // The same point now reaches the catcher, which shows that the zero above came from the popup
    // and not from a catcher that hears nothing.
    h.tap(20, 20);
    EXPECT_EQ(below->began, 1);
}

TEST_F(PopupViewTest, ButtonsTakeTouchesBeforeThePopupAtOneLessPriority) {
    eng::Ptr<CountingPopup> p = CountingPopup::create();
    // Set before the popup is added, so that it is registered with this value; its button then
    // gets -200 - 1 = -201.
    p->touchPriority = -200;
    scene->addChild(p.get());
    h.stepFrames(1);
    auto& touches = eng::director().getTouchDispatcher();
    EXPECT_EQ(touches.priorityOf(p.get()), -200);
    eng::Node* button = h.findPicture("sys.044.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(touches.priorityOf(button), -201);
}

// Without its button pictures a popup is still closed (or answered) by a touch where each
// button stands, and then lets touches through again.
TEST_F(PopupViewTest, ATouchWhereAButtonStandsAnswersItWithoutItsPicture) {
    // Emptying the sheet frames takes the buttons of types 0 and 1; withholding the two files
    // takes those of type 2.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    for (const char* f : {"sys/122.png", "sys/123.png"}) eng::AssetCatalog::getInstance().withholdPicture(f);
    const struct {
        int buttonType;
        float x;
        int closes;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, -133, 1}, {2, 133, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttonType) + " at " + std::to_string(c.x));
        eng::Ptr<CountingPopup> p = open(c.buttonType);
        h.advance(0.35f);
        h.tap(QV::cp(c.x, -47) + eng::Vec2(0, -(p->popupHeight / 2)));
        h.advance(0.4f);
        EXPECT_EQ(p->closes, c.closes);
        EXPECT_FALSE(p->getParent());
    }
    // Only the difference counts, so taps from the loop cannot disturb this check.
    const int before = below->began;
    h.tap(20, 20);
    EXPECT_EQ(below->began, before + 1);
}

// The look given at construction is drawn; the content comes once the frame has opened, and
// only once: leaving and entering the scene again does not build it twice.
TEST_F(PopupViewTest, ALookOfItsOwnAndContentOnceOpened) {
    eng::Ptr<NoticePopup> p = NoticePopup::create();
    ASSERT_TRUE(p);
    scene->addChild(p, 120);
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("お知らせ"));
    EXPECT_TRUE(h.findPicture("sys/122.png"));
    EXPECT_TRUE(h.findPicture("sys/123.png"));
    EXPECT_EQ(p->touchPriority, -150);
    h.advance(0.1f);
    EXPECT_FALSE(h.hasText("本文")) << "not before the frame has opened";
    // 0.1 s is still within the opening and the further 0.15 s passes its end, so the label must
    // appear between the two checks.
    h.advance(0.15f);
    EXPECT_TRUE(h.hasText("本文"));
    eng::Node* top = p->getChildByTag(PopupView::kFrameTag)->getChildByTag(PopupView::kTopCapTag);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->getPositionY(), QV::cp(0, 45 + 150).y, 0.01) << "the frame's height";

    // p keeps the popup alive while it has no parent. The 0.5 s after adding it again would be
    // enough for a second opening to add its label.
    p->removeFromParent();
    scene->addChild(p, 120);
    h.advance(0.5f);
    int bodies = 0;
    // Each match adds 1, so content built twice would give 2.
    for (const std::string& text : h.visibleTexts()) bodies += text == "本文";
    EXPECT_EQ(bodies, 1);
}

} // namespace
