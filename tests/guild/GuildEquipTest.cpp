// The armoury: the deposit button by count and capacity, every reply refilling the list, the
// take-out refused at 120 pieces held, worn pieces and favourites kept from the deposit, the
// displayed value, and a detail whose piece outlives a refreshed list.
#include "guild/GuildEquip.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/EquipDetail.h"
#include "guild/EquipInner.h"

namespace {

using namespace guildtest;

// "x" identifies a piece in requests, while "i" is a separate number: taking out the first piece
// sends 31, not 1. The second piece has neither "v" nor "f", so both must be optional.
const std::string kStored =
    R"([{"t":4,"i":1,"n":"木の剣","x":31,"et":1,"v":5,"f":"あるじ"},{"t":4,"i":2,"n":"盾","x":32,"et":2}])";

class GuildEquipTest : public ::testing::Test, protected GuildFixture {
  protected:
    // The capacity is given in the opening guild record and again in the list's reply, so the two
    // agree whichever one the button is set from.
    GuildEquip* openArmoury(int capacity, const std::string& list) {
        openGuild(5, "\"q\":" + std::to_string(capacity));
        armoury = show(GuildEquip::create());
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(answer("/guildex/elist", okBody("\"ret\":\"ELIST_OK\",\"lst\":" + list + ",\"gld\":" +
                                                    guildObject(5, "\"q\":" + std::to_string(capacity)))));
        return armoury;
    }
    // `n` pieces held, the first worn and the second a favourite.
    void holdPieces(int n) {
        // Id, number and value all equal k, so a piece can be told from any of them. With n = 0
        // the loop adds nothing and the text is the valid empty list "[]".
        std::string list = "[";
        for (int k = 1; k <= n; ++k)
            list += (k > 1 ? "," : "") + std::string("{\"x\":") + std::to_string(k) +
                    ",\"i\":" + std::to_string(k) + ",\"n\":\"剣" + std::to_string(k) +
                    "\",\"et\":1,\"s\":" + (k == 1 ? "1" : "0") + ",\"fa\":" + (k == 2 ? "1" : "0") +
                    ",\"v\":" + std::to_string(k) + "}";
        eng::JsonDocument doc;
        doc.parse(list + "]");
        QVDM::sharedDM()->setItemE(doc.root());
    }
    GuildEquip* armoury = nullptr;
};

TEST_F(GuildEquipTest, TheDepositButtonByCountAndCapacity) {
    // The button is enabled only while the count is below the capacity: 2 of 3 is open, 2 of 2 is
    // full, and capacity 0 is closed even with nothing stored.
    const struct {
        int capacity;
        std::string list;
        bool enabled;
        const char* count;
    } cases[] = {
        {0, "[]", false, "0"}, {3, "[]", true, "0"}, {2, kStored, false, "2"}, {3, kStored, true, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        openArmoury(c.capacity, c.list);
        ASSERT_TRUE(armoury->depositButton);
        EXPECT_EQ(armoury->depositButton->isEnabled(), c.enabled);
        auto* count = dynamic_cast<eng::LabelTTF*>(armoury->getChildByTag(GuildEquip::kCountTag));
        ASSERT_TRUE(count);
        EXPECT_EQ(count->getString(), c.count);
        EXPECT_EQ(h.hasText(GuildEquip::kMsgEmpty), c.list == "[]");
    }
}

TEST_F(GuildEquipTest, EveryReplyWithAListRefillsIt) {
    // Besides the four known results there is an unknown one, "EIN_MAYBE", which must end in the
    // mismatch message and leave both lists as they were.
    const struct {
        const char* path;
        const char* ret;
        const char* message;
    } cases[] = {
        {"/guildex/eout", "EOUT_OK", GuildEquip::kMsgOut},
        {"/guildex/eout", "EOUT_NG", GuildEquip::kMsgOutFailed},
        {"/guildex/ein", "EIN_OK", GuildEquip::kMsgIn},
        {"/guildex/ein", "EIN_NG", GuildEquip::kMsgInFailed},
        {"/guildex/ein", "EIN_MAYBE", QVHttp::kMsgMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        // Filled anew in each round, since an earlier "_OK" has removed a piece from the shared
        // data.
        holdPieces(3);
        openArmoury(3, kStored);
        if (std::string(c.path) == "/guildex/eout") {
            armoury->goEquipOUT(armoury->storedList[0].get());
            EXPECT_NE(form(c.path).find("&token=tok&i=31"), std::string::npos);
        } else {
            // Index 2 is piece 3, the one neither worn nor a favourite. The call goes past the
            // popup and its refusals straight to the request.
            armoury->goEquipIN(QVDM::sharedDM()->itemE->at(2));
            EXPECT_NE(form(c.path).find("&token=tok&i=3"), std::string::npos);
        }
        // Every round gets the same body: one stored piece, and a "get" that marks the held piece
        // 3 as deleted. Differences in the outcome therefore come from "ret" alone.
        ASSERT_TRUE(answer(c.path, okBody(std::string("\"ret\":\"") + c.ret + "\",\"lst\":[" +
                                          R"({"t":4,"i":9,"n":"槍","x":40}],"get":{"t":4,"x":3,"del":1})")));
        EXPECT_EQ(lastMessage(), c.message);
        const bool known = std::string(c.ret) != "EIN_MAYBE";
        // Failed results refill the list as well: two pieces become the reply's one. Only the
        // unknown result keeps the old two.
        EXPECT_EQ(armoury->storedList.size(), known ? 1u : 2u);
        // "get" is applied for the "_OK" results only, taking the held pieces from 3 to 2. After a
        // failure the player must still hold all 3.
        EXPECT_EQ(QVDM::sharedDM()->itemE->size(),
                  std::string(c.ret).find("_OK") != std::string::npos ? 2u : 3u);
    }
}

TEST_F(GuildEquipTest, TakeOutIsRefusedAt120PiecesHeld) {
    // The two sides of the limit: with 119 held one more piece fits and the question is asked,
    // with 120 it is refused.
    for (int held : {119, 120}) {
        SCOPED_TRACE(held);
        holdPieces(held);
        openArmoury(3, kStored);
        tapRow(tableOf(armoury), 0);
        h.advance(0.5f);
        auto* detail = onHub<EquipDetail>();
        ASSERT_TRUE(detail);
        detail->checkEquipOut();
        const std::vector<AlertView*> shown = dialogsOn(detail);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.back()->message(), held == 120
                                               ? "\n\n装備アイテムは 120 個以上\n所持することができません。"
                                               : "\n\n『木の剣』\nを取り出しますか？");
    }
}

// The detail holds its piece: a reply that refills the list while it shows cannot free it.
TEST_F(GuildEquipTest, ADetailOutlivesTheListItCameFrom) {
    openArmoury(3, kStored);
    tapRow(tableOf(armoury), 0);
    h.advance(0.5f);
    auto* detail = onHub<EquipDetail>();
    ASSERT_TRUE(detail);
    armoury->goEquipIN(nullptr);
    // Takes out the other piece, 32, only to get a reply with an empty list while the detail of
    // piece 31 is open.
    armoury->goEquipOUT(armoury->storedList[1].get());
    ASSERT_TRUE(answer("/guildex/eout", okBody("\"ret\":\"EOUT_NG\",\"lst\":[]")));
    EXPECT_TRUE(armoury->storedList.empty());
    // Closes the message of the failed take-out first, so that the next `confirm` meets the
    // detail's own question.
    confirm("sys.010.png");
    detail->checkEquipOut();
    ASSERT_TRUE(confirm());
    // The list is empty by now, yet the request still names 31. A detail that only pointed into
    // the list would read freed memory here.
    EXPECT_NE(form("/guildex/eout").find("&token=tok&i=31"), std::string::npos);
    EXPECT_FALSE(onHub<EquipDetail>());
}

TEST_F(GuildEquipTest, WornPiecesAndFavouritesStayOutOfTheArmoury) {
    holdPieces(3);
    openArmoury(3, "[]");
    armoury->setEquipIn();
    h.advance(0.6f);
    auto* popup = onHub<EquipInner>();
    ASSERT_TRUE(popup);
    auto* table = dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag));
    ASSERT_TRUE(table);
    // The rows follow `holdPieces`: the first is worn, the second a favourite, and the third is
    // neither and gets the question.
    const struct {
        int row;
        const char* message;
    } cases[] = {
        {0, EquipInner::kMsgWorn}, {1, EquipInner::kMsgFavourite}, {2, "\n\n『剣3』\nを預け入れますか？"}};
    for (const auto& c : cases) {
        tapRow(table, c.row);
        const std::vector<AlertView*> shown = dialogsOn(popup);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back()->message(), c.message);
        EXPECT_FALSE(pending("/guildex/ein"));
        // The refusals are closed by their OK before the next row is tapped. The question of row 2
        // stays open and is confirmed after the loop, which is when the request goes out.
        if (c.row < 2) {
            ASSERT_TRUE(confirm("sys.010.png"));
        }
    }
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/guildex/ein").find("&token=tok&i=3"), std::string::npos);
}

TEST_F(GuildEquipTest, WithoutEquipmentTheDepositPopupSaysSo) {
    holdPieces(0);
    openArmoury(3, "[]");
    armoury->setEquipIn();
    h.advance(0.6f);
    EXPECT_TRUE(h.hasText(EquipInner::kMsgNone));
}

TEST(EquipDetailValue, TheDisplayedValueOfEquipment) {
    // At kind 4 and v 100, the first ten steps of `el` add 200 together, from 100 to 300, while
    // the eleventh alone adds 130, to 430. The growth therefore changes after 10 and cannot be one
    // straight line. Kind 2 shows 0 whatever its other numbers are.
    const struct {
        int kind, v, el, g, value;
    } cases[] = {{4, 100, 0, 0, 100},
                 {4, 100, 10, 0, 300},
                 {4, 100, 11, 0, 430},
                 {4, 50, 5, 20, 150},
                 {2, 100, 10, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EquipDetail::displayValue(c.kind, c.v, c.el, c.g), c.value)
            << c.v << " " << c.el << " " << c.g;
}

} // namespace
