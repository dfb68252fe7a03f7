// The phone's moments on the community screens: a popup closed while its request is out, a
// failed request, a hub busy when the action runs, and a refused system check.
#include <gtest/gtest.h>

#include "community/CkeyView.h"
#include "community/CommunityTestKit.h"
#include "community/FootLayer.h"
#include "community/FriendLayer.h"
#include "community/FriendView.h"
#include "community/InviteLayer.h"
#include "community/MissionLayer.h"
#include "community/MobRename.h"
#include "community/OtherLayer.h"
#include "community/ProfileEdit.h"
#include "community/SearchPopup.h"
#include "core/OtherLayerArgs.h"
#include "hub/Navigator.h"
#include "support/MomentTestKit.h"

namespace {

using commtest::okBody;

// One open event mission at 0 of 3; its title is what tapMission() looks for.
const std::string kMissions = okBody(
    R"("ret":"OK","mis":[{"mi":1,"tp":1,"p":0,"cc":3,"cp":0,"t":"未達","i":"あと少し","rt":2,"ri":802}])");
// The reply for player 9, the id that openProfile() asks for.
const std::string kOther =
    okBody(R"("ret":"OTHER_OK","oth":{"x":9,"n":"ライバル","mi":3,"ml":40,"g":5,"p":"よろしく"})");

class CommunityMomentsTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    // The player and the monster are set before the hub starts. Id 7 is the one openOwnProfile()
    // opens, and the old names let a test see that a reply has changed them.
    CommunityMomentsTest() {
        commtest::setUser(7, "旧い");
        eng::JsonDocument beast;
        beast.parse(R"({"x":1,"n":"旧名"})");
        QVDM::sharedDM()->setMob(beast.root());
        start();
    }
    // Several cases run inside one test body. Each begins by starting the hub again and giving it
    // half a second to settle, so it does not depend on the popups of the case before.
    void fresh() {
        start();
        h.advance(0.5f);
    }
    // Only for popups whose create() takes the hub. The returned pointer is not owned: it is good
    // while the popup stays on the hub.
    template <class T> T* openPopup() {
        eng::Ptr<T> popup = T::create(hub);
        hub->addChild(popup.get(), 124);
        h.advance(0.4f);
        return popup.get();
    }
    // Looks through all of the hub's children and keeps the last running match, so with two of a
    // kind the later one in the child list is returned. Null means that none is shown.
    template <class T> T* shown() const {
        T* found = nullptr;
        for (eng::Node* child : hub->getChildren())
            if (auto* t = dynamic_cast<T*>(child); t && t->isRunning()) found = t;
        return found;
    }
    // The popup on the hub, opened afresh when none shows.
    template <class T> T* popup() {
        // Reusing the popup lets a send function be called twice: after a failed request the
        // second call works on the popup that is still open, and not on another one laid over it.
        T* p = shown<T>();
        return p ? p : openPopup<T>();
    }
    // The my page's own profile, at its tag on the hub, with its first reply.
    OtherLayer* openOwnProfile() {
        Navigator::open(ScreenId::OtherLayer,
                        OtherLayerArgs{.otherId = 7, .searchId = {}, .ownProfile = true});
        h.stepFrames(1);
        auto* own = dynamic_cast<OtherLayer*>(hub->getChildByTag(OtherLayer::kOwnProfileTag));
        // When no profile is found under the tag, the one that is shown is given the tag, so that
        // code which looks the own profile up by tag can reach it. The result is null when no
        // profile is open at all, which the caller asserts.
        if (!own) {
            own = shown<OtherLayer>();
            if (own) own->setTag(OtherLayer::kOwnProfileTag);
        }
        answer("/media/other", okBody(R"("ret":"OTHER_OK","oth":{"x":7,"me":1,"p":"旧い"})"));
        return own;
    }
    // Opens the profile of player 9 and answers its first request, so the buttons can be used at
    // once. It adds a new layer on every call; profile() is the one that reuses a layer already
    // shown.
    OtherLayer* openProfile() {
        eng::Ptr<OtherLayer> layer = OtherLayer::create();
        layer->hubScene = hub;
        layer->otherId = 9;
        hub->addChild(layer.get(), 120);
        h.stepFrames(1);
        answer("/media/other", kOther);
        return layer.get();
    }
    // For actions that may run more than once in a case: the second run uses the same profile and
    // sends no new /media/other request.
    OtherLayer* profile() {
        OtherLayer* p = shown<OtherLayer>();
        return p ? p : openProfile();
    }
    // Opens the friend screen only when the hub does not show it already. A test can therefore
    // call this in its set-up and again in its action and reach the same screen, on whatever tab
    // it was left.
    FriendLayer* friends() {
        if (auto* f = dynamic_cast<FriendLayer*>(hub->getLayer())) return f;
        Navigator::open(ScreenId::FriendLayer);
        h.advance(0.4f);
        answer("/media/favoa",
               okBody(R"("ret":"FAVO_OK","prm":1,"fav":[{"x":3,"n":"友二","mi":3}],"lst":[])"));
        h.advance(0.3f);
        return dynamic_cast<FriendLayer*>(hub->getLayer());
    }
    // Works as friends() does: the first call opens the list and answers its request, later calls
    // return the layer that is there.
    MissionLayer* missions() {
        if (auto* m = dynamic_cast<MissionLayer*>(hub->getLayer())) return m;
        Navigator::open(ScreenId::MissionLayer);
        h.advance(0.4f);
        answer("/Mission/get", kMissions);
        return dynamic_cast<MissionLayer*>(hub->getLayer());
    }
    // Writes the new text and presses OK, which sends /media/chprf. It can be called again after a
    // failure, since popup() keeps the open editor.
    void sendProfileText() {
        ProfileEdit* edit = popup<ProfileEdit>();
        edit->editBox()->setText("新しい");
        edit->onOk();
    }
    void sendRename() {
        MobRename* rename = popup<MobRename>();
        rename->editBox()->setText("新名");
        rename->goRename();
    }
    // A new password view first asks /media/get_change, and that reply has to be in before the
    // password is entered. A view that is already shown has had it, so a second call goes straight
    // to sending.
    void sendPassword() {
        CkeyView* view = shown<CkeyView>();
        if (!view) {
            view = openPopup<CkeyView>();
            answer("/media/get_change", okBody(R"("ret":"CHANGE_OK","prm":{"ct":0})"));
            h.advance(0.3f);
        }
        view->editBox()->setText("654321");
        view->setcPass();
    }
    // The tap is handled in the next frame, so the request is out only after the step.
    void tapMission() {
        missions();
        h.tapText("未達");
        h.stepFrames(1);
    }
    bool noDialogOnTheHub() const { return commtest::dialogs(hub).empty(); }
};

