// The defence screen and the own bases: the detail form with and without a base id, the place
// and cancel buttons by the guards, the answers to both, and the guards' slots.
#include "guild/GvgDefense.h"

#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "core/QVHttp.h"
#include "guild/GvgMylist.h"
#include "guild/GvgTop.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace gvgtest;

// Drives the defence screen and the list of own bases with scripted replies; this helper builds
// the detail reply from a base and its guards. The screen takes its base id from whoever opens it
// or, failing that, from the reply. Placing and cancelling each post to their own path, take the
// beast's new state from the answer's `mob` and ask for the detail again, while a refusal shows a
// message and may lead to the own bases or the war top. Cases that depend on the beast call
// setBeast before showing the screen.
std::string detail(const std::string& guards, const std::string& base = baseObject()) {
    return ret("OK", "\"base\":" + base + ",\"gld\":{\"n\":\"竜の牙団\"},\"gmob\":[" + guards + "]");
}

class GvgDefenseTest : public ::testing::Test, protected GvgFixture {
  protected:
    // Shows the screen for `baseId` and answers its first request with `body`. The id is set
    // before showing because the detail form is built from it.
    GvgDefense* openDefense(const std::string& baseId, const std::string& body) {
        eng::Ptr<GvgDefense> made = GvgDefense::create();
        made->baseId = baseId;
        GvgDefense* d = showOnHub(made);
        EXPECT_TRUE(answer("/gvg/detail", body));
        h.advance(0.5f);
        return d;
    }
};

TEST_F(GvgDefenseTest, FromTheHubOnlyTheTokenIsSentAndBackLeadsToTheOwnBases) {
    setBeast(4);
    GvgDefense* d = showOnHub(GvgDefense::create());
    EXPECT_EQ(form("/gvg/detail").find("b="), std::string::npos);
    ASSERT_TRUE(answer("/gvg/detail", detail(guardObject(5, 1, 0))));
    h.advance(0.5f);
    // The screen was opened without an id and has taken over the one of the base in the reply.
    EXPECT_EQ(d->baseId, "b7");
    EXPECT_TRUE(h.hasText("竜の牙団の陣"));
    EXPECT_TRUE(h.hasText("80pt"));
    d->goBack();
    h.advance(0.5f);
    EXPECT_STREQ(showing()->kindName(), "GvgMylist");
    EXPECT_TRUE(pending("/gvg/mybase"));
}

