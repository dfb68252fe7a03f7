// The war's action screen and an area's bases: the time text, the war music on entering and
// leaving, the end of the round, and the base rows.
#include "guild/GvgAction.h"

#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "core/QVHttp.h"
#include "eng/RecordingAudio.h"
#include "guild/GvgDetail.h"
#include "guild/GvgList.h"
#include "guild/GvgMylist.h"
#include "guild/GvgTop.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace gvgtest;

// Checks the war's action screen and an area's base list, first through two static rules that need
// no hub, then on a hub with scripted replies. The area reply gives the time, the marks and the
// own-bases badge; from there goList opens GvgList, which sends its area as `i`, and a tapped base
// opens GvgDetail with that base's id and the list's area. A list built by hand gets its area
// before it is shown, so that the value is in place when the request goes out.
class GvgActionTest : public ::testing::Test, protected GvgFixture {};

// Above 300 seconds the time is rounded up to whole minutes and then split into hours: 301 gives 6
// minutes, 3541 gives 60 and reads as one hour, 3601 gives 61 and reads as 1 hour 1 minute. From 1
// to 300 the nearly-over text stands, and at 0 or below a plain "0".
TEST(GvgActionRule, TheTimeText) {
    const struct {
        int t;
        const char* text;
    } cases[] = {{300, "残り僅かです！"},
                 {1, "残り僅かです！"},
                 {301, "残り 6分"},
                 {3540, "残り 59分"},
                 {3541, "残り 1時間"},
                 {3600, "残り 1時間"},
                 {3601, "残り 1時間1分"},
                 {86400, "残り 24時間"},
                 {0, "0"},
                 {-20, "0"}};
    for (const auto& c : cases) EXPECT_EQ(GvgAction::timeText(c.t), c.text) << c.t;
}

// The size starts at 32 for an empty name and falls with the length in bytes, not characters: six
// characters of three bytes each bring it to 26. A very long name stops at kMinFontSize.
TEST(GvgListRule, TheHolderLabelShrinksWithTheName) {
    EXPECT_EQ(GvgList::ownerFontSize(""), 32);
    EXPECT_EQ(GvgList::ownerFontSize("黒の牙団黒の"), 26); // 18 bytes
    EXPECT_EQ(GvgList::ownerFontSize(std::string(300, 'a')), GvgList::kMinFontSize);
}

TEST_F(GvgActionTest, TheWarMusicPlaysWhileAWarScreenShows) {
    // A value other than 6 has to be held first, so that both the change on entering and the
    // return to 1 on leaving can be seen.
    QVDM::sharedDM()->bgmId = 1;
    showOnHub(GvgAction::create());
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 6);
    // 4000 seconds round up to 67 minutes, hence the 1 hour 7 minutes below.
    ASSERT_TRUE(answer("/gvg/area", ret("OK", "\"time\":4000,\"area\":{\"1\":2,\"4\":0},\"base\":1")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("残り 1時間7分"));
    EXPECT_TRUE(h.findPicture("gvg/142.png"));  // area 1's mark is its value
    EXPECT_FALSE(h.findPicture("gvg/140.png")); // a mark of 0 draws nothing
    EXPECT_TRUE(h.findPicture("gvg/148.png"));  // the own-bases badge

    // Another war screen keeps the music; another hub screen puts the hub's back.
    auto* action = dynamic_cast<GvgAction*>(showing());
    ASSERT_TRUE(action);
    // The tag is one less than the area: tag 3 opens area 4.
    action->goList(action->getChildByTag(3));
    h.advance(0.5f);
    auto* list = dynamic_cast<GvgList*>(showing());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->area, 4);
    EXPECT_NE(form("/gvg/base").find("&token=tok&i=4"), std::string::npos);
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 6);
    ASSERT_TRUE(answer("/gvg/base", ret("OK")));
    hub->goHome();
    h.advance(0.5f);
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 1);
}

