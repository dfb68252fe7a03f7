// The war top and the pre-entry: what the status reply leads to, the main button by war state,
// the entry requirements, and the wait guard that every answer to the entry lets go of.
#include "guild/GvgTop.h"

#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "core/PictureButton.h"
#include "core/QVHttp.h"
#include "guild/GvgEntry.h"
#include "guild/GvgResult.h"
#include "hub/QVMainLayers.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace gvgtest;
using momenttest::posts;

std::string status(const std::string& code, int state, int pw = 9, const std::string& extra = "") {
    return ret(code, "\"gvgf\":" + std::to_string(state) + ",\"gld\":" + guildObject(pw, "\"l\":10,\"m\":5") +
                         (extra.empty() ? "" : "," + extra));
}

class GvgTopTest : public ::testing::Test, protected GvgFixture {
  protected:
    GvgTop* openTop(const std::string& code, int state, int pw = 9) {
        openWar();
        EXPECT_TRUE(answer("/gvg/status", status(code, state, pw)));
        h.advance(0.5f);
        return top();
    }
    GvgTop* top() const { return dynamic_cast<GvgTop*>(shown()); }
};

TEST(GvgTopRule, LevelAndMembersAreTestedBeforePower) {
    const struct {
        int level, members, power;
        const char* message;
    } cases[] = {{10, 5, 8, nullptr},
                 {10, 5, 9, nullptr},
                 {9, 5, 8, GvgTop::kMsgTooSmall},
                 {10, 4, 8, GvgTop::kMsgTooSmall},
                 {10, 5, 7, GvgTop::kMsgNotMaster},
                 {9, 4, 1, GvgTop::kMsgTooSmall}};
    for (const auto& c : cases) {
        const char* got = GvgTop::refusal(c.level, c.members, c.power);
        EXPECT_STREQ(got ? got : "", c.message ? c.message : "")
            << c.level << "/" << c.members << "/" << c.power;
    }
}

TEST_F(GvgTopTest, TheStatusLeadsOnByTheBeastAndTheWarState) {
    GvgTop* t = openTop("NO_ENTRY", 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->warState(), 2);
    EXPECT_EQ(t->entered(), 0);
    EXPECT_TRUE(h.findPicture("gvg/201.png")); // no state picture of its own
    ASSERT_TRUE(guild->guild);
    EXPECT_EQ(guild->guild->l, 10);

    // Entered during the war: the action screen, which asks for the areas.
    openWar();
    ASSERT_TRUE(answer("/gvg/status", status("OK", 4)));
    h.advance(0.5f);
    EXPECT_EQ(hub->getLayerID(), QVMainLayers::kGvgId);
    EXPECT_TRUE(pending("/gvg/area"));

    // A beast in a battle room goes there first, whatever the state.
    setBeast(5);
    openWar();
    ASSERT_TRUE(answer("/gvg/status", status("OK", 4)));
    h.advance(0.5f);
    EXPECT_EQ(hub->getLayerID(), QVMainLayers::kGvgDefenseId);
    EXPECT_STREQ(showing()->kindName(), "EnemyEntry");
}

TEST_F(GvgTopTest, TheMainButtonByState) {
    // Preparation, not entered: the message, and the button works again 0.2 s later.
    GvgTop* t = openTop("NO_ENTRY", 3);
    t->checkStat();
    EXPECT_EQ(lastMessage(), GvgTop::kMsgNotEntered);
    EXPECT_TRUE(t->isWaiting());
    h.advance(0.25f);
    EXPECT_FALSE(t->isWaiting());
    EXPECT_TRUE(h.findPicture("gvg/147.png")); // the result button of the preparation

    // Preparation, entered: the own bases.
    openTop("OK", 3)->checkStat();
    h.advance(0.5f);
    EXPECT_STREQ(showing()->kindName(), "GvgMylist");

    // Pre-entry, entered already.
    t = openTop("OK", 2);
    t->checkStat();
    EXPECT_EQ(lastMessage(), GvgTop::kMsgAlreadyEntered);

    // Pre-entry, a master of a big enough guild: the pre-entry, which asks for the status.
    t = openTop("NO_ENTRY", 2);
    t->checkStat();
    h.advance(0.3f);
    EXPECT_TRUE(dynamic_cast<GvgEntry*>(shown()));
    EXPECT_TRUE(pending("/gvg/status"));

    // Results: the popup.
    openTop("NO_ENTRY", 7)->checkStat();
    EXPECT_TRUE(onHub<GvgResult>());

    // Any other state: nothing, and no guard left set.
    t = openTop("NO_ENTRY", 9);
    t->checkStat();
    EXPECT_FALSE(t->isWaiting());
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(GvgTopTest, EveryAnswerToTheEntryDuringTheWarLetsTheButtonWorkAgain) {
    const struct {
        const char* code;
        const char* message;
    } cases[] = {{"STATUS_NG", GvgTop::kMsgEntryClosed},
                 {"ODD", QVHttp::kMsgMismatch},
                 {nullptr, QVHttp::kMsgConnection}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code ? c.code : "no body");
        GvgTop* t = openTop("NO_ENTRY", 4);
        t->checkStat();
        ASSERT_TRUE(pending("/gvg/entry"));
        EXPECT_EQ(form("/gvg/entry").find("&token=tok"), form("/gvg/entry").size() - 10); // the token alone
        if (c.code)
            ASSERT_TRUE(answer("/gvg/entry", ret(c.code)));
        else
            ASSERT_TRUE(answerNoBody("/gvg/entry"));
        EXPECT_EQ(lastMessage(), c.message);
        h.advance(0.25f);
        EXPECT_FALSE(t->isWaiting());
    }
    // A failed entry makes a fresh top, which asks again.
    GvgTop* t = openTop("NO_ENTRY", 4);
    t->checkStat();
    ASSERT_TRUE(answer("/gvg/entry", ret("NG")));
    EXPECT_EQ(lastMessage(), GvgTop::kMsgEntryFailed);
    h.advance(0.3f);
    EXPECT_NE(top(), t);
    EXPECT_TRUE(pending("/gvg/status"));
}

