#include "guild/GuildList.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/ProgressTimer.h"
#include "guild/GuildHome.h"
#include "hub/MainScene.h"

namespace {

// A guild row; a reused row takes the new name, capacity, ring and tags.
class GuildListCell : public eng::TableViewCell {
  public:
    static eng::Ptr<GuildListCell> create() {
        eng::Ptr<GuildListCell> cell(new GuildListCell());
        if (eng::Ptr<eng::Sprite> plate = QVGuildLayers::picture("gld.032.png")) {
            plate->setPosition({320, 70});
            cell->addChild(plate.get());
        }
        if (eng::Ptr<eng::Sprite> emblem = QVGuildLayers::picture("gld/102.png")) {
            emblem->setPosition({85, 70});
            cell->addChild(emblem.get(), 1);
        }
        cell->name_ = QV::MakeLabel("", 26, {180, 95}, QVGuildLayers::kGrey, 0);
        if (cell->name_) cell->addChild(cell->name_.get(), 2);
        cell->capacity_ = QV::MakeLabel("", 30, {555, 70}, {255, 255, 255}, 1);
        if (cell->capacity_) cell->addChild(cell->capacity_.get(), 2);
        if (eng::Ptr<eng::Sprite> ring = QVGuildLayers::picture("gld.006.png")) {
            cell->ring_ = eng::ProgressTimer::create(ring.get());
            if (cell->ring_) {
                cell->ring_->setType(eng::ProgressTimer::Type::Radial);
                cell->ring_->setPosition({555, 70});
                cell->addChild(cell->ring_.get(), 3);
            }
        }
        cell->tags_ = eng::Node::create();
        cell->tags_->setPosition({175, 30});
        cell->addChild(cell->tags_.get(), 2, GuildList::kTagHolderTag);
        return cell;
    }
    void set(const QVGlist& row) {
        if (name_) name_->setString(row.n);
        if (capacity_) capacity_->setString(QV::toS(row.mm));
        if (ring_) {
            ring_->setPercentage(static_cast<float>(row.fillPercent()));
            ring_->setColor(QV::getRareColor(row.colourStep()));
        }
        tags_->removeAllChildren();
        for (size_t k = 0; k < row.t.size(); ++k) {
            if (row.t[k] <= 0) continue;
            if (eng::Ptr<eng::Sprite> tag = QVGuildLayers::picture(QV::formatCd("gld.0%d.png", row.t[k] + 32))) {
                tag->setAnchorPoint({0, 0});
                tag->setPosition({105 * static_cast<float>(k), 0});
                tags_->addChild(tag.get());
            }
        }
    }
    const char* kindName() const override { return "GuildListCell"; }

  private:
    GuildListCell() = default;
    eng::Ptr<eng::LabelTTF> name_, capacity_;
    eng::Ptr<eng::ProgressTimer> ring_;
    eng::Ptr<eng::Node> tags_;
};

} // namespace

eng::Ptr<GuildList> GuildList::create(GuildPickup* pickup, const GuildPickup::List& list) {
    eng::Ptr<GuildList> page(new GuildList());
    if (!page->init()) return nullptr;
    page->pickup = eng::WeakPtr<GuildPickup>(pickup);
    page->list_ = list;
    return page;
}

void GuildList::onFirstEnter() {
    if (list_.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), QVGuildLayers::kGrey, 1)) addChild(label.get(), 1);
        return;
    }
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, 824}, {0, 100})) {
        table->setDelegate(this);
        addChild(table.get(), 1);
        table->reloadData();
    }
}

int GuildList::numberOfCellsInTableView(eng::TableView*) { return static_cast<int>(list_.size()); }

eng::Ptr<eng::TableViewCell> GuildList::tableCellAtIndex(eng::TableView* table, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= list_.size()) return nullptr;
    eng::Ptr<GuildListCell> cell;
    if (eng::Ptr<eng::TableViewCell> parked = table->dequeueCell())
        cell = eng::Ptr<GuildListCell>(dynamic_cast<GuildListCell*>(parked.get()));
    if (!cell) cell = GuildListCell::create();
    cell->set(*list_[static_cast<size_t>(idx)]);
    return cell;
}

void GuildList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    GuildPickup* owner = pickup.get();
    const int idx = cell ? cell->getIdx() : -1;
    if (!owner || idx < 0 || static_cast<size_t>(idx) >= list_.size()) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<GuildHome> home = GuildHome::create();
    if (!home) return;
    home->hubScene = owner->hubScene;
    home->guildId = list_[static_cast<size_t>(idx)]->x;
    home->mode = GuildHome::kFromSearch;
    owner->changeLayer(home.get());
}