// The token alone only when no base id is held and the beast guards; otherwise the base field,
// empty without a base id.
TEST_F(GvgDefenseTest, TheDetailFormByBaseIdAndBeastState) {
    const struct {
        const char* baseId;
        int beastState;
        const char* formEnd;
    } cases[] = {{"", 4, "&token=tok"}, {"", 0, "&token=tok&b="}, {"b7", 4, "&token=tok&b=b7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.baseId << "' state " << c.beastState);
        setBeast(c.beastState);
        eng::Ptr<GvgDefense> made = GvgDefense::create();
        made->baseId = c.baseId;
        showOnHub(made);
        const std::string sent = form("/gvg/detail");
        // The end of the form is compared because "&b=" also occurs inside "&b=b7"; a plain search
        // could not tell an empty field from a filled one.
        EXPECT_TRUE(sent.ends_with(c.formEnd)) << sent;
    }
}

TEST_F(GvgDefenseTest, TheBaseIdIsEscapedIntoItsField) {
    eng::Ptr<GvgDefense> made = GvgDefense::create();
    // Unescaped, this id would end the `b` field at its ampersand and add a field `i` of its own.
    made->baseId = "1&i=2";
    showOnHub(made);
    const std::string sent = form("/gvg/detail");
    EXPECT_NE(sent.find("&b=1%26i"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("&i=2"), std::string::npos) << sent;
}

TEST_F(GvgDefenseTest, PlacingAndCancelling) {
    // The beast is free (state 0) and has picture 3, while the one guard in the reply has picture
    // 2. Nothing counts as the player's own yet, so the place button emy.032 is drawn.
    setBeast(0, 3, "ぽち");
    GvgDefense* d = openDefense("b7", detail(guardObject(8, 2, 0)));
    EXPECT_FALSE(d->isMine());
    ASSERT_TRUE(h.findPicture("emy.032.png"));
    d->checkSetDefense();
    EXPECT_EQ(
        lastMessage(),
        "「ぽち」を\n配置しますか？\n\n配置された順に\n大将・副将・次鋒・先鋒として\n陣の防衛を行います。");
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/gvg/set_guard").find("&token=tok&b=b7"), std::string::npos);
    // The answer's `mob` replaces the player's beast, whose state goes from 0 to 4, guarding.
    ASSERT_TRUE(answer("/gvg/set_guard", ret("SET_OK", "\"mob\":{\"x\":1,\"i\":3,\"s\":4,\"n\":\"ぽち\"}")));
    EXPECT_EQ(lastMessage(), QV::formatCs(GvgDefense::kMsgPlaced, "ぽち"));
    EXPECT_EQ(QVDM::sharedDM()->mob->s, 4);
    EXPECT_TRUE(d->guards().empty()); // emptied for the reload
    // The second guard carries the beast's picture 3, which turns isMine true and brings the
    // cancel button emy.033 in.
    ASSERT_TRUE(answer("/gvg/detail", detail(guardObject(8, 2, 0) + "," + guardObject(5, 3, 0))));
    h.advance(0.5f);
    EXPECT_TRUE(d->isMine());
    EXPECT_TRUE(h.findPicture("emy.033.png"));

    d->checkCxlDefense();
    ASSERT_TRUE(confirm());
    EXPECT_TRUE(pending("/gvg/cxl_guard"));
    ASSERT_TRUE(answer("/gvg/cxl_guard", ret("CXL_OK", "\"mob\":{\"x\":1,\"i\":3,\"s\":0}")));
    EXPECT_EQ(lastMessage(), GvgDefense::kMsgCancelled);
    // This holds at once, while the new detail is still pending, so the old guards are no longer
    // consulted.
    EXPECT_FALSE(d->isMine());
    EXPECT_TRUE(pending("/gvg/detail"));
}

TEST_F(GvgDefenseTest, AnotherPlayersGuardWithTheSamePictureCountsAsMine) {
    setBeast(0, 3);
    // Guard and beast both have picture 3, and that is enough for isMine although the guard's
    // owner is player 8.
    GvgDefense* d = openDefense("b7", detail(guardObject(8, 3, 0)));
    EXPECT_TRUE(d->isMine());
}

TEST_F(GvgDefenseTest, TheAnswersToAPlacement) {
    // Of these codes OVER_NG alone reloads the guards. The two STATUS codes leave the screen, one
    // for the own bases and one for the war top, while NG and an unknown code stay without a
    // reload.
    const struct {
        const char* code;
        const char* message;
        bool reload;
        const char* next; // the screen shown after, or null for this one
    } cases[] = {
        {"OVER_NG", GvgDefense::kMsgFull, true, nullptr},
        {"NG", GvgDefense::kMsgOneBeast, false, nullptr},
        {"STATUS_NG", GvgDefense::kMsgBaseLost, false, "GvgMylist"},
        {"STATUS_NG_2", GvgDefense::kMsgRoundOver, false, "GuildLayer"},
        {"WHAT", QVHttp::kMsgMismatch, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        setBeast(0, 3);
        GvgDefense* d = openDefense("b7", detail(""));
        // Called directly, this skips the question that checkSetDefense puts up, so the newest
        // dialog is the one from the answer.
        d->setDefense();
        ASSERT_TRUE(
            answer("/gvg/set_guard", ret(c.code, "\"mob\":{\"x\":1,\"i\":3,\"s\":0,\"n\":\"のら\"}")));
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(pending("/gvg/detail") != nullptr, c.reload);
        h.advance(0.5f);
        EXPECT_STREQ(showing()->kindName(), c.next ? c.next : "GvgDefense");
        // After a change of screen `d` may already be freed, so it is looked at only when this
        // screen stays.
        if (!c.next) {
            EXPECT_FALSE(d->isWaiting()); // the buttons work again, whatever the answer
        }
    }
}

TEST_F(GvgDefenseTest, ABeastAwayIsRefusedBeforeAnyRequest) {
    // State 1 is a beast that is away. setDefense itself turns it down, with no confirmation step
    // in between.
    setBeast(1);
    GvgDefense* d = openDefense("b7", detail(""));
    d->setDefense();
    EXPECT_EQ(lastMessage(), GvgDefense::kMsgAway);
    EXPECT_FALSE(pending("/gvg/set_guard"));
}

TEST_F(GvgDefenseTest, ASlotOpensItsGuardsOwner) {
    GvgDefense* d = openDefense("b7", detail(guardObject(4242, 2, 0)));
    // Slot tags count up from kSlotTag in the order of the guards. With a single guard the second
    // slot is empty and sends nothing.
    d->menuSelected(nullptr, GvgDefense::kSlotTag + 1); // empty slot
    EXPECT_FALSE(pending("/other"));
    // The history also holds the requests made so far, so its size is kept to prove that the last
    // one, read below, is new.
    const size_t before = h.http().requests().size();
    d->menuSelected(nullptr, GvgDefense::kSlotTag);
    h.stepFrames(2);
    ASSERT_GT(h.http().requests().size(), before);
    EXPECT_NE(h.http().requests().back().body.find("4242"), std::string::npos);
}

TEST_F(GvgDefenseTest, AfterTheWarBeganNoButtonAndTheDownGuardsShowTheirTime) {
    // `def` set to 1 marks the war as begun. The first guard has 120 left and is down; the second
    // has 0 and is not.
    openDefense("b7", detail(guardObject(8, 2, 120) + "," + guardObject(9, 4, 0), baseObject("\"def\":1")));
    EXPECT_FALSE(h.findPicture("emy.032.png"));
    EXPECT_FALSE(h.findPicture("emy.033.png"));
    // The shorter text expected below is part of this one, so this one's absence shows that it
    // comes from the down guard and not from the countdown to the war's start.
    EXPECT_FALSE(h.hasText("開催まで残り"));
    EXPECT_TRUE(h.findPicture("gvg/159.png"));
    EXPECT_TRUE(h.hasText("残り"));
}

TEST_F(GvgDefenseTest, TheOwnBases) {
    GvgMylist* list = showOnHub(GvgMylist::create());
    // The first base keeps the kit's defaults; the second has its own id, area 5 and `def` 1, so
    // the tapped row 1 can be recognised by b9.
    ASSERT_TRUE(
        answer("/gvg/mybase", ret("OK", "\"gvgf\":3,\"gld\":{\"n\":\"竜の牙団\"},\"base\":[" + baseObject() +
                                            "," + baseObject("\"bx\":\"b9\",\"a\":5,\"def\":1") + "]")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("竜の牙団の陣"));
    EXPECT_TRUE(h.hasText("魔エリアの陣"));
    EXPECT_TRUE(h.hasText("龍エリアの陣"));
    EXPECT_TRUE(h.findPicture("gvg/121.png"));
    EXPECT_TRUE(h.findPicture("gvg/122.png"));
    tapRow(tableOf(list), 1);
    h.advance(0.5f);
    auto* d = dynamic_cast<GvgDefense*>(showing());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->baseId, "b9");
    // Back outside the war goes to the war top.
    ASSERT_TRUE(answer("/gvg/detail", detail("")));
    d->goBack();
    h.advance(0.5f);
    ASSERT_TRUE(answer("/gvg/mybase", ret("OK", "\"gvgf\":3,\"base\":[]")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText(GvgMylist::kMsgNoBases));
    // The first list left when its row was tapped, so the list now showing is looked up again and
    // `list` is not used.
    dynamic_cast<GvgMylist*>(showing())->goBack();
    h.advance(0.5f);
    EXPECT_STREQ(showing()->kindName(), "GuildLayer");
}

TEST_F(GvgDefenseTest, TheDetailAfterTheScreenHasLeft) {
    // The late answer carries a beast of state 6. The state of 4 set before sending must still
    // stand, which shows that nothing was taken over from it.
    replytest::expectNothingAfterLeaving(h, {.path = "/gvg/detail",
                                             .body = ret("STATUS_NG_2", "\"mob\":{\"x\":1,\"s\":6}"),
                                             .send =
                                                 [&] {
                                                     setBeast(4);
                                                     showOnHub(GvgDefense::create());
                                                 },
                                             .leave =
                                                 [&] {
                                                     hub->changeLayerL(GvgMylist::create());
                                                     h.advance(0.5f);
                                                 },
                                             .check = [&] { EXPECT_EQ(QVDM::sharedDM()->mob->s, 4); }});
}

} // namespace
