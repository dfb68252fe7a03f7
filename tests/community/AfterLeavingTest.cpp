// The replies of the community screens that arrive after the screen has left: nothing shows,
// and the hub's busy flag the request took is given back.
#include <gtest/gtest.h>

#include "community/BookLayer.h"
#include "community/CkeyView.h"
#include "community/CommunityTestKit.h"
#include "community/FriendLayer.h"
#include "community/MissionLayer.h"
#include "community/OtherLayer.h"
#include "core/OtherLayerArgs.h"
#include "hub/Navigator.h"
#include "support/ReplyTestKit.h"

namespace {

using commtest::okBody;

// Each test gives the reply kit a path, a reply body and three steps: send the request, leave the
// screen, check what is left. The hub fixture is a base class, so it is complete, with its art and
// user record, before the constructor body calls start().
class AfterLeavingTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    AfterLeavingTest() { start(); }
    // The bar refuses while a request is out: a new screen comes in the way a reply brings one.
    void backHome() {
        Navigator::open(ScreenId::Home, {}, {.whileBusy = true});
        h.advance(0.4f);
    }
    void hubFree() { EXPECT_FALSE(hub->isBusy()); }
};

TEST_F(AfterLeavingTest, TheProfile) {
    // Weak, so that the test does not keep the profile alive after its removal; the late reply
    // must meet a screen that is really gone.
    eng::WeakPtr<eng::Node> profile;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/media/other",
            .body = okBody("\"ret\":\"OTHER_OK\",\"oth\":{\"x\":9,\"n\":\"ライバル\"}"),
            .send =
                [&] {
                    profile =
                        Navigator::open(ScreenId::OtherLayer,
                                        OtherLayerArgs{.otherId = 9, .searchId = {}, .ownProfile = false})
                            .get();
                },
            .leave =
                [&] {
                    // The profile leaves by being taken off its parent, with no change of the
                    // hub's layer.
                    if (eng::Node* p = profile.get()) p->removeFromParent();
                },
            .check =
                [&] {
                    hubFree();
                    // The name occurs only in the reply body, so seeing it would mean the late
                    // reply was still used.
                    EXPECT_FALSE(h.hasText("ライバル"));
                }});
}

TEST_F(AfterLeavingTest, TheHubScreens) {
    const struct {
        ScreenId id;
        const char* path;
        const char* body;
        // A text found in that case's body, which must not appear after leaving.
        const char* shown;
    } cases[] = {
        {ScreenId::MissionLayer, "/Mission/get",
         "\"ret\":\"OK\",\"mis\":[{\"mi\":1,\"tp\":1,\"t\":\"任務\"}]", "任務"},
        {ScreenId::FriendLayer, "/media/favoa",
         "\"ret\":\"FAVO_OK\",\"prm\":1,\"fav\":[{\"x\":2,\"n\":\"友\"}]", "友"},
    };
    for (const auto& c : cases) {
        // The previous case ends on the home screen, whose list request may be out again, so the
        // drain is part of every send. It matters doubly for the missions, which use the same
        // path: a leftover home request would otherwise be there to take the reply meant for the
        // mission screen.
        replytest::expectNothingAfterLeaving(h, {.path = c.path,
                                                 .body = okBody(c.body),
                                                 .send =
                                                     [&] {
                                                         // The home screen's own list first: the hub is free.
                                                         while (pending("/Mission/get"))
                                                             answer("/Mission/get", okBody("\"ret\":\"OK\""));
                                                         // Opened without whileBusy, unlike backHome(). A
                                                         // failed ASSERT here ends only this lambda, not the
                                                         // whole test.
                                                         ASSERT_TRUE(Navigator::open(c.id));
                                                         h.advance(0.4f);
                                                     },
                                                 .leave = [&] { backHome(); },
                                                 .check =
                                                     [&] {
                                                         hubFree();
                                                         EXPECT_FALSE(h.hasText(c.shown));
                                                     }});
    }
}

TEST_F(AfterLeavingTest, ThePictureBookAndTheHandOver) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/media/book",
            .body = okBody("\"ret\":\"BOOK_OK\",\"lst\":[{\"n\":1,\"i\":3,\"c\":2}]"),
            .send =
                [&] {
                    while (pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
                    hub->changeLayerL(BookLayer::create());
                    h.advance(0.4f);
                },
            .leave = [&] { backHome(); },
            .check =
                [&] {
                    hubFree();
                    // This label is the book's own and not in the reply. It comes with a list that
                    // has entries, so the body holds one found species; with an empty list the
                    // check would prove nothing.
                    EXPECT_FALSE(h.hasText("図鑑達成度"));
                }});
    eng::WeakPtr<CkeyView> view;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/media/get_change",
            .body = okBody("\"ret\":\"CHANGE_OK\",\"prm\":{\"cp\":\"999999\",\"ct\":100}"),
            .send =
                [&] {
                    while (pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
                    // This strong reference ends with the lambda; from then on the hub, as parent,
                    // keeps the view alive, and the weak pointer lets the leave step find it.
                    eng::Ptr<CkeyView> v = CkeyView::create(hub);
                    view = v.get();
                    hub->addChild(v.get(), 120);
                    h.stepFrames(1);
                },
            .leave =
                [&] {
                    if (CkeyView* v = view.get()) v->removeFromParent();
                },
            .check =
                [&] {
                    hubFree();
                    // The busy flag is checked at once, but the text only after some more frames,
                    // so that a label put up with a delay is caught too.
                    h.advance(0.3f);
                    EXPECT_FALSE(h.hasText("999999"));
                }});
}

} // namespace