// The entry answered with a status reply redraws the top, and its main button answers the next tap.
TEST_F(GvgTopTest, AStatusReplyToTheEntryLeavesTheMainButtonLive) {
    const struct {
        const char* code;
        int state;
        const char* nextMessage; // what the next tap shows; nullptr: it sends the entry again
    } cases[] = {{"NO_ENTRY", 4, nullptr}, {"OK", 2, GvgTop::kMsgAlreadyEntered}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        openTop("NO_ENTRY", 4);
        ASSERT_TRUE(h.tapPicture("gvg/093.png"));
        h.stepFrames(1);
        ASSERT_TRUE(answer("/gvg/entry", status(c.code, c.state)));
        h.advance(0.5f);
        EXPECT_TRUE(dialogs().empty());
        const size_t entries = posts("/gvg/entry");
        ASSERT_TRUE(h.tapPicture("gvg/093.png"));
        h.stepFrames(1);
        if (c.nextMessage)
            EXPECT_EQ(lastMessage(), c.nextMessage);
        else
            EXPECT_EQ(posts("/gvg/entry"), entries + 1);
    }
}

TEST_F(GvgTopTest, ThePowerIsTestedAtTheEntryDuringTheWar) {
    GvgTop* t = openTop("NO_ENTRY", 4, 5);
    t->checkStat();
    EXPECT_EQ(lastMessage(), GvgTop::kMsgNotMaster);
    EXPECT_FALSE(pending("/gvg/entry"));
}

TEST_F(GvgTopTest, ThePreEntry) {
    openTop("NO_ENTRY", 2)->checkStat();
    h.advance(0.3f);
    auto* entry = dynamic_cast<GvgEntry*>(shown());
    ASSERT_TRUE(entry);
    ASSERT_TRUE(answer("/gvg/status",
                       status("NO_ENTRY", 2, 9, "\"time\":3600,\"area\":{\"1\":99,\"2\":100,\"3\":40}")));
    h.advance(0.5f);
    auto* full = dynamic_cast<PictureButton*>(entry->getChildByTag(1));
    auto* open = dynamic_cast<PictureButton*>(entry->getChildByTag(0));
    ASSERT_TRUE(full && open);
    EXPECT_FALSE(full->isEnabled()); // 100 %
    EXPECT_TRUE(open->isEnabled());  // 99 %
    EXPECT_TRUE(h.hasText("99％"));

    entry->checkEntry(entry->getChildByTag(2));
    EXPECT_EQ(lastMessage(), "「霊」エリアで\nエントリーしますか？\n\n※一度エントリーすると\n変更・キャンセル"
                             "を\n行うことができません。");
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/gvg/entry").find("&token=tok&i=3"), std::string::npos);
    EXPECT_EQ(entry->chosenArea(), 0);
    // A full area reopens the pre-entry with fresh figures.
    ASSERT_TRUE(answer("/gvg/entry", ret("ENTRY_NG")));
    EXPECT_EQ(lastMessage(), GvgEntry::kMsgAreaFull);
    h.advance(0.3f);
    auto* again = dynamic_cast<GvgEntry*>(shown());
    ASSERT_TRUE(again);
    EXPECT_NE(again, entry);
    ASSERT_TRUE(answer("/gvg/status", status("NO_ENTRY", 3)));
    EXPECT_EQ(lastMessage(), GvgTop::kMsgEntryClosed); // the period ended meanwhile
    h.advance(0.3f);
    EXPECT_TRUE(top());
}

// An area's fill beyond 0-100 is drawn clamped, as a gauge would be.
TEST_F(GvgTopTest, ThePreEntryFillTextIsClamped) {
    openTop("NO_ENTRY", 2)->checkStat();
    h.advance(0.3f);
    ASSERT_TRUE(answer("/gvg/status", status("NO_ENTRY", 2, 9, "\"time\":60,\"area\":{\"1\":150,\"2\":-5}")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("100％"));
    EXPECT_TRUE(h.hasText("0％"));
    EXPECT_FALSE(h.hasText("150％"));
    EXPECT_FALSE(h.hasText("-5％"));
}

TEST_F(GvgTopTest, TheStatusAfterTheTopHasLeft) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/gvg/status",
            .body = status("OK", 4),
            .send = [&] { openWar(); },
            .leave =
                [&] {
                    hub->changeLayerL(GuildLayer::create());
                    h.advance(0.3f);
                },
            .check = [&] { EXPECT_NE(hub->getLayerID(), QVMainLayers::kGvgId); }});
}

} // namespace
