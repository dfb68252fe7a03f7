// The item-received dialog: its opening timeline (OK ignored for 0.3 s, rays and icon growing in
// after 0.25 s), the rarity stars, the single callback before the panel shrinks, and the parts
// left out when no icon can be made.
#include "core/GetitemView.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/SmokeObject.h"
#include "eng/Json.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/Harness.h"

namespace {

// Registers the art before any dialog is built, because a view looks up its pictures while it is
// being made. The icon picture it2/50.png goes with the item JSON `"i":50` used below, and nothing
// is registered for item 51. The scene is already running when a test adds its dialog.
class GetitemViewTest : public ::testing::Test {
  protected:
    GetitemViewTest() {
        widgettest::addPicture("itm/090.png", 540, 400);
        widgettest::addPicture("itm/004.png", 40, 40);
        widgettest::addPicture("itm/091.png", 30, 30);
        widgettest::addPicture("it2/50.png", 100, 100);
        widgettest::addFrame("itm.007.2.png", 200, 200);
        widgettest::addFrame("sys.010.png", 200, 80);
        widgettest::addFrame("sys.010_o.png", 200, 80);
        scene = eng::Scene::create();
        h.run(scene.get());
    }

    // Builds the item and the view from `json`, adds the view at dialog depth and steps one frame,
    // so the times a test advances later come on top of that frame. The parsed document ends with
    // this call while the view lives on.
    eng::Ptr<GetitemView> show(const char* json, GetitemView::Callback callback = nullptr) {
        eng::JsonDocument doc;
        EXPECT_TRUE(doc.parse(json));
        eng::Ptr<QVItemD> item = QVItemD::create(doc.root());
        eng::Ptr<GetitemView> view = GetitemView::create(item.get(), std::move(callback));
        scene->addChild(view.get(), AlertView::kDialogDepth);
        h.stepFrames(1);
        return view;
    }
    // The panel's children showing `picture`, in depth order.
    static std::vector<eng::Node*> parts(GetitemView* view, std::string_view picture) {
        std::vector<eng::Node*> out;
        // A part that was left out gives an empty vector, so callers use `.at(0)` to fail with an
        // exception instead of reading past the end.
        for (eng::Node* n : view->panel()->getChildren())
            if (n->shownPicture() == picture) out.push_back(n);
        return out;
    }
    // The result says only that the OK picture was found and tapped, not that the dialog accepted
    // the tap. The extra frame lets a callback queued by the button run before the caller checks
    // it.
    bool tapOk() {
        bool found = h.tapPicture("sys.010.png");
        h.stepFrames(1);
        return found;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(GetitemViewTest, OpeningTimeline) {
    int calls = 0;
    eng::Ptr<GetitemView> view =
        show(R"({"t":2,"i":50,"n":"時の砂時計","r":3})", [&](eng::Node*) { ++calls; });
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE026.ogg"});
    eng::Node* rays = parts(view.get(), "itm.007.2.png").at(0);
    eng::Node* icon = parts(view.get(), "it2/50.png").at(0);
    EXPECT_EQ(rays->getPosition(), eng::Vec2(55, 185));
    EXPECT_EQ(icon->getPosition(), eng::Vec2(55, 185));
    EXPECT_TRUE(h.hasText("時の砂時計"));

    // The clock stands at 0.2 s and a frame or so, before the growth starts at 0.25 s, so both
    // scales are still exactly 0. The next 0.1 s passes the 0.3 s guard, another 0.1 s finds the
    // rays full size, and 0.2 s more the icon.
    h.advance(0.2f);
    EXPECT_EQ(rays->getScale(), 0);
    EXPECT_EQ(icon->getScale(), 0);
    ASSERT_TRUE(tapOk()); // still opening
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(view->isEnabled());

    h.advance(0.1f);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FLOAT_EQ(view->panel()->getScale(), 1);
    h.advance(0.1f);
    EXPECT_FLOAT_EQ(rays->getScale(), 1);
    h.advance(0.2f);
    EXPECT_FLOAT_EQ(icon->getScale(), 1);
    EXPECT_GT(rays->getRotation(), 0); // turning
}

TEST_F(GetitemViewTest, StarsFollowTheRarity) {
    struct Case {
        const char* json;
        int coloured;
    };
    // A missing `r` counts as rarity 1, while an explicit 0 colours no star: no number from 1 to 7
    // is at or below 0.
    const Case cases[] = {
        {R"({"t":2,"i":50})", 1}, {R"({"t":2,"i":50,"r":7})", 7}, {R"({"t":2,"i":50,"r":0})", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::Ptr<GetitemView> view = show(c.json);
        std::vector<eng::Node*> stars = parts(view.get(), "itm/004.png");
        ASSERT_EQ(stars.size(), 7u);
        const eng::Color3B grey = QV::getRareColor(0);
        for (eng::Node* star : stars) {
            // Stars are numbered from right to left, 45 points apart: x 491 gives 1, x 446 gives 2
            // and x 221 gives (491 - 221) / 45 + 1 = 7.
            int number = static_cast<int>((491 - star->getPositionX()) / 45) + 1;
            EXPECT_EQ(star->getPositionY(), 265);
            // The coloured stars share the one colour of the whole rarity, not a colour for their
            // own number.
            EXPECT_EQ(star->getColor(), number <= c.coloured ? QV::getRareColor(c.coloured) : grey) << number;
        }
        view->removeFromParent();
    }
}

TEST_F(GetitemViewTest, OkRunsTheCallbackOnceBeforeThePanelShrinks) {
    int calls = 0;
    // Starts at a value no shown panel has, so a callback that did not run cannot pass for one at
    // full scale.
    float scaleAtCall = -1;
    eng::Ptr<GetitemView> view = show(R"({"t":2,"i":50})", [&](eng::Node* panel) {
        ++calls;
        scaleAtCall = panel->getScale();
    });
    h.advance(0.35f);
    // Drops the opening sound, so that the list checked below holds only what the closing plays.
    h.audio().clear();
    ASSERT_TRUE(tapOk());
    // The tap still finds the button, which stays in the tree while the panel shrinks, yet the
    // count must remain 1.
    ASSERT_TRUE(tapOk()); // during the closing
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(scaleAtCall, 1);
    EXPECT_EQ(h.audio().files("playEffect"),
              (std::vector<std::string>{"se/SE010.ogg", "se/window_close.ogg"}));
    EXPECT_EQ(view->getZOrder(), AlertView::kDialogDepth - 2);
    h.advance(0.12f);
    EXPECT_FALSE(view->getParent());
}

TEST_F(GetitemViewTest, WithoutAnIconTheNameStarsAndSparklesAreLeftOut) {
    // Empties the catalog and puts back the panel and star pictures, so the stars are missing
    // because of the icon and not for lack of their own art.
    eng::AssetCatalog::resetInstance();
    widgettest::addPicture("itm/090.png", 540, 400);
    widgettest::addPicture("itm/004.png", 40, 40);
    eng::Ptr<GetitemView> view = show(R"({"t":2,"i":51,"n":"時空の砂時計","r":4})");
    EXPECT_TRUE(parts(view.get(), "itm/004.png").empty());
    EXPECT_FALSE(h.hasText("時空の砂時計"));
    for (eng::Node* n : view->panel()->getChildren()) EXPECT_FALSE(dynamic_cast<SmokeObject*>(n));
    EXPECT_TRUE(h.findPicture("sys.010.png"));
}

TEST_F(GetitemViewTest, AReplyItemObjectMakesTheDialog) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"item":{"t":2,"i":50,"n":"時の砂時計"}})"));
    eng::Ptr<GetitemView> view = GetitemView::create(doc.root()["item"]);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->item()->n, "時の砂時計");
    // A key that is absent from the reply gives a null view, which callers have to check.
    EXPECT_FALSE(GetitemView::create(doc.root()["none"]));
}

// Without the OK button's frame a touch where it stands still closes the dialog.
TEST_F(GetitemViewTest, ATouchWhereOkStandsClosesItWithoutTheButtonsPicture) {
    // The frames go before the dialog is built, so its button is made without them.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    int calls = 0;
    eng::Ptr<GetitemView> view =
        show(R"({"t":2,"i":50,"n":"時の砂時計","r":3})", [&](eng::Node*) { ++calls; });
    h.advance(0.35f);
    // With no picture to search for, the touch is given in the panel's own coordinates, halfway
    // across its 540 points, and converted to the screen.
    h.tap(view->panel()->convertToWorldSpace({270, 58}));
    h.advance(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(view->getParent());
}

} // namespace
