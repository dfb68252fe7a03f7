/*
 * Opens another player's profile screen, feeds it hand-made server replies and checks what it
 * shows, sends and closes. `open()` puts the layer on the hub, which sends `/media/other`, and
 * `answer()` then delivers a body put together by `beast()`, `oth()` and `twoBeasts()`. From there
 * the tests switch beasts and tabs, run the community actions or open the guild page. One test
 * runs without a hub, where the screen keeps its own busy flag and dialogs. Several tests loop
 * over cases in one fixture, so each round clears away its screen before the next.
 */
#include "community/OtherLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "community/CommunityLayer.h"
#include "community/CommunityTestKit.h"
#include "core/QVHttp.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "support/PostedForm.h"

namespace {

using commtest::addPicture;
using commtest::okBody;

// Builds one entry of `mob`. `l` is ten times `x`, so beast 1 gets 10 and beast 2 gets 20. The
// name goes in unescaped and must not hold quotes or backslashes.
std::string beast(int x, int picture, int rarity, const std::string& name) {
    return "{\"x\":" + std::to_string(x) + ",\"i\":" + std::to_string(picture) +
           ",\"r\":" + std::to_string(rarity) + ",\"l\":" + std::to_string(10 * x) + ",\"n\":\"" + name +
           "\"}";
}

// `extra` is added at the end of the object without a leading comma. A key that is already set
// here, such as `x`, then stands twice, with the value from `extra` last.
std::string oth(const std::string& extra = "") {
    return "{\"x\":9,\"n\":\"ライバル\",\"mi\":3,\"ml\":40,\"mr\":12,\"g\":5,\"p\":\"よろしく\"" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// Two beasts, one log row and one piece of equipment each.
std::string twoBeasts(const std::string& othExtra = "") {
    // `mob`, `log` and `lst` run in parallel, one inner list for each beast. The first beast has
    // rarity 2, log row 甲 and the sword; the second has rarity 0, log row 乙 and an empty equipment
    // list. Tests that switch beasts depend on these differences.
    return okBody("\"ret\":\"OTHER_OK\",\"mob\":[" + beast(1, 3, 2, "一") + "," + beast(2, 4, 0, "二") +
                  "],\"oth\":" + oth(othExtra) +
                  ",\"log\":[[{\"ml\":10,\"mn\":\"甲\",\"mi\":3}],[{\"ml\":20,\"mn\":\"乙\",\"mi\":4}]]" +
                  ",\"lst\":[[{\"x\":1,\"i\":5,\"n\":\"剣\",\"et\":1,\"l\":3}],[]]");
}

class OtherLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    OtherLayerTest() { start(); }

    // The hub and both ids are set before `addChild()`, because the screen sends its request as it
    // opens. The returned pointer does not keep the layer alive: where the screen may remove
    // itself, use `profile` or `onStage()` instead.
    OtherLayer* open(int id, const std::string& search = "") {
        eng::Ptr<OtherLayer> layer = OtherLayer::create();
        layer->hubScene = hub;
        layer->otherId = id;
        layer->searchId = search;
        hub->addChild(layer.get(), 120);
        h.stepFrames(1);
        profile = layer;
        return layer.get();
    }
    // The weak pointer is tested first, since the layer may be gone altogether and not just off
    // the stage.
    bool onStage() const { return profile && profile->isRunning(); }

    eng::WeakPtr<OtherLayer> profile;
};

TEST_F(OtherLayerTest, OpeningSendsThePlayerIdOrTheSearchId) {
    // A row gives the ids, the hub's busy flag, the expected form and whether the screen survives
    // its opening. The id goes out as `i`, the search text as `u`. That text is sent as it stands:
    // `ab%26c` is already escaped and is not escaped again.
    const struct {
        int id;
        const char* search;
        bool busy;
        const char* fields; // null: nothing sent
        bool stays;
    } cases[] = {
        {9, "", false, "i=9&all=1", true}, {0, "ab%26c", false, "u=ab%26c&all=1", true},
        {0, "", false, nullptr, true}, // only the backdrop and the back button
        {9, "", true, nullptr, false}, // a busy hub: the screen removes itself
        {0, "abc", true, nullptr, false},
    };
    for (const auto& c : cases) {
        // The post count runs on through all rows, so each row compares with the count from before
        // it opened.
        const size_t before = posts("/media/other");
        hub->setBusy(c.busy);
        open(c.id, c.search);
        h.stepFrames(2);
        EXPECT_EQ(posts("/media/other") - before, c.fields ? 1u : 0u) << c.id << c.search;
        if (c.fields) {
            EXPECT_EQ(pendingFields("/media/other"), c.fields);
            ASSERT_TRUE(answer("/media/other", okBody("\"ret\":\"OTHER_NG\"")));
        }
        // `stays` describes the opening alone. A row that sent a request has just been answered
        // with `OTHER_NG`, which closes the screen, so {9, ""} expects false here although its
        // `stays` is true. Just {0, ""} on a free hub is still on the stage.
        EXPECT_EQ(onStage(), c.stays && !c.fields);
        if (OtherLayer* p = profile.get()) p->removeFromParent();
        hub->setBusy(false);
        h.advance(0.5f);
    }
}

// The shown beast comes from "mp" when it names a beast of the list; any other index is refused
// in the one bounds check, also a button whose beast has slot 0.
TEST_F(OtherLayerTest, TheBeastIndexIsCheckedAtBothBounds) {
    // `mp` counts from 1 and the shown index from 0: 2 gives index 1 and the log row 乙. 0, 3, -4
    // and 99 name no beast of the two and fall back to index 0.
    const struct {
        int mp;
        int shown;
        const char* log;
    } cases[] = {{0, 0, "甲"}, {1, 0, "甲"}, {2, 1, "乙"}, {3, 0, "甲"}, {-4, 0, "甲"}, {99, 0, "甲"}};
    for (const auto& c : cases) {
        OtherLayer* p = open(9);
        ASSERT_TRUE(answer("/media/other", twoBeasts("\"mp\":" + std::to_string(c.mp))));
        EXPECT_EQ(p->shownIndex(), c.shown) << c.mp;
        ASSERT_TRUE(p->logList());
        ASSERT_EQ(p->logList()->size(), 1u);
        EXPECT_EQ((*p->logList())[0]->mn, c.log) << c.mp;
        // Valid indexes are 0 and 1 here, so -1 and 2 lie just outside each end. A refused index
        // leaves the shown beast as it was, also when that is the second one.
        for (int index : {-1, 2, 100}) {
            p->changeMob(index);
            EXPECT_EQ(p->shownIndex(), c.shown) << index;
        }
        p->removeFromParent();
    }
}

TEST_F(OtherLayerTest, ABeastButtonShowsThatBeastsLogAndEquipment) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", twoBeasts()));
    // The equipment tab is opened before the beast changes, so this also checks that `changeMob()`
    // fills the open tab again. The second beast's list is empty, which gives the text for no
    // equipment.
    p->setEquipList();
    EXPECT_TRUE(h.hasText("剣"));
    p->changeMob(1);
    EXPECT_EQ(p->shownIndex(), 1);
    EXPECT_TRUE(h.hasText("装備アイテムを装備していません。"));
    p->setTransLog();
    EXPECT_EQ(p->tab(), OtherLayer::Tab::Log);
    // Both 20 and 乙 come from the second beast's log row. The first beast's row would read 10 and
    // 甲.
    EXPECT_TRUE(h.hasText("Lv.20 で 乙 に変化しました。"));
}

