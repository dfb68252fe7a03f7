// Filling the user record and the beasts of the data manager from reply objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/QVDM.h"
#include "eng/Json.h"

namespace {

eng::JsonDocument json(std::string_view text) {
    eng::JsonDocument d;
    EXPECT_TRUE(d.parse(text)) << text;
    return d;
}

class QVDMMobTest : public ::testing::Test {
  protected:
    void SetUp() override { dm = QVDM::sharedDM(); }

    // A party of three in slot order plus one beast at the inn; current beast slot 1.
    void setParty() {
        auto doc = json(R"([
            {"x":1,"tx":3,"n":"one","l":10,"pr":{"n":"formA","c":2,"s":110}},
            {"x":2,"tx":1,"n":"two","l":20,"pr":{"n":"formB","c":3,"s":120}},
            {"x":3,"tx":4,"n":"three","l":30},
            {"x":4,"tx":2,"n":"four","l":40}])");
        ASSERT_TRUE(dm->setMobAll(doc.root(), 1));
    }
    std::vector<int> xs(const QVMobList& list) {
        std::vector<int> out;
        for (auto& m : list) out.push_back(m->x);
        return out;
    }
    std::vector<int> txs(const QVMobList& list) {
        std::vector<int> out;
        for (auto& m : list) out.push_back(m->tx);
        return out;
    }

    QVDM* dm = nullptr;
};

TEST_F(QVDMMobTest, SetUserCreatesOnceThenUpdatesInPlace) {
    auto missing = json(R"({"usr":5})");
    EXPECT_FALSE(dm->setUser(missing.root()["usr"]));
    EXPECT_FALSE(dm->setUser(missing.root()["none"]));
    EXPECT_FALSE(dm->user);

    auto first =
        json(R"({"n":"Aki","m":"12345678901","p":50,"g":2,"gx":77,"f":1,"pb":3,"ex":"e","exv":"v"})");
    eng::Ptr<QVUser> u = dm->setUser(first.root());
    ASSERT_TRUE(u);
    EXPECT_EQ(u.get(), dm->user.get());
    u->x = 1234; // the login's own writes
    u->setProfile(json(R"({"p":"hello","c":"ABC"})").root());
    EXPECT_EQ(u->m, 12345678901.0);
    EXPECT_EQ(u->gx, 77);

    // A later reply lacking keys resets them, but leaves the player id and the profile alone.
    auto second = json(R"({"n":"Aki2","p":10})");
    EXPECT_EQ(dm->setUser(second.root()).get(), u.get());
    EXPECT_EQ(u->n, "Aki2");
    EXPECT_EQ(u->p, 10);
    EXPECT_EQ(u->gx, 0); // no guild
    EXPECT_EQ(u->m, 0);
    EXPECT_EQ(u->ex, "");
    EXPECT_EQ(u->x, 1234);
    EXPECT_EQ(u->prmP, "hello");
    EXPECT_EQ(u->prmC, "ABC");
}

