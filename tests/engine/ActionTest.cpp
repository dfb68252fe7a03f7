// Actions on the frame loop: exact end states at 1/60 s frames, instants firing in order at their frame,
// nesting of sequences, spawns, repeats and eases, and the lifetime rules of the action manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/testing/AllocationCounter.h"

namespace eng {
void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
void PrintTo(const Color3B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
} // namespace eng

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        scene_ = Scene::create();
        director().runWithScene(scene_.get());
        director().mainLoop(kFrame); // the scene goes on stage at the next frame
        node_ = Node::create();
        scene_->addChild(node_.get());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(kFrame);
    }
    // Frames stepped since the test started (the first frame after SetUp is 1).
    int frame() const { return static_cast<int>(director().frameCount()) - 1; }

    // An instant that logs its label with the frame it fires on.
    Ptr<CallFunc> mark(const std::string& label) {
        return CallFunc::create([this, label] { log_.emplace_back(label, frame()); });
    }

    using Log = std::vector<std::pair<std::string, int>>;
    Ptr<Scene> scene_;
    Ptr<Node> node_;
    Log log_;
};

// --- end states at the frame where the elapsed time reaches the duration ---

// What the actions change on a node; the defaults are the state every case starts from.
struct State {
    Vec2 position{10, 20};
    float scaleX = 0.5f, scaleY = 2, rotation = 30, orbit = 0;
    int opacity = 100;
    Color3B color{200, 200, 10};
    bool visible = true;
    bool operator==(const State&) const = default;
};

State stateOf(const Node& n) {
    return {n.getPosition(),   n.getScaleX(),  n.getScaleY(), n.getRotation(),
            n.getOrbitAngle(), n.getOpacity(), n.getColor(),  n.isVisible()};
}

void PrintTo(const State& s, std::ostream* os) {
    *os << "pos (" << s.position.x << ", " << s.position.y << ") scale (" << s.scaleX << ", " << s.scaleY
        << ") rot " << s.rotation << " orbit " << s.orbit << " opacity " << s.opacity << " colour ("
        << int(s.color.r) << ", " << int(s.color.g) << ", " << int(s.color.b) << ") visible " << s.visible;
}

struct EndCase {
    const char* name;
    float duration;
    Ptr<Action> action;
    State end;
};

