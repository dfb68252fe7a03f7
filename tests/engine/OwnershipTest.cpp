// Ownership that cannot dangle: only a named Ptr converts to a raw pointer, a node given to its
// parent in the call lives on, two-phase factories fail to null, and pointers to what a node does
// not own read as null once their object is gone.
#include <gtest/gtest.h>

#include <type_traits>

#include "eng/Node.h"
#include "eng/Weak.h"

namespace eng {
namespace {

static_assert(!std::is_convertible_v<Ptr<Node>&&, Node*>, "a temporary Ptr must not hand out its pointer");
static_assert(std::is_convertible_v<Ptr<Node>&, Node*>);
static_assert(std::is_convertible_v<Node*, Ptr<Node>>);

class Counted : public Node {
  public:
    explicit Counted(int& alive, bool ok = true) : alive_(alive), ok_(ok) { ++alive_; }
    ~Counted() override { --alive_; }
    void poke() { ++pokes; }
    int pokes = 0;

  private:
    bool init() override { return ok_; }
    int& alive_;
    bool ok_;
};

struct Listener {
    virtual ~Listener() = default;
    virtual void heard() = 0;
};
class NodeListener : public Node, public Listener {
  public:
    void heard() override {}
};

TEST(OwnershipTest, AChildMadeInTheCallLivesWithItsParent) {
    int alive = 0;
    Ptr<Node> parent = Node::create();
    parent->addChild(makeRef<Counted>(alive), 3, 7);
    EXPECT_EQ(alive, 1);
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(alive, 0);
}

TEST(OwnershipTest, TheFactoryHelperHandsBackOnlyWhatPassedItsInit) {
    int alive = 0;
    Ptr<Counted> ok = initialized(new Counted(alive));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(initialized(new Counted(alive, false)));
    EXPECT_EQ(alive, 1); // the failed one is freed
    EXPECT_FALSE(initialized(new Counted(alive), [](Counted&) { return false; }));
    EXPECT_EQ(alive, 1);
}

TEST(OwnershipTest, AWeakDelegateReadsNullOnceItsObjectIsGone) {
    Ptr<NodeListener> node = makeRef<NodeListener>();
    Weak<Listener> weak(node.get());
    EXPECT_EQ(weak.get(), static_cast<Listener*>(node.get()));
    EXPECT_TRUE(weak == node.get());
    node.reset();
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);

    struct Plain : Listener {
        void heard() override {}
    } plain; // no Ref: cannot be watched, so it is taken as it is
    weak = &plain;
    EXPECT_EQ(weak.get(), &plain);
    weak = nullptr;
    EXPECT_FALSE(weak);
}

TEST(OwnershipTest, AWeakCallDoesNothingOnceItsObjectIsGone) {
    int alive = 0;
    Ptr<Counted> target = makeRef<Counted>(alive);
    std::function<void()> call = weakCall(target.get(), &Counted::poke);
    call();
    EXPECT_EQ(target->pokes, 1);
    target.reset();
    EXPECT_EQ(alive, 0); // the callback does not keep it
    call();
}

} // namespace
} // namespace eng
