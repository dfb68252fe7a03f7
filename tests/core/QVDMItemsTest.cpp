// The item lists of the data manager: full lists from the login, the change rules per kind and
// the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/QVDM.h"
#include "eng/Json.h"

namespace {

eng::JsonDocument json(std::string_view text) {
    eng::JsonDocument d;
    EXPECT_TRUE(d.parse(text)) << text;
    return d;
}

class QVDMItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dm = QVDM::sharedDM();
        auto lists = json(R"({
            "ic":[{"i":1,"c":2,"g":1},{"i":9,"c":1,"g":5},{"i":4,"c":7,"g":5,"fa":1}],
            "is":[{"t":1,"i":50,"c":2},{"i":802,"c":1},{"i":51,"c":3}],
            "it":[{"i":3,"c":1}],
            "ie":[{"x":100,"i":300,"et":1,"s":0},{"x":101,"i":300,"et":1,"s":3,"fa":1},
                  {"x":102,"i":300,"et":2,"s":4},{"x":103,"i":300,"et":1,"s":0,"fa":1},
                  {"x":104,"i":301,"et":1,"s":1}]})");
        dm->setItemC(lists.root()["ic"]);
        dm->setItemS(lists.root()["is"]);
        dm->setItemT(lists.root()["it"]);
        dm->setItemE(lists.root()["ie"]);
    }

    static std::vector<int> ids(const QVItemArray& list) {
        std::vector<int> out;
        for (auto& it : list.items) out.push_back(it->i);
        return out;
    }
    eng::Ptr<QVItemNode> change(std::string_view text) {
        auto doc = json(text);
        return dm->setItemCount(doc.root());
    }

    QVDM* dm = nullptr;
};

TEST_F(QVDMItemsTest, FullListsForceTheKindAndSort) {
    ASSERT_TRUE(dm->itemC && dm->itemS && dm->itemT && dm->itemE);
    EXPECT_EQ(ids(*dm->itemC), (std::vector<int>{4, 9, 1})); // favourite, then grade, then id
    EXPECT_EQ(dm->itemS->find(50)->t, QVItemNode::kSpecial);
    EXPECT_FALSE(dm->itemS->find(50)->isNew);
    EXPECT_EQ(dm->itemE->items.front()->x, 104); // worn value 1 first
    EXPECT_EQ(dm->itemE->items.front()->t, QVItemNode::kEquipment);

    // A missing or non-array value gives an empty list; non-object elements make no record.
    auto odd = json(R"({"ic":{"i":1},"ie":[null,3,{"x":5}]})");
    dm->setItemC(odd.root()["ic"]);
    dm->setItemS(odd.root()["missing"]);
    dm->setItemE(odd.root()["ie"]);
    EXPECT_EQ(dm->itemC->size(), 0u);
    EXPECT_EQ(dm->itemS->size(), 0u);
    EXPECT_EQ(dm->itemE->size(), 1u);
    EXPECT_EQ(dm->itemE->at(0)->r, 1);
}

