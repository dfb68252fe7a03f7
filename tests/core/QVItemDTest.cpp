// The shared item record: the one parse of 21 keys, each with its default.
#include "core/QVItemD.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "eng/Json.h"

namespace {

eng::Ptr<QVItemD> parse(const char* json) {
    eng::JsonDocument doc;
    EXPECT_TRUE(doc.parse(json));
    return QVItemD::create(doc.root());
}

TEST(QVItemDTest, EveryKeyIsRead) {
    eng::Ptr<QVItemD> d =
        parse(R"({"t":4,"i":12,"n":"剣","m":1500,"c":3,"r":5,"f":"説明","st":4,"sk":9,"x":77,
        "g":6,"el":20,"et":1,"v":33,"a1":2,"a2":8,"mi":14,"d":5,"fa":1,"ef":"-mu-nom","exm":2})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->t, 4);
    EXPECT_EQ(d->i, 12);
    EXPECT_EQ(d->n, "剣");
    EXPECT_EQ(d->m, 1500);
    EXPECT_EQ(d->c, 3);
    EXPECT_EQ(d->r, 5);
    EXPECT_EQ(d->f, "説明");
    EXPECT_EQ(d->st, 4);
    EXPECT_EQ(d->sk, 9);
    EXPECT_EQ(d->x, 77);
    EXPECT_EQ(d->growth, 6);
    EXPECT_EQ(d->g, 0); // "g" is the growth value here, not the sort grade
    EXPECT_EQ(d->el, 20);
    EXPECT_EQ(d->et, 1);
    EXPECT_EQ(d->v, 33);
    EXPECT_EQ(d->a1, 2);
    EXPECT_EQ(d->a2, 8);
    EXPECT_EQ(d->mi, 14);
    EXPECT_EQ(d->d, 5);
    EXPECT_EQ(d->fa, 1);
    EXPECT_TRUE(d->isMultiUse());
    EXPECT_TRUE(d->isNotForMarket());
    EXPECT_EQ(d->exm, 2);
    EXPECT_FALSE(d->isNew);
}

TEST(QVItemDTest, APriceBeyond32BitsIsKeptWhole) {
    // A price that does not fit an int must not read as 0 and so pass every money check.
    for (int64_t price :
         {int64_t{2147483647}, int64_t{2147483648}, int64_t{3000000000}, int64_t{900000000000}}) {
        const std::string json = "{\"m\":" + std::to_string(price) + "}";
        eng::Ptr<QVItemD> d = parse(json.c_str());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->m, price);
    }
}

TEST(QVItemDTest, MissingKeysTakeTheirDefaults) {
    eng::Ptr<QVItemD> d = parse(R"({"i":"text","n":5})"); // wrong types read as missing
    ASSERT_TRUE(d);
    EXPECT_EQ(d->r, 1);
    EXPECT_EQ(d->t + d->i + d->m + d->c + d->st + d->x + d->growth + d->v + d->exm + d->fa, 0);
    EXPECT_TRUE(d->n.empty());
    EXPECT_TRUE(d->ef.empty());
    EXPECT_FALSE(d->isMultiUse());
    EXPECT_FALSE(parse("[1,2]"));
    EXPECT_FALSE(QVItemD::create(eng::JsonValue()));
}

} // namespace