// Sums of 1/60 s drift below the duration (sixty frames sum to 0.9999997 s): each action must still end
// on the frame where the elapsed time reaches its duration, exactly at its end state.
TEST_F(ActionTest, EachActionEndsExactlyOnItsLastFrame) {
    const EndCase cases[] = {
        {"MoveTo", 1, MoveTo::create(1, {100.3f, 50.7f}), {.position = {100.3f, 50.7f}}},
        {"MoveBy", 1.5f, MoveBy::create(1.5f, {30, -40}), {.position = {40, -20}}},
        {"ScaleTo uniform", 0.3f, ScaleTo::create(0.3f, 2.5f), {.scaleX = 2.5f, .scaleY = 2.5f}},
        {"ScaleTo x/y", 0.2f, ScaleTo::create(0.2f, 0.1f, 1.5f), {.scaleX = 0.1f, .scaleY = 1.5f}},
        {"ScaleBy", 1, ScaleBy::create(1, 3, 0.5f), {.scaleX = 1.5f, .scaleY = 1}},
        {"RotateTo", 2, RotateTo::create(2, -270), {.rotation = -270}},
        {"RotateBy", 1, RotateBy::create(1, -45), {.rotation = -15}},
        {"FadeIn", 0.25f, FadeIn::create(0.25f), {.opacity = 255}},
        {"FadeOut", 1, FadeOut::create(1), {.opacity = 0}},
        {"FadeTo", 1.5f, FadeTo::create(1.5f, 180), {.opacity = 180}},
        {"TintTo", 1, TintTo::create(1, {124, 222, 255}), {.color = {124, 222, 255}}},
        {"TintBy clamps", 1, TintBy::create(1, 100, -77, -20), {.color = {255, 123, 0}}},
        {"JumpBy in place, downwards", 1.8f, JumpBy::create(1.8f, {0, 0}, -5, 1), {}},
        {"JumpTo", 0.2f, JumpTo::create(0.2f, {50.1f, 60}, 30, 2), {.position = {50.1f, 60}}},
        {"Blink restores visibility", 1, Blink::create(1, 3), {}},
        {"BezierBy", 1, BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}), {.position = {110, 20}}},
        {"BezierTo", 1, BezierTo::create(1, {{0, 100}, {100, 100}, {300, 40}}), {.position = {300, 40}}},
        {"OrbitTurn", 0.2f, OrbitTurn::create(0.2f, 270, 90), {.orbit = 360}},
        {"DelayTime", 1, DelayTime::create(1), {}},
        {"eased back-out",
         0.3f,
         EaseAction::create(EaseKind::BackOut, MoveTo::create(0.3f, {100, 7})),
         {.position = {100, 7}}},
        {"sequence of moves",
         1,
         Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveTo::create(0.5f, {3, 4})}),
         {.position = {3, 4}}},
        {"repeat", 1.5f, Repeat::create(RotateBy::create(0.5f, 90), 3), {.rotation = 300}},
        {"speed", 0.5f, Speed::create(MoveBy::create(1, {60, 0}), 2), {.position = {70, 20}}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> n = Node::create();
        const State start;
        n->setPosition(start.position);
        n->setScale(start.scaleX, start.scaleY);
        n->setRotation(start.rotation);
        n->setOpacity(static_cast<uint8_t>(start.opacity));
        n->setColor(start.color);
        scene_->addChild(n.get());
        n->runAction(c.action.get());
        const int last = static_cast<int>(std::lround(c.duration * 60));
        frames(last - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "ended early";
        frames(1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "still running after " << last << " frames";
        EXPECT_EQ(stateOf(*n), c.end);
        n->removeFromParent();
    }
}

// --- states in the middle, driven directly ---

struct MidCase {
    const char* name;
    Ptr<Action> action;
    float after; // seconds
    std::function<void(const Node&)> expect;
};

TEST(ActionMidway, StatesPartWayThrough) {
    Director::resetInstance();
    const MidCase cases[] = {
        {"MoveTo half", MoveTo::create(1, {100, 50}), 0.5f,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50, 25)); }},
        {"negative jump peaks below", JumpBy::create(1, {0, 0}, -5, 1), 0.5f,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getPositionY(), -5); }},
        {"second of two hops peaks", JumpBy::create(1, {100, 0}, 30, 2), 0.75f,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(75, 30)); }},
        {"between hops on the ground", JumpBy::create(1, {100, 0}, 30, 2), 0.5f,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50, 0)); }},
        {"bezier midpoint", BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}), 0.5f,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50, 75)); }},
        {"blink hidden in first half of a blink", Blink::create(1, 4), 0.1f,
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"blink shown in second half of a blink", Blink::create(1, 4), 0.2f,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"fade rounds", FadeTo::create(1, 0), 0.5f, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"orbit turn", OrbitTurn::create(1, 0, 90), 0.5f,
         [](const Node& n) { EXPECT_EQ(n.getOrbitAngle(), 45); }},
    };
    for (const MidCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> n = Node::create();
        c.action->startWithTarget(n.get());
        c.action->step(c.after);
        c.expect(*n);
        EXPECT_FALSE(c.action->isDone());
    }
}

// --- relative actions compose ---

// Two relative actions on one node add up, whether in one spawn or run side by side.
TEST_F(ActionTest, RelativeActionsAddUp) {
    node_->setPosition(10, 0);
    node_->runAction(Spawn::create({MoveBy::create(1, {100, 0}), JumpBy::create(1, {0, 0}, 50, 1)}));
    node_->runAction(RotateBy::create(1, 90));
    node_->runAction(RotateBy::create(0.5f, 90));
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 50, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 135, 1e-3f);
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 110, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 180, 1e-3f);
}

// --- instants in sequences ---

// Instants fire on the frame their moment is reached, in order, several zero-length steps in a row too.
TEST_F(ActionTest, SequenceFiresCallsInOrderAtTheirFrame) {
    node_->runAction(Sequence::create({mark("a"), DelayTime::create(0.5f), mark("b"), mark("c"),
                                       DelayTime::create(0.25f), mark("d"), DelayTime::create(0.1f)}));
    EXPECT_TRUE(log_.empty()) << "fired inside runAction";
    frames(60);
    EXPECT_EQ(log_, (Log{{"a", 1}, {"b", 30}, {"c", 30}, {"d", 45}}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// A step longer than several children runs each of them, in order, from the state the one before left.
TEST(ActionSequence, LongStepRunsEveryPassedChildInOrder) {
    Director::resetInstance();
    Ptr<Node> n = Node::create();
    std::vector<Vec2> seen;
    auto look = [&] { return CallFuncN::create([&](Node* t) { seen.push_back(t->getPosition()); }); };
    Ptr<Sequence> seq =
        Sequence::create({MoveBy::create(0.1f, {10, 0}), look(), MoveBy::create(0.1f, {0, 10}), look(),
                          MoveBy::create(0.1f, {4, 4})});
    seq->startWithTarget(n.get());
    seq->step(0.25f);
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 0}, {10, 10}}));
    EXPECT_NEAR(n->getPositionX(), 12, 1e-4f);
    EXPECT_NEAR(n->getPositionY(), 12, 1e-4f);
}