// A piece's skill badges: its main skill alone while it has no second, else both; a skill of 0
// and a piece that is neither for attack nor for defence show none.
TEST_F(OtherLayerTest, AnEquipmentRowShowsItsSkillBadges) {
    // Pictures are added for skill 0 as well. A badge drawn by mistake for that skill would then
    // be found and fail the test, instead of being missing for lack of a picture.
    for (const char* kind : {"a", "d"})
        for (int id = 0; id <= 4; ++id)
            addPicture(std::string("skb/") + kind + "." + std::to_string(id) + ".png", 40, 40);
    // `et` picks the letter of the badge, 1 giving `a` and 2 giving `d`, while 3 gives no badge.
    // `ma` is the main skill and `a` the second one. With `ma` 0 and `a` 2 the second skill shows
    // alone.
    const struct {
        const char* piece;
        std::vector<std::string> shown;
    } cases[] = {
        {"\"et\":1,\"ma\":3,\"a\":0", {"skb/a.3.png"}},
        {"\"et\":2,\"ma\":3,\"a\":4", {"skb/d.3.png", "skb/d.4.png"}},
        {"\"et\":1,\"ma\":0,\"a\":2", {"skb/a.2.png"}},
        {"\"et\":1,\"ma\":0,\"a\":0", {}},
        {"\"et\":3,\"ma\":3,\"a\":4", {}},
    };
    for (const auto& c : cases) {
        OtherLayer* p = open(9);
        ASSERT_TRUE(
            answer("/media/other",
                   okBody("\"ret\":\"OTHER_OK\",\"mob\":[" + beast(1, 3, 2, "一") + "],\"oth\":" + oth() +
                          ",\"log\":[[]],\"lst\":[[{\"x\":1,\"i\":5,\"n\":\"剣\"," + c.piece + "}]]")));
        p->setEquipList();
        ASSERT_TRUE(h.hasText("剣")) << c.piece;
        // All ten badges are looked up for each piece, so a badge too many fails just like a
        // missing one.
        for (const char* kind : {"a", "d"})
            for (int id = 0; id <= 4; ++id) {
                const std::string badge = std::string("skb/") + kind + "." + std::to_string(id) + ".png";
                const bool wanted = std::find(c.shown.begin(), c.shown.end(), badge) != c.shown.end();
                EXPECT_EQ(h.findPicture(badge) != nullptr, wanted) << c.piece << " " << badge;
            }
        p->removeFromParent();
        h.stepFrames(1);
    }
}