// What the server did reaches the player's data and the screens still shown; the closed popup
// draws nothing, and its late reply frees no flag another request holds.
TEST_F(CommunityMomentsTest, APopupClosedWhileItsRequestIsOut) {
    // Each case gives the request's path and reply, how to send it, how to close the popup while
    // it is out, and what must hold once the reply has come.
    momenttest::expectAppliedAfterClose(h, {.name = "profile text",
                                            .path = "/media/chprf",
                                            .body = okBody(R"("ret":"CHPRF_OK","prm":{"p":"新しい"})"),
                                            .send =
                                                [&] {
                                                    fresh();
                                                    // The own profile lies under the editor, so the case
                                                    // can also see a screen still shown take over the
                                                    // new text.
                                                    ASSERT_TRUE(openOwnProfile());
                                                    sendProfileText();
                                                },
                                            .close = [&] { shown<ProfileEdit>()->goClose(); },
                                            .applied =
                                                [&] {
                                                    EXPECT_EQ(QVDM::sharedDM()->user->prmP, "新しい");
                                                    EXPECT_TRUE(h.hasText("新しい"))
                                                        << "the own profile still shows the old text";
                                                    // The data has changed, but the closed editor must
                                                    // not announce it.
                                                    EXPECT_FALSE(h.hasText(ProfileEdit::kMsgDone));
                                                    EXPECT_TRUE(noDialogOnTheHub());
                                                }});
    momenttest::expectAppliedAfterClose(h, {.name = "rename",
                                            .path = "/mob/rename",
                                            .body = okBody(R"("ret":"RENAME_OK","mob":{"x":1,"n":"新名"})"),
                                            .send =
                                                [&] {
                                                    fresh();
                                                    sendRename();
                                                },
                                            .close = [&] { shown<MobRename>()->goClose(); },
                                            .applied =
                                                [&] {
                                                    // The new name comes from the mob object of the
                                                    // reply, not from the edit box, which has gone with
                                                    // the popup.
                                                    EXPECT_EQ(QVDM::sharedDM()->mob->n, "新名");
                                                    EXPECT_FALSE(h.hasText(MobRename::kMsgDone));
                                                    EXPECT_TRUE(noDialogOnTheHub());
                                                }});
    momenttest::expectAppliedAfterClose(
        h, {.name = "hand-over password",
            .path = "/media/set_change",
            .body = okBody(R"("ret":"CHANGE_SET","prm":{"cp":"654321","ct":259200})"),
            .send =
                [&] {
                    fresh();
                    sendPassword();
                },
            .close = [&] { shown<CkeyView>()->goClose(); },
            .applied =
                [&] {
                    // Half a second lets anything that the late reply might open come into view
                    // before its absence is checked.
                    h.advance(0.5f);
                    EXPECT_FALSE(h.hasText(CkeyView::kMsgSet));
                    EXPECT_FALSE(h.hasText("654321"));
                    EXPECT_TRUE(noDialogOnTheHub());
                }});
    momenttest::expectAppliedAfterClose(
        h, {.name = "invitation",
            .path = "/media/invite",
            .body = okBody(R"("ret":"INVITE_OK","prm":{"k":"AB12CD","i":"招待文"})"),
            .send =
                [&] {
                    fresh();
                    openPopup<InviteLayer>();
                },
            .close =
                [&] {
                    // This popup is closed by its own button, not by a call, and it must give up
                    // the busy flag at once. The check stands before the reply, which would
                    // otherwise hide a flag held too long.
                    ASSERT_TRUE(h.tapPicture("sys.044.png"));
                    h.stepFrames(2);
                    EXPECT_FALSE(hub->isBusy()) << "the closed invitation keeps the hub";
                },
            .applied =
                [&] {
                    h.advance(0.5f);
                    EXPECT_FALSE(shown<InviteLayer>());
                    EXPECT_FALSE(h.hasText("AB12CD"));
                    EXPECT_FALSE(h.findPicture("sys.050.png"));
                    EXPECT_TRUE(noDialogOnTheHub());
                }});
    // The actions of a profile that share one shape. A std::function takes both the plain member
    // functions and the lambda, which fixes the footprint's kind at 4.
    const struct {
        const char* name;
        std::function<void(OtherLayer*)> act;
        const char* path;
        const char* code;
    } actions[] = {
        {"friend", &OtherLayer::goFavoAdd, "/media/fadd", "FADD_OK"},
        {"unfriend", &OtherLayer::goFavoDel, "/media/fdel", "FDEL_OK"},
        {"block", &OtherLayer::goBlockAdd, "/media/bk_add", "BK_ADD_OK"},
        {"unblock", &OtherLayer::goBlockDel, "/media/bk_del", "BK_DEL_OK"},
        {"footprint", [](OtherLayer* p) { p->goFootPush(4); }, "/media/fprint", "PRINT_OK"},
    };
    // All five replies carry the same oth object and differ only in the code, so one set of checks
    // fits them: no profile, no result text and no dialog after the close.
    for (const auto& a : actions)
        momenttest::expectAppliedAfterClose(h, {.name = a.name,
                                                .path = a.path,
                                                .body = okBody(std::string("\"ret\":\"") + a.code +
                                                               "\",\"oth\":{\"x\":9,\"n\":\"ライバル\"}"),
                                                .send =
                                                    [&] {
                                                        fresh();
                                                        a.act(openProfile());
                                                    },
                                                .close = [&] { ASSERT_TRUE(h.tapPicture("sys.007.png")); },
                                                .applied =
                                                    [&] {
                                                        EXPECT_FALSE(shown<OtherLayer>());
                                                        EXPECT_FALSE(h.hasText("ライバル\nさん"));
                                                        EXPECT_FALSE(h.hasText("足あとを残しました"));
                                                        EXPECT_TRUE(noDialogOnTheHub());
                                                    }});
}

