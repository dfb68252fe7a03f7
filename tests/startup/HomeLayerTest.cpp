/*
 * Drives a hub showing the home screen through simulated touches, fake HTTP answers and a stepped
 * clock, then checks the screen's touch state, pictures, dialogs, sounds and requests. Most tests
 * set up the party first, because the screen is built from the shared QVDM data, and then open the
 * screen through openHome(), which also answers the mission request that otherwise keeps the hub
 * busy. Tests about that busy period call start() themselves and leave the request open.
 * Table-driven tests reset QVDM for a fresh start in each case, while the HTTP client and its
 * unanswered requests carry over from one case to the next.
 */
#include "startup/HomeLayer.h"

#include <gtest/gtest.h>

#include "core/QVHttp.h"
#include "core/TutorialLayer.h"
#include "eng/FakeHttpClient.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/ScrollView.h"
#include "eng/Transition.h"
#include "startup/AdPopup.h"
#include "startup/HomeTestKit.h"
#include "startup/StartupTestKit.h"
#include "support/AnswerKind.h"
#include "support/ReplyTestKit.h"
#include "support/ScreenTestKit.h"

namespace {

using hubtest::okBody;
using State = HomeLayer::TouchState;

// A reply whose "sys" object has m set to 1. The tables below expect it to open the title scene
// once and to show no dialog on the home screen.
constexpr const char* kFailedSys = "{\"sys\":{\"m\":1}}";

// Adds home screen helpers to the hub fixture. Helpers that look at the screen go through
// hub->getLayer() on each call, so they follow the hub when a table case opens a new home screen.
class HomeLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    // The art and the title scene have to be registered before a test builds a hub. The title
    // counter is static and outlives the fixture object, so it is set back to zero here for each
    // test.
    HomeLayerTest() {
        hometest::addHomeArt();
        screentest::setTitle(&titleScene);
        titles = 0;
    }
    // Stands in for the real title screen and counts how often it is asked for. It is static
    // because its plain address is handed to setTitle(), which is also why the counter it uses is
    // static.
    static eng::Ptr<eng::Scene> titleScene() {
        ++titles;
        return eng::Scene::create();
    }

    // Runs a hub on a new home screen and answers its mission request with `missions`.
    HomeLayer* openHome(const std::string& missions = "[]") {
        // Remembers the newest request id before the hub starts, so that pendingChange() can skip
        // what earlier cases of a table left unanswered. With no request yet, 0 lets every
        // positive id count.
        since_ = h.http().requests().empty() ? 0 : h.http().requests().back().id;
        start(nullptr, false);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the screen. If the answer fails, the hub may still be busy and later
        // touches would be ignored.
        EXPECT_TRUE(answer("/Mission/get", okBody("\"ret\":\"OK\",\"mis\":" + missions)));
        h.advance(0.3f); // the slides and the overlay's fade end
        return home();
    }
    // Null once the hub shows another kind of screen, so callers that switch screens must keep
    // their own pointer or look at hub->getLayer() instead.
    HomeLayer* home() const { return dynamic_cast<HomeLayer*>(hub->getLayer()); }
    eng::Node* group(int tag) const { return home()->getChildByTag(tag); }
    // The picture of the beast in a group, "" when it shows none.
    std::string groupPicture(int tag) const {
        // The beast's picture carries the tag kCurrentGroupTag inside its group, whichever group
        // that is. The next and previous groups are therefore searched with the same inner tag.
        eng::Node* g = group(tag);
        eng::Node* picture = g ? g->getChildByTag(HomeLayer::kCurrentGroupTag) : nullptr;
        return picture ? std::string(picture->shownPicture()) : std::string();
    }
    // A drag of `dx` points across the beast, starting on the side it moves away from.
    void swipe(float dx) {
        // Starting 150 points off centre keeps the finger's path across the beast: a swipe of -301
        // runs from 150 to -151, and one of 301 from -150 to 151.
        const eng::Vec2 from = QV::cp(dx < 0 ? 150.f : -150.f, 0);
        // The drag lasts 0.2 seconds of test time. The height stays constant, so only the
        // horizontal distance decides what the swipe does.
        h.drag(from, {from.x + dx, from.y}, 0.2f);
    }
    // The slot asked for by the newest pending beast change (cases of a table leave theirs
    // unanswered); -1 when none was sent since `since` requests.
    int pendingChange() {
        // When several change requests are newer than since_, the last one in the pending list
        // wins. An answered request is no longer pending, so the same test can swipe again and
        // read the new slot.
        int mp = -1;
        for (const eng::FakeHttpClient::Request& r : h.http().pending())
            if (r.id > since_ && r.url.ends_with("/mob/change"))
                mp = std::stoi(startuptest::fieldValue(startuptest::formFields(r.body), "mp"));
        return mp;
    }
    // Counts played effects whose file name contains `name`, so a test can give a bare name such
    // as "SE009" without folder or extension. Clear the recording first to count from a certain
    // moment on.
    size_t sounds(const char* name) {
        size_t n = 0;
        for (const std::string& f : h.audio().files("playEffect")) n += f.find(name) != std::string::npos;
        return n;
    }
    // Takes the parent to search, since some dialogs are put on the home screen and others on the
    // hub. Null when there is none.
    AlertView* lastDialog(const eng::Node* on) const {
        std::vector<AlertView*> all = hometest::dialogsOn(on);
        return all.empty() ? nullptr : all.back();
    }
    // The groups are back in place and the neighbours gone.
    void expectPicturesBack() {
        // Waits for the slide back to finish before looking. The fatal check below only leaves
        // this helper, not the calling test, but it keeps the following lines from using a null
        // group.
        h.advance(0.3f);
        ASSERT_NE(group(HomeLayer::kCurrentGroupTag), nullptr);
        EXPECT_EQ(group(HomeLayer::kCurrentGroupTag)->getPosition(), eng::Vec2(0, 0));
        EXPECT_FLOAT_EQ(group(HomeLayer::kCurrentGroupTag)->getScale(), 1);
        EXPECT_EQ(group(HomeLayer::kNextGroupTag), nullptr);
        EXPECT_EQ(group(HomeLayer::kPreviousGroupTag), nullptr);
    }