TEST_F(GvgActionTest, TheEndOfTheRoundLeadsToTheWarTop) {
    showOnHub(GvgAction::create());
    ASSERT_TRUE(answer("/gvg/area", ret("STATUS_NG")));
    EXPECT_EQ(lastMessage(), GvgAction::kMsgRoundOver);
    // No dialog button is tapped; the change to the war top runs by itself while the time passes.
    h.advance(0.5f);
    auto* layer = dynamic_cast<GuildLayer*>(showing());
    ASSERT_TRUE(layer);
    EXPECT_TRUE(dynamic_cast<GvgTop*>(layer->getChildByTag(QVGuildLayers::kPageTag)));
}

TEST_F(GvgActionTest, TheBasesOfAnArea) {
    eng::Ptr<GvgList> made = GvgList::create();
    made->area = 2;
    GvgList* list = showOnHub(made);
    ASSERT_TRUE(answer("/gvg/base", ret("OK", "\"base\":[" + baseObject("\"dc\":1,\"dp\":30") + "," +
                                                  baseObject("\"bx\":\"b8\",\"h\":10") + "]")));
    h.advance(0.5f);
    ASSERT_EQ(list->bases().size(), 2u);
    EXPECT_TRUE(h.hasText("「黒の牙」の陣"));
    EXPECT_TRUE(h.hasText("防衛能力30％低下中！"));
    EXPECT_TRUE(h.findPicture("gvg/114.png")); // 80 of 100: step 4
    EXPECT_TRUE(h.findPicture("gvg/111.png")); // 10 of 100: step 1
    eng::TableView* table = tableOf(list);
    ASSERT_TRUE(table);
    // Row 1 is the second base, so its own id b8 must reach both the detail and the request.
    tapRow(table, 1);
    h.advance(0.3f);
    GvgDetail* detail = onHub<GvgDetail>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->baseId, "b8");
    EXPECT_EQ(detail->area, 2);
    EXPECT_NE(form("/gvg/detail").find("&token=tok&b=b8"), std::string::npos);
}

// A lowered defence beyond 100 % is drawn as 100 % in the list and in the detail.
TEST_F(GvgActionTest, TheLoweredDefenceTextIsClamped) {
    eng::Ptr<GvgList> made = GvgList::create();
    made->area = 2;
    GvgList* list = showOnHub(made);
    ASSERT_TRUE(answer("/gvg/base", ret("OK", "\"base\":[" + baseObject("\"dp\":250") + "]")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("防衛能力100％低下中！"));
    EXPECT_FALSE(h.hasText("防衛能力250％"));
    tapRow(tableOf(list), 0);
    h.advance(0.3f);
    ASSERT_TRUE(answer("/gvg/detail", ret("OK", "\"base\":" + baseObject("\"dp\":180") + ",\"gmob\":[]")));
    h.advance(0.5f);
    // A text is also absent when no detail is shown, so the detail's presence is checked along
    // with it.
    EXPECT_TRUE(onHub<GvgDetail>());
    EXPECT_FALSE(h.hasText("防衛能力180％"));
}

TEST_F(GvgActionTest, NoUsableBasesShowTheNoBasesText) {
    // A missing member, an empty array, a lone object in place of the array and a number must all
    // count as no bases.
    for (const char* base : {"", ",\"base\":[]", ",\"base\":{\"bx\":\"1\"}", ",\"base\":7"}) {
        SCOPED_TRACE(base);
        eng::Ptr<GvgList> made = GvgList::create();
        made->area = 1;
        GvgList* list = showOnHub(made);
        ASSERT_TRUE(answer("/gvg/base", okBody(std::string("\"ret\":\"OK\"") + base)));
        h.advance(0.5f);
        EXPECT_TRUE(list->bases().empty());
        EXPECT_TRUE(h.hasText(GvgList::kMsgNoBases));
    }
}

TEST_F(GvgActionTest, TheAreasAfterTheScreenHasLeft) {
    // Handled while the screen shows, this answer brings up a message and leads to the war top.
    // Arriving late, it must leave GvgMylist in place.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/gvg/area",
            .body = ret("STATUS_NG"),
            .send = [&] { showOnHub(GvgAction::create()); },
            .leave =
                [&] {
                    hub->changeLayerL(GvgMylist::create());
                    h.advance(0.5f);
                },
            .check = [&] { EXPECT_STREQ(showing()->kindName(), "GvgMylist"); }});
}

} // namespace