TEST_F(QVDMItemsTest, CountChangesOfKindsOneToThree) {
    struct Case {
        const char* change;
        int kind, id;
        int wantCount;   // getItemCount afterwards
        bool wantRecord; // setItemCount returned a record
        size_t wantSize; // size of that kind's list afterwards
    };
    const Case cases[] = {
        {R"({"t":1,"i":5,"c":3})", 1, 5, 3, true, 4},              // new: inserted first
        {R"({"t":1,"i":9,"c":4,"g":0,"fa":1})", 1, 9, 4, true, 3}, // held: count only
        {R"({"t":2,"i":50,"c":0})", 2, 50, 0, false, 2},           // reaches 0: leaves the list
        {R"({"t":2,"i":51,"c":-2})", 2, 51, 0, false, 2},
        {R"({"t":3,"i":7,"c":-1})", 3, 7, 0, false, 1}, // not held and not positive: nothing
        {R"({"t":3,"i":0,"c":5})", 3, 0, 0, false, 1},  // no valid id
        {R"({"t":3,"i":-4,"c":5})", 3, -4, 0, false, 1},
        {R"({"t":5,"i":1,"c":5})", 1, 1, 2, false, 3}, // unknown kind
        {R"({"i":1,"c":5})", 1, 1, 2, false, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        eng::Ptr<QVItemNode> got = change(c.change);
        EXPECT_EQ(static_cast<bool>(got), c.wantRecord) << c.change;
        EXPECT_EQ(dm->getItemCount(c.kind, c.id), c.wantCount) << c.change;
        EXPECT_EQ(dm->itemList(c.kind)->size(), c.wantSize) << c.change;
    }

    // The new record leads and stays first after a sort; the held one kept grade and favourite.
    SetUp();
    eng::Ptr<QVItemNode> fresh = change(R"({"t":1,"i":5,"c":3,"g":0})");
    EXPECT_TRUE(fresh->isNew);
    EXPECT_EQ(dm->itemC->items.front().get(), fresh.get());
    change(R"({"t":1,"i":9,"c":4,"g":0,"fa":0})");
    EXPECT_EQ(dm->itemC->find(9)->g, 5);
    dm->sortItem(1);
    EXPECT_EQ(ids(*dm->itemC), (std::vector<int>{5, 4, 9, 1}));
}

TEST_F(QVDMItemsTest, EquipmentChanges) {
    // Putting piece 100 on order 2 takes off 101 (same type, same wearer), not 102 (defence).
    eng::Ptr<QVItemNode> got = change(R"({"t":4,"x":100,"i":300,"et":1,"s":3,"l":2,"ma":0,"a":0})");
    ASSERT_TRUE(got);
    auto* e = static_cast<QVItemE*>(got.get());
    EXPECT_EQ(e->x, 100);
    EXPECT_EQ(e->l, 2);
    EXPECT_EQ(dm->itemE->findSerial(101)->s, 0);
    EXPECT_EQ(dm->itemE->findSerial(102)->s, 4);

    // A new piece goes first; "del" removes one; serial 0 is ignored.
    EXPECT_TRUE(change(R"({"t":4,"x":200,"i":305,"et":2,"s":0,"n":"new"})"));
    EXPECT_EQ(dm->itemE->items.front()->x, 200);
    EXPECT_TRUE(dm->itemE->items.front()->isNew);
    EXPECT_FALSE(change(R"({"t":4,"x":101,"del":1})"));
    EXPECT_FALSE(dm->itemE->findSerial(101));
    EXPECT_FALSE(change(R"({"t":4,"x":0,"i":1,"s":1})"));
    EXPECT_FALSE(change(R"({"t":4,"x":0,"del":1})"));
    EXPECT_EQ(dm->itemE->size(), 5u);
}

TEST_F(QVDMItemsTest, EquipmentCountsBySlotAndFavourite) {
    EXPECT_EQ(dm->getItemCount(4, 300), 4);
    EXPECT_EQ(dm->getItemCount(4, 300, 3), 1);    // worn with value 3, any favourite
    EXPECT_EQ(dm->getItemCount(4, 300, 0), 2);    // not worn
    EXPECT_EQ(dm->getItemCount(4, 300, 0, 1), 1); // not worn and favourite
    EXPECT_EQ(dm->getItemCount(4, 300, 0, 0), 1);
    EXPECT_EQ(dm->getItemCount(4, 999), 0);
    EXPECT_EQ(dm->getItemCount(0, 1), 0);
    EXPECT_EQ(dm->getItemCount(2, 802), 1);
    EXPECT_EQ(dm->getItemCount(2, 808), 0);
}

TEST_F(QVDMItemsTest, SetItemCountsTakesAnArrayOrOneObject) {
    auto doc = json(R"({"get":[{"t":1,"i":1,"c":9},null,5,{"t":2,"i":808,"c":2}],
                        "one":{"t":3,"i":3,"c":0},"num":7})");
    dm->setItemCounts(doc.root()["get"]);
    EXPECT_EQ(dm->getItemCount(1, 1), 9);
    EXPECT_EQ(dm->getItemCount(2, 808), 2);
    dm->setItemCounts(doc.root()["one"]);
    EXPECT_EQ(dm->itemT->size(), 0u);
    dm->setItemCounts(doc.root()["num"]);
    dm->setItemCounts(doc.root()["missing"]);
    EXPECT_EQ(dm->itemC->size(), 3u);
}

TEST_F(QVDMItemsTest, ChangesBeforeTheListsExistAreIgnored) {
    dm->releaseAllData();
    EXPECT_FALSE(change(R"({"t":1,"i":5,"c":3})"));
    EXPECT_FALSE(change(R"({"t":4,"x":100,"s":1})"));
    EXPECT_FALSE(change(R"({"t":4,"x":100,"del":1})"));
    EXPECT_EQ(dm->getItemCount(1, 5), 0);
    EXPECT_EQ(dm->getItemCount(4, 300), 0);
    dm->sortItem(1);
    dm->sortItemE();
    EXPECT_FALSE(dm->itemC);
}

TEST_F(QVDMItemsTest, AHeldListSeesChangesAndSurvivesTheReset) {
    eng::Ptr<QVItemArray> shown = dm->itemS; // the item box keeps its list
    change(R"({"t":2,"i":60,"c":1})");
    EXPECT_TRUE(shown->find(60));
    dm->releaseAllData();
    EXPECT_EQ(shown->size(), 4u);
}

} // namespace