// A rarity above 0 flashes every 3 s; changing to a beast of rarity 0 stops it.
TEST_F(OtherLayerTest, TheFlashFollowsTheShownBeastsRarity) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", twoBeasts()));
    // The first beast has rarity 2 and is shown first, so the flash runs before any button is
    // used. Beast index 1 has rarity 0.
    EXPECT_TRUE(p->isFlashing());
    p->changeMob(1);
    EXPECT_FALSE(p->isFlashing());
}

// Without `mob` the log list is present but empty, so the log tab still opens. The next test has
// beasts without a log, where there is no list at all and the tab stays on the profile.
TEST_F(OtherLayerTest, WithoutABeastListTheProfilesOwnBeastShowsAndTheListsAreFlat) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", okBody("\"ret\":\"OTHER_OK\",\"oth\":" + oth())));
    EXPECT_TRUE(p->mobs().empty());
    ASSERT_TRUE(p->logList());
    EXPECT_TRUE(p->logList()->empty());
    EXPECT_TRUE(h.hasText("40")); // the level from "ml"
    p->setTransLog();
    EXPECT_EQ(p->tab(), OtherLayer::Tab::Log);
}

TEST_F(OtherLayerTest, WithBeastsButNoLogTheLogTabDoesNothing) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", okBody("\"ret\":\"OTHER_OK\",\"mob\":[" + beast(1, 3, 0, "一") +
                                              "],\"oth\":" + oth())));
    // No list is not the same as an empty one: here `setTransLog()` has nothing to switch to and
    // returns to no other state than before.
    EXPECT_FALSE(p->hasLogList());
    p->setTransLog();
    EXPECT_EQ(p->tab(), OtherLayer::Tab::Profile);
}

TEST_F(OtherLayerTest, OwnProfileHasNoCommunityOrGuildButtonAndNamesTheBeast) {
    OtherLayer* p = open(7);
    // Set before the reply arrives, because the reply is what fills the screen.
    p->setIsAddedMypage(true);
    // The reply names a guild with `gx` 4, so the missing guild button is due to the profile being
    // the player's own and not to the lack of a guild.
    ASSERT_TRUE(answer("/media/other", twoBeasts("\"x\":7,\"me\":1,\"gx\":4")));
    EXPECT_FALSE(h.findPicture("prf/012.png"));
    EXPECT_FALSE(h.findPicture("prf.005.png"));
    EXPECT_TRUE(h.hasText("一"));
    EXPECT_TRUE(h.hasText("プロフィール変更"));
}

// A found player without a profile object is a reply that does not match: the player is told so.
TEST_F(OtherLayerTest, AFoundPlayerWithoutAProfileShowsTheMismatchMessage) {
    // Three ways of having no usable profile: the key is missing, the object is empty, or the
    // value is an array. The beast list is valid each time, so it alone must not be enough to
    // build the screen.
    for (const char* oth : {"", ",\"oth\":{}", ",\"oth\":[1]"}) {
        SCOPED_TRACE(oth);
        open(9);
        ASSERT_TRUE(answer("/media/other", okBody(std::string("\"ret\":\"OTHER_OK\",\"mob\":[") +
                                                  beast(1, 3, 2, "一") + "]" + oth)));
        h.advance(0.5f);
        EXPECT_TRUE(h.hasText(QVHttp::kMsgMismatch));
        EXPECT_FALSE(h.findPicture("prf.001.png")) << "no profile tabs on an empty screen";
        // The hub has to be free again after the failed reply, or its other actions would stay
        // refused.
        EXPECT_FALSE(hub->isBusy());
        // The message is looked up by its text across the screen. A dialog left from one round
        // would satisfy the next round's check, so the dialogs go as well as the profile.
        if (OtherLayer* p = profile.get()) p->removeFromParent();
        for (AlertView* alert : commtest::dialogs(hub)) alert->removeFromParent();
        h.advance(0.5f);
    }
}

