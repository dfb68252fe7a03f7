/*
 * Shows the guilds handed over by the search as a table and opens a guild's page when its row is
 * tapped. The rows are built on first entry from the list given to create, and a tap passes the
 * guild's id to a GuildHome that the search screen slides in.
 */
#include "guild/GuildList.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/ProgressTimer.h"
#include "guild/GuildHome.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

eng::Ptr<GuildList> GuildList::create(GuildPickup* pickup, const GuildPickup::List& list) {
    eng::Ptr<GuildList> page(new GuildList());
    if (!page->init()) return nullptr;
    // Held weakly, so the page does not keep the search screen alive; tapRow checks that it is
    // still there.
    page->pickup = eng::WeakPtr<GuildPickup>(pickup);
    page->list_ = list;
    return page;
}

void GuildList::onFirstEnter() {
    if (list_.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), QVGuildLayers::kGrey, 1))
            addChild(label.get(), 1);
        return;
    }
    ListTable::Rows rows = ListTable::over(
        list_, {640, 140}, [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    ListTable::show(this, std::move(rows), {.viewSize = {640, 824}, .position = {0, 100}, .depth = 1});
}

// The radial ring is placed exactly around the number at (555, 70). Its sweep comes from
// fillPercent() and its tint from colourStep(), so both are worked out by the row's record and not
// here.
void GuildList::buildRow(eng::TableViewCell* cell, const QVGlist& row) {
    if (eng::Ptr<eng::Sprite> plate = QVGuildLayers::picture("gld.032.png")) {
        plate->setPosition({320, 70});
        cell->addChild(plate);
    }
    if (eng::Ptr<eng::Sprite> emblem = QVGuildLayers::picture("gld/102.png")) {
        emblem->setPosition({85, 70});
        cell->addChild(emblem, 1);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(row.n, 26, {180, 95}, QVGuildLayers::kGrey, 0))
        cell->addChild(name, 2);
    if (eng::Ptr<eng::LabelTTF> capacity = QV::MakeLabel(QV::toS(row.mm), 30, {555, 70}, {255, 255, 255}, 1))
        cell->addChild(capacity, 2);
    if (eng::Ptr<eng::Sprite> ringPicture = QVGuildLayers::picture("gld.006.png"))
        if (eng::Ptr<eng::ProgressTimer> ring = eng::ProgressTimer::create(ringPicture.get())) {
            ring->setType(eng::ProgressTimer::Type::Radial);
            ring->setPosition({555, 70});
            ring->setPercentage(static_cast<float>(row.fillPercent()));
            ring->setColor(QV::getRareColor(row.colourStep()));
            cell->addChild(ring, 3);
        }
    // Holds the tag pictures under one tag number, and their positions count from its own x of
    // 175.
    eng::Ptr<eng::Node> tags = eng::Node::create();
    tags->setPosition({175, 30});
    cell->addChild(tags, 2, kTagHolderTag);
    for (size_t k = 0; k < row.t.size(); ++k) {
        // An unset tag keeps its slot empty. With t = {0, 4}, gld.036.png lands at x 105 in the
        // holder, which is 280 in the cell.
        if (row.t[k] <= 0) continue;
        if (eng::Ptr<eng::Sprite> tag = QVGuildLayers::picture(QV::formatCd("gld.0%d.png", row.t[k] + 32))) {
            tag->setAnchorPoint({0, 0});
            tag->setPosition({105 * static_cast<float>(k), 0});
            tags->addChild(tag);
        }
    }
}

void GuildList::tapRow(const eng::Ptr<QVGlist>& entry) {
    GuildPickup* owner = pickup.get();
    if (!owner) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<GuildHome> home = GuildHome::create();
    if (!home) return;
    // These fields must be filled before changeLayer, because GuildHome needs the hub and the id
    // on entry to fetch the full record. The row itself only supplies the id.
    home->hubScene = owner->hubScene;
    home->guildId = entry->x;
    home->mode = GuildHome::kFromSearch;
    owner->changeLayer(home.get());
}