// With no duration at all, every instant of a sequence or repeat runs in the one step.
TEST_F(ActionTest, ZeroLengthCompositesRunAllInstantsInOneStep) {
    node_->runAction(Sequence::create({mark("a"), Place::create({5, 6}), mark("b"), Hide::create()}));
    node_->runAction(Repeat::create(mark("r"), 3));
    EXPECT_TRUE(log_.empty());
    frames(1);
    EXPECT_EQ(log_, (Log{{"a", 1}, {"b", 1}, {"r", 1}, {"r", 1}, {"r", 1}}));
    EXPECT_EQ(node_->getPosition(), Vec2(5, 6));
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantActionsChangeTheNode) {
    void* data = &log_;
    void* seenData = nullptr;
    Node* seenNode = nullptr;
    node_->runAction(Sequence::create({FlipX::create(true), FlipY::create(true), ToggleVisibility::create(),
                                       CallFuncND::create(
                                           [&](Node* n, void* d) {
                                               seenNode = n;
                                               seenData = d;
                                           },
                                           data)}));
    frames(1);
    EXPECT_TRUE(node_->isFlipX());
    EXPECT_TRUE(node_->isFlipY());
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(seenNode, node_.get());
    EXPECT_EQ(seenData, data);
    node_->runAction(Sequence::create({Show::create(), FlipX::create(false)}));
    frames(1);
    EXPECT_TRUE(node_->isVisible());
    EXPECT_FALSE(node_->isFlipX());
}

// --- nesting ---

TEST_F(ActionTest, NestedSequenceSpawnAndRepeat) {
    // 0.5 s spawn (a move with a call a quarter in), then three rounds of a 0.25 s climb ending in a call.
    auto climb = Sequence::create({MoveBy::create(0.25f, {0, 10}), mark("r")});
    node_->runAction(
        Sequence::create({Spawn::create({MoveBy::create(0.5f, {100, 0}),
                                         Sequence::create({DelayTime::create(0.25f), mark("s")})}),
                          Repeat::create(climb, 3), mark("end")}));
    frames(30);
    EXPECT_EQ(node_->getPositionX(), 100);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-4f); // the frame sum runs a hair past 0.5 s into the climb
    frames(45);
    EXPECT_EQ(log_, (Log{{"s", 15}, {"r", 45}, {"r", 60}, {"r", 75}, {"end", 75}}));
    EXPECT_EQ(node_->getPosition(), Vec2(100, 30));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatCounts) {
    int rounds = 0, forever = 0;
    auto tick = [](int& c) {
        return Sequence::create({DelayTime::create(0.1f), CallFunc::create([&c] { ++c; })});
    };
    node_->runAction(Repeat::create(tick(rounds), 4));
    node_->runAction(RepeatForever::create(tick(forever)));
    node_->runAction(Repeat::create(mark("never"), 0));
    frames(24);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(36);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(forever, 10);
    EXPECT_TRUE(log_.empty());
}

