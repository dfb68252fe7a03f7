// The brawl raid's prize and ranking popup: what each use asks and shows, the answers accepted in
// any use, the rows by index, a ranking row's profile, and closing with the request out.
#include "raid/BossPopup.h"

#include <gtest/gtest.h>

#include "BossTestKit.h"
#include "community/OtherLayer.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"

namespace {

using namespace bosstest;

// The reply's order follows d (900, 400, 10) but not c (12, 30, 1), so the count ranking shows
// whether rows keep the order they came in or are sorted again.
const std::string kRanks =
    R"([{"x":7,"n":"たろう","ml":30,"d":900,"c":12},{"x":8,"n":"はなこ","d":400,"c":30},)"
    R"({"x":9,"n":"じろう","d":10,"c":1}])";

class BossPopupTest : public ::testing::Test, protected BossFixture {
  protected:
    // Leaves the popup's request unanswered, so each test chooses the reply and when it comes. The
    // pointer is good only while the popup is on the hub: after a close has run out, a test must
    // look for the popup with childOf instead.
    BossPopup* open(int mode, int bossId = 4) {
        start();
        popup = BossPopup::open(hub, mode, bossId, BossPopup::kDefaultPriority, MainScene::kDetailDepth);
        h.stepFrames(1);
        return popup;
    }
    // The cast gives null when the content tag holds nothing or something other than a table, so
    // callers must allow for a popup without rows.
    eng::TableView* table() const {
        return dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag));
    }
    eng::TableViewCell* row(int idx) const { return table() ? table()->cellAtIndex(idx) : nullptr; }
    // A missing row, a missing child and a child without a picture all read as "". Where a test
    // expects "", another check on the same row has to show that the row exists; textOf works the
    // same way.
    static std::string pictureOf(const eng::Node* cell, int tag) {
        const eng::Node* n = cell ? cell->getChildByTag(tag) : nullptr;
        return n ? std::string(n->shownPicture()) : "";
    }
    static std::string textOf(const eng::Node* cell, int tag) {
        auto* l = cell ? dynamic_cast<const eng::LabelTTF*>(cell->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "";
    }
    BossPopup* popup = nullptr;
};

TEST_F(BossPopupTest, EachUseHasItsTitleAndRequest) {
    struct Case {
        int mode;
        const char* title;
        const char* path;
        const char* t;
        int shownAs;
    };
    // The prizes send no t at all, which fieldValue reports as "<missing>". The last ranking sends
    // the same request as the damage ranking and takes over its mode, so only the title tells the
    // two apart afterwards.
    const Case cases[] = {
        {BossPopup::kPrizes, "☆ 撃退賞品 ☆", "/boss/item", "<missing>", BossPopup::kPrizes},
        {BossPopup::kDamageRanking, "乱闘ランキング", "/boss/rank", "1", BossPopup::kDamageRanking},
        {BossPopup::kCountRanking, "連撃ランキング", "/boss/rank", "2", BossPopup::kCountRanking},
        {BossPopup::kLastRanking, "前回の乱闘ランキング", "/boss/rank", "1", BossPopup::kDamageRanking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.mode, 6);
        EXPECT_EQ(popup->title, c.title);
        EXPECT_EQ(popup->mode, c.shownAs);
        EXPECT_TRUE(hub->isBusy());
        const auto* request = pending(c.path);
        ASSERT_TRUE(request);
        EXPECT_EQ(field(request->body, "i"), "6");
        EXPECT_EQ(field(request->body, "t"), c.t);
        // Answering closes the case: three of the four uses ask on the same path, and a request
        // left out could be taken for the next one's.
        answer(c.path, okBody(R"("ret":"ITEM_OK")"));
    }
}

TEST_F(BossPopupTest, TheAnswersAreAcceptedInEveryUseAndAnEmptyListShowsItsText) {
    struct Case {
        int mode;
        const char* path;
        const char* ret;
        const char* lst;
        int rows;
        bool emptyText, mismatch;
    };
    // Uses and answers are crossed: the prizes take "RANK_OK2" and a ranking takes "ITEM_OK". The
    // null among the prizes is dropped, so three elements make two rows. An empty or null list
    // shows the text in a ranking but not for the prizes, and "RANK_NG" shows no row even though
    // its list has one.
    const Case cases[] = {
        {BossPopup::kPrizes, "/boss/item", "RANK_OK2",
         R"([{"t":2,"i":802,"n":"討伐コイン"},null,{"t":1,"i":3}])", 2, false, false},
        {BossPopup::kPrizes, "/boss/item", "ITEM_OK", "[]", 0, false, false},
        {BossPopup::kDamageRanking, "/boss/rank", "ITEM_OK", "[{\"x\":1}]", 1, false, false},
        {BossPopup::kCountRanking, "/boss/rank", "RANK_OK2", "[]", 0, true, false},
        {BossPopup::kLastRanking, "/boss/rank", "RANK_OK1", "null", 0, true, false},
        {BossPopup::kDamageRanking, "/boss/rank", "RANK_NG", "[{\"x\":1}]", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ret) + " " + c.lst);
        open(c.mode);
        h.advance(0.3f);
        ASSERT_TRUE(answer(c.path, okBody(std::string(R"("ret":")") + c.ret + R"(","lst":)" + c.lst)));
        // The flag has to be given back on a refused answer as well as on an accepted one, or the
        // hub would stay blocked behind the dialog.
        EXPECT_FALSE(hub->isBusy());
        // Having no table counts as zero rows, so these cases hold whether the popup builds an
        // empty table or none.
        EXPECT_EQ(table() ? table()->numberOfCells() : 0, c.rows);
        EXPECT_EQ(h.hasText("現在、ランキングの履歴は"), c.emptyText);
        EXPECT_EQ(h.hasText("データの整合性"), c.mismatch);
    }
}

