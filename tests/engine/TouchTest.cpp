// Touch dispatch: priority order, later-registered first among equals, swallowing, claims,
// changes during a dispatch, and finger ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Records what the touch dispatcher tells a set of handlers, in order, in this one shared log.
// Each Handler appends its name and the event, and the tests compare the whole list, so a missing,
// extra or misplaced call fails them. The fixture runs a fresh scene, add() puts handlers into it,
// and touches arrive through the harness or straight from the dispatcher where finger ids matter.
std::vector<std::string> gEvents;

class Handler : public Node {
  public:
    static Ptr<Handler> make(std::string name, bool claims = true) {
        Ptr<Handler> h = makeRef<Handler>();
        h->name = std::move(name);
        h->claims = claims;
        return h;
    }
    // The event is logged first, then the hook runs, still inside the dispatch, and only then is
    // the claim answered. A test can therefore change the registrations halfway through a round.
    bool onTouchBegan(Touch& t) override {
        gEvents.push_back(name + ":began" + std::to_string(t.id));
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch&) override { gEvents.push_back(name + ":moved"); }
    void onTouchEnded(Touch& t) override { gEvents.push_back(name + ":ended" + std::to_string(t.id)); }
    void onTouchCancelled(Touch&) override { gEvents.push_back(name + ":cancelled"); }
    std::string name;
    bool claims = true;
    std::function<void()> onBegan;
};

class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is global and outlives the fixture, so it has to be emptied before each test.
        gEvents.clear();
        scene_ = Scene::create();
        h_.run(scene_);
    }
    // Handlers register in the order of the add() calls, which decides who is asked first among
    // equal priorities.
    Ptr<Handler> add(std::string name, int priority, bool swallow, bool claims = true) {
        auto h = Handler::make(std::move(name), claims);
        scene_->addChild(h);
        h->registerTouch(priority, swallow);
        return h;
    }
    test::Harness h_;
    Ptr<Scene> scene_;
};

using Events = std::vector<std::string>;

TEST_F(TouchTest, LowerPriorityFirstAndLaterRegisteredFirstAmongEquals) {
    add("late0", 0, false);
    add("first", -10, false);
    add("later0", 0, false);
    h_.touchDown({1, 1});
    EXPECT_EQ(gEvents, (Events{"first:began0", "later0:began0", "late0:began0"}));
}

TEST_F(TouchTest, SwallowingClaimStopsTheRestAndOnlyClaimersFollow) {
    // This handler registers as swallowing but declines the touch. Swallowing counts only together
    // with a claim, so the taker is still asked, and the looker hears nothing of the move or the
    // lift.
    add("looker", -5, true, /*claims=*/false);
    add("taker", 0, true);
    add("never", 5, false);
    h_.touchDown({1, 1});
    h_.touchMove({2, 2});
    h_.touchUp({2, 2});
    EXPECT_EQ(gEvents, (Events{"looker:began0", "taker:began0", "taker:moved", "taker:ended0"}));
}

TEST_F(TouchTest, NonSwallowingClaimsShareTheTouch) {
    add("a", 0, false);
    add("b", 1, false);
    h_.touchDown({1, 1});
    h_.touchUp({1, 1});
    EXPECT_EQ(gEvents, (Events{"a:began0", "b:began0", "a:ended0", "b:ended0"}));
}

TEST_F(TouchTest, ChangesDuringADispatchTakeEffectAfterIt) {
    auto a = add("a", 0, false);
    auto b = add("b", 1, false);
    Ptr<Handler> added;
    // Handler b has not been reached yet when it is unregistered, so it must be skipped in this
    // same round. The new handler would come after a by priority, yet it waits for the next touch.
    a->onBegan = [&] {
        b->unregisterTouch();         // removed now: not asked again
        added = add("new", 2, false); // registered after this dispatch
    };
    h_.touchDown({1, 1});
    h_.touchUp({1, 1});
    EXPECT_EQ(gEvents, (Events{"a:began0", "a:ended0"}));
    gEvents.clear();
    // Without this the second touch would run the hook again and register yet another handler.
    a->onBegan = nullptr;
    h_.touchDown({1, 1});
    EXPECT_EQ(gEvents, (Events{"a:began0", "new:began0"}));
}

TEST_F(TouchTest, ChangingPriorityReRegisters) {
    auto a = add("a", 0, false);
    add("b", 0, false);
    // The priority does not change in value, but setting it still registers the handler anew.
    // Without the call b, added later, would be asked first.
    a->setTouchPriority(0); // now the later of the two
    h_.touchDown({1, 1});
    EXPECT_EQ(gEvents, (Events{"a:began0", "b:began0"}));
}

TEST_F(TouchTest, FingerIdsTakeTheLowestFreeNumber) {
    add("a", 0, false);
    auto& d = director().getTouchDispatcher();
    d.touchBegan(100, {0, 0});
    d.touchBegan(200, {0, 0});
    // Lifting finger 100 frees number 0 while finger 200 still holds 1, so finger 300 becomes 0
    // and not 2.
    d.touchEnded(100, {0, 0});
    d.touchBegan(300, {0, 0});
    EXPECT_EQ(gEvents, (Events{"a:began0", "a:began1", "a:ended0", "a:began0"}));
}

TEST_F(TouchTest, HandlerRemovedWithItsNodeGetsNothingMore) {
    auto a = add("a", 0, true);
    h_.touchDown({1, 1});
    // The local pointer keeps the node alive, so the silence afterwards comes from its removal
    // from the scene and not from its destruction. Not even a cancel is sent.
    a->removeFromParent();
    h_.touchUp({1, 1});
    EXPECT_EQ(gEvents, (Events{"a:began0"}));
}

TEST_F(TouchTest, TransitionsBlockTouchesAndEndOnTime) {
    add("old", 0, false);
    auto next = Scene::create();
    auto onNew = Handler::make("new");
    next->addChild(onNew);
    // The new handler is registered before its scene is running, and it still has to stay silent
    // until the transition is over.
    onNew->registerTouch(0, false);
    director().replaceScene(TransitionCrossFade::create(0.3f, next));
    h_.stepFrames(1);
    ASSERT_TRUE(director().isInTransition());
    h_.touchDown({1, 1});
    h_.touchUp({1, 1});
    EXPECT_TRUE(gEvents.empty());

    // 0.3 s is 18 frames; the first of them was the switch frame.
    h_.stepFrames(17);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), next.get());
    h_.touchDown({1, 1});
    EXPECT_EQ(gEvents, (Events{"new:began0"}));
}

} // namespace