TEST_F(QVDMMobTest, SetMobAllBuildsPartyAllBeastsAndCurrent) {
    auto doc = json(
        R"([{"x":1,"tx":3},{"x":2,"tx":1},{"x":3,"tx":4},{"x":4,"tx":2,"pr":{"n":"F","c":5,"t":6,"s":1,"a":2,"d":3,"l":4}}])");
    ASSERT_TRUE(dm->setMobAll(doc.root(), 4));
    ASSERT_TRUE(dm->party && dm->allMobs);
    EXPECT_EQ(xs(*dm->party), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(txs(*dm->allMobs), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(dm->mob);
    EXPECT_EQ(dm->mob->x, 4);
    EXPECT_EQ(dm->mob->prN, "F");
    EXPECT_EQ(dm->mob->prC + dm->mob->prT + dm->mob->prS + dm->mob->prA + dm->mob->prD + dm->mob->prL, 21);
    EXPECT_EQ(dm->getMobWithPrio(2).get(), (*dm->party)[1].get());
    EXPECT_FALSE(dm->getMobWithPrio(4));
    EXPECT_EQ(dm->getMobWithTruePrio(2)->x, 4);
    EXPECT_FALSE(dm->getMobWithTruePrio(9));
}

TEST_F(QVDMMobTest, SetMobAllEdgeValues) {
    setParty();
    eng::Ptr<QVMob> oldCurrent = dm->mob;
    // Not an array: false, and the old lists stay.
    for (const char* text : {R"({"x":1})", "3", "null", R"("[]")"}) {
        auto doc = json(text);
        EXPECT_FALSE(dm->setMobAll(doc.root(), 1)) << text;
        EXPECT_EQ(dm->party->size(), 3u);
        EXPECT_EQ(dm->mob.get(), oldCurrent.get());
    }
    EXPECT_FALSE(dm->setMobAll(eng::JsonValue(), 1));

    // Elements that are no objects make no record; the last match of currentX wins.
    auto mixed = json(R"([null, 4, {"x":2,"tx":9,"n":"a"}, [], {"x":2,"tx":5,"n":"b"}])");
    ASSERT_TRUE(dm->setMobAll(mixed.root(), 2));
    EXPECT_EQ(dm->allMobs->size(), 2u);
    EXPECT_EQ(dm->mob->n, "b");

    // An empty array: empty lists and no current beast.
    auto empty = json("[]");
    ASSERT_TRUE(dm->setMobAll(empty.root(), 1));
    EXPECT_TRUE(dm->party && dm->party->empty());
    EXPECT_TRUE(dm->allMobs && dm->allMobs->empty());
    EXPECT_FALSE(dm->mob);
    EXPECT_FALSE(dm->getMobWithPrio(1));
}

TEST_F(QVDMMobTest, AllBeastsSortedByOrderForAnyPermutation) {
    std::mt19937 rng(7);
    for (int n = 0; n <= 40; ++n) {
        std::string text = "[";
        for (int k = 0; k < n; ++k) {
            int tx = static_cast<int>(rng() % 15) - 2; // repeats and negatives
            text += (k ? "," : "") + std::string("{\"x\":") + std::to_string(k + 1) +
                    ",\"tx\":" + std::to_string(tx) + "}";
        }
        text += "]";
        auto doc = json(text);
        ASSERT_TRUE(dm->setMobAll(doc.root(), 1));
        auto order = txs(*dm->allMobs);
        EXPECT_EQ(order.size(), static_cast<size_t>(n));
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
    }
}

TEST_F(QVDMMobTest, SetMobUpdatesThePartyBeastInPlace) {
    setParty();
    eng::Ptr<QVMob> second = (*dm->party)[1];
    eng::Ptr<QVMob> current = dm->mob;
    auto doc = json(R"({"x":2,"tx":1,"n":"two+","l":21,"s":1})");
    eng::Ptr<QVMob> got = dm->setMob(doc.root());
    EXPECT_EQ(got.get(), second.get());
    EXPECT_EQ(second->n, "two+");
    EXPECT_EQ(second->l, 21);
    EXPECT_EQ(second->s, 1);
    EXPECT_EQ(second->prN, "formB"); // the form block stays
    EXPECT_EQ(second->prS, 120);
    EXPECT_EQ(dm->mob.get(), current.get());
    EXPECT_EQ(dm->getMobWithTruePrio(1).get(), second.get()); // the same record in both lists

    // "x" missing is slot 1.
    auto slot1 = json(R"({"n":"first"})");
    EXPECT_EQ(dm->setMob(slot1.root())->n, "first");
    EXPECT_EQ((*dm->party)[0]->n, "first");
}

TEST_F(QVDMMobTest, SetMobOutsideThePartyMakesANewCurrentBeast) {
    // A slot with no party beast (the inn's 4, a slot beyond the list, a nonsense number): the
    // record becomes the current beast and enters neither list; the party stays as it was.
    for (const char* text : {R"({"x":5,"n":"z","pr":{"n":"f"}})", R"({"x":0,"n":"z"})", R"({"x":-1,"n":"z"})",
                             R"({"x":2147483647,"n":"z"})", R"({"x":4,"n":"z"})"}) {
        setParty();
        eng::Ptr<QVMob> before = dm->mob;
        auto doc = json(text);
        eng::Ptr<QVMob> got = dm->setMob(doc.root());
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(dm->mob.get(), got.get()) << text;
        EXPECT_NE(got.get(), before.get()) << text;
        EXPECT_EQ(got->x, doc.root().getInt("x")) << text;
        EXPECT_EQ(got->n, "z");
        EXPECT_EQ(got->prN, "") << text; // the form block is not taken
        EXPECT_EQ(xs(*dm->party), (std::vector<int>{1, 2, 3})) << text;
        for (auto& m : *dm->party) EXPECT_NE(m->n, "z") << text;
        for (auto& m : *dm->allMobs) EXPECT_NE(m.get(), got.get()) << text;
    }
    eng::Ptr<QVMob> current = dm->mob;
    auto notObject = json("[1]");
    EXPECT_FALSE(dm->setMob(notObject.root()));
    EXPECT_FALSE(dm->setMob(eng::JsonValue()));
    EXPECT_EQ(dm->mob.get(), current.get());
}

TEST_F(QVDMMobTest, SetMobFindsTheSlotWhenThePartyHasAGap) {
    auto doc = json(R"([{"x":1,"tx":1,"n":"one"},{"x":3,"tx":2,"n":"three"}])");
    ASSERT_TRUE(dm->setMobAll(doc.root(), 1));
    auto three = json(R"({"x":3,"n":"three+"})");
    EXPECT_EQ(dm->setMob(three.root())->n, "three+");
    auto two = json(R"({"x":2,"n":"two"})");
    eng::Ptr<QVMob> got = dm->setMob(two.root()); // index 1 holds slot 3, which must not be overwritten
    ASSERT_TRUE(got);
    EXPECT_EQ(dm->mob.get(), got.get());
    EXPECT_EQ((*dm->party)[1]->n, "three+");
    EXPECT_EQ(dm->party->size(), 2u);
}

TEST_F(QVDMMobTest, SetMobWithoutAPartyMakesANewCurrentBeast) {
    setParty();
    dm->releaseAllData(); // drops the party, keeps the all-beasts list
    auto doc = json(R"({"x":5,"n":"new","mpr":{"n":"ignored"}})");
    eng::Ptr<QVMob> got = dm->setMob(doc.root());
    ASSERT_TRUE(got);
    EXPECT_EQ(dm->mob.get(), got.get());
    EXPECT_EQ(got->n, "new");
    EXPECT_EQ(got->prN, "");
    EXPECT_FALSE(dm->party);
    for (auto& m : *dm->allMobs) EXPECT_NE(m.get(), got.get());
    EXPECT_FALSE(dm->getMobWithPrio(5));
}

TEST_F(QVDMMobTest, AHeldRecordOutlivesTheListThatDroppedIt) {
    setParty();
    eng::Ptr<QVMob> shown = dm->mob; // a screen's reference
    auto doc = json(R"([{"x":1,"tx":1,"n":"other"}])");
    ASSERT_TRUE(dm->setMobAll(doc.root(), 1));
    EXPECT_NE(shown.get(), dm->mob.get());
    EXPECT_EQ(shown->n, "one");
    EXPECT_EQ(shown->referenceCount(), 1);
}

} // namespace
