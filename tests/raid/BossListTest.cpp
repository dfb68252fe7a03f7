// The brawl-raid boss list: what each answer of the brawl state shows, the rows' gauge, picture
// and event mark, and a row's last ranking.
#include "raid/BossList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BossTestKit.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "eng/ClippingNode.h"
#include "eng/TableView.h"
#include "raid/BossPopup.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"

namespace {

using namespace bosstest;

class BossListTest : public ::testing::Test, protected BossFixture {
  protected:
    // Looked up by tag on every call, because the list has a table only once an answer with rows
    // has arrived. Until then, and for an answer without rows, this is null, and row() passes the
    // null on.
    eng::TableView* table() const {
        return dynamic_cast<eng::TableView*>(list->getChildByTag(BossList::kTableTag));
    }
    eng::TableViewCell* row(int idx) const { return table() ? table()->cellAtIndex(idx) : nullptr; }
    // The gauge's bar of a row.
    eng::Sprite* gauge(int idx) const {
        // The row must exist, since its children are read without a check. The bar is the first
        // child of the row's first clipping node; a row without such a node, or one whose node is
        // empty, gives null, so the tests assert the gauge before reading it.
        for (eng::Node* c : row(idx)->getChildren())
            if (auto* clip = dynamic_cast<eng::ClippingNode*>(c))
                return clip->getChildren().empty() ? nullptr
                                                   : dynamic_cast<eng::Sprite*>(clip->getChildren()[0]);
        return nullptr;
    }
};

TEST_F(BossListTest, EachAnswerOfTheBrawlState) {
    struct Case {
        const char* members;
        size_t rows;
        bool boss, mismatch;
    };
    // With "OK", a missing lst, an empty one and an object in place of the array all count as no
    // rows, and none of them is a mismatch. "BOSS_OK" puts the boss layer up instead of a table,
    // and "BOSS_NG" ends in the mismatch dialog with neither.
    const Case cases[] = {
        {R"("ret":"OK")", 0, false, false},
        {R"("ret":"OK","lst":[])", 0, false, false},
        {R"("ret":"OK","lst":{"i":1})", 0, false, false},
        {R"("ret":"OK","lst":[{"i":1,"n":"暴れ大蛇"},{"i":2,"n":"氷竜"}])", 2, false, false},
        {R"("ret":"BOSS_OK","bos":{"i":1,"st":5,"mst":9},"log":[])", 0, true, false},
        {R"("ret":"BOSS_NG")", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // A new list is made for each case, so a table or boss layer of the case before can't
        // satisfy the checks below.
        openList(c.members);
        EXPECT_EQ(list->getTitle(), BossList::kTitle);
        EXPECT_EQ(list->bosses().size(), c.rows);
        EXPECT_EQ(table() != nullptr, c.rows > 0);
        // The cells are counted only when rows are expected; otherwise table() is null and can't
        // be asked.
        if (c.rows) {
            EXPECT_EQ(table()->numberOfCells(), static_cast<int>(c.rows));
        }
        EXPECT_EQ(list->bossLayer() != nullptr, c.boss);
        EXPECT_EQ(h.hasText("データの整合性"), c.mismatch);
        EXPECT_FALSE(hub->isBusy());
    }
}

TEST_F(BossListTest, TheGaugeShowsThePointsGathered) {
    struct Case {
        int p, mp;
        float width;
        int colour;
        const char* left;
    };
    // The width is 360 * p / mp, so 50 of 100 gives 180, and the text shows mp - p, which goes
    // below zero when p exceeds mp: 0 - 5 is -5. The colour is an index for QV::getRareColor and
    // climbs from 0 to 7 as the gauge fills.
    const Case cases[] = {
        {0, 100, 0, 0, "あと 100pt"},
        {50, 100, 180, 4, "あと 50pt"},
        {100, 100, 360, 7, "あと 0pt"},
        {5, 0, 0, 0, "あと -5pt"}, // no points needed: an empty gauge, no division
    };
    std::string lst;
    // All cases travel in one reply, so row k shows cases[k]. The bosses share the id 1, which
    // doesn't matter because the rows are read by index.
    for (const Case& c : cases)
        lst += std::string(lst.empty() ? "" : ",") + R"({"i":1,"p":)" + std::to_string(c.p) + R"(,"mp":)" +
               std::to_string(c.mp) + "}";
    openList(R"("ret":"OK","lst":[)" + lst + "]");
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(gauge(k));
        // The scale is compared, not the drawn width: the kit's bar picture is 100 points wide
        // here, while the next test uses one of a single point, where the scale equals the width.
        EXPECT_FLOAT_EQ(gauge(k)->getScaleX(), c.width);
        EXPECT_EQ(gauge(k)->getColor(), QV::getRareColor(c.colour));
        EXPECT_TRUE(holdsText(row(k), c.left));
    }
}

// What the mask lets through of the bar lies inside the row and grows with the points: a gauge
// pushed out of its mask would show nothing at all.
TEST_F(BossListTest, TheGaugeShowsInsideItsRow) {
    addPicture("bos/003.png", 1, 20);   // a bar one point wide, stretched by its scale
    addPicture("bos/004.png", 400, 30); // the mask
    openList(R"("ret":"OK","lst":[{"i":1,"p":50,"mp":100},{"i":1,"p":100,"mp":100}])");
    float widths[2] = {};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(gauge(k));
        auto* clip = dynamic_cast<eng::ClippingNode*>(gauge(k)->getParent());
        ASSERT_TRUE(clip && clip->getStencil());
        // Both boxes are in the clipping node's coordinates, as the bar and the stencil lie
        // directly under it, so they can be intersected as they are. The node's own x has to be
        // added before comparing with the row's edges, 0 and 640.
        const eng::Rect bar = gauge(k)->boundingBox(), mask = clip->getStencil()->boundingBox();
        // The visible part runs from the larger left edge to the smaller right edge. If bar and
        // mask don't meet, the difference is zero or negative, which the check for a positive
        // width catches.
        const float left = std::max(bar.minX(), mask.minX()), right = std::min(bar.maxX(), mask.maxX());
        widths[k] = right - left;
        EXPECT_GT(widths[k], 0) << "the mask hides the whole gauge";
        EXPECT_GE(clip->getPositionX() + left, 0);
        EXPECT_LE(clip->getPositionX() + right, 640);
    }
    EXPECT_GT(widths[1], widths[0]);
}

