// The equipment list: who wears a piece, the merge of a changed piece with its take-off rule, and
// the display order.
#include "core/QVItemEArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

namespace {

eng::Ptr<QVItemE> piece(int serial, int et, int s, int fa = 0, int v = 0, int id = 0, int l = 0) {
    auto e = eng::makeRef<QVItemE>();
    e->t = QVItemNode::kEquipment;
    e->x = serial;
    e->et = et;
    e->s = s;
    e->fa = fa;
    e->v = v;
    e->i = id;
    e->l = l;
    return e;
}

TEST(QVItemEArrayTest, WearerIsTheOrderFromTheWornValue) {
    struct Case {
        int s, et, tx;
    };
    // (s - et) / 2 + 1 in whole division toward zero; 0 is not worn.
    const Case cases[] = {{1, 1, 1},
                          {2, 2, 1},
                          {3, 1, 2},
                          {4, 1, 2},
                          {4, 2, 2},
                          {5, 1, 3},
                          {6, 2, 3},
                          {1, 2, 1},
                          {0, 1, 0},
                          {-3, 1, 0},
                          {INT_MAX, -2, 1073741825}};
    for (const Case& c : cases) EXPECT_EQ(QVItemE::wearerOf(c.s, c.et), c.tx) << c.s << " " << c.et;
}

TEST(QVItemEArrayTest, SkillBadgeByTypeAndNoneWithoutASkill) {
    const struct {
        int et, skill;
        const char* badge;
    } cases[] = {
        {1, 3, "skb/a.3.png"}, {2, 4, "skb/d.4.png"}, {3, 3, ""}, {0, 3, ""}, {1, 0, ""}, {2, -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QVItemE::skillBadge(c.et, c.skill), c.badge) << c.et << " " << c.skill;
}

TEST(QVItemEArrayTest, PuttingOnTakesOffTheSameTypeOfTheSameBeast) {
    QVItemEArray list;
    list.items = {piece(10, 1, 3), piece(11, 1, 1), piece(12, 2, 4),
                  piece(13, 1, 4), piece(14, 1, 0), piece(100, 1, 0)};
    auto change = piece(100, 1, 3); // attack piece onto the beast of order 2
    change->l = 5;
    QVItemE* kept = list.setUpdate(change);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, 100);
    EXPECT_EQ(kept->s, 3);
    EXPECT_EQ(kept->l, 5);
    EXPECT_FALSE(kept->isNew);
    EXPECT_EQ(list.findSerial(10)->s, 0); // same type, same wearer: off
    EXPECT_EQ(list.findSerial(13)->s, 0); // worn value 4, type 1: also order 2
    EXPECT_EQ(list.findSerial(11)->s, 1); // order 1 keeps it
    EXPECT_EQ(list.findSerial(12)->s, 4); // defence piece of order 2 keeps it
    EXPECT_EQ(list.size(), 6u);

    // Taking a piece off takes nothing else off.
    QVItemEArray other;
    other.items = {piece(1, 1, 1), piece(2, 1, 1)};
    other.setUpdate(piece(1, 1, 0));
    EXPECT_EQ(other.findSerial(1)->s, 0);
    EXPECT_EQ(other.findSerial(2)->s, 1);
}

TEST(QVItemEArrayTest, MergeRulesForAbilitiesAndNewPieces) {
    QVItemEArray list;
    auto held = piece(7, 2, 0, 1);
    held->ma = 4;
    held->a = 6;
    list.items = {piece(1, 2, 2), held};

    auto change = piece(7, 2, 0, 0);
    change->ma = 0; // keeps the first ability
    change->a = 0;  // clears the second
    list.setUpdate(change);
    EXPECT_EQ(held->ma, 4);
    EXPECT_EQ(held->a, 0);
    EXPECT_EQ(held->fa, 0);

    change->ma = 9;
    change->a = -1; // a negative second ability leaves it
    list.setUpdate(change);
    EXPECT_EQ(held->ma, 9);
    EXPECT_EQ(held->a, 0);

    // A new serial goes first with the new flag, after taking off the wearer's old piece.
    auto fresh = piece(50, 2, 2);
    EXPECT_EQ(list.setUpdate(fresh), fresh.get());
    EXPECT_EQ(list.items.front().get(), fresh.get());
    EXPECT_TRUE(fresh->isNew);
    EXPECT_EQ(list.findSerial(1)->s, 0);

    EXPECT_EQ(list.setUpdate(piece(0, 1, 1)), nullptr);
    EXPECT_EQ(list.setUpdate(nullptr), nullptr);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.removeSerial(50));
    EXPECT_FALSE(list.removeSerial(50));
    EXPECT_FALSE(list.removeSerial(0));
}

TEST(QVItemEArrayTest, DisplayOrder) {
    QVItemEArray list;
    // Worn pieces by worn value only, whatever their favourite; then the rest by fa, v, id, level.
    list.items = {piece(1, 1, 0, 0, 5, 1, 1), piece(2, 1, 5, 1),          piece(3, 1, 0, 1, 1, 1, 1),
                  piece(4, 1, 1, 0),          piece(5, 1, 0, 0, 5, 2, 1), piece(6, 1, 0, 0, 5, 2, 3),
                  piece(7, 1, -2, 0)};
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(list.items.begin(), list.items.end(), rng);
        list.sort();
        std::vector<int> serials;
        for (auto& e : list.items) serials.push_back(e->x);
        EXPECT_EQ(serials, (std::vector<int>{7, 4, 2, 3, 6, 5, 1}));
    }
    for (auto& a : list.items) EXPECT_FALSE(QVItemEArray::compareItemE(*a, *a));
}

} // namespace
