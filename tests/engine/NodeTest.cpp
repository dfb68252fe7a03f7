// The node tree: children order, lifecycle order, removal with cleanup, coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Runs small node trees and compares what happened with literal expected results. Recorder nodes
// write their lifecycle events through gLog, which the fixture points at its own log_ before each
// test and sets back to null after it. Tests that need entering, leaving or ticking hand a scene
// to the harness, which steps frames; the ordering, coordinate and colour tests work on loose
// nodes and need no running scene. Events pile up in log_, so a test clears it before the next
// step it wants to see alone.
std::vector<std::string>* gLog = nullptr;

// Appends "name:event" for each lifecycle call.
class Recorder : public Node {
  public:
    static Ptr<Recorder> make(std::string name) {
        Ptr<Recorder> r = makeRef<Recorder>();
        r->name_ = std::move(name);
        return r;
    }
    void onEnter() override {
        // Logging comes before the base call because the base passes the event on to the children:
        // the parent's line has to land ahead of theirs.
        log("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        // Here the base call comes first, so the children have logged their finish before this
        // node does. onExit and cleanup use the same order, which is what puts b ahead of a in the
        // expected lists.
        Node::onEnterTransitionDidFinish();
        log("finish");
    }
    void onExitTransitionDidStart() override {
        log("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        Node::onExit();
        log("exit");
    }
    void cleanup() override {
        Node::cleanup();
        log("cleanup");
    }

  private:
    void log(const char* e) {
        if (gLog) gLog->push_back(name_ + ":" + e);
    }
    std::string name_;
};

class NodeTest : public ::testing::Test {
  protected:
    void SetUp() override { gLog = &log_; }
    // Members are destroyed in reverse order, so log_ goes before h_. With the pointer already
    // null, a Recorder that the harness still holds and tears down late logs nothing instead of
    // writing to a dead vector.
    void TearDown() override { gLog = nullptr; }
    test::Harness h_;
    std::vector<std::string> log_;
};

// Reduces the child list to its tags, so one comparison checks both which children there are and
// their order.
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> out;
    for (Node* c : n.getChildren()) out.push_back(c->getTag());
    return out;
}

TEST_F(NodeTest, ChildrenSortByDepthThenArrivalAndFollowReorder) {
    auto root = Node::create();
    // The arguments after the child are depth, then tag. Depths 5, 0, 5, -1 for tags 1 to 4 sort
    // to 4 (-1), 2 (0), then 1 and 3, which share depth 5 and keep the order they arrived in.
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), 0, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), -1, 4);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 2, 1, 3}));

    // A reordered child goes after the others of its new depth.
    root->reorderChild(root->getChildByTag(1), 5);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 2, 3, 1}));
    // Changing the depth on the child itself must re-sort the parent too: tag 4 goes from -1 to 9
    // and so from first to last.
    root->getChildByTag(4)->setZOrder(9);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 3, 1, 4}));
    root->getChildByTag(2)->setTag(20);
    EXPECT_NE(root->getChildByTag(20), nullptr);
    EXPECT_EQ(root->getChildByTag(2), nullptr);
}

TEST_F(NodeTest, LifecycleOrderForAddRemoveAndReplaceScene) {
    auto scene = Scene::create();
    auto a = Recorder::make("a");
    auto b = Recorder::make("b");
    // Neither node is running yet, so joining them logs nothing; the first list holds only what
    // h_.run causes.
    a->addChild(b);
    scene->addChild(a);
    h_.run(scene);
    // Enter goes parent first; the finish comes after all children entered.
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "b:enter", "b:finish", "a:finish"}));

    log_.clear();
    // The local Ptr keeps a alive after the scene lets go of it, which is why the same node can be
    // added again below. Its child b stays attached and goes through each event with it.
    a->removeFromParent();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:exitStart", "b:exitStart", "b:exit", "a:exit", "b:cleanup",
                                              "a:cleanup"}));

    log_.clear();
    scene->addChild(a); // re-added after cleanup: enters again
    EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "b:enter", "b:finish", "a:finish"}));

    log_.clear();
    auto next = Scene::create();
    next->addChild(Recorder::make("c"));
    director().replaceScene(next);
    EXPECT_TRUE(log_.empty()) << "replaceScene waits for the next frame";
    h_.stepFrames(1);
    // The old scene finishes leaving and cleaning up before anything in the new one enters, so c
    // never runs alongside a or b.
    EXPECT_EQ(log_, (std::vector<std::string>{"a:exitStart", "b:exitStart", "b:exit", "a:exit", "b:cleanup",
                                              "a:cleanup", "c:enter", "c:finish"}));
}

// Builds a child on its first entry only.
class Builder : public Node {
  public:
    // Adds a child while this node is still entering. That child must be entered once, not by
    // addChild and then again by the walk over the children.
    void onFirstEnter() override {
        ++builds;
        auto child = Recorder::make("built");
        addChild(child);
    }
    int builds = 0;
};

