/*
 * Checks how missions are built from JSON and how compareMission orders them. Open rewards come
 * before received ones, then achieved before unachieved missions, then higher ev, then lower id.
 * The comparison is tested pair by pair first and then as the predicate of std::sort, which needs
 * a strict ordering.
 */
#include "community/QVMission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "eng/Json.h"

namespace {

// The reward keys are the same for each mission built here, so a difference in order comes from
// the five arguments.
eng::Ptr<QVMission> mission(int mi, int cp, int p, int cc, int ev) {
    eng::JsonDocument doc;
    doc.parse("{\"mi\":" + std::to_string(mi) + ",\"cp\":" + std::to_string(cp) +
              ",\"p\":" + std::to_string(p) + ",\"cc\":" + std::to_string(cc) +
              ",\"ev\":" + std::to_string(ev) + ",\"rt\":2,\"ri\":802}");
    return QVMission::make(doc.root());
}

// Each later key decides only on a tie of every earlier one; never both a<b and b<a.
TEST(CompareMission, OrdersKeyByKeyWithTies) {
    // In the rows that test cp, achievement and ev, the mission with id 9 goes before id 1, so a
    // comparison that looked at the id too early would fail. Achieved means p has reached cc, as
    // in 5 of 5.
    const struct {
        eng::Ptr<QVMission> a, b;
        bool less;
    } cases[] = {
        {mission(9, 0, 0, 5, 0), mission(1, 1, 5, 5, 1), true},  // open reward before received
        {mission(1, 1, 5, 5, 1), mission(9, 0, 0, 5, 0), false}, // ... whatever follows
        {mission(9, 0, 5, 5, 0), mission(1, 0, 1, 5, 1), true},  // achieved before not
        {mission(9, 0, 0, 0, 0), mission(1, 0, 1, 5, 1), true},  // a target of 0 is achieved
        {mission(9, 0, 1, 5, 1), mission(1, 0, 1, 5, 0), true},  // higher ev first
        {mission(1, 0, 1, 5, 1), mission(2, 0, 1, 5, 1), true},  // then the lower id
        {mission(2, 0, 1, 5, 1), mission(1, 0, 1, 5, 1), false},
        {mission(3, 0, 1, 5, 1), mission(3, 0, 1, 5, 1), false}, // equal: neither before
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareMission(c.a.get(), c.b.get()), c.less) << c.a->mi << " vs " << c.b->mi;
        if (c.less) {
            EXPECT_FALSE(compareMission(c.b.get(), c.a.get()));
        }
    }
}

TEST(CompareMission, SortsAShuffledListIntoTheListOrder) {
    std::vector<eng::Ptr<QVMission>> list = {
        mission(5, 1, 9, 1, 1), mission(4, 0, 0, 3, 0), mission(3, 0, 0, 3, 1), mission(2, 0, 15, 10, 0),
        mission(1, 0, 3, 3, 1), mission(6, 1, 0, 3, 0), mission(7, 0, 0, 3, 0),
    };
    // The fixed seed makes a failure repeatable, and the generator runs on between rounds, so the
    // shuffles vary.
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(list.begin(), list.end(), random);
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return compareMission(a.get(), b.get()); });
        std::vector<int> ids;
        for (const auto& m : list) ids.push_back(m->mi);
        // Missions 1 and 2 are open and achieved, 1 having the higher ev. Of the unachieved, 3
        // leads by ev, and 4 and 7 tie down to the id. Received 5 and 6 come last, 5 first because
        // 9 of 1 is achieved.
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 7, 5, 6}));
    }
}

TEST(QVMission, ReadsTheRewardIntoTheItemPart) {
    eng::JsonDocument doc;
    doc.parse("{\"mi\":4,\"t\":\"勝つ\",\"i\":\"まだ\",\"tp\":2,\"rt\":3,\"ri\":55}");
    eng::Ptr<QVMission> m = QVMission::make(doc.root());
    ASSERT_TRUE(m);
    // The members t and i hold the JSON keys rt and ri, while the JSON keys t and i end up in
    // title and unmet.
    EXPECT_EQ(m->t, 3);
    EXPECT_EQ(m->i, 55);
    EXPECT_EQ(m->c, 0);
    EXPECT_EQ(m->title, "勝つ");
    EXPECT_EQ(m->unmet, "まだ");
    // A plain number instead of an object yields no mission.
    EXPECT_FALSE(QVMission::make(doc.root()["mi"]));
}

} // namespace