// The mission list leaves while a check is out: a reward taken still reaches the player's money,
// and no dialog or new mission screen comes over the screen that shows now.
TEST_F(CommunityMomentsTest, AMissionCheckAnsweredAfterTheListHasLeft) {
    // COMP_OK would show a message and GET_NG would rebuild the mission screen if the list were
    // still there; both are tried after it has left.
    for (const char* code : {"COMP_OK", "GET_NG"}) {
        momenttest::expectAppliedAfterClose(
            h, {.name = code,
                .path = "/Mission/Check",
                .body = okBody(std::string("\"ret\":\"") + code +
                               "\",\"usr\":{\"n\":\"me\",\"g\":3,\"m\":99,\"p\":50}"),
                .send =
                    [&] {
                        fresh();
                        tapMission();
                    },
                .close =
                    [&] {
                        // The friend screen takes the list's place on the hub, so the check is
                        // still out when its screen is gone.
                        if (auto friends = ScreenRegistry::create(ScreenId::FriendLayer))
                            hub->changeLayerL(dynamic_cast<QVMainLayers*>(friends.get()));
                        h.advance(0.5f);
                        // If the mission list were still the hub's layer here, the case would not
                        // test a late reply at all.
                        ASSERT_FALSE(dynamic_cast<MissionLayer*>(hub->getLayer()));
                    },
                .applied =
                    [&] {
                        h.advance(0.5f);
                        // The rebuild that follows GET_NG must not push out the friend screen that
                        // shows now.
                        EXPECT_FALSE(dynamic_cast<MissionLayer*>(hub->getLayer()))
                            << "a mission screen came back";
                        EXPECT_TRUE(noDialogOnTheHub());
                        // Only the completed mission is checked for money: the 99 is the m of the
                        // usr object in the reply.
                        if (std::string(code) == "COMP_OK") {
                            EXPECT_EQ(QVDM::sharedDM()->user->m, 99);
                        }
                    }});
    }
}

