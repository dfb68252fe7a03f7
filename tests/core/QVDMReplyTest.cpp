// A login reply of realistic size (twelve beasts, three item lists, 120 pieces of equipment)
// applied through the records as the loading sequence applies it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Json.h"

namespace {

// Binary mode hands the bytes to the parser unchanged. A file that cannot be opened gives an empty
// string here, not an error.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(QV_FIXTURES) + "/core/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts with the whole reply already applied to the shared data manager, so it can
// compare the records with root, the same parsed reply they were filled from.
class QVDMReplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock stands still at 1767225600, which is 3600 seconds before the switch at
        // 1767229200 that RecordsMatchTheReply expects, so that entry is still ahead and becomes
        // the pending one.
        eng::Clock::set(std::make_shared<eng::ManualClock>(1767225600.0));
        dm = QVDM::sharedDM();
        ASSERT_TRUE(doc.parse(readFixture("login_large.json")));
        root = doc.root();
        // The login and the item reply, in their order.
        eng::Ptr<QVUser> user = dm->setUser(root["usr"]);
        // A fatal failure in SetUp also skips the test body, so nothing below or in a test
        // dereferences a missing user.
        ASSERT_TRUE(user);
        user->setProfile(root["prm"]);
        user->x = root["usr"].getInt("x");
        dm->setCoins(root);
        dm->setFutureCoins(root);
        ASSERT_TRUE(dm->setMobAll(root["mob"], root.getInt("mp", 1)));
        dm->setItemC(root["ic"]);
        dm->setItemS(root["is"]);
        dm->setItemT(root["it"]);
        dm->setItemE(root["ie"]);
    }
    // Takes the fixed clock out again, so its frozen time does not reach later tests.
    void TearDown() override { eng::Clock::set(nullptr); }

    // Each worn piece names an existing beast, and no beast wears two pieces of one type.
    void expectWearersConsistent() {
        // Holds pairs of beast and piece type. The insert below reports false for a pair already
        // present, which is a second piece of one type on one beast.
        std::set<std::pair<int, int>> seen;
        for (auto& e : dm->itemE->items) {
            // An s of zero or less means unworn, so there is no beast to look up.
            if (e->s <= 0) continue;
            EXPECT_TRUE(dm->getMobWithTruePrio(e->wearerTx())) << e->x;
            EXPECT_TRUE(seen.insert({e->wearerTx(), e->et}).second) << e->x;
        }
    }

    eng::JsonDocument doc;
    eng::JsonValue root;
    QVDM* dm = nullptr;
};

TEST_F(QVDMReplyTest, RecordsMatchTheReply) {
    EXPECT_EQ(dm->user->n, "テストプレイヤー");
    EXPECT_EQ(dm->user->m, 12345678901.0);
    EXPECT_EQ(dm->user->prmC, "HANDOVER1");
    EXPECT_EQ(dm->coin, 3);
    EXPECT_EQ(dm->nextCoinTime, 1767229200);
    EXPECT_EQ(dm->nextCoinInterval, 300);

    ASSERT_EQ(dm->allMobs->size(), root["mob"].size());
    EXPECT_EQ(dm->party->size(), 3u);
    // tx must run from 1 in list order without gaps; the other test relies on this when it picks
    // beasts by number.
    for (size_t k = 0; k < dm->allMobs->size(); ++k)
        EXPECT_EQ((*dm->allMobs)[k]->tx, static_cast<int>(k) + 1);
    ASSERT_TRUE(dm->mob);
    EXPECT_EQ(dm->mob->x, 2);
    EXPECT_EQ(dm->mob->prN, root["mob"][1]["pr"].getString("n"));

    // The lists hold pointers while the comparison takes the items themselves. Equal neighbours
    // still count as sorted.
    auto byItem = [](const auto& a, const auto& b) { return QVItemArray::compareItem(*a, *b); };
    for (auto [list, key] :
         {std::pair{dm->itemC.get(), "ic"}, {dm->itemS.get(), "is"}, {dm->itemT.get(), "it"}}) {
        const eng::JsonValue src = root[key];
        ASSERT_EQ(list->size(), src.size()) << key;
        EXPECT_TRUE(std::is_sorted(list->items.begin(), list->items.end(), byItem)) << key;
        // Counts are looked up by item id because sorting may have moved items away from their
        // place in the reply. The list's type comes from its first item, which is read only if the
        // reply has entries, so an empty list is not touched.
        for (size_t k = 0; k < src.size(); ++k)
            EXPECT_EQ(dm->getItemCount(list->at(0)->t, src[k].getInt("i")), src[k].getInt("c")) << key << k;
    }
    ASSERT_EQ(dm->itemE->size(), 120u);
    EXPECT_TRUE(
        std::is_sorted(dm->itemE->items.begin(), dm->itemE->items.end(),
                       [](const auto& a, const auto& b) { return QVItemEArray::compareItemE(*a, *b); }));
    EXPECT_TRUE(dm->itemE->items.front()->isWorn());
    expectWearersConsistent();
}

TEST_F(QVDMReplyTest, ChangesKeepOnePiecePerTypeAndBeast) {
    // Put every unworn piece on some beast in turn, then take pieces away.
    const int beasts = static_cast<int>(dm->allMobs->size());
    // The copy holds its own references, so the loop does not depend on what setItemCount does to
    // the list's order or contents.
    std::vector<eng::Ptr<QVItemE>> pieces(dm->itemE->items.begin(), dm->itemE->items.end());
    int k = 0;
    for (auto& e : pieces) {
        // Read at the piece's own turn, so one that lost its place to an earlier change counts as
        // unworn and is put on again.
        if (e->isWorn()) continue;
        // Goes round the beasts: with twelve, k of 0 to 11 gives 1 to 12, and k of 12 starts again
        // at 1.
        const int tx = k++ % beasts + 1;
        // The slot number s holds both beast and type: beast 3 with et 2 gives 2 * 2 + 2 = 6, and
        // wearerTx() must lead back to 3.
        const std::string change =
            "{\"t\":4,\"x\":" + std::to_string(e->x) + ",\"et\":" + std::to_string(e->et) +
            ",\"s\":" + std::to_string(2 * (tx - 1) + e->et) + ",\"l\":" + std::to_string(e->l) + "}";
        eng::JsonDocument d;
        ASSERT_TRUE(d.parse(change));
        // Compares addresses: the change must update the existing piece, not put a new object in
        // its place.
        EXPECT_EQ(dm->setItemCount(d.root()).get(), e.get());
        EXPECT_EQ(e->wearerTx(), tx);
        expectWearersConsistent();
    }
    eng::JsonDocument del;
    // Two of the three ids are pieces of the reply. The unknown 999999 must remove nothing, so 120
    // becomes 118.
    ASSERT_TRUE(
        del.parse(R"([{"t":4,"x":5001,"del":1},{"t":4,"x":5002,"del":1},{"t":4,"x":999999,"del":1}])"));
    dm->setItemCounts(del.root());
    EXPECT_EQ(dm->itemE->size(), 118u);
    dm->sortItemE();
    EXPECT_TRUE(dm->itemE->items.front()->isWorn());
}

} // namespace