TEST_F(BossListTest, ARowsPictureFallsBackAndOnlyAnEventBossIsMarked) {
    // Boss 1 has its own row picture and boss 9 has none, so row 1 falls back to bos/0i.png. The
    // mark needs ev to be exactly 1: row 2 with ev 2 goes unmarked just like row 1 with 0.
    openList(R"("ret":"OK","lst":[{"i":1,"ev":1},{"i":9,"ev":0},{"i":1,"ev":2}])");
    auto shows = [&](int idx, std::string_view picture) {
        for (eng::Node* c : row(idx)->getChildren())
            if (c->shownPicture() == picture) return true;
        return false;
    };
    EXPECT_TRUE(shows(0, "bos/1i.png"));
    EXPECT_TRUE(shows(1, "bos/0i.png"));
    EXPECT_TRUE(shows(0, "shp.090.png"));
    EXPECT_FALSE(shows(1, "shp.090.png"));
    EXPECT_FALSE(shows(2, "shp.090.png"));
}

TEST_F(BossListTest, ARowOpensItsLastRankingButNotWhileTheHubIsBusy) {
    openList(R"("ret":"OK","lst":[{"i":4,"n":"氷竜"}])");
    hub->setBusy(true);
    ASSERT_TRUE(rowtest::tapRow(h, table(), 0));
    h.stepFrames(1);
    EXPECT_FALSE(childOf<BossPopup>(hub));
    hub->setBusy(false);
    // The same tap as before with only the busy flag changed, so the flag alone decides whether
    // the popup opens.
    ASSERT_TRUE(rowtest::tapRow(h, table(), 0));
    h.stepFrames(1);
    BossPopup* popup = childOf<BossPopup>(hub);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title, "前回の乱闘ランキング");
    // The last ranking has a title of its own but is shown as a damage ranking, and it asks with t
    // 1 as that one does. The i sent is the row's boss id, 4.
    EXPECT_EQ(popup->mode, BossPopup::kDamageRanking);
    const auto* request = pending("/boss/rank");
    ASSERT_TRUE(request);
    EXPECT_EQ(field(request->body, "i"), "4");
    EXPECT_EQ(field(request->body, "t"), "1");
}

TEST_F(BossListTest, AnAnswerAfterTheListHasLeftChangesNothing) {
    // The reply is a "BOSS_OK" because that is the one that would build a boss layer. Once a
    // second list has taken the hub, the first may be gone, so the check goes through the hub's
    // present layer and never through `list`.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/boss/get",
            .body = okBody(R"("ret":"BOSS_OK","bos":{"i":1,"st":5,"mst":9})"),
            .send =
                [&] {
                    eng::Ptr<BossList> l = BossList::create();
                    list = l.get();
                    start(l.get());
                },
            .leave =
                [&] {
                    hub->changeLayerL(BossList::create());
                    h.advance(0.5f);
                },
            .check = [&] { EXPECT_FALSE(childOf<BossLayer>(hub->getLayer())); }});
}

} // namespace