// Each case starts on a new hub, lets its request fail and then checks that the screen can still
// be used. The send functions reuse an open popup or profile, so a repeated send comes from the
// same screen that saw the failure.
TEST_F(CommunityMomentsTest, AFailedRequestLeavesTheScreenLive) {
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "profile text",
                                          .path = "/media/chprf",
                                          .send = [&] { sendProfileText(); },
                                          .live = [&] { EXPECT_TRUE(shown<ProfileEdit>()); }});
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "rename",
                                          .path = "/mob/rename",
                                          .send = [&] { sendRename(); },
                                          .live = [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }});
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "hand-over password",
                                          .path = "/media/set_change",
                                          .send = [&] { sendPassword(); },
                                          .live = [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }});
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "mission check",
                                          .path = "/Mission/Check",
                                          .send = [&] { tapMission(); },
                                          .live =
                                              [&] {
                                                  h.advance(0.3f);
                                                  // missions() returns the list that is already open,
                                                  // so this reads the wait flag of the very screen
                                                  // whose check failed. With the flag still set, its
                                                  // rows would stay dead.
                                                  EXPECT_FALSE(missions()->isWaiting());
                                                  EXPECT_TRUE(h.hasText("未達"));
                                              }});
    fresh();
    // profile() and not openProfile(), so that sending again does not lay a second profile over
    // the first.
    momenttest::expectFailureRecovers(h, {.name = "friend",
                                          .path = "/media/fadd",
                                          .send = [&] { profile()->goFavoAdd(); },
                                          .live = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); }});
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "footprint",
                                          .path = "/media/fprint",
                                          .send = [&] { profile()->goFootPush(4); },
                                          .live = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); }});
    fresh();
    momenttest::expectFailureRecovers(h, {.name = "block",
                                          .path = "/media/bk_add",
                                          .send = [&] { profile()->goBlockAdd(); },
                                          .live = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); }});
}

// The lists opened from the my page and the friend list: a failed read shows the standard dialog
// and frees the hub; the popup's button stays drawn, and the list opened again asks again.
TEST_F(CommunityMomentsTest, AFailedReadLeavesThePopupClosable) {
    // Here the popup sends its request by being opened, so opening it is the whole send step. It
    // uses openPopup() and not popup(), because only a newly made popup asks again.
    const struct {
        const char* name;
        const char* path;
        std::function<void()> open;
    } rows[] = {
        {"footprints", "/media/foot", [&] { openPopup<FootLayer>(); }},
        {"favourites picker", "/media/favo", [&] { openPopup<FriendView>(); }},
        {"invitation", "/media/invite", [&] { openPopup<InviteLayer>(); }},
    };
    for (const auto& row : rows) {
        fresh();
        momenttest::expectFailureRecovers(h,
                                          {.name = row.name, .path = row.path, .send = row.open, .live = [&] {
                                               EXPECT_TRUE(h.findPicture("sys.044.png"));
                                           }});
    }
}

