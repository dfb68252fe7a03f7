// The brawl raid's result: entries laid out by their place, the items' grid, leaving only after
// the tap-to-leave picture, and the entries' rankings.
#include "raid/BossResult.h"

#include <gtest/gtest.h>

#include "BossTestKit.h"
#include "core/QV.h"
#include "raid/BossPopup.h"
#include "support/PostedForm.h"

namespace {

using namespace bosstest;

class BossResultTest : public ::testing::Test, protected BossFixture {
  protected:
    // A boss at stamina 0 makes the brawl screen ask for the result, and the answer puts the
    // BossResult on the hub. Both `res` and `get` go into the reply as raw JSON, so they must be
    // complete values.
    BossResult* show(const std::string& res, const std::string& get = "[]") {
        BossLayer* screen = openBoss(0);
        h.advance(0.4f);
        EXPECT_TRUE(answer("/boss/result", okBody(R"("ret":"RES_OK","res":)" + res + R"(,"get":)" + get)));
        result = childOf<BossResult>(hub);
        // EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function returning
        // void.
        EXPECT_TRUE(result);
        (void)screen;
        return result;
    }
    // Entry tags run on from kFirstEntryTag, with place 0 first; a place that wasn't filled gives
    // null.
    eng::Node* entry(int place) const { return result->getChildByTag(BossResult::kFirstEntryTag + place); }
    BossResult* result = nullptr;
};

TEST_F(BossResultTest, EntriesAreLaidOutByTheirPlaceNotByTheirKey) {
    // Only the first and third distinctions: the third takes the second place's look and ranking.
    show(R"({"1":{"x":7,"n":"たろう","ml":30,"v":9000},"3":{"x":8,"n":"はなこ","ml":12,"v":44}})");
    h.advance(2.5f);
    ASSERT_TRUE(entry(0));
    ASSERT_TRUE(entry(1));
    EXPECT_FALSE(entry(2));
    // The label of v depends on the place: 9000 at place 0 is total damage, while 44 at place 1 is
    // an attack count although its key is "3".
    EXPECT_TRUE(holdsText(entry(0), "総ダメージ 9000"));
    EXPECT_TRUE(holdsText(entry(1), "攻撃回数 44"));
    EXPECT_TRUE(holdsText(entry(1), "はなこ"));
    EXPECT_FLOAT_EQ(entry(1)->getPosition().y, QV::cp(0, 40).y);
    // Finds the place badge among the button's children by its name prefix and gives "" when there
    // is none.
    auto badge = [](const eng::Node* button) {
        for (eng::Node* c : button->getChildren())
            if (c->shownPicture().starts_with("bos.00")) return std::string(c->shownPicture());
        return std::string();
    };
    EXPECT_EQ(badge(entry(0)), "bos.005.png");
    EXPECT_EQ(badge(entry(1)), "bos.006.png");
    // The ranking must not open over a busy hub; the same call works once the flag is cleared.
    // Place 1 asks for the count ranking, hence t 2.
    hub->setBusy(true);
    result->goRanking2();
    EXPECT_FALSE(childOf<BossPopup>(hub));
    hub->setBusy(false);
    result->goRanking2();
    h.stepFrames(1);
    ASSERT_TRUE(childOf<BossPopup>(hub));
    EXPECT_EQ(childOf<BossPopup>(hub)->mode, BossPopup::kCountRanking);
    EXPECT_EQ(field(pending("/boss/rank")->body, "t"), "2");
    EXPECT_TRUE(childOf<BossResult>(hub)); // the result stays below
}

TEST_F(BossResultTest, ATapLeadsBackOnlyOnceTheLeavePictureHasShown) {
    show("{}");
    EXPECT_FALSE(entry(0));
    // With no entries, the result can't be left at 2.0 s but can at 2.4 s. The early tap is
    // dropped and not remembered: a second one is needed to leave.
    h.advance(2.0f);
    h.tap(320, 500);
    h.stepFrames(1);
    EXPECT_TRUE(childOf<BossResult>(hub));
    EXPECT_FALSE(result->canLeave());
    h.advance(0.4f);
    EXPECT_TRUE(result->canLeave());
    h.tap(320, 500);
    h.advance(0.5f);
    EXPECT_FALSE(childOf<BossResult>(hub));
    // Leaving doesn't return to the old list but puts a new layer with the brawl's id in the hub,
    // which asks for the brawl state again.
    EXPECT_NE(hub->getLayer(), list);
    EXPECT_EQ(hub->getLayer()->getLayerID(), QVMainLayers::kBossId);
    EXPECT_TRUE(pending("/boss/get"));
}

TEST_F(BossResultTest, TheThirdEntryOpensNothing) {
    show(R"({"1":{"x":1},"2":{"x":2},"3":{"x":3}})");
    h.advance(3.5f);
    ASSERT_TRUE(entry(2));
    // Unlike the second entry with its goRanking2, the third has no ranking behind it.
    h.tap(h.worldCenter(entry(2)));
    h.stepFrames(2);
    EXPECT_FALSE(childOf<BossPopup>(hub));
    EXPECT_TRUE(childOf<BossResult>(hub));
}

// Elements that are not items (null, an empty object) take no place.
TEST_F(BossResultTest, ItemsFillARowOfThreeThenGoOnInTheSecond) {
    std::string get = "[";
    // The null and the empty object go in before the second item, so nine elements must give seven
    // items with no gap in the grid.
    for (int k = 0; k < 7; ++k)
        get += std::string(k ? "," : "") + (k == 1 ? "null,{}," : "") + R"({"t":1,"i":5,"c":1})";
    show("{}", get + "]");
    ASSERT_EQ(result->items().size(), 7u);
    std::vector<eng::Vec2> frames;
    for (eng::Node* c : result->getChildren())
        if (c->shownPicture() == "itm/002.png") frames.push_back(c->getPosition());
    // Columns are 130 apart, starting at -130. Items 0 to 2 fill the row at -350 and items 3 to 5
    // the one at -230; item 6 doesn't start a third row but goes on to the right at 260.
    const std::vector<eng::Vec2> expected = {QV::cp(-130, -350), QV::cp(0, -350), QV::cp(130, -350),
                                             QV::cp(-130, -230), QV::cp(0, -230), QV::cp(130, -230),
                                             QV::cp(260, -230)};
    // Stops here on a wrong count, since the loop below indexes both vectors by the same k.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_FLOAT_EQ(frames[k].x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(frames[k].y, expected[k].y) << k;
    }
}

} // namespace
