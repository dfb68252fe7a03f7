// Members and powers: the tabs' filter, the power badge that only the master and administrators
// use, the power popup (no request for the power held, an applicant refused at once, a member
// kicked only after its confirmation) and the replies.
#include "guild/GuildMember.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/GuildEditPOW.h"
#include "guild/GuildMemberList.h"
#include "hub/MainScene.h"
#include "support/MomentTestKit.h"

namespace {

using namespace guildtest;

// Five rows with falling powers. In the tab that shows everyone, row 0 is the own row with power
// 9, row 1 has power 8, row 2 is id 7 with power 5, row 3 is id 8 with power 2 and row 4 is id 9
// with power 1. Tests press rows by these indices. One amount is a string and one a number, so
// both forms are read.
const std::string kMembers =
    R"([{"x":5,"n":"あるじ","p":9,"me":1,"m":"1200"},{"x":6,"n":"ふく","p":8,"m":10},)"
    R"({"x":7,"n":"いち","p":5},{"x":8,"n":"みならい","p":2},{"x":9,"n":"しんせい","p":1}])";

// The members pointer belongs to the screen opened last. page() and pressBadge() read it without a
// null check, so openMembers() has to run before either of them.
class GuildMemberTest : public ::testing::Test, protected GuildFixture {
  protected:
    // Opens a guild in which the player has power pw, shows the member screen and answers its list
    // request. A second call starts over and points members at the new screen, which lets a loop
    // call it once per case. The list does not follow pw: with kMembers the row marked as the own
    // one keeps power 9.
    GuildMember* openMembers(int pw, const std::string& list = kMembers) {
        openGuild(pw);
        members = show(GuildMember::create());
        EXPECT_TRUE(answer("/guild/memb", okBody("\"ret\":\"MEMB_OK\",\"lst\":" + list)));
        h.advance(0.3f);
        return members;
    }
    // Looks the list up on each call instead of keeping it, so a test that has switched tabs or
    // taken a refresh reads the list that stands there now.
    GuildMemberList* page() const {
        return dynamic_cast<GuildMemberList*>(members->getChildByTag(QVGuildLayers::kPageTag));
    }
    // Presses the power badge of row `idx` of the shown tab.
    void pressBadge(int idx) { page()->menuSelected(nullptr, GuildMemberList::kBadgeTagBase + idx); }
    // Null when no power popup is on the hub, which the tests use to check that one stayed away or
    // has closed.
    GuildEditPOW* popup() const { return onHub<GuildEditPOW>(); }
    GuildMember* members = nullptr;
};

TEST_F(GuildMemberTest, EachTabShowsItsPowerAndAllShowsEveryone) {
    openMembers(9);
    const struct {
        int tab;
        std::vector<std::string> names;
    } cases[] = {
        {GuildMember::kMembers, {"いち"}},
        {GuildMember::kApprentices, {"みならい"}},
        {GuildMember::kApplicants, {"しんせい"}},
        {GuildMember::kAll, {"あるじ", "ふく", "いち", "みならい", "しんせい"}},
    };
    // Checked before any tab is chosen: the screen starts with everyone shown.
    EXPECT_EQ(page()->rows().size(), 5u);
    EXPECT_TRUE(h.hasText("1,200qv"));
    // The case for everyone comes last, so it also proves that the full list returns after three
    // filtered tabs.
    for (const auto& c : cases) {
        switch (c.tab) {
        case GuildMember::kMembers:
            members->goMembM();
            break;
        case GuildMember::kApprentices:
            members->goMembB();
            break;
        case GuildMember::kApplicants:
            members->goMembR();
            break;
        default:
            members->goMembA();
        }
        h.advance(0.3f);
        std::vector<std::string> names;
        // The vectors are compared in order, so the rows must keep the server's order as well as
        // pass the filter.
        for (const auto& row : page()->rows()) names.push_back(row->n);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(GuildMemberTest, AnAllAdministratorGuildHasAnEmptyMembersTab) {
    // Powers 9 and 8 belong to none of the three filtered tabs, so the members' tab has nothing
    // left and shows its message instead of rows.
    openMembers(9, R"([{"x":5,"n":"あるじ","p":9,"me":1},{"x":6,"n":"ふく","p":8}])");
    members->goMembM();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText(GuildMemberList::kMsgEmpty));
}

TEST_F(GuildMemberTest, OnlyTheMasterAndAdministratorsOpenThePowerPopup) {
    // pw is the player's own power and row an index into the list. The refusals cover two grounds:
    // the own row (9 on row 0, 8 on row 0) and a power too low (5 and 2).
    const struct {
        int pw, row;
        bool opens;
    } cases[] = {{9, 1, true},  {8, 1, true},  {8, 4, true}, {9, 0, false},
                 {5, 2, false}, {2, 4, false}, {8, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pw " << c.pw << " row " << c.row);
        // The own row is the master's in this list; an administrator's own row is row 1.
        openMembers(c.pw,
                    c.pw == 8 && c.row == 0 ? std::string(R"([{"x":6,"n":"ふく","p":8,"me":1}])") : kMembers);
        pressBadge(c.row);
        // Read straight after the press with no frame run between, so the popup has to join the
        // hub within the handler itself.
        EXPECT_EQ(popup() != nullptr, c.opens);
    }
}

TEST_F(GuildMemberTest, ThePowerHeldSendsNothingAnotherIsSent) {
    openMembers(9);
    pressBadge(2); // a member
    h.advance(0.5f);
    ASSERT_TRUE(popup());
    // Row 2 already holds power 5, the power this button asks for, so no request may go out. The
    // popup stays up, and the next press is made on it.
    popup()->goEditMember();
    EXPECT_FALSE(pending("/guild/chpow"));
    popup()->goEditAdmin();
    // Searches for a part of the posted form, so parameters before the token can change without
    // breaking the test. Here i is the member's id, 7, and p the new power, 8.
    EXPECT_NE(form("/guild/chpow").find("&token=tok&i=7&p=8"), std::string::npos);
}

// An applicant is refused at once; a member is kicked only after the confirmation.
TEST_F(GuildMemberTest, KickAsksItsConfirmationRefusalDoesNot) {
    openMembers(9);
    // The applicants' tab holds id 9 alone, which makes it row 0 there.
    members->goMembR();
    h.advance(0.3f);
    pressBadge(0);
    h.advance(0.5f);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(h.hasText("申請拒否。\n加入申請を削除します。"));
    popup()->checkKick();
    // A removal uses the same request as a change of power, with p set to 0. It is already out
    // here because no question was asked first.
    EXPECT_NE(form("/guild/chpow").find("&token=tok&i=9&p=0"), std::string::npos);
    // The reply lists all five members again, so id 7 is still there for the second half of the
    // test.
    ASSERT_TRUE(answer("/guild/chpow", okBody("\"ret\":\"CHPOW_OK\",\"lst\":" + kMembers)));
    h.advance(0.5f);

    members->goMembM();
    h.advance(0.3f);
    pressBadge(0);
    h.advance(0.5f);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(h.hasText("強制脱退。\n強制的に脱退させます。"));
    popup()->checkKick();
    // With the question still open nothing may have been sent. The request appears only after
    // confirm() has pressed Yes.
    EXPECT_FALSE(pending("/guild/chpow"));
    EXPECT_EQ(lastMessage(), GuildEditPOW::kMsgAskKick);
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/guild/chpow").find("&token=tok&i=7&p=0"), std::string::npos);
}

TEST_F(GuildMemberTest, PowerReplies) {
    const struct {
        const char* ret;
        const char* message;
        // Whether the list in the reply replaces the one on show.
        bool refreshed;
        bool closes;
    } cases[] = {
        {"CHPOW_OK", GuildEditPOW::kMsgChanged, true, true},
        {"CHPOW_NG", GuildEditPOW::kMsgFull, true, true},
        {"NOW_GVG", GuildEditPOW::kMsgNowWar, false, true},
        {"NOW_GB", GuildEditPOW::kMsgNowRaid, false, true},
        {"WHAT", QVHttp::kMsgMismatch, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        openMembers(9);
        // Id 8 is the one apprentice, and the reply gives it power 5. A list that took the reply
        // therefore has no row left in this tab, and one that ignored it still has its single row.
        members->goMembB();
        h.advance(0.3f);
        pressBadge(0);
        h.advance(0.5f);
        ASSERT_TRUE(popup());
        popup()->goEditMember();
        // The same list and guild are sent with each result code, so any difference in what the
        // screen takes comes from the code alone.
        ASSERT_TRUE(answer("/guild/chpow", okBody(std::string("\"ret\":\"") + c.ret +
                                                  "\",\"lst\":" + R"([{"x":8,"n":"みならい","p":5}],"gld":)" +
                                                  guildObject(8))));
        EXPECT_EQ(lastMessage(), c.message);
        // Gives the popup time to close before the check that it is gone.
        h.advance(0.6f);
        EXPECT_EQ(popup() == nullptr, c.closes);
        // A refresh keeps the apprentices' tab, now empty.
        EXPECT_EQ(members->tab, GuildMember::kApprentices);
        EXPECT_EQ(page()->rows().empty(), c.refreshed);
        // The player starts with power 9 and the reply's guild says 8. CHPOW_NG refreshes the list
        // as CHPOW_OK does, yet leaves the guild's own power at 9.
        EXPECT_EQ(guild->guild->pw, c.ret == std::string("CHPOW_OK") ? 8 : 9);
    }
}

// The power popup closed while its change is out: the server made the change, so the member
// list and the guild take it; the closed popup says nothing.
TEST_F(GuildMemberTest, APowerChangeOrKickWhileThePopupClosedReachesTheList) {
    // Serves both cases below: id 8 now has power 5, which empties the apprentices' tab, and id 7
    // is missing, which is what a kick leaves behind.
    const std::string without7 =
        R"([{"x":5,"n":"あるじ","p":9,"me":1},{"x":6,"n":"ふく","p":8},{"x":8,"n":"みならい","p":5}])";
    // Closes the popup by a tap on its own picture, as a player would, while the request is still
    // unanswered.
    auto closePopup = [&] {
        EXPECT_TRUE(h.tapPicture("sys.044.png"));
        h.advance(0.5f);
        EXPECT_FALSE(popup());
    };
    // The send step leaves the request out, the close step takes the popup away, and the applied
    // step holds the checks for after the body has been answered.
    momenttest::expectAppliedAfterClose(
        h, {.name = "power",
            .path = "/guild/chpow",
            .body = okBody("\"ret\":\"CHPOW_OK\",\"lst\":" + without7 + ",\"gld\":" + guildObject(8)),
            .send =
                [&] {
                    openMembers(9);
                    members->goMembB();
                    h.advance(0.3f);
                    pressBadge(0);
                    h.advance(0.5f);
                    ASSERT_TRUE(popup());
                    popup()->goEditMember();
                },
            .close = closePopup,
            .applied =
                [&] {
                    h.advance(0.5f);
                    // The popup would have told of the change, so its message must not show once
                    // it has gone.
                    EXPECT_FALSE(h.hasText(GuildEditPOW::kMsgChanged));
                    EXPECT_TRUE(h.hasText(GuildMemberList::kMsgEmpty)); // no apprentice left
                    EXPECT_EQ(guild->guild->pw, 8);
                }});
    // This reply has no guild in it, so the list is the one thing checked.
    momenttest::expectAppliedAfterClose(h, {.name = "kick",
                                            .path = "/guild/chpow",
                                            .body = okBody("\"ret\":\"CHPOW_OK\",\"lst\":" + without7),
                                            .send =
                                                [&] {
                                                    openMembers(9);
                                                    // The tab for everyone is on show here, so row 2 is
                                                    // id 7.
                                                    pressBadge(2);
                                                    h.advance(0.5f);
                                                    ASSERT_TRUE(popup());
                                                    popup()->checkKick();
                                                    ASSERT_TRUE(confirm());
                                                    EXPECT_NE(form("/guild/chpow").find("&i=7&p=0"),
                                                              std::string::npos);
                                                },
                                            .close = closePopup,
                                            .applied =
                                                [&] {
                                                    h.advance(0.5f);
                                                    EXPECT_FALSE(h.hasText("いち"));
                                                    // A name that should remain is checked too;
                                                    // otherwise an empty list would pass as a successful
                                                    // kick.
                                                    EXPECT_TRUE(h.hasText("ふく"));
                                                }});
}

// A row opens that member's profile on the hub at the tag the profile editor looks for.
TEST_F(GuildMemberTest, ARowOpensTheMembersProfileAtItsTag) {
    // Power 5 cannot open the power popup, so this also shows that viewing a profile does not need
    // that right.
    openMembers(5);
    // Taps the name and not the badge, since the row itself leads to the profile.
    ASSERT_TRUE(h.tapText("いち"));
    h.stepFrames(2);
    eng::Node* profile = hub->getChildByTag(GuildMemberList::kProfileTag);
    ASSERT_TRUE(profile);
    // The string_view makes this a comparison of the text, not of pointers.
    EXPECT_EQ(std::string_view(profile->kindName()), "OtherLayer");
    EXPECT_EQ(profile->getZOrder(), MainScene::kDetailDepth);
    EXPECT_NE(form("/media/other").find("&i=7&all=1"), std::string::npos);
}

// A member's amount beyond 32 bits is shown whole.
TEST_F(GuildMemberTest, AnAmountBeyond32BitsShowsWhole) {
    // 2147483648 is one more than a signed 32-bit integer can hold, and 9000000000 is past the
    // unsigned limit of 4294967295 as well. The first comes as a string and the second as a
    // number, so both ways of reading an amount are covered.
    openMembers(
        9, R"([{"x":5,"n":"あるじ","p":9,"me":1,"m":"2147483648"},{"x":6,"n":"ふく","p":8,"m":9000000000}])");
    EXPECT_TRUE(h.hasText("2,147,483,648qv"));
    EXPECT_TRUE(h.hasText("9,000,000,000qv"));
}

} // namespace
