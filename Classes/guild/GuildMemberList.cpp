/*
 * Shows one tab of the member screen as a table. On creation it copies pointers to the matching
 * records out of the screen's list; entering the scene then builds either the table or the empty
 * line from them. Tapping a row opens the profile, while tapping its power badge goes through
 * menuSelected, which finds the row again from the button's tag and may open the power popup.
 */
#include "guild/GuildMemberList.h"

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuD.h"
#include "guild/GuildEditPOW.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

// Indexed by tab number. Slot 0 is a filler, because the tab of all members is accepted before the
// table is consulted.
constexpr int kPowerOf[] = {-1, QVGuildMenu::kMember, QVGuildMenu::kApprentice, QVGuildMenu::kApplicant};

} // namespace

eng::Ptr<GuildMemberList> GuildMemberList::create(GuildMember* memberScreen, int tab) {
    eng::Ptr<GuildMemberList> page(new GuildMemberList());
    if (!page->init()) return nullptr;
    page->memberScreen = eng::WeakPtr<GuildMember>(memberScreen);
    page->tab = tab;
    // The filter needs both the screen and the tab, so it runs after they are set.
    page->setMemb();
    return page;
}

const char* GuildMemberList::badgeFor(int power) {
    switch (power) {
    case QVGuildMenu::kMaster:
        return "gld.019.png";
    case QVGuildMenu::kAdmin:
        return "gld.020.png";
    case QVGuildMenu::kMember:
        return "gld.021.png";
    case QVGuildMenu::kApprentice:
        return "gld.022.png";
    default:
        return "gld.023.png";
    }
}

// The rows are a snapshot: later changes to the screen's list do not reach this page until setMemb
// runs again. The records themselves are shared, not copied.
void GuildMemberList::setMemb() {
    rows_.clear();
    GuildMember* screen = memberScreen.get();
    if (!screen) return;
    for (const eng::Ptr<QVGuildMemb>& row : screen->members) {
        if (!row) break;
        // The range test on tab keeps kPowerOf from being read outside its four entries; an
        // unknown tab number yields no rows.
        if (tab == GuildMember::kAll || (tab > 0 && tab < 4 && row->p == kPowerOf[tab])) rows_.push_back(row);
    }
}

void GuildMemberList::onFirstEnter() {
    if (rows_.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 34, QV::cp(0, 100), QVGuildLayers::kGrey, 1))
            addChild(label.get(), 1);
        return;
    }
    ListTable::Rows rows = ListTable::over(
        rows_, {640, 140},
        [this](eng::TableViewCell* cell, const auto& row, int idx) { buildRow(cell, *row, idx); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "gld.018.png";
    ListTable::show(this, std::move(rows), {.viewSize = {640, 664}, .position = {0, 260}, .depth = 1});
}

void GuildMemberList::buildRow(eng::TableViewCell* cell, const QVGuildMemb& row, int idx) {
    ListCell::addFrame(cell, "gld.018.png", {320, 70});
    if (auto icon = QV::spriteMobI(row.mi)) {
        icon->setPosition({86, 70});
        cell->addChild(icon, 1);
    }
    if (auto l = QV::MakeLabel(QV::formatCd("Lv%d", row.ml), 28, {155, 105}, {155, 61, 77}, 0))
        cell->addChild(l, 2);
    if (auto l = QV::MakeLabel(row.n, 26, {170, 55}, QVGuildLayers::kGrey, 0)) cell->addChild(l, 2);
    if (auto l =
            QV::MakeLabel(QV::formatCs("%sqv", QV::toMoney(row.m)), 24, {595, 107}, QVGuildLayers::kGrey, 2))
        cell->addChild(l, 2);
    const std::string badge = badgeFor(row.p);
    // Cuts the four characters of ".png" and adds the pressed suffix: "gld.019.png" becomes
    // "gld.019_o.png". Every name from badgeFor must therefore end in a four-character extension.
    const std::string pressed = badge.substr(0, badge.size() - 4) + "_o.png";
    if (auto button = SpriteMenuD::create(badge, pressed, this, kBadgePriority)) {
        button->setPosition({554, 70});
        // Carries the row index to menuSelected, which subtracts the same base: row 3 gets tag
        // 103.
        button->setTag(kBadgeTagBase + idx);
        cell->addChild(button, 3);
        button->innerPosition(cell); // a world rectangle: the row moves with the table
    }
}

// The member's profile; the tap is not refused while the hub is busy (the profile then closes itself).
void GuildMemberList::tapRow(const eng::Ptr<QVGuildMemb>& entry) {
    if (eng::Ptr<eng::Node> profile = Navigator::open(
            ScreenId::OtherLayer, OtherLayerArgs{.otherId = entry->x, .searchId = {}, .ownProfile = false}))
        profile->setTag(kProfileTag);
}

// Opens the power popup only for a viewer whose power is above 7. The lower bound on the tag is
// tested before idx is used, since a negative index cast to size_t would turn into a huge number.
void GuildMemberList::menuSelected(SpriteMenuD*, int tag) {
    GuildMember* screen = memberScreen.get();
    const int idx = tag - kBadgeTagBase;
    if (!screen || screen->getMyPower() <= 7 || tag < kBadgeTagBase ||
        static_cast<size_t>(idx) >= rows_.size())
        return;
    QVGuildMemb* row = rows_[static_cast<size_t>(idx)].get();
    // The master's power cannot be edited from here, whoever is looking.
    if (row->p == QVGuildMenu::kMaster || row->me == 1) return;
    MainScene* h = screen->hub();
    if (!h) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildEditPOW> popup = GuildEditPOW::create(screen, row))
        h->addChild(popup.get(), MainScene::kDetailDepth);
}