    static inline int titles = 0;
    // Id of the newest request made before the last openHome(). It stays 0 in a test that calls
    // start() directly, and pendingChange() then considers every request of that test.
    uint64_t since_ = 0;
};

// --- beast change ---

// A swipe of more than 300 points asks for the neighbouring slot, wrapping at the ends of the
// party; a shorter one, or a slot that no beast holds, puts the pictures back and asks nothing.
TEST_F(HomeLayerTest, SwipeAsksForTheNeighbouringSlot) {
    // The limit is strict: 301 points ask for a change and 300 do not, in both directions. A left
    // swipe goes to the next slot and a right swipe to the previous one, so left from 3 of 3 gives
    // 1 and right from 1 gives 3. With beasts in slots 1 and 3, left from 1 leads to the empty
    // slot 2 and sends nothing.
    struct {
        const char* name;
        std::vector<int> slots;
        int current;
        float dx;
        int mp; // -1: no request
    } cases[] = {
        {"left from the last wraps to the first", {1, 2, 3}, 3, -301, 1},
        {"right from the last", {1, 2, 3}, 3, 301, 2},
        {"right from the first wraps to the last", {1, 2, 3}, 1, 301, 3},
        {"left from the first", {1, 2, 3}, 1, -320, 2},
        {"one beast asks for its own slot", {1}, 1, -301, 1},
        {"exactly 300 points", {1, 2, 3}, 2, -300, -1},
        {"exactly 300 points right", {1, 2, 3}, 2, 300, -1},
        {"no beast in the slot", {1, 3}, 1, -301, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::resetInstance();
        hometest::setParty(c.slots, c.current);
        openHome();
        swipe(c.dx);
        h.advance(0.25f); // the neighbour slides in before the request
        EXPECT_EQ(pendingChange(), c.mp);
        if (c.mp >= 0) {
            // A sent request holds both locks until it is answered: the screen's own touch state
            // and the hub's busy flag. The refused swipes in the other branch must leave the
            // screen idle.
            EXPECT_EQ(home()->touchState(), State::Changing);
            EXPECT_TRUE(hub->isBusy());
        } else {
            EXPECT_EQ(home()->touchState(), State::Idle);
            expectPicturesBack();
        }
    }
}

// Follows one successful change from the swipe to the new beast on screen. The reply carries a new
// token as well as the slot, and both have to reach the shared data.
TEST_F(HomeLayerTest, ChangeOkMakesTheAnsweredSlotCurrent) {
    hometest::setParty({1, 2, 3}, 1);
    openHome();
    swipe(-301);
    h.advance(0.25f);
    ASSERT_EQ(pendingChange(), 2);
    ASSERT_TRUE(answer("/mob/change", okBody("\"ret\":\"CHANGE_OK\",\"token\":\"t9\",\"mp\":2")));
    EXPECT_EQ(QVDM::sharedDM()->mob->x, 2);
    EXPECT_EQ(QVDM::sharedDM()->token, "t9");
    EXPECT_EQ(home()->touchState(), State::Idle);
    EXPECT_FALSE(hub->isBusy());
    // No time is advanced between the answer and these checks: the new beast already stands in the
    // centre group and the neighbour is gone, without waiting for an animation.
    EXPECT_EQ(group(HomeLayer::kCurrentGroupTag)->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(groupPicture(HomeLayer::kCurrentGroupTag), "mob/2.png");
    EXPECT_EQ(group(HomeLayer::kNextGroupTag), nullptr);
    // Gives the loading overlay time to disappear before the name text and the missing overlay are
    // checked.
    h.advance(0.4f);
    EXPECT_TRUE(h.hasText("B2"));
    EXPECT_EQ(hub->getChildByTag(QV::kLoadingTag), nullptr);
    // The screen takes touches again.
    swipe(-301);
    h.advance(0.25f);
    // Swiping left from slot 2 asks for 3, which shows that the next request is worked out from
    // the slot just made current and not from the one the screen opened with.
    EXPECT_EQ(pendingChange(), 3);
}

// Every failed change keeps the beast and puts the pictures back, so the screen stays usable.
TEST_F(HomeLayerTest, FailedChangeKeepsTheBeastAndPutsThePicturesBack) {
    using enum testsupport::AnswerKind;
    // The rows cover a failed connection, an unreadable body, a wrong result code, a missing slot
    // and a slot of 9 in a party of three. The wrong code comes with a valid slot 2, so the code
    // alone must be enough to refuse the change.
    struct {
        const char* name;
        testsupport::AnswerKind kind;
        std::string body;
        const char* message; // on the home screen; null: none
        int titlesAfter;
    } cases[] = {
        {"no body", NoBody, "", QVHttp::kMsgConnection, 0},
        {"garbage", Garbage, "", QVHttp::kMsgSystem, 0},
        {"other code", Body, okBody("\"ret\":\"CHANGE_NG\",\"mp\":2"), QVHttp::kMsgMismatch, 0},
        {"no slot", Body, okBody("\"ret\":\"CHANGE_OK\""), QVHttp::kMsgMismatch, 0},
        {"slot outside the party", Body, okBody("\"ret\":\"CHANGE_OK\",\"mp\":9"), QVHttp::kMsgMismatch, 0},
        {"maintenance", Body, kFailedSys, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::resetInstance();
        // The counter is set back per case, because the expected number of title scenes is for
        // this case alone.
        titles = 0;
        hometest::setParty({1, 2, 3}, 1);
        openHome();
        swipe(-301);
        h.advance(0.25f);
        const eng::FakeHttpClient::Request* r = pending("/mob/change");
        ASSERT_NE(r, nullptr);
        testsupport::answerAs(h.http(), r->id, c.kind, c.body);
        // One frame is stepped so that the reply is handled before the results are read.
        h.stepFrames(1);
        EXPECT_EQ(QVDM::sharedDM()->mob->x, 1);
        EXPECT_FALSE(hub->isBusy());
        EXPECT_EQ(home()->touchState(), State::Idle);
        // These errors are looked for on the home screen itself, whereas the arena's refusal is a
        // dialog on the hub.
        AlertView* alert = lastDialog(home());
        if (c.message) {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->message(), c.message);
        } else {
            EXPECT_EQ(alert, nullptr);
        }
        EXPECT_EQ(titles, c.titlesAfter);
        if (c.titlesAfter) continue; // the hub is on its way out
        expectPicturesBack();
        EXPECT_EQ(groupPicture(HomeLayer::kCurrentGroupTag), "mob/1.png");
    }
}

// Leaves the mission request unanswered, so the hub is busy throughout. Neither a swipe well over
// the limit nor a tap on an arrow that is really there may send a change or leave the touch state
// altered.
TEST_F(HomeLayerTest, TouchesWaitWhileTheHubIsBusy) {
    hometest::setParty({1, 2}, 1);
    start(nullptr, false); // the mission request is out
    ASSERT_TRUE(hub->isBusy());
    swipe(-301);
    h.advance(0.3f);
    EXPECT_EQ(pendingChange(), -1);
    ASSERT_TRUE(h.tapPicture("hom/903.png"));
    h.advance(0.3f);
    EXPECT_EQ(pendingChange(), -1);
    EXPECT_EQ(home()->touchState(), State::Idle);
}

// Picture 903 asks for the next slot and 902 for the previous one, with the same wrapping as a
// swipe: in a party of two, previous from slot 1 gives 2. A party of one has no arrows.
TEST_F(HomeLayerTest, ArrowsShowForAPartyAndAskForTheNextOrPreviousSlot) {
    struct {
        std::vector<int> slots;
        int current;
        const char* arrow;
        int mp; // -1: no arrows
    } cases[] = {
        {{1}, 1, "hom/903.png", -1},
        {{1, 2, 3}, 2, "hom/903.png", 3},
        {{1, 2, 3}, 2, "hom/902.png", 1},
        {{1, 2}, 1, "hom/902.png", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.current));
        QVDM::resetInstance();
        hometest::setParty(c.slots, c.current);
        openHome();
        // The return value tells whether the picture was there to tap, so this line checks that
        // the arrow exists and presses it in one go.
        EXPECT_EQ(h.tapPicture(c.arrow), c.mp >= 0);
        h.advance(0.3f);
        EXPECT_EQ(pendingChange(), c.mp);
    }
}

// In the arena the beast cannot change: the first move of a drag or an arrow says so once.
TEST_F(HomeLayerTest, ArenaRefusesTheChange) {
    // The third argument is the beast's state, and 3 is the arena. The swipe of 400 points and the
    // filled slot 2 would otherwise be enough for a change.
    hometest::setParty({1, 2}, 1, 3);
    openHome();
    swipe(-400);
    h.advance(0.3f);
    std::vector<AlertView*> alerts = hometest::dialogsOn(hub);
    // The drag is made of several moves, yet exactly one dialog may appear. Once cancelled, the
    // touch ignores the rest of the movement.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), HomeLayer::kMsgArena);
    EXPECT_EQ(alerts[0]->getTag(), MainScene::kDialogDepth);
    EXPECT_EQ(pendingChange(), -1);
    // The finger is already up here, and the state still reads Cancelled instead of Idle. Code
    // that waits for Idle after a refused drag would wait in vain until something else resets it.
    EXPECT_EQ(home()->touchState(), State::Cancelled);
    h.advance(0.4f); // the dialog takes its buttons
    // Removed so that the count of one after the arrow tap stands for a new dialog and not for
    // this one.
    alerts[0]->removeFromParent();

    ASSERT_TRUE(h.tapPicture("hom/903.png"));
    h.advance(0.3f);
    EXPECT_EQ(hometest::dialogsOn(hub).size(), 1u);
    EXPECT_EQ(pendingChange(), -1);
    EXPECT_EQ(home()->touchState(), State::Idle);
}

// While dragging, the groups follow the finger: offset c, raised by |c| / 15 and shrunk by
// |c| / 2500; the neighbours come from the party beside the current slot.
TEST_F(HomeLayerTest, DragLaysTheNeighboursBesideTheBeast) {
    struct {
        std::vector<int> slots;
        int current;
        const char* next;
        const char* previous;
    } cases[] = {
        {{1, 2, 3}, 2, "mob/3.png", "mob/1.png"},
        {{1, 2, 3}, 1, "mob/2.png", "mob/3.png"},
        {{1, 2, 3}, 3, "mob/1.png", "mob/2.png"},
        {{3}, 3, "mob/3.png", "mob/3.png"}, // a slot beyond the party's length stays inside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        QVDM::resetInstance();
        hometest::setParty(c.slots, c.current);
        openHome();
        const eng::Vec2 from = QV::cp(100, 0);
        h.touchDown(from);
        // 20 points left and 10 up are too little to count as a drag. The neighbour groups are not
        // built until the finger leaves the square.
        h.touchMove({from.x - 20, from.y + 10}); // inside the 50 x 50 square: nothing yet
        EXPECT_EQ(home()->touchState(), State::Pressed);
        EXPECT_EQ(group(HomeLayer::kNextGroupTag), nullptr);
        h.touchMove({from.x - 100, from.y});
        ASSERT_EQ(home()->touchState(), State::Dragging);
        EXPECT_EQ(groupPicture(HomeLayer::kNextGroupTag), c.next);
        EXPECT_EQ(groupPicture(HomeLayer::kPreviousGroupTag), c.previous);
        // For an offset of -100 the beast rises 100 / 15 = 6, fraction dropped, and shrinks to 1 -
        // 100 / 2500 = 0.96. The neighbours sit 640 points to either side: next at 640 - 100 =
        // 540, raised 36, scale 0.784; previous at -640 - 100 = -740, raised 49, scale 0.704.
        const struct {
            int tag;
            eng::Vec2 at;
            float scale;
        } places[] = {{HomeLayer::kCurrentGroupTag, {-100, 6}, 0.96f},
                      {HomeLayer::kNextGroupTag, {540, 36}, 0.784f},
                      {HomeLayer::kPreviousGroupTag, {-740, 49}, 0.704f}};
        for (const auto& p : places) {
            EXPECT_EQ(group(p.tag)->getPosition(), p.at) << p.tag;
            EXPECT_FLOAT_EQ(group(p.tag)->getScale(), p.scale) << p.tag;
        }
        // Released only 100 points from the start, which is below the limit, so the groups go back
        // and no change is asked for.
        h.touchUp({from.x - 100, from.y});
        expectPicturesBack();
    }
}

// Shows that a cancelled drag stays cancelled until the finger lifts, even if it returns to the
// swipe area.
TEST_F(HomeLayerTest, DragLeavingTheSwipeAreaPutsThePicturesBack) {
    hometest::setParty({1, 2, 3}, 2);
    openHome();
    const eng::Vec2 from = QV::cp(0, 0);
    h.touchDown(from);
    h.touchMove({from.x - 100, from.y});
    h.touchMove({from.x - 100, QV::cp(0, 300).y}); // above the swipe area
    EXPECT_EQ(home()->touchState(), State::Cancelled);
    // Back at the starting height and 400 points to the left, which would be a valid swipe had the
    // touch not been cancelled before.
    h.touchMove({from.x - 400, from.y});
    h.touchUp({from.x - 400, from.y});
    h.advance(0.3f);
    EXPECT_EQ(pendingChange(), -1);
    expectPicturesBack();
}

// --- taps on the beast ---

TEST_F(HomeLayerTest, TapOpensTheStatusScreenOutsideTheFirstTutorialSteps) {
    struct {
        int step;
        bool opens;
    } cases[] = {{0, true}, {1, false}, {6, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        QVDM::resetInstance();
        hometest::setParty({1}, 1);
        QVDM::sharedDM()->myTrial = c.step;
        openHome();
        // The tutorial's talk would take the tap.
        for (eng::Node* child : std::vector<eng::Node*>(hub->getChildren()))
            if (dynamic_cast<TutorialLayer*>(child)) child->removeFromParent();
        // Drops sounds played while the screen was opening, so that only the tap's effect is
        // counted.
        h.audio().clear();
        h.tap(QV::cp(0, 0));
        h.stepFrames(1);
        bool status = false;
        for (eng::Node* child : hub->getChildren())
            if (std::string_view(child->kindName()) == "StatusLayer") {
                status = true;
                EXPECT_EQ(child->getZOrder(), MainScene::kDetailDepth);
            }
        EXPECT_EQ(status, c.opens);
        EXPECT_EQ(sounds("window_open"), c.opens ? 1u : 0u);
    }
}

// --- entering ---

// Entering home outside the tutorial runs the day check; a new day leads to the title message.
TEST_F(HomeLayerTest, EnteringHomeOnANewDayShowsTheDayMessage) {
    const int today = QV::getDay();
    // Any day that differs from today will do, but it must not be 0, which the table uses for a
    // first check with no earlier day stored.
    const int other = today == 1 ? 2 : 1;
    struct {
        const char* name;
        int lastDay, step;
        bool message;
    } cases[] = {
        {"new day", other, 0, true},
        {"new day in the tutorial", other, 2, false},
        {"same day", today, 0, false},
        {"first check", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::resetInstance();
        hometest::setParty({1}, 1);
        QVDM::sharedDM()->lastDay = c.lastDay;
        QVDM::sharedDM()->myTrial = c.step;
        openHome();
        bool shown = false;
        for (AlertView* alert : hometest::dialogsOn(hub))
            shown = shown || alert->message() == MainScene::kMsgDayChanged;
        EXPECT_EQ(shown, c.message);
        // Holds in all four cases, with or without a message and in the tutorial too: afterwards
        // the stored day is today.
        EXPECT_EQ(QVDM::sharedDM()->lastDay, today);
    }
}

// The badges: missions done but not collected, presents and footprints waiting.
TEST_F(HomeLayerTest, BadgesCountMissionsPresentsAndFootprints) {
    // The user record supplies the presents (pb) and footprints (f), so it is set before the hub
    // starts. The mission number comes from the reply alone, which is why start() is called
    // directly and the badge is first seen at 0.
    eng::JsonDocument usr;
    usr.parse("{\"pb\":3,\"f\":12}");
    QVDM::sharedDM()->setUser(usr.root());
    hometest::setParty({1}, 1);
    start(nullptr, false);
    EXPECT_EQ(dynamic_cast<eng::Node*>(home()->getChildByTag(HomeLayer::kMissionBadgeTag))->shownText(), "0");
    ASSERT_TRUE(answer("/Mission/get", okBody("\"ret\":\"OK\",\"mis\":["
                                              "{\"cc\":3,\"p\":3,\"cp\":0}," // done
                                              "{\"cc\":3,\"p\":5,\"cp\":0}," // done
                                              "{\"cc\":3,\"p\":2,\"cp\":0}," // under way
                                              "{\"cc\":1,\"p\":1,\"cp\":1}," // collected
                                              "{\"cp\":0}]")));              // 0 of 0: done
    // A mission counts when p has reached cc and cp is 0. That gives 3 of 3, 5 of 3 and the entry
    // with both numbers missing, read as 0 of 0; 2 of 3 and the collected one are left out.
    EXPECT_EQ(home()->missionCount(), 3);
    const struct {
        int tag;
        const char* text;
    } badges[] = {{HomeLayer::kMissionBadgeTag, "3"},
                  {HomeLayer::kPresentBadgeTag, "3"},
                  {HomeLayer::kFootBadgeTag, "12"}};
    for (const auto& b : badges) {
        eng::Node* label = home()->getChildByTag(b.tag);
        ASSERT_NE(label, nullptr) << b.tag;
        EXPECT_EQ(label->shownText(), b.text) << b.tag;
    }
}

// The mission request is sent on entering, so its failures are tested without openHome(). Whatever
// the failure, the hub must be freed, or the screen would take no more touches.
TEST_F(HomeLayerTest, MissionReplyFailuresShowOnTheScreen) {
    using enum testsupport::AnswerKind;
    struct {
        const char* name;
        testsupport::AnswerKind kind;
        std::string body;
        const char* message;
        int titlesAfter;
    } cases[] = {
        {"no body", NoBody, "", QVHttp::kMsgConnection, 0},
        {"garbage", Garbage, "", QVHttp::kMsgSystem, 0},
        {"other code", Body, okBody("\"ret\":\"NG\""), QVHttp::kMsgMismatch, 0},
        {"maintenance", Body, kFailedSys, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::resetInstance();
        titles = 0;
        hometest::setParty({1}, 1);
        start(nullptr, false);
        ASSERT_NE(hub->getChildByTag(QV::kLoadingTag), nullptr); // the small overlay on the hub
        const eng::FakeHttpClient::Request* r = pending("/Mission/get");
        ASSERT_NE(r, nullptr);
        testsupport::answerAs(h.http(), r->id, c.kind, c.body);
        h.stepFrames(1);
        EXPECT_FALSE(hub->isBusy());
        AlertView* alert = lastDialog(home());
        // A missing dialog and a null expected message both become an empty string, so one
        // comparison covers the rows with and without a message.
        EXPECT_EQ(alert ? alert->message() : std::string(), c.message ? c.message : "");
        EXPECT_EQ(titles, c.titlesAfter);
        EXPECT_EQ(home()->missionCount(), 0);
        if (c.titlesAfter) continue; // the hub is on its way out
        // The hub is free as soon as the reply is handled, but the overlay needs a little longer
        // to fade away.
        h.advance(0.3f);
        EXPECT_EQ(hub->getChildByTag(QV::kLoadingTag), nullptr);
    }
}

// The banner picture, both system flags and a party of two are set up so that the banner, the news
// and the arrows have what they need. What is then missing is missing because of the tutorial
// step.
TEST_F(HomeLayerTest, TutorialHidesShortcutsBadgesBannerAndNews) {
    hubtest::addPicture("evt/m.png", 600, 120);
    hometest::setParty({1, 2}, 1);
    QVDM* dm = QVDM::sharedDM();
    dm->myTrial = 2;
    dm->sysEm = 1;
    dm->sysEp = 1;
    openHome();
    for (const char* picture : {"hom/901.png", "hom.007.png", "hom.008.png", "inn/050.png", "evt/m.png"})
        EXPECT_EQ(h.findPicture(picture), nullptr) << picture;
    for (int tag : {HomeLayer::kMissionBadgeTag, HomeLayer::kPresentBadgeTag, HomeLayer::kFootBadgeTag})
        EXPECT_EQ(home()->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(h.findPicture("hom/903.png"), nullptr); // the arrows stay
    // The news flag is still 1, so hiding the popup in the tutorial does not use it up and it can
    // show later.
    EXPECT_EQ(dm->sysEp, 1);
}

// Covers the three outcomes of a shortcut: another screen in the hub, a screen laid above it, or a
// dialog. The inn needs three beasts: with two held it only shows its message.
TEST_F(HomeLayerTest, ShortcutsOpenTheirScreens) {
    struct {
        const char* picture;
        std::vector<int> held;  // slots of the beasts held
        const char* switchedIn; // the screen now showing; null: home stays
        const char* above;      // a screen laid over the hub at 120
        const char* dialog;
    } cases[] = {
        {"hom/901.png", {1}, "MissionLayer", nullptr, nullptr},
        {"hom.007.png", {1}, "PboxLayer", nullptr, nullptr},
        {"hom.008.png", {1}, nullptr, "FootLayer", nullptr},
        {"inn/050.png", {1, 2}, nullptr, nullptr, HomeLayer::kMsgInn},
        {"inn/050.png", {1, 2, 4}, "InnLayer", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        QVDM::resetInstance();
        eng::JsonDocument usr;
        // Four footprints are waiting, so that the badge's drop to 0 after opening the footprint
        // screen is a visible change.
        usr.parse("{\"f\":4}");
        QVDM::sharedDM()->setUser(usr.root());
        hometest::setParty(c.held, 1);
        openHome();
        // Kept because home() turns null when the hub switches screens. It is read only in the
        // rows where the new screen lies above and home stays in place.
        HomeLayer* shown = home();
        h.audio().clear();
        ASSERT_TRUE(h.tapPicture(c.picture));
        h.advance(0.3f);
        // The screens opened ask for their lists; answered, they leave the hub free.
        for (const char* list : {"/Mission/get", "/media/foot"})
            if (pending(list)) answer(list, okBody("\"ret\":\"ERR\""));
        EXPECT_STREQ(hub->getLayer()->kindName(), c.switchedIn ? c.switchedIn : "HomeLayer");
        if (c.switchedIn) {
            EXPECT_EQ(sounds("SE009"), 1u);
        }
        if (c.above) {
            eng::Node* foot = nullptr;
            for (eng::Node* child : hub->getChildren())
                if (std::string_view(child->kindName()) == c.above) foot = child;
            ASSERT_NE(foot, nullptr);
            EXPECT_EQ(foot->getZOrder(), MainScene::kDetailDepth);
            EXPECT_EQ(shown->getChildByTag(HomeLayer::kFootBadgeTag)->shownText(), "0");
        }
        AlertView* alert = lastDialog(hub);
        EXPECT_EQ(alert ? alert->message() : std::string(), c.dialog ? c.dialog : "");
    }
}

// The pictures are found and tapped, so the lack of sound, dialog and screen change comes from the
// busy flag and not from missing buttons.
TEST_F(HomeLayerTest, ShortcutsDoNothingWhileTheHubIsBusy) {
    hometest::setParty({1, 2, 3}, 1);
    openHome();
    hub->setBusy(true);
    h.audio().clear();
    for (const char* picture : {"hom/901.png", "hom.007.png", "hom.008.png", "inn/050.png"}) {
        SCOPED_TRACE(picture);
        ASSERT_TRUE(h.tapPicture(picture));
        h.advance(0.3f);
        EXPECT_STREQ(hub->getLayer()->kindName(), "HomeLayer");
    }
    EXPECT_TRUE(h.audio().files("playEffect").empty());
    EXPECT_TRUE(hometest::dialogsOn(hub).empty());
    EXPECT_EQ(home()->getChildByTag(HomeLayer::kFootBadgeTag)->shownText(), "0"); // no user record
}

// The news popup shows on the first home screen after loading, and not on later ones.
TEST_F(HomeLayerTest, NewsPopupShowsOnceWithThePictureFromItsTop) {
    hubtest::addPicture(AdPopup::kPicture, 500, 900);
    hometest::setParty({1}, 1);
    QVDM::sharedDM()->sysEp = 1;
    openHome();
    // Searches the hub's children anew on each call, so the same lambda serves before closing,
    // after closing and after coming back.
    auto popups = [this] {
        std::vector<AdPopup*> out;
        for (eng::Node* child : hub->getChildren())
            if (auto* p = dynamic_cast<AdPopup*>(child)) out.push_back(p);
        return out;
    };
    ASSERT_EQ(popups().size(), 1u);
    AdPopup* news = popups()[0];
    EXPECT_EQ(news->getZOrder(), MainScene::kDetailDepth);
    // Showing the popup moves the flag from 1 to 2. This is what keeps it away on the later visit
    // at the end of the test.
    EXPECT_EQ(QVDM::sharedDM()->sysEp, 2);
    auto* view = dynamic_cast<eng::ScrollView*>(news->getChildByTag(AdPopup::kScrollTag));
    ASSERT_NE(view, nullptr);
    // The picture is 900 high and scrolling counts from the bottom, so an offset of -300 shows the
    // top in a window 600 high (600 - 900).
    EXPECT_EQ(view->getContentOffset(), eng::Vec2(0, -300));
    EXPECT_EQ(view->getTouchPriority(), AdPopup::kScrollPriority);

    // Closing takes the scroll view away at once, while the popup itself stays until its closing
    // animation is over.
    news->goClose();
    EXPECT_EQ(news->getChildByTag(AdPopup::kScrollTag), nullptr);
    h.advance(0.5f);
    EXPECT_TRUE(popups().empty());

    // Leaves for another screen and returns, which builds a new home screen. That one sends its
    // own mission request, and it has to be answered before the hub is free.
    hub->changeLayerL(hometest::StandInScreen::create("Other", 7, ""));
    h.advance(0.3f);
    hub->goHome();
    ASSERT_TRUE(answer("/Mission/get", okBody("\"ret\":\"OK\"")));
    h.advance(0.3f);
    EXPECT_STREQ(hub->getLayer()->kindName(), "HomeLayer");
    EXPECT_TRUE(popups().empty());
}

TEST_F(HomeLayerTest, EventBannerOpensTheSite) {
    hubtest::addPicture("evt/m.png", 600, 120);
    hometest::setParty({1}, 1);
    QVDM::sharedDM()->sysEm = 1;
    openHome();
    hub->setBusy(true);
    ASSERT_TRUE(h.tapPicture("evt/m.png"));
    h.stepFrames(2);
    // The tap on the busy hub is dropped, not postponed: after the hub is freed, a second tap
    // brings the count to exactly one.
    EXPECT_EQ(h.java().count("openWebView"), 0u);
    hub->setBusy(false);
    ASSERT_TRUE(h.tapPicture("evt/m.png"));
    h.stepFrames(2);
    EXPECT_EQ(h.java().count("openWebView"), 1u);
}

// An away beast shows a button in its place that leads to where it is.
TEST_F(HomeLayerTest, AwayBeastButtonLeadsWhereItIs) {
    // Screen and id are both checked because neither the button nor the id is unique. States 4 and
    // 5 share a picture and id 81 but open different screens, and states 2 and 3 share id 29.
    // State 8 has no button, so the hub stays on home with id 1.
    struct {
        int state;
        const char* button; // null: only the ground shows
        const char* opens;
        int id;
    } cases[] = {
        {1, "hom.005.png", "DungWait", 21},     {2, "hom.006.png", "EnemyEntry", 29},
        {3, "hom/003.png", "PvpWaitLayer", 29}, {4, "hom/004.png", "GvgDefense", 81},
        {5, "hom/004.png", "EnemyEntry", 81},   {6, "hom/005.png", "GuildLayer", 70},
        {8, nullptr, "HomeLayer", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QVDM::resetInstance();
        hometest::setParty({1}, 1, c.state);
        openHome();
        // An away beast leaves its group in place with only the ground in it, so code that expects
        // a picture there must cope with finding none.
        EXPECT_EQ(groupPicture(HomeLayer::kCurrentGroupTag), "");
        EXPECT_NE(group(HomeLayer::kCurrentGroupTag)->getChildByTag(HomeLayer::kGroundTag), nullptr);
        if (c.button) {
            ASSERT_TRUE(h.tapPicture(c.button));
        }
        h.advance(0.3f);
        EXPECT_STREQ(hub->getLayer()->kindName(), c.opens);
        EXPECT_EQ(hub->getLayerID(), c.id);
    }
}

// The guard's button opens the defence even while a request is out; the others wait.
TEST_F(HomeLayerTest, OnlyTheGuardsButtonIgnoresTheBusyHub) {
    // State 4 is the guard and state 6 stands for the buttons that wait. The mission request is
    // left unanswered, so the hub is busy when the button is tapped.
    for (const int state : {4, 6}) {
        SCOPED_TRACE(state);
        QVDM::resetInstance();
        hometest::setParty({1}, 1, state);
        start(nullptr, false); // the mission request is out
        ASSERT_TRUE(h.tapPicture(state == 4 ? "hom/004.png" : "hom/005.png"));
        h.advance(0.3f);
        EXPECT_STREQ(hub->getLayer()->kindName(), state == 4 ? "GvgDefense" : "HomeLayer");
    }
}

// The result is a whole percentage, rounded down and kept within 0 to 100: 53 / 107 is 49.5 and
// gives 49, and 3 / 8 is 37.5 and gives 37. Negative experience and a null beast both give 0.
TEST_F(HomeLayerTest, ExperiencePercent) {
    struct {
        int level, rebirths, xp, percent;
    } cases[] = {
        {10, 0, 53, 49},   // 53 / 107
        {10, 0, 107, 100}, // a whole level
        {10, 0, 500, 100}, // more than a level: clamped
        {1, 0, 3, 37},     // 3 / 8
        {2, 1, 20, 95},    // 20 / 21
        {0, 0, 5, 0},      // a level of 0 needs nothing: no division
        {10, 0, -5, 0},
    };
    for (const auto& c : cases) {
        QVMob mob;
        mob.l = c.level;
        mob.r = c.rebirths;
        mob.xp = c.xp;
        EXPECT_EQ(HomeLayer::getExpParcent(&mob), c.percent) << c.level << " " << c.rebirths << " " << c.xp;
    }
    EXPECT_EQ(HomeLayer::getExpParcent(nullptr), 0);
}

// No party is set up, so there is no current beast and no group to drag. A tap and a long swipe
// must pass without using the missing group.
TEST_F(HomeLayerTest, NoCurrentBeastShowsAnEmptyPanel) {
    openHome();
    EXPECT_EQ(group(HomeLayer::kCurrentGroupTag), nullptr);
    h.tap(QV::cp(0, 0));
    swipe(-400);
    h.advance(0.3f);
    EXPECT_EQ(pendingChange(), -1);
    EXPECT_EQ(home()->touchState(), State::Idle);
}

// The beast leaves in a puff, then the full-screen scene cross-fades in; the hub stays busy.
TEST_F(HomeLayerTest, BeastLeavesBeforeTheFullScreenScene) {
    // Both starters share one sequence and differ only in the scene they end in, so the table
    // holds member function pointers and calls them on the open screen.
    struct {
        void (HomeLayer::*start)();
        const char* scene;
    } cases[] = {{&HomeLayer::startTrans, "TransScene"}, {&HomeLayer::startUnlimit, "UnlimitScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        QVDM::resetInstance();
        hometest::setParty({1}, 1);
        openHome();
        HomeLayer* shown = home();
        h.audio().clear();
        (shown->*c.start)();
        EXPECT_TRUE(hub->isBusy());
        EXPECT_EQ(sounds("SE042"), 1u);
        // While the first start is running, neither starter may begin again. The sound count
        // staying at one shows that the second and third calls did nothing.
        shown->startUnlimit(); // busy: nothing
        shown->startTrans();
        EXPECT_EQ(sounds("SE042"), 1u);
        bool puff = false;
        for (eng::Node* child : shown->getChildren())
            puff = puff || std::string_view(child->kindName()) == "SmokeObject";
        EXPECT_TRUE(puff);
        h.advance(0.5f);
        eng::Node* picture = group(HomeLayer::kCurrentGroupTag)->getChildByTag(HomeLayer::kCurrentGroupTag);
        EXPECT_EQ(picture->getOpacity(), 0);
        // Half a second in, the beast is already invisible but the scene still holds the hub. The
        // change of scene comes later, within the next 0.55 seconds.
        EXPECT_EQ(startuptest::arrivingScene()->getChildByTag(MainScene::kHubTag), hub); // not yet
        h.advance(0.55f);
        eng::Scene* arriving = startuptest::arrivingScene();
        ASSERT_NE(arriving, nullptr);
        ASSERT_FALSE(arriving->getChildren().empty());
        EXPECT_STREQ(arriving->getChildren()[0]->kindName(), c.scene);
        // Lets the transition finish, so that the next case opens its hub from a settled scene.
        h.advance(0.3f); // the cross-fade ends
    }
}

// The hub arriving through a cross-fade is busy from the home screen's first request on, so
// that nothing else is sent before the answer.
TEST_F(HomeLayerTest, MissionRequestHoldsTheHubBusyDuringTheCrossFadeIn) {
    hometest::setParty({1}, 1);
    // An empty scene runs first to give the cross-fade something to fade from. start() is not used
    // here, so `hub` has to be fetched by hand below.
    h.run(eng::Scene::create());
    eng::Ptr<eng::Scene> scene = MainScene::scene();
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, scene));
    h.stepFrames(1);
    ASSERT_TRUE(eng::director().isInTransition());
    hub = MainScene::current();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(pending("/Mission/get"), nullptr);
    EXPECT_TRUE(hub->isBusy());
    // Called only to prove that nothing goes out: a busy hub must not send the coin request while
    // the mission answer is outstanding.
    hub->fetchCoin(); // waits for the answer
    EXPECT_EQ(pending("/enemy/coin"), nullptr);
    ASSERT_TRUE(answer("/Mission/get", okBody("\"ret\":\"OK\"")));
    EXPECT_FALSE(hub->isBusy());
}

TEST_F(HomeLayerTest, RepliesAfterTheScreenHasLeft) {
    auto leave = [&] {
        hub->changeLayerL(hometest::StandInScreen::create("Other", 7, ""));
        h.advance(0.3f);
    };
    // The reply holds a finished mission, so a screen still listening would have something to
    // count. The hub must end up free although the screen that sent the request has left.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/Mission/get",
            .body = okBody("\"ret\":\"OK\",\"mis\":[{\"cp\":0,\"p\":3,\"cc\":3}]"),
            .send =
                [&] {
                    hometest::setParty({1}, 1);
                    start(nullptr, false);
                },
            .leave = leave,
            .check = [&] { EXPECT_FALSE(hub->isBusy()); }});
    // Holds a reference to the home screen, so the object still exists after the hub has dropped
    // it and the late change reply arrives. It is declared outside the lambdas to live through the
    // whole call.
    eng::Ptr<HomeLayer> shown;
    replytest::expectNothingAfterLeaving(h, {.path = "/mob/change",
                                             .body = okBody("\"ret\":\"CHANGE_OK\",\"mp\":2"),
                                             .send =
                                                 [&] {
                                                     QVDM::resetInstance();
                                                     hometest::setParty({1, 2}, 1);
                                                     shown = openHome();
                                                     swipe(-320);
                                                     h.advance(
                                                         0.25f); // the neighbour slides in before the request
                                                 },
                                             .leave = leave,
                                             .check =
                                                 [&] {
                                                     // The reply names slot 2 with CHANGE_OK, which would
                                                     // have switched beasts had the screen stayed. Slot 1
                                                     // remaining current shows that it was ignored.
                                                     EXPECT_EQ(QVDM::sharedDM()->mob->x, 1);
                                                     EXPECT_FALSE(hub->isBusy());
                                                 }});
}

} // namespace