// A frame longer than a round carries its leftover time into the next rounds.
TEST(ActionRepeatForever, CarriesLeftoverTime) {
    Director::resetInstance();
    Ptr<Node> n = Node::create();
    int calls = 0;
    auto forever = RepeatForever::create(
        Sequence::create({RotateBy::create(0.1f, 36), CallFunc::create([&] { ++calls; })}));
    forever->startWithTarget(n.get());
    forever->step(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(n->getRotation(), 90, 1e-3f);
}

// --- eases over composites ---

// An eased sequence maps eased time over its children: instants fire when eased time passes them, an
// undershoot shows on the first child, an overshoot on the last, and the end is exact.
TEST(ActionEase, EasedSequence) {
    Director::resetInstance();
    struct Row {
        EaseKind kind;
        float at;
        Vec2 position;
        int calls;
    };
    const Row rows[] = {
        {EaseKind::In, 0.5f, {50, 0}, 0},          // eased 0.25
        {EaseKind::In, 0.75f, {100, 12.5f}, 1},    // eased 0.5625
        {EaseKind::BackIn, 0.42f, {-20, 0}, 0},    // eased -0.1
        {EaseKind::BackOut, 0.58f, {100, 120}, 1}, // eased 1.1
        {EaseKind::BackOut, 1, {100, 100}, 1},     {EaseKind::ElasticOut, 1, {100, 100}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        Ptr<Node> n = Node::create();
        int calls = 0;
        auto eased = EaseAction::create(
            r.kind, Sequence::create({MoveBy::create(0.5f, {100, 0}), CallFunc::create([&] { ++calls; }),
                                      MoveBy::create(0.5f, {0, 100})}));
        eased->startWithTarget(n.get());
        for (float left = r.at; left > 1e-6f; left -= kFrame) eased->step(std::min(kFrame, left));
        EXPECT_NEAR(n->getPositionX(), r.position.x, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), r.position.y, 1e-3f);
        EXPECT_EQ(calls, r.calls);
    }
}

// --- lifetime rules ---

// An instant given to runAction waits for the next action step, and a node removed before it never sees it.
TEST_F(ActionTest, InstantFiresAtNextStepAndNotAfterRemoval) {
    node_->runAction(mark("kept").get());
    EXPECT_TRUE(log_.empty());
    Ptr<Node> other = Node::create();
    scene_->addChild(other.get());
    other->runAction(CallFuncN::create([&](Node*) { log_.emplace_back("removed", frame()); }));
    other->removeFromParent();
    frames(2);
    EXPECT_EQ(log_, (Log{{"kept", 1}}));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

// RemoveSelf as the last step: the node leaves its parent and is freed after the step, without a dangling
// use.
TEST_F(ActionTest, RemoveSelfEndsTheSequence) {
    WeakPtr<Node> watch(node_);
    node_->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    node_->runAction(MoveBy::create(1, {10, 0}));
    node_.reset(); // the scene holds the last reference
    frames(5);
    ASSERT_TRUE(watch);
    frames(1);
    EXPECT_FALSE(watch);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(director().getActionManager().size(), 0u);
}

TEST_F(ActionTest, StopByTagAndCount) {
    auto tagged = [](Ptr<Action> a, int tag) {
        a->setTag(tag);
        return a;
    };
    Ptr<Action> a = tagged(MoveBy::create(1, {100, 0}), 1);
    Ptr<Action> b = tagged(RotateBy::create(1, 90), 2);
    Ptr<Action> c = tagged(FadeOut::create(1), 2);
    for (Action* x : {a.get(), b.get(), c.get()}) node_->runAction(x);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    node_->stopActionByTag(2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node_->getActionByTag(2), c.get());
    frames(30);
    EXPECT_EQ(node_->getRotation(), 0) << "the stopped action still ran";
    EXPECT_LT(node_->getOpacity(), 255);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    const Vec2 p = node_->getPosition();
    frames(5);
    EXPECT_EQ(node_->getPosition(), p);
}

// A clone runs on its own: the original and the copy move two nodes independently.
TEST_F(ActionTest, CloneRunsIndependently) {
    Ptr<Action> original =
        Sequence::create({MoveBy::create(0.5f, {10, 0}), Spawn::create({JumpBy::create(0.5f, {0, 0}, 5, 2)}),
                          EaseAction::create(EaseKind::SineInOut, MoveBy::create(0.5f, {0, 10}))});
    Ptr<Node> other = Node::create();
    scene_->addChild(other.get());
    node_->runAction(original.get());
    frames(20);
    other->runAction(original->clone().get());
    frames(90);
    EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}

// Stepping a running tree of composites allocates nothing: no std::function or vector growth per frame.
TEST(ActionSteadyState, StepsWithoutAllocating) {
    Director::resetInstance();
    Ptr<Node> n = Node::create();
    int calls = 0;
    auto tree = RepeatForever::create(Sequence::create(
        {EaseAction::create(EaseKind::BackOut,
                            Spawn::create({MoveBy::create(0.2f, {5, 0}), FadeTo::create(0.1f, 9),
                                           Repeat::create(RotateBy::create(0.05f, 1), 3)})),
         CallFuncN::create([&](Node*) { ++calls; }), Blink::create(0.1f, 2), DelayTime::create(0.05f)}));
    tree->startWithTarget(n.get());
    tree->step(kFrame);
    const eng::test::AllocationScope allocations;
    for (int i = 0; i < 200; ++i) tree->step(kFrame);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_GT(calls, 5);
}

} // namespace
