// The navigator opens every kind of screen by id and applies the refusals that every entry point
// shares: no hub, a busy hub, the screen's own id showing, an argument of the wrong type.
#include "hub/Navigator.h"

#include <gtest/gtest.h>

#include <string>

#include "core/QVMob.h"
#include "eng/RecordingAudio.h"
#include "hub/MainScene.h"
#include "support/HubTestKit.h"
#include "support/ScreenTestKit.h"

namespace {

// The id each probe reports, also registered below as ItemLayer's own id, so a probe on show makes
// the next open of ItemLayer count as a repeat. It has to differ from the id of the screen start()
// shows, or the first open would already be refused.
constexpr int kProbeId = 77;

// A hub screen that keeps what it was opened with.
class Probe : public QVMainLayers {
  public:
    // The title set here is what the hub's title text is compared with. The text in seen records
    // which factory ran and with what argument, so a test can read the argument back from the
    // shown screen.
    static eng::Ptr<Probe> create(std::string seen) {
        eng::Ptr<Probe> probe(new Probe());
        probe->init();
        probe->setLayerID(kProbeId);
        probe->setTitle("probe");
        probe->seen = std::move(seen);
        return probe;
    }
    const char* kindName() const override { return "Probe"; }
    std::string seen;
};

// The constructor registers the probes anew for each test, because gtest builds a fresh fixture
// every time and one test empties the ItemLayer entry. No hub runs until a test calls start(),
// which the tests without a hub rely on.
class NavigatorTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    NavigatorTest() {
        // The probe under ids of each kind; the real screens keep the others.
        Navigator::addLayer(ScreenId::ItemLayer, [] { return Probe::create("plain"); },
                            {.ownIds = {kProbeId}, .sound = "SE008.caf"});
        // The template argument fixes the type this screen accepts. Opened without an argument,
        // the factory receives 0 and the probe reads "room 0".
        Navigator::addLayer<int>(ScreenId::EnemyEntry,
                                 [](int room) { return Probe::create("room " + std::to_string(room)); });
        // The pointer may be empty, so it is tested before x is read.
        Navigator::addLayer<eng::Ptr<QVMob>>(ScreenId::MypageLayer, [](const eng::Ptr<QVMob>& mob) {
            return Probe::create(mob ? "mob " + std::to_string(mob->x) : "no mob");
        });
        Navigator::addOverlay(ScreenId::FootLayer, [] { return Probe::create("overlay"); }, {.depth = 120});
    }
    // Null when the screen on show is not a probe, so callers assert on it before reading seen.
    Probe* shown() const { return dynamic_cast<Probe*>(hub->getLayer()); }
};

TEST_F(NavigatorTest, OpensAHubScreenWithTheRegisteredSoundAndItsTitle) {
    start();
    // Drops what start() may have recorded, so the list below holds only the sound of this
    // opening.
    h.audio().clear();
    eng::Ptr<eng::Node> opened = Navigator::open(ScreenId::ItemLayer);
    ASSERT_TRUE(opened);
    EXPECT_EQ(hub->getLayer(), opened.get());
    EXPECT_EQ(hub->titleText(), "probe");
    // The sound was registered as SE008.caf but is recorded with its folder and the ogg extension.
    // Comparing the whole list also shows that it plays exactly once.
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE008.ogg"});
    h.advance(0.3f);
    EXPECT_EQ(opened->getPosition().x, 0); // slid into place
}