TEST_F(OtherLayerTest, NotFoundOnTheHubClosesTheScreen) {
    open(0, "nobody");
    ASSERT_TRUE(answer("/media/other", okBody("\"ret\":\"OTHER_NG\"")));
    h.stepFrames(1);
    EXPECT_FALSE(onStage());
    // The message is read from the hub, as the screen that asked is already gone.
    EXPECT_EQ(commtest::lastMessage(hub), OtherLayer::kMsgNotFound);
}

// On the hub the guild button shows the player's guild page in the profile's content slot; the
// page asks for that guild.
TEST_F(OtherLayerTest, TheGuildButtonShowsThatGuildsPageInTheContentSlot) {
    OtherLayer* p = open(9);
    // `gx` 3 is the guild id that must turn up again as `i` in the request for the guild's data.
    // The player's own id is 9, so mixing up the two would show.
    ASSERT_TRUE(answer("/media/other", twoBeasts("\"gx\":3")));
    p->goGuild();
    h.stepFrames(1);
    eng::Node* slot = p->getChildByTag(OtherLayer::kContentTag);
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot->kindName(), "GuildHome");
    // Reads the single field `i` from the body and leaves the rest of the form open.
    const eng::FakeHttpClient::Request* data = pending("/guild/data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(data->body), "i"), "3");
}

// Opened over a full-screen result there is no hub: the screen keeps its own busy flag and shows
// its dialogs itself; "not found" closes it once its alert is confirmed.
TEST(OtherLayerWithoutHub, UsesItsOwnBusyFlagAndShowsItsOwnDialogs) {
    // Builds the fixture by hand and runs a bare scene in place of `start()`. `hubScene` is left
    // unset on both screens below.
    commtest::CommunityFixture f;
    f.h.run(eng::Scene::create());
    eng::Ptr<OtherLayer> p = OtherLayer::create();
    p->otherId = 9;
    f.h.stage()->addChild(p.get(), 120);
    f.h.stepFrames(1);
    // The opening request holds the screen's own flag until its reply comes.
    EXPECT_TRUE(p->isBusy());
    ASSERT_TRUE(f.answer("/media/other", okBody("\"ret\":\"OTHER_OK\",\"oth\":" + oth("\"gx\":3"))));
    EXPECT_FALSE(p->isBusy());
    // The reply does carry a guild, `gx` 3, yet without a hub the button answers with the no-guild
    // message instead of opening the page.
    p->goGuild();
    EXPECT_EQ(commtest::lastMessage(p.get()), OtherLayer::kMsgNoGuild);

    eng::Ptr<OtherLayer> q = OtherLayer::create();
    q->searchId = "nobody";
    // Goes above the first profile, which is still on the stage.
    f.h.stage()->addChild(q.get(), 121);
    f.h.stepFrames(1);
    ASSERT_TRUE(f.answer("/media/other", okBody("\"ret\":\"OTHER_NG\"")));
    // The dialog is a child of the screen itself, so the screen must keep running until the player
    // confirms. On the hub, the same reply closes it at once.
    EXPECT_EQ(commtest::lastMessage(q.get()), OtherLayer::kMsgNotFound);
    EXPECT_TRUE(q->isRunning());
    // The wait lets the alert open before its button is tapped. The one after the tap covers the
    // closing of the alert and the screen.
    f.h.advance(0.4f);
    ASSERT_TRUE(f.h.tapPicture("sys.010.png"));
    f.h.advance(0.6f);
    EXPECT_FALSE(q->isRunning());
}

