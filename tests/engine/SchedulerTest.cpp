// Timers: interval, repeat count, first delay, self-unscheduling, pause and resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/IntervalActions.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Drives a small stage frame by frame and checks when node timers, per-frame updates and
// notifications fire. The fixture runs a scene holding one node, so a timer put on that node
// advances as the harness steps. Callbacks write to fired_, calls_ or captured locals, and the
// tests compare these with the frames stepped. The table test covers interval, repeat and delay;
// the others cover changes made inside a callback, pausing, long frames and entering the stage.
class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = Scene::create();
        h_.run(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    // Frame numbers (from 1) at which the key fired.
    std::vector<int> firesOver(int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            // Cleared before each step, so the result tells in which frames the key fired at least
            // once. Two calls in one frame would still give one entry.
            fired_ = false;
            h_.stepFrames(1);
            if (fired_) at.push_back(f);
        }
        return at;
    }
    test::Harness h_;
    Ptr<Scene> scene_;
    Ptr<Node> node_;
    bool fired_ = false;
    int calls_ = 0;
};

// One row of timer settings. repeat counts the calls after the first, and a delay above zero takes
// the place of the first interval.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

class TimerTable : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    node_->schedule(
        "t", [this](float) { fired_ = true; }, c.interval, c.repeat, c.delay);
    EXPECT_EQ(firesOver(c.frames), c.expected) << c.name;
}

// At 60 frames a second, a delay of 0.5 gives frame 30, and the interval of 1.0 then adds 60 each
// time: 90, 150. The repeat 2 row runs on to frame 200 to show that nothing follows the third call
// at 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTable,
    ::testing::Values(
        // One second is 60 frames of 1/60 s: the call comes on the 60th, not the 61st.
        TimerCase{"every second", 1.0f, Node::kRepeatForever, 0, 180, {60, 120, 180}},
        TimerCase{"every frame", 0, Node::kRepeatForever, 0, 3, {1, 2, 3}},
        TimerCase{"repeat 2 means three calls", 0.5f, 2, 0, 200, {30, 60, 90}},
        TimerCase{"first call after the delay", 1.0f, Node::kRepeatForever, 0.5f, 160, {30, 90, 150}},
        TimerCase{"once after a delay", 0, 0, 0.1f, 30, {6}}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    node_->schedule("a", [this](float) {
        ++calls_;
        // The callback removes its own entry and then goes on using its captures, so the scheduler
        // has to keep the running callback alive until it returns.
        node_->unschedule("a");
        node_->schedule("b", [this](float) { calls_ += 10; });
    });
    h_.stepFrames(1);
    EXPECT_EQ(calls_, 1) << "an entry added during the pass waits for the next frame";
    h_.stepFrames(2);
    // Frame 1 added 1 from "a"; frames 2 and 3 added 10 each from "b".
    EXPECT_EQ(calls_, 21);
    EXPECT_FALSE(node_->isScheduled("a"));
}

TEST_F(SchedulerTest, PauseFreezesWhatIsPresentButNotWhatComesAfter) {
    int before = 0, after = 0;
    node_->schedule("before", [&](float) { ++before; });
    node_->pause();
    // Scheduled on a node that is already paused, yet it runs: pause() acts on the entries present
    // at the call and does not mark the node for later ones.
    node_->schedule("after", [&](float) { ++after; });
    h_.stepFrames(3);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 3);
    node_->resume();
    h_.stepFrames(1);
    // One call, not four: the three frames spent paused are not made up.
    EXPECT_EQ(before, 1);
}

