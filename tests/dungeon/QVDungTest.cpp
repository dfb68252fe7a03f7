// The dungeon and log records: reading with defaults, the bracketed id list, the two name-colour
// rules, the log's text rows and the progress bar's share.
#include "dungeon/QVDung.h"

#include <gtest/gtest.h>

#include "dungeon/DungCell.h"
#include "dungeon/QVDlog.h"

namespace {

eng::Ptr<QVDung> dungOf(const char* json) {
    eng::JsonDocument doc;
    doc.parse(json);
    return QVDung::create(doc.root());
}

TEST(QVDungTest, ReadsKeysWithTheirDefaults) {
    eng::Ptr<QVDung> d = dungOf(R"({"x":4,"n":"森","m":30,"wait":90,"px":7,"gd":1,"en":5})");
    EXPECT_EQ(d->x, 4);
    EXPECT_EQ(d->n, "森");
    EXPECT_EQ(d->wait, 90);
    EXPECT_EQ(d->px, 7);
    EXPECT_EQ(d->i, "");
    EXPECT_EQ(d->lg, 0);
    EXPECT_TRUE(d->hasNonTextEn());
    EXPECT_FALSE(dungOf(R"({"en":"x"})")->hasNonTextEn());
    EXPECT_FALSE(dungOf(R"({})")->hasNonTextEn());
    eng::Ptr<QVDung> none = dungOf("[1]"); // no object: every key missing
    EXPECT_EQ(none->x, 0);
    EXPECT_TRUE(none->eid.empty());
}

TEST(QVDungTest, IdListTable) {
    const struct {
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"[1,2,3]", {1, 2, 3}}, {"[1, 2]", {1, 2}}, {"[]", {0}}, {"", {}}, {"[12,305]", {12, 305}},
    };
    for (const auto& c : cases) EXPECT_EQ(QVDung::parseIdList(c.text), c.ids) << c.text;
    // A long or odd text must not be undefined behaviour (checked by the sanitizer build).
    EXPECT_EQ(QVDung::parseIdList("[99999999999999999999,x]").size(), 2u);
}

TEST(QVDungTest, NameColoursOfTheListAndOfTheOtherScreens) {
    const struct {
        const char* json;
        eng::Color3B list, others;
    } cases[] = {
        {R"({})", {42, 122, 151}, {42, 122, 151}},
        {R"({"gd":1,"ev":1})", {155, 61, 77}, {68, 115, 60}},
        {R"({"ev":1,"pr":2})", {145, 67, 149}, {145, 67, 149}},
        {R"({"gd":1})", {68, 115, 60}, {68, 115, 60}},
        {R"({"ev":2})", {155, 61, 77}, {155, 61, 77}},
    };
    for (const auto& c : cases) {
        eng::Ptr<QVDung> d = dungOf(c.json);
        EXPECT_EQ(d->listNameColor(), c.list) << c.json;
        EXPECT_EQ(d->nameColor(), c.others) << c.json;
    }
}

TEST(QVDungTest, LogTextRows) {
    const struct {
        int k, v, row;
    } cases[] = {{0, 1, 0},  {0, 2, 1},  {0, 3, -1}, {1, 2, 3},  {2, 3, 6},  {3, 1, 7},
                 {4, 0, 10}, {4, 9, 10}, {9, 3, 13}, {9, 4, -1}, {5, 1, -1}, {-1, 1, -1}};
    for (const auto& c : cases) EXPECT_EQ(QVDlog::textRow(c.k, c.v), c.row) << c.k << "," << c.v;
}

TEST(QVDungTest, ProgressBarShareIsClampedAndSafeWithoutAGoal) {
    EXPECT_FLOAT_EQ(DungCell::barScale(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(DungCell::barScale(5, 0), 0); // a zero divisor from the server
    EXPECT_FLOAT_EQ(DungCell::barScale(9, 4), 1);
    EXPECT_FLOAT_EQ(DungCell::barScale(-2, 4), 0);
}

} // namespace
