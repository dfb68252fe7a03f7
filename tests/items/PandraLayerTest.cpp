// The box-opening presentation: its timing, the dialogs one after another, what ends it, and that
// nothing below it can be touched.
#include "items/PandraLayer.h"

#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "core/GetitemView.h"
#include "eng/RecordingAudio.h"
#include "hub/Navigator.h"

namespace {

using namespace itemtest;

// Plays the presentation over a box and checks it by the clock. play() hands over the detail and
// the items before the layer joins the hub, then takes the detail away, so each test also shows
// that the layer manages without it on screen.
class PandraLayerTest : public ::testing::Test, protected ItemFixture {
  protected:
    // A presentation started from a detail (or none) with `gets` as the reply's "get".
    PandraLayer* play(bool fromDetail, const std::string& gets) {
        openBox();
        ItemDetail* d = fromDetail
                            ? openDetail(QVDM::sharedDM()->itemS->find(21), R"({"t":2,"i":21,"st":1,"c":5})")
                            : nullptr;
        eng::Ptr<PandraLayer> p = PandraLayer::create();
        p->setDetail(d);
        eng::JsonDocument doc = parsed(gets);
        p->setGets(doc.root());
        hub->addChild(p.get(), ItemDetail::kPresentationDepth);
        if (d) d->removeFromParent(); // the detail may close at once
        h.stepFrames(1);
        // The local pointer ends here and the hub keeps the layer; a test that looks at it after
        // its end must hold its own eng::Ptr.
        return p.get();
    }
    GetitemView* shownDialog() const { return childOf<GetitemView>(hub); }
    // Taps OK of the shown item dialog once its opening has ended.
    void ok() {
        h.advance(0.4f);
        // The OK button may carry one of three pictures; the chain stops at the first one that
        // takes the tap.
        ASSERT_TRUE(h.tapPicture("sys.010.png") || h.tapPicture("sys.011.png") ||
                    h.tapPicture("sys.009.png"));
        h.advance(0.4f);
    }
};

TEST_F(PandraLayerTest, WithoutItemsTheBoxOpensAndGoesAt2Point4Seconds) {
    // A "get" that is a single object instead of an array counts as no items, just like the empty
    // array.
    for (const char* gets : {"[]", R"({"t":1,"i":11,"n":"石"})"}) {
        SCOPED_TRACE(gets);
        hub = nullptr;
        PandraLayer* p = play(true, gets);
        eng::Ptr<PandraLayer> keep(p);
        // The two steps stand on either side of the end: still running at 2.3 s, gone at 2.45 s.
        h.advance(2.3f);
        EXPECT_TRUE(p->isRunning());
        h.advance(0.15f);
        EXPECT_FALSE(p->isRunning());
        EXPECT_FALSE(shownDialog());
    }
    hub = nullptr;
    // Without a detail even a valid item brings up no dialog, and the layer ends as if it had
    // none.
    eng::Ptr<PandraLayer> alone(play(false, R"([{"t":1,"i":11}])"));
    h.advance(2.5f);
    EXPECT_FALSE(alone->isRunning()); // nobody to hand the items to
    EXPECT_FALSE(shownDialog());
}

TEST_F(PandraLayerTest, ItemsFollowOneAnotherInOrderAfterEachOk) {
    PandraLayer* p =
        play(true, R"([{"t":1,"i":11,"n":"一"},{"t":1,"i":12,"n":"二"},{"t":2,"i":21,"n":"三"}])");
    eng::Ptr<PandraLayer> keep(p);
    // Drops the sounds made while the box and the detail opened, so the last two entries belong to
    // the presentation.
    h.audio().clear();
    h.advance(1.1f);
    const std::vector<std::string> played = h.audio().files("playEffect");
    ASSERT_GE(played.size(), 2u);
    EXPECT_NE(played[played.size() - 2].find("SE024"), std::string::npos);
    EXPECT_NE(played.back().find("SE025"), std::string::npos);
    // 1.1 + 1.35 = 2.45 s, just past the opening, when the first dialog must be up.
    h.advance(1.35f);
    for (const char* name : {"一", "二", "三"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(shownDialog());
        EXPECT_EQ(shownDialog()->item()->n, name);
        EXPECT_TRUE(p->isRunning());
        ok();
    }
    // Only the OK of the last dialog ends the layer; before each of the three it was still
    // running.
    EXPECT_FALSE(p->isRunning());
}

TEST_F(PandraLayerTest, TapsReachNothingBelow) {
    PandraLayer* p = play(true, "[]");
    eng::Ptr<PandraLayer> keep(p);
    // Moves off the special tab first, so that a tap getting through to its button would show as a
    // changed tab.
    box->goItemC();
    h.advance(0.3f);
    const int tab = box->currentTab();
    h.tap(QV::cpT(-240, 321)); // the special tab's button
    h.stepFrames(2);
    EXPECT_EQ(box->currentTab(), tab);
    EXPECT_TRUE(p->isRunning());
}

} // namespace

namespace {

using namespace itemtest;

class PandraAloneTest : public ::testing::Test, protected ItemFixture {};

TEST_F(PandraAloneTest, AScreenWithoutAHubBuildsItByIdAndItEndsByItself) {
    // A bare scene stands in for the hub, and the layer gets neither detail nor items; it must
    // still end between 2.3 and 2.5 s.
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    h.run(scene.get());
    eng::Ptr<eng::Node> layer = Navigator::create(ScreenId::PandraLayer);
    ASSERT_TRUE(dynamic_cast<PandraLayer*>(layer.get()));
    scene->addChild(layer.get(), 285);
    h.advance(2.3f);
    EXPECT_TRUE(layer->isRunning());
    h.advance(0.2f);
    EXPECT_FALSE(layer->isRunning());
}

} // namespace