// Writes its name before pausing, so the log shows the order of the pause() calls. It keeps a
// reference, so the vector must outlive the node; the test declares the log first for that.
class PauseLog : public Node {
  public:
    PauseLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void pause() override {
        log_.push_back(name_);
        Node::pause();
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(SchedulerTest, SceneWidePauseWalksChildrenDepthFirstThenTheNode) {
    std::vector<std::string> log;
    auto a = makeRef<PauseLog>(log, "a"), a1 = makeRef<PauseLog>(log, "a1"),
         a2 = makeRef<PauseLog>(log, "a2");
    auto b = makeRef<PauseLog>(log, "b"), top = makeRef<PauseLog>(log, "top");
    a->addChild(a1, 1);
    a->addChild(a2, 2);
    top->addChild(a, 1);
    top->addChild(b, 2);
    top->pauseRecursive();
    // Children go in z-order and a whole subtree is finished before its parent, so a1 and a2 come
    // before a, and top comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a", "b", "top"}));
}

TEST_F(SchedulerTest, SceneWidePauseFreezesChildrenAndTheNodeUntilResumed) {
    auto child = Node::create();
    node_->addChild(child);
    int childCalls = 0, nodeCalls = 0;
    child->schedule("c", [&](float) { ++childCalls; });
    node_->schedule("n", [&](float) { ++nodeCalls; });
    // Called on the scene, two levels above the child, so the pause has to travel down through
    // node_.
    scene_->pauseRecursive();
    h_.stepFrames(2);
    EXPECT_EQ(childCalls + nodeCalls, 0);
    scene_->resumeRecursive();
    h_.stepFrames(1);
    EXPECT_EQ(childCalls, 1);
    EXPECT_EQ(nodeCalls, 1);
}

// A frame far longer than the interval makes one call, and the next call is a whole interval later,
// not at once: the time over is dropped.
TEST_F(SchedulerTest, ALongFrameMakesOneCallAndDropsTheTimeOver) {
    int calls = 0;
    node_->schedule(
        "x", [&](float) { ++calls; }, 1.0f);
    // Frames of chosen length go straight to the main loop. The 3.5 s frame passes the 1 s
    // interval three times but calls once and restarts from zero. 0.5 s is then too short, and 0.5
    // + 0.6 = 1.1 s makes the second call. Had the 2.5 s left over been kept, the 0.5 s frame
    // would have fired.
    director().mainLoop(3.5f);
    EXPECT_EQ(calls, 1);
    director().mainLoop(0.5f);
    EXPECT_EQ(calls, 1);
    director().mainLoop(0.6f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ScheduleOnANodeOffStageWaitsUntilItEnters) {
    auto off = Node::create();
    int calls = 0;
    off->schedule("x", [&](float) { ++calls; });
    h_.stepFrames(2);
    EXPECT_EQ(calls, 0);
    scene_->addChild(off);
    h_.stepFrames(1);
    // The two frames stepped off stage are not owed, so entering gives one call and not three.
    EXPECT_EQ(calls, 1);
}

class Updater : public Node {
  public:
    int frames = 0;
    void update(float) override { ++frames; }
};

TEST_F(SchedulerTest, PerFrameUpdateRunsUntilUnscheduled) {
    auto u = makeRef<Updater>();
    scene_->addChild(u);
    u->scheduleUpdate();
    h_.stepFrames(3);
    u->unscheduleUpdate();
    h_.stepFrames(3);
    EXPECT_EQ(u->frames, 3);
}

TEST_F(SchedulerTest, NotificationsReachObserversUntilCleanup) {
    auto& nc = director().getNotificationCenter();
    int seen = 0;
    nc.addObserver(node_.get(), "EVENT", [&](Ref*) { ++seen; });
    nc.post("EVENT");
    nc.post("OTHER");
    // Leaving the parent cleans the node up and drops its observer. The fixture still holds node_,
    // so it is the cleanup that ends the observer, not the node's destruction.
    node_->removeFromParent();
    nc.post("EVENT");
    EXPECT_EQ(seen, 1);
}

} // namespace

namespace {

TEST_F(SchedulerTest, OneShotMayScheduleItsOwnKeyAgain) {
    // Named and captured by reference so that the callback can pass itself on again. It must
    // outlive the timers that call it.
    std::function<void(float)> again = [&](float) {
        ++calls_;
        // The key is taken again while its own one-shot is still finishing. Ending the old entry
        // must not remove the new one, or the count would stop at 1.
        if (calls_ < 3) node_->scheduleOnce("once", again, 0.1f);
    };
    node_->scheduleOnce("once", again, 0.1f);
    h_.advance(1);
    EXPECT_EQ(calls_, 3);
    EXPECT_FALSE(node_->isScheduled("once"));
}

} // namespace

namespace {

// What a screenshot waits for: timers and actions that end by themselves; endless ones do not count.
TEST_F(SchedulerTest, CountsOnlyWhatWillEndByItself) {
    Scheduler& timers = director().getScheduler();
    ActionManager& actions = director().getActionManager();
    // Counts are compared with a starting value, so timers and actions already running do not
    // matter.
    const size_t timersBefore = timers.countEnding(), actionsBefore = actions.countEnding();
    node_->schedule(
        "tick", [](float) {}, 0.1f);
    node_->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    EXPECT_EQ(timers.countEnding(), timersBefore);
    EXPECT_EQ(actions.countEnding(), actionsBefore);
    node_->scheduleOnce(
        "once", [](float) {}, 0.5f);
    node_->runAction(FadeOut::create(0.2f));
    h_.stepFrames(1);
    EXPECT_EQ(timers.countEnding(), timersBefore + 1);
    EXPECT_EQ(actions.countEnding(), actionsBefore + 1);
    // 0.6 s passes both the 0.5 s timer and the 0.2 s fade, so both counts fall back while the
    // endless pair keeps running.
    h_.advance(0.6f);
    EXPECT_EQ(timers.countEnding(), timersBefore);
    EXPECT_EQ(actions.countEnding(), actionsBefore);
}

} // namespace