TEST_F(CommunityMomentsTest, ABusyHubRefusesTheActionAndLetsItWorkOnceFree) {
    // Shared by the three profile actions: the profile's back button is still drawn.
    auto back = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); };
    // Each row holds a name, the set-up, the action alone, the path it should request and a check
    // of the screen. The set-up is kept apart from the action because the action is tried first on
    // a busy hub, where it must send nothing, and then on a free one.
    const momenttest::BusyAction rows[] = {
        {"profile text",
         [&] {
             fresh();
             popup<ProfileEdit>()->editBox()->setText("新しい");
         },
         [&] { shown<ProfileEdit>()->onOk(); }, "/media/chprf", [&] { EXPECT_TRUE(shown<ProfileEdit>()); }},
        {"rename",
         [&] {
             fresh();
             popup<MobRename>()->editBox()->setText("新名");
         },
         [&] { shown<MobRename>()->goRename(); }, "/mob/rename",
         [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }},
        {"hand-over password",
         [&] {
             // One full send with a refused answer leaves the view open with the password already
             // typed in, so that the action is nothing but the press that sends.
             fresh();
             sendPassword();
             answer("/media/set_change", okBody(R"("ret":"CHANGE_NG")"));
         },
         [&] { shown<CkeyView>()->setcPass(); }, "/media/set_change",
         [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }},
        {"mission row",
         [&] {
             fresh();
             // Opens and fills the list without tapping it; the tap is the action under test.
             missions();
         },
         [&] { h.tapText("未達"); }, "/Mission/Check", [&] { EXPECT_TRUE(h.hasText("未達")); }},
        {"friend",
         [&] {
             fresh();
             openProfile();
         },
         [&] { shown<OtherLayer>()->goFavoAdd(); }, "/media/fadd", back},
        {"block",
         [&] {
             fresh();
             openProfile();
         },
         [&] { shown<OtherLayer>()->goBlockAdd(); }, "/media/bk_add", back},
        {"footprint",
         [&] {
             fresh();
             openProfile();
         },
         [&] { shown<OtherLayer>()->goFootPush(4); }, "/media/fprint", back},
        {"block list tab",
         [&] {
             fresh();
             // Leaves the screen on the favourites, so the block list is not held and choosing it
             // has to send a request. A refused change keeps 友二 in view.
             friends();
         },
         [&] { friends()->goBlock(); }, "/media/bk_get", [&] { EXPECT_TRUE(h.hasText("友二")); }},
        {"friend search",
         [&] {
             // The search text is typed during the set-up, so the action only presses the search.
             fresh();
             popup<SearchPopup>()->editBox()->setText("abc");
         },
         [&] { shown<SearchPopup>()->goSearch(); }, "/media/other",
         [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }},
        {"favourites tab",
         [&] {
             fresh();
             // Favourites that are held are shown without a request, so the screen is first moved
             // to the block list; going back from there has to fetch them. The last field is null
             // because this row has no screen check.
             friends()->goBlock();
             answer("/media/bk_get", okBody(R"("ret":"BK_GET_OK","log":[])"));
         },
         [&] { friends()->goFavo(); }, "/media/favoa", nullptr},
    };
    for (const momenttest::BusyAction& row : rows) momenttest::expectBusyThenWorks(h, row);
}

// A reply that sends the player to the title gives the request's flag back before it goes.
TEST_F(CommunityMomentsTest, ARefusedSystemCheckGivesTheFlagBack) {
    // One row for each way a request is sent here: two popups, a row of the mission list and a
    // button of a profile.
    const struct {
        const char* name;
        const char* path;
        std::function<void()> send;
    } rows[] = {
        {"profile text", "/media/chprf", [&] { sendProfileText(); }},
        {"rename", "/mob/rename", [&] { sendRename(); }},
        {"mission check", "/Mission/Check", [&] { tapMission(); }},
        {"friend", "/media/fadd", [&] { profile()->goFavoAdd(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        row.send();
        // Makes sure that the request is really out; otherwise a free hub afterwards would prove
        // nothing.
        ASSERT_TRUE(pending(row.path));
        // The way to the title may drop the hub, so this Ptr keeps it alive until its flag has
        // been read.
        eng::Ptr<MainScene> keep(hub);
        // The sys object is what turns the player away; the ret beside it is no code of these
        // requests.
        ASSERT_TRUE(answer(row.path, R"({"sys":{"m":1},"ret":"X"})"));
        EXPECT_FALSE(keep->isBusy()) << "the claim is still held on the way to the title";
        // Gives the change to the title time to run before the next row starts a hub again.
        h.advance(1.0f);
    }
}

} // namespace
