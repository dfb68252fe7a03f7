/*
 * Filters a fixed table of menu entries by the player's power and gives each group its colour. The
 * list keeps the table's order, so moving a row moves its entry.
 */
#include "guild/QVGuildMenu.h"

namespace {

struct Row {
    int id;
    const char* label;
    int minPower; // shown from this power up
    int group;
    bool isRaid; // carries the guild object's "ev"
};

constexpr Row kMenu[] = {
    {QVGuildMenu::kNews, "最新情報", 1, 0, false},
    {QVGuildMenu::kHome, "ギルド\n情報", 1, 0, false},
    {QVGuildMenu::kMembers, "メンバー\n一覧", 2, 0, false},
    {QVGuildMenu::kRaid, "攻略戦", 2, 5, true},
    {QVGuildMenu::kTrade, "トレード\nショップ", 2, 1, false},
    {QVGuildMenu::kEquip, "ギルド\n武器庫", 5, 2, false},
    {QVGuildMenu::kInvest, "ギルド\n投資", 5, 2, false},
    {QVGuildMenu::kShop, "マスター\nショップ", 9, 3, false},
    {QVGuildMenu::kProfile, "プロフ\n設定", 8, 3, false},
    {QVGuildMenu::kTags, "公開タグ\n設定", 8, 3, false},
};

} // namespace

std::vector<eng::Ptr<QVGuildMenu>> QVGuildMenu::forPower(int pw, int ev) {
    std::vector<eng::Ptr<QVGuildMenu>> list;
    for (const Row& row : kMenu) {
        // Power 5 passes the rows with minimum 1, 2 and 5, seven entries in all; power 0 passes
        // none and the list stays empty.
        if (pw < row.minPower) continue;
        eng::Ptr<QVGuildMenu> entry(new QVGuildMenu());
        entry->menuId = row.id;
        entry->label = row.label;
        entry->group = row.group;
        // Rows other than the raid get -1, which cannot be mistaken for the 0 that greys an entry
        // out.
        entry->eventFlag = row.isRaid ? ev : kNormalEntry;
        list.push_back(entry);
    }
    return list;
}

eng::Color3B QVGuildMenu::getColor(int group) {
    switch (group) {
    case 1:
        return {108, 238, 225};
    case 2:
        return {125, 183, 253};
    case 3:
        return {122, 103, 122};
    case 4:
        return {255, 143, 180};
    case 5:
        return {181, 203, 99};
    // Group 0 lands here, as does a number without a case.
    default:
        return {160, 233, 255};
    }
}
