// The base record's derived values: the strength picture's step by quarters and the gauge's
// percentage, which stays within 0-100 whatever the full strength.
#include "guild/QVGvgData.h"

#include <gtest/gtest.h>

#include "eng/Json.h"
#include "guild/GvgCommon.h"
#include "guild/QVGvgAct.h"

namespace {

TEST(QVGvgData, StrengthStepAndPercentage) {
    const struct {
        int h, hm, step, percent;
    } cases[] = {
        // 150/150: h div (hm div 100) gives 150, and the gauge is clamped.
        {99, 100, 4, 99},   {24, 100, 1, 24}, {25, 100, 2, 25}, {100, 100, 4, 100},
        {2, 3, 1, 0},       {5, 0, 1, 0},     {0, 0, 1, 0},     {150, 150, 4, 100},
        {199, 199, 4, 100}, {50, 99, 3, 0},   {-5, 100, 1, 0},  {400, 100, 4, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "/" + std::to_string(c.hm));
        EXPECT_EQ(QVGvgData::strengthStep(c.h, c.hm), c.step);
        EXPECT_EQ(QVGvgData::strengthPercent(c.h, c.hm), c.percent);
    }
}

TEST(QVGvgData, RecordsTakeTheirDefaultsAndSkipWhatIsNoObject) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"([{"bx":"12","h":"x"},3,{"gn":"牙"},null])"));
    const auto bases = GvgCommon::makeAll<QVGvgData>(doc.root());
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_EQ(bases[0]->bx, "12");
    EXPECT_EQ(bases[0]->h, 0);
    EXPECT_EQ(bases[1]->gn, "牙");
    EXPECT_EQ(bases[1]->step(), 1);
    EXPECT_TRUE(GvgCommon::makeAll<QVGvgAct>(doc.root()[0]).empty()); // not an array
    EXPECT_EQ(QVGvgData::create(doc.root()[1]), nullptr);
}

TEST(GvgCommon, AreaNames) {
    EXPECT_STREQ(GvgCommon::areaName(1), "獣");
    EXPECT_STREQ(GvgCommon::areaName(6), "無");
    EXPECT_STREQ(GvgCommon::areaName(0), "");
    EXPECT_STREQ(GvgCommon::areaName(7), "");
}

} // namespace
