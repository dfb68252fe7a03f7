// The menu by power: which entries each power sees and in which order; the raid entry carries
// the guild object's event flag; the groups' colours.
#include "guild/QVGuildMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flattens the returned entries to their menuId in the order forPower gives them, so one vector
// comparison checks both membership and order.
std::vector<int> ids(int pw) {
    std::vector<int> out;
    for (const auto& entry : QVGuildMenu::forPower(pw, 1)) out.push_back(entry->menuId);
    return out;
}

TEST(QVGuildMenu, EntriesByPowerInDisplayOrder) {
    const struct {
        int pw;
        std::vector<int> ids;
    } cases[] = {
        {-1, {}},
        {0, {}},
        {1, {1, 2}},
        {2, {1, 2, 4, 17, 14}},
        {4, {1, 2, 4, 17, 14}},
        {5, {1, 2, 4, 17, 14, 13, 5}},
        {7, {1, 2, 4, 17, 14, 13, 5}},
        {8, {1, 2, 4, 17, 14, 13, 5, 7, 8}},
        {9, {1, 2, 4, 17, 14, 13, 5, 15, 7, 8}},
    };
    // A rising pw does not only append: 13 and 5 join at the end at pw 5, but at pw 9 entry 15
    // slips in between 5 and 7.
    for (const auto& c : cases) EXPECT_EQ(ids(c.pw), c.ids) << "pw " << c.pw;
}

TEST(QVGuildMenu, OnlyTheRaidEntryCarriesTheEventFlag) {
    for (int ev : {0, 1, 3}) {
        for (const auto& entry : QVGuildMenu::forPower(9, ev)) {
            // With ev 3, only the kRaid entry shows 3; the others keep kNormalEntry whatever ev
            // is.
            EXPECT_EQ(entry->eventFlag, entry->menuId == QVGuildMenu::kRaid ? ev : QVGuildMenu::kNormalEntry);
            if (entry->menuId == QVGuildMenu::kShop) {
                EXPECT_EQ(entry->label, "マスター\nショップ");
                EXPECT_EQ(entry->group, 3);
            }
        }
    }
}

TEST(QVGuildMenu, GroupColours) {
    const struct {
        int group;
        eng::Color3B colour;
    } cases[] = {{0, {160, 233, 255}}, {1, {108, 238, 225}}, {2, {125, 183, 253}}, {3, {122, 103, 122}},
                 {4, {255, 143, 180}}, {5, {181, 203, 99}},  {6, {160, 233, 255}}};
    // Group 6 gets the same colour as group 0, while groups 1 to 5 each have their own.
    for (const auto& c : cases) EXPECT_EQ(QVGuildMenu::getColor(c.group), c.colour) << c.group;
}

} // namespace