// Each action posts its form; its reply re-reads "oth" and shows its alert on the profile.
TEST_F(OtherLayerTest, CommunityActionsFormsAndReplies) {
    // A row pairs a handler with its path, a reply code and the exact text. ライバル in the texts is
    // the name from `oth`. The handlers are called directly, so any of them can run whatever the
    // menu would offer at that moment.
    const struct {
        void (OtherLayer::*op)();
        const char* path;
        const char* code;
        const char* message;
    } cases[] = {
        {&OtherLayer::goFavoAdd, "/media/fadd", "FADD_OK", "\n\nライバル\nさんをフレンド登録しました！"},
        {&OtherLayer::goFavoAdd, "/media/fadd", "FADD_NG",
         "\nフレンド登録に\n失敗しました。\n最大フレンド登録数は\n100 人です。"},
        {&OtherLayer::goFavoAdd, "/media/fadd", "FADD_BK_NG",
         "\nフレンド登録に\n失敗しました。\n\nブロックされているため、\nフレンド登録ができません。"},
        {&OtherLayer::goFavoDel, "/media/fdel", "FDEL_OK", "\n\nライバル\nさんをフレンド解除しました！"},
        {&OtherLayer::goBlockAdd, "/media/bk_add", "BK_ADD_OK", "\n\nライバル\nさんをブロックしました！"},
        {&OtherLayer::goBlockAdd, "/media/bk_add", "BK_ADD_NG",
         "\nブロックに\n失敗しました。\n\n最大ブロック数は\n100 人です。"},
        {&OtherLayer::goBlockDel, "/media/bk_del", "BK_DEL_OK",
         "\n\nライバル\nさんのブロックを解除しました！"},
    };
    // One profile serves all rows. The replies below carry no `oth`, so the name from the first
    // reply must last through each of them.
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", twoBeasts()));
    for (const auto& c : cases) {
        (p->*c.op)();
        EXPECT_EQ(pendingFields(c.path), "i=9") << c.code;
        ASSERT_TRUE(answer(c.path, okBody(std::string("\"ret\":\"") + c.code + "\"")));
        EXPECT_EQ(commtest::lastMessage(p), c.message) << c.code;
    }
    // `PRINT_BK_NG` gives the same text as success, so the player is not told of that refusal.
    // `PRINT_NG` has a text of its own, and the unknown code `WHAT` ends in the general error.
    const struct {
        const char* code;
        const char* message;
    } prints[] = {{"PRINT_OK", "\n\n足あとを残しました！"},
                  {"PRINT_BK_NG", "\n\n足あとを残しました！"},
                  {"PRINT_NG", "足あと残しに失敗！\n\n同じユーザーに連続して\n足あとを残すことはできません。"
                               "\n１時間以上間隔をあけてから\n再度お試しください。"},
                  {"WHAT", "\nエラーが発生しました。\nデータの整合性がとれていません。\n再発する場合にはアプ"
                           "リの再起動をお試しください。"}};
    for (const auto& c : prints) {
        // The argument goes out unchanged as `f`, next to the player's id in `i`.
        p->goFootPush(4);
        EXPECT_EQ(pendingFields("/media/fprint"), "i=9&f=4");
        ASSERT_TRUE(answer("/media/fprint", okBody(std::string("\"ret\":\"") + c.code + "\"")));
        EXPECT_EQ(commtest::lastMessage(p), c.message) << c.code;
    }
}

// The menu offers removal only once a reply's "oth" says the player is a friend.
TEST_F(OtherLayerTest, TheMenuFollowsTheFlagsOfTheLastReply) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", twoBeasts()));
    p->showCommunity();
    // A tap sent while the menu still opens would be ignored, so the wait has to outlast the
    // opening.
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("prf/002.png"));
    ASSERT_TRUE(h.tapPicture("prf/002.png"));
    h.stepFrames(1);
    // This reply brings its own `oth` with `f` set to 1, where the first one had no `f`. That
    // turns the add button, `prf/002.png`, into the removal button, `prf/003.png`, when the menu
    // is built again. The reply also closes the open menu.
    ASSERT_TRUE(answer("/media/fadd", okBody("\"ret\":\"FADD_OK\",\"oth\":" + oth("\"f\":1"))));
    h.advance(0.5f);
    EXPECT_FALSE(p->getChildByTag(OtherLayer::kCommunityTag));
    p->showCommunity();
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("prf/003.png"));
    EXPECT_FALSE(h.findPicture("prf/002.png"));
}

TEST_F(OtherLayerTest, TheMenuIgnoresTapsWhileItOpens) {
    OtherLayer* p = open(9);
    ASSERT_TRUE(answer("/media/other", twoBeasts()));
    p->showCommunity();
    // At 0.3 s the menu is still opening and drops the action; 0.1 s later, at 0.4 s, the same
    // call sends its request. Changing the opening time means changing both waits.
    h.advance(0.3f);
    auto* menu = dynamic_cast<CommunityLayer*>(p->getChildByTag(OtherLayer::kCommunityTag));
    ASSERT_TRUE(menu);
    // Calls the menu's handler and not the profile's, since the profile's own `goFavoAdd()` would
    // send without regard to the menu.
    menu->goFavoAdd();
    EXPECT_FALSE(pending("/media/fadd"));
    h.advance(0.1f);
    menu->goFavoAdd();
    EXPECT_TRUE(pending("/media/fadd"));
}

} // namespace
