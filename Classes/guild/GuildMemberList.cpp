#include "guild/GuildMemberList.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuD.h"
#include "guild/GuildEditPOW.h"
#include "guild/QVGuildMenu.h"
#include "core/OtherLayerArgs.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr int kPowerOf[] = {-1, QVGuildMenu::kMember, QVGuildMenu::kApprentice, QVGuildMenu::kApplicant};

// A member row, always built anew.
class GuildMemberCell : public eng::TableViewCell {
  public:
    static eng::Ptr<GuildMemberCell> create(const QVGuildMemb& row, int idx, GuildMemberList* list) {
        eng::Ptr<GuildMemberCell> cell(new GuildMemberCell());
        cell->plate_ = QVGuildLayers::picture("gld.018.png");
        if (cell->plate_) {
            cell->plate_->setPosition({320, 70});
            cell->addChild(cell->plate_.get());
        }
        if (auto icon = QV::spriteMobI(row.mi)) {
            icon->setPosition({86, 70});
            cell->addChild(icon.get(), 1);
        }
        if (auto l = QV::MakeLabel(QV::formatCd("Lv%d", row.ml), 28, {155, 105}, {155, 61, 77}, 0)) cell->addChild(l.get(), 2);
        if (auto l = QV::MakeLabel(row.n, 26, {170, 55}, QVGuildLayers::kGrey, 0)) cell->addChild(l.get(), 2);
        if (auto l = QV::MakeLabel(QV::formatCs("%sqv", QV::toMoney(row.m)), 24, {595, 107}, QVGuildLayers::kGrey, 2))
            cell->addChild(l.get(), 2);
        const std::string badge = GuildMemberList::badgeFor(row.p);
        const std::string pressed = badge.substr(0, badge.size() - 4) + "_o.png";
        if (auto button = SpriteMenuD::create(badge, pressed, list, GuildMemberList::kBadgePriority)) {
            button->setPosition({554, 70});
            button->setTag(GuildMemberList::kBadgeTagBase + idx);
            cell->addChild(button.get(), 3);
            button->innerPosition(cell.get()); // a world rectangle: the row moves with the table
        }
        return cell;
    }
    void setPressed(bool pressed) {
        if (plate_) plate_->setSpriteFrame(pressed ? "gld.018_o.png" : "gld.018.png");
    }
    const char* kindName() const override { return "GuildMemberCell"; }

  private:
    GuildMemberCell() = default;
    eng::Ptr<eng::Sprite> plate_;
};

} // namespace

eng::Ptr<GuildMemberList> GuildMemberList::create(GuildMember* memberScreen, int tab) {
    eng::Ptr<GuildMemberList> page(new GuildMemberList());
    if (!page->init()) return nullptr;
    page->memberScreen = eng::WeakPtr<GuildMember>(memberScreen);
    page->tab = tab;
    page->setMemb();
    return page;
}

const char* GuildMemberList::badgeFor(int power) {
    switch (power) {
    case QVGuildMenu::kMaster: return "gld.019.png";
    case QVGuildMenu::kAdmin: return "gld.020.png";
    case QVGuildMenu::kMember: return "gld.021.png";
    case QVGuildMenu::kApprentice: return "gld.022.png";
    default: return "gld.023.png";
    }
}

void GuildMemberList::setMemb() {
    rows_.clear();
    GuildMember* screen = memberScreen.get();
    if (!screen) return;
    for (const eng::Ptr<QVGuildMemb>& row : screen->members) {
        if (!row) break;
        if (tab == GuildMember::kAll || (tab > 0 && tab < 4 && row->p == kPowerOf[tab])) rows_.push_back(row);
    }
}

void GuildMemberList::onFirstEnter() {
    if (rows_.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 34, QV::cp(0, 100), QVGuildLayers::kGrey, 1)) addChild(label.get(), 1);
        return;
    }
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, 664}, {0, 260})) {
        table->setDelegate(this);
        addChild(table.get(), 1);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> GuildMemberList::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return nullptr;
    return GuildMemberCell::create(*rows_[static_cast<size_t>(idx)], idx, this);
}

void GuildMemberList::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildMemberCell*>(cell)) c->setPressed(true);
}

void GuildMemberList::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildMemberCell*>(cell)) c->setPressed(false);
}

// The member's profile; the tap is not refused while the hub is busy (the profile then closes itself).
void GuildMemberList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    if (eng::Ptr<eng::Node> profile = Navigator::open(
            ScreenId::OtherLayer,
            OtherLayerArgs{.otherId = rows_[static_cast<size_t>(idx)]->x, .searchId = {}, .ownProfile = false}))
        profile->setTag(kProfileTag);
}

void GuildMemberList::menuSelected(SpriteMenuD*, int tag) {
    GuildMember* screen = memberScreen.get();
    const int idx = tag - kBadgeTagBase;
    if (!screen || screen->getMyPower() <= 7 || tag < kBadgeTagBase || static_cast<size_t>(idx) >= rows_.size()) return;
    QVGuildMemb* row = rows_[static_cast<size_t>(idx)].get();
    if (row->p == QVGuildMenu::kMaster || row->me == 1) return;
    MainScene* h = screen->hub();
    if (!h) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildEditPOW> popup = GuildEditPOW::create(screen, row)) h->addChild(popup.get(), QVGuildLayers::kDetailDepth);
}