TEST_F(BossPopupTest, PrizeRowsCarryTheirPlaceBadgeByIndex) {
    open(BossPopup::kPrizes);
    std::string lst = "[";
    // The prizes differ only in the number at the end of the name, which ties each cell to its
    // element: row 3 must read 賞品3.
    for (int k = 0; k < 5; ++k)
        lst += std::string(k ? "," : "") + R"({"t":2,"i":802,"n":"賞品)" + std::to_string(k) + "\"}";
    ASSERT_TRUE(answer("/boss/item", okBody(R"("ret":"ITEM_OK","lst":)" + lst + "]")));
    // The badge comes from the row's index and not from the reply: row 0 has bos.008, rows 1 to 3
    // have bos.005 to bos.007, and bos.008 returns after them.
    const char* badges[] = {"bos.008.png", "bos.005.png", "bos.006.png", "bos.007.png", "bos.008.png"};
    for (int k = 0; k < 4; ++k) { // the fifth row is below the table's view
        SCOPED_TRACE(k);
        ASSERT_TRUE(row(k));
        EXPECT_EQ(pictureOf(row(k), 5), badges[k]);
        EXPECT_EQ(textOf(row(k), 4), "賞品" + std::to_string(k));
    }
    // Prize rows lead nowhere: the tap that opens a profile in a ranking must open none here.
    ASSERT_TRUE(rowtest::tapRow(h, table(), 0));
    h.stepFrames(1);
    EXPECT_FALSE(childOf<OtherLayer>(hub));
}

TEST_F(BossPopupTest, RankingRowsAndTheProfileAboveThePopup) {
    struct Case {
        int mode;
        const char* badge;
        const char* first;
        const char* second;
    };
    // The badge of the first row depends on the use, as does the value shown: d for damage and c
    // for count. In the count ranking the second row's 30 stands below the first row's 12, because
    // the reply's order is kept.
    const Case cases[] = {
        {BossPopup::kDamageRanking, "bos.005.png", "総ダメージ 900", "総ダメージ 400"},
        {BossPopup::kCountRanking, "bos.006.png", "攻撃回数 12", "攻撃回数 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge);
        open(c.mode);
        ASSERT_TRUE(answer("/boss/rank", okBody(R"("ret":"RANK_OK1","lst":)" + kRanks)));
        EXPECT_EQ(pictureOf(row(0), 4), c.badge);
        // A row has either the badge or the place text, never both: row 0 has the badge alone, and
        // later rows show their index plus one, so row 1 reads 2位.
        EXPECT_EQ(textOf(row(0), 5), "");
        EXPECT_EQ(textOf(row(0), 7), c.first);
        EXPECT_EQ(textOf(row(1), 7), c.second);
        EXPECT_EQ(pictureOf(row(1), 4), "");
        EXPECT_EQ(textOf(row(1), 5), "2位");
        EXPECT_EQ(textOf(row(2), 5), "3位");
        ASSERT_TRUE(rowtest::tapRow(h, table(), 1));
        h.stepFrames(1);
        OtherLayer* profile = childOf<OtherLayer>(hub);
        ASSERT_TRUE(profile);
        // Row 1 is the element with x 8, so the profile must carry that id.
        EXPECT_EQ(profile->otherId, 8);
        EXPECT_EQ(profile->getZOrder(), BossPopup::kProfileDepth);
    }
}

TEST_F(BossPopupTest, ClosingWithTheRequestOutFreesTheHubAndTheLateAnswerTouchesNothing) {
    open(BossPopup::kDamageRanking);
    h.advance(0.3f);
    // The hub is freed at once, before the popup has gone from the stage, so the player isn't held
    // up by a request nobody waits for.
    popup->onClose();
    EXPECT_FALSE(hub->isBusy());
    h.advance(0.5f);
    EXPECT_FALSE(childOf<BossPopup>(hub));
    // Another request holds the hub when the answer comes: it keeps its flag.
    hub->setBusy(true);
    // The answer is a refusal, which an open popup would report in the mismatch dialog. Neither
    // the dialog nor a cleared flag may follow once the popup has closed.
    ASSERT_TRUE(answer("/boss/rank", okBody(R"("ret":"RANK_NG")")));
    EXPECT_TRUE(hub->isBusy());
    EXPECT_FALSE(h.hasText("データの整合性"));
}

// A failed ranking request shows the standard dialog, frees the hub and leaves the popup's
// button drawn; the popup opened again asks again.
TEST_F(BossPopupTest, AFailedRequestFreesTheHub) {
    // `send` opens the popup from a new start each time it is called, so a repeated call makes a
    // new request and doesn't reuse the failed one. Either of the two button pictures will do for
    // `live`.
    momenttest::expectFailureRecovers(
        h, {.name = "ranking",
            .path = "/boss/rank",
            .send = [&] { open(BossPopup::kDamageRanking); },
            .live = [&] { EXPECT_TRUE(h.findPicture("sys.043.png") || h.findPicture("sys.044.png")); }});
}

} // namespace