TEST_F(NodeTest, FirstEntryRunsOnceAfterTheChildrenAndItsChildEntersOnce) {
    auto scene = Scene::create();
    auto b = makeRef<Builder>();
    b->addChild(Recorder::make("old"));
    scene->addChild(b);
    h_.run(scene);
    EXPECT_EQ(b->builds, 1);
    std::vector<std::string> enters;
    for (const std::string& e : log_)
        if (e.ends_with(":enter")) enters.push_back(e);
    // "old" was there beforehand and comes first, so the hook runs after the existing children
    // have entered. A double entry would show as a third element.
    EXPECT_EQ(enters, (std::vector<std::string>{"old:enter", "built:enter"}));
    log_.clear();
    // Removal with cleanup does not make the next entry a first one again. The count stays 2,
    // "old" and "built"; a second build would make it 3.
    b->removeFromParent();
    scene->addChild(b);
    EXPECT_EQ(b->builds, 1) << "a second entry builds nothing again";
    EXPECT_EQ(b->getChildrenCount(), 2u);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsSchedulesAndTouches) {
    auto scene = Scene::create();
    h_.run(scene);
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule("tick", [&](float) { ++calls; });
    n->registerTouch(0, true);
    h_.stepFrames(2);
    EXPECT_EQ(calls, 2);

    n->removeFromParent(false); // kept: no cleanup
    // Without cleanup the schedule survives outside the tree, and the same callback goes on once
    // the node is back: one more frame takes calls from 2 to 3.
    EXPECT_TRUE(n->isScheduled("tick"));
    scene->addChild(n);
    h_.stepFrames(1);
    EXPECT_EQ(calls, 3);

    n->removeFromParent();
    h_.stepFrames(2);
    // Two more frames would have made this 5 had the schedule outlived the cleanup.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(director().getTouchDispatcher().isRegistered(n));
}

TEST_F(NodeTest, NodeRemovesItselfInsideItsOwnScheduledCall) {
    auto scene = Scene::create();
    h_.run(scene);
    WeakPtr<Node> weak;
    {
        auto n = Node::create();
        weak = n.get();
        scene->addChild(n);
        // Captures the raw pointer on purpose. A Ptr stored in the node's own callback would be a
        // cycle and keep the node alive, and the weak pointer would never read null.
        n->schedule("bye", [raw = n.get()](float) { raw->removeFromParent(); });
    }
    h_.stepFrames(1);
    EXPECT_FALSE(weak) << "the node is freed once its callback returns";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Steps once more with the node gone, so a schedule entry left behind would be run here.
    h_.stepFrames(1);
}

TEST_F(NodeTest, CoordinatesThroughScaledAndRotatedParents) {
    auto parent = Node::create();
    parent->setContentSize({100, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(200, 300);
    parent->setScale(2);
    parent->setRotation(90); // clockwise
    auto child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    // Child origin: local (10,0) of the parent, relative to its anchor (50,25): (-40,-25),
    // scaled (-80,-50), turned 90 degrees clockwise (x,y) -> (y,-x): (-50,80).
    Vec2 w = child->convertToWorldSpace({0, 0});
    // Adding the parent's position gives the result: (200 - 50, 300 + 80) = (150, 380). The way
    // back must undo each step and return to the child's origin.
    EXPECT_NEAR(w.x, 150, 1e-3);
    EXPECT_NEAR(w.y, 380, 1e-3);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    auto sx = Node::create();
    sx->setScaleX(3);
    sx->setScaleY(0.5f);
    sx->setPosition(1, 1);
    sx->setContentSize({10, 10});
    // The box is in the parent's space: 10 * 3 = 30 wide and 10 * 0.5 = 5 high, with its corner at
    // the position (1, 1).
    Rect box = sx->boundingBox();
    EXPECT_EQ(box, Rect(1, 1, 30, 5));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereAsked) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The
    // child's colour was never set, so the parent's comes through unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

// The parent query may be answered by a screen; the engine's own walks use the real parent.
class FakeParent : public Node {
  public:
    Node* other = nullptr;
    Node* getParent() const override { return other; }
};

TEST_F(NodeTest, EngineUsesTheRealParentNotTheVirtualQuery) {
    auto real = Node::create();
    real->setPosition(100, 0);
    auto hub = Node::create();
    auto child = makeRef<FakeParent>();
    child->other = hub;
    real->addChild(child);
    EXPECT_EQ(child->getParent(), hub.get());
    // The real parent sits at x 100 and hub was never moved, so a walk through getParent() would
    // give 0 here. In the same way, removal through hub would leave the child in real.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}).x, 100);
    child->removeFromParent();
    EXPECT_EQ(real->getChildrenCount(), 0u);
}

TEST_F(NodeTest, WeakPointerReadsNullAfterTheNodeIsGone) {
    WeakPtr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        EXPECT_EQ(weak.get(), n.get());
    }
    EXPECT_EQ(weak.get(), nullptr);
}

} // namespace