TEST_F(NavigatorTest, RefusalsLeaveTheShownScreenAndPlayNothing) {
    // An unset refuseOn falls back to the registered own ids, while a given list replaces them.
    // The empty list therefore lets a probe open over a probe, and a list with kHomeId refuses
    // because start() leaves the home screen showing.
    struct Case {
        const char* name;
        bool busy;
        bool ownShowing;
        Navigator::Go go;
        bool opens;
    } cases[] = {
        {"free", false, false, {}, true},
        {"busy", true, false, {}, false},
        {"busy, opened anyway", true, false, {.whileBusy = true}, true},
        {"own id showing", false, true, {}, false},
        {"own id showing, caller's list", false, true, {.refuseOn = std::vector<int>{}}, true},
        {"another id refused by the caller",
         false,
         false,
         {.refuseOn = std::vector<int>{QVMainLayers::kHomeId}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.ownShowing) {
            // This puts a screen with id 77 on show before the sounds are cleared and the shown
            // screen is noted, so only the second opening is measured.
            Navigator::open(ScreenId::ItemLayer);
            h.advance(0.3f);
        }
        hub->setBusy(c.busy);
        eng::Node* before = hub->getLayer();
        h.audio().clear();
        eng::Ptr<eng::Node> opened = Navigator::open(ScreenId::ItemLayer, {}, c.go);
        EXPECT_EQ(static_cast<bool>(opened), c.opens);
        EXPECT_EQ(hub->getLayer() != before, c.opens);
        // The sound belongs to the opening: a refused call must stay silent.
        EXPECT_EQ(h.audio().files("playEffect").empty(), !c.opens);
        hub->setBusy(false);
    }
}

TEST_F(NavigatorTest, ArgumentsReachTheScreenByTheirType) {
    eng::Ptr<QVMob> mob = eng::makeRef<QVMob>();
    mob->x = 4;
    // Arguments are matched by type and not converted: the text "12" is refused where an int is
    // expected, and so is 3 for a screen that takes nothing. A record arrives the same whether
    // passed as a Ptr or as a raw pointer.
    struct Case {
        const char* name;
        ScreenId id;
        ScreenArgs args;
        const char* seen; // null: refused
    } cases[] = {
        {"an id", ScreenId::EnemyEntry, 12, "room 12"},
        {"none for a screen that takes an id", ScreenId::EnemyEntry, {}, "room 0"},
        {"a record held", ScreenId::MypageLayer, mob, "mob 4"},
        {"a record by its raw pointer", ScreenId::MypageLayer, mob.get(), "mob 4"},
        {"a text for an id", ScreenId::EnemyEntry, "12", nullptr},
        {"an id for a screen that takes none", ScreenId::ItemLayer, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        eng::Ptr<eng::Node> opened = Navigator::open(c.id, c.args);
        if (!c.seen) {
            EXPECT_FALSE(opened);
            continue;
        }
        // Ends the test when another kind of screen is showing, since the next line would
        // dereference null.
        ASSERT_TRUE(shown());
        EXPECT_EQ(shown()->seen, c.seen);
    }
}

TEST_F(NavigatorTest, AnOverlayGoesAboveTheHubAndTheScreenStays) {
    start();
    eng::Node* before = hub->getLayer();
    eng::Ptr<eng::Node> opened = Navigator::open(ScreenId::FootLayer);
    ASSERT_TRUE(opened);
    // An overlay becomes a child of the hub and does not take the place of the current layer,
    // which the last check confirms.
    EXPECT_EQ(opened->realParent(), hub);
    EXPECT_EQ(opened->getZOrder(), 120);
    // The cast holds because the overlay registered for FootLayer makes a Probe. An overlay is
    // told its hub just as a hub screen is.
    EXPECT_EQ(static_cast<Probe*>(opened.get())->getHub(), hub);
    EXPECT_EQ(hub->getLayer(), before);
}

// A scene of its own (no hub) opens its overlays onto itself; with a hub running, the hub's
// refusals still apply to an overlay opened onto another node.
TEST_F(NavigatorTest, AnOverlayOntoANodeNeedsNoHubButKeepsTheHubsRefusals) {
    // Run without start(), so there is no hub and the target node must come from the caller.
    eng::Ptr<eng::Scene> alone = eng::Scene::create();
    h.run(alone.get());
    h.stepFrames(1);
    EXPECT_FALSE(Navigator::open(ScreenId::FootLayer)); // no hub to put it on
    eng::Ptr<eng::Node> opened = Navigator::open(ScreenId::FootLayer, {}, {.onto = alone.get()});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->realParent(), alone.get());
    EXPECT_EQ(opened->getZOrder(), 120);
    EXPECT_FALSE(Navigator::open(ScreenId::ItemLayer, {}, {.onto = alone.get()}))
        << "a hub screen needs the hub";

    // From here a hub runs. The holder hangs under it but is a different node, which shows that
    // the busy test looks at the hub and not at the target.
    start();
    eng::Ptr<eng::Node> holder = eng::Node::create();
    hub->addChild(holder.get());
    hub->setBusy(true);
    EXPECT_FALSE(Navigator::open(ScreenId::FootLayer, {}, {.onto = holder.get()}));
    // The refusal comes before anything is attached to the holder.
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    hub->setBusy(false);
    ASSERT_TRUE(Navigator::open(ScreenId::FootLayer, {}, {.onto = holder.get()}));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

// A caller's depth and tag place the overlay where the opening screen looks for it; without them
// it keeps the registered depth and its own tag.
TEST_F(NavigatorTest, AnOverlayTakesTheCallersDepthAndTag) {
    // Depth 121 differs from the registered 120, so the result shows which of the two was used.
    const struct {
        const char* name;
        Navigator::Go go;
        int depth, tag;
    } cases[] = {
        {"registered", {}, 120, eng::kInvalidTag},
        {"caller's depth", {.depth = 121}, 121, eng::kInvalidTag},
        {"caller's depth and tag", {.depth = 121, .tag = 33}, 121, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        eng::Ptr<eng::Node> opened = Navigator::open(ScreenId::FootLayer, {}, c.go);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->realParent(), hub);
        EXPECT_EQ(opened->getZOrder(), c.depth);
        EXPECT_EQ(opened->getTag(), c.tag);
        // Only a tag the caller gave can be looked up; kInvalidTag is what an untagged overlay
        // reports.
        if (c.tag != eng::kInvalidTag) {
            EXPECT_EQ(hub->getChildByTag(c.tag), opened.get());
        }
    }
}

TEST_F(NavigatorTest, ASceneReplacesTheRunningOneWithoutAHub) {
    // Static, so the lambda can count its calls without capturing anything.
    static int made = 0;
    screentest::setTitle([] {
        ++made;
        return eng::Scene::create();
    });
    h.run(eng::Scene::create());
    h.stepFrames(1);
    EXPECT_FALSE(Navigator::open(ScreenId::ItemLayer)); // no hub: hub screens are refused
    eng::Ptr<eng::Node> title = Navigator::open(ScreenId::Title);
    ASSERT_TRUE(title);
    // The new scene is looked for on the stage only after these frames have run.
    h.stepFrames(2);
    EXPECT_EQ(h.stage(), title.get());
    EXPECT_EQ(made, 1);
}

TEST_F(NavigatorTest, AnUnregisteredScreenOpensNothing) {
    start();
    // An empty entry takes back the registration made in the constructor, so has() turns false and
    // open() returns nothing even with a free hub.
    ScreenRegistry::set(ScreenId::ItemLayer, {});
    eng::Node* before = hub->getLayer();
    EXPECT_FALSE(Navigator::has(ScreenId::ItemLayer));
    EXPECT_FALSE(Navigator::open(ScreenId::ItemLayer));
    EXPECT_EQ(hub->getLayer(), before);
}

} // namespace
