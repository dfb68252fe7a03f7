/*
 * Shows one table in two modes: the player's equipment, read live from the data manager, and a log
 * of enhancement attempts, fetched on each switch. listMode decides what rowCount, buildRow and
 * tapRow work on, so it is set before a table is built or reloaded. Tapping a piece opens
 * ShopEnhan, which calls reloadEquip when the piece has changed; tapping a log row opens that
 * player's profile.
 */
#include "items/ShopEquip.h"

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVItemE.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenu_v3.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "items/ShopEnhan.h"
#include "shared/ShopArt.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kLightGrey{140, 140, 140};
constexpr eng::Color3B kBlue{42, 122, 151};
constexpr eng::Color3B kWhite{255, 255, 255};

// Null for a negative index or a missing list, so callers test the result instead of the range.
QVItemE* pieceAt(int idx) {
    const eng::Ptr<QVItemEArray>& list = QVDM::sharedDM()->itemE;
    return list && idx >= 0 ? list->at(static_cast<size_t>(idx)) : nullptr;
}

// The framed icon with the level plate "+%d" tinted for the level.
eng::Ptr<eng::Sprite> framedIcon(int id, int plateLevel, bool showPlate, float labelSize, float plateScale) {
    eng::Ptr<eng::Sprite> frame = eng::Sprite::create("itm/002.png");
    if (!frame) return nullptr;
    ShopArt::add(frame.get(), QV::spriteItem(4, id), {50, 50}, 1);
    // The plate is optional: equipment rows leave it out at level 0, while log rows show it even
    // as "+0".
    if (showPlate) {
        if (eng::Ptr<eng::Sprite> plate = ShopArt::picture("ite.003.png")) {
            plate->setScale(plateScale);
            plate->setColor(QV::getEquipLvColor(plateLevel));
            ShopArt::add(frame.get(), plate, {100, 10}, 3);
        }
        ShopArt::put(frame.get(),
                     QV::MakeLabel(QV::formatCd("+%d", plateLevel), labelSize, {100, 10}, kWhite, 1), 4);
    }
    return frame;
}

} // namespace

eng::Ptr<ShopEquip> ShopEquip::create() {
    eng::Ptr<ShopEquip> layer(new ShopEquip());
    return layer->init() ? layer : nullptr;
}

ShopEquip::ShopEquip() : QVMainLayers(kShopSubId, "装備強化") {}

bool ShopEquip::busy() const {
    // A missing hub counts as busy, so code after this check can use the hub without testing it
    // for null.
    MainScene* hub = getHub();
    return !hub || hub->isBusy();
}

void ShopEquip::onEnter() {
    QVMainLayers::onEnter();
    if (eng::Ptr<eng::Sprite> heading = ShopArt::picture("shpv3.050.png")) {
        heading->setScale(0.75f);
        heading->setOpacity(0);
        heading->runAction(eng::FadeIn::create(0.3f));
        ShopArt::add(this, heading, QV::cpT(0, 290), 5);
    }
    ShopArt::add(this, SpriteMenu_v3::createAtlas("shpv3.052.png", [this](eng::Node*) { goZptShop(); }),
                 QV::cpT(228, 290), 20);
    // The mark on the points shop button appears only when sysEn is 1.
    if (QVDM::sharedDM()->sysEn == 1)
        ShopArt::add(this, ShopArt::newMark("shpv3.055.png", 0.5f), QV::cpT(0, 340), 70);
    // The equipment list comes up on every entry, whichever list was open before.
    changeListEquip();
}

void ShopEquip::onExit() {
    logList.clear();
    QVMainLayers::onExit();
}

// The button leads to the other list: go is the method that a press runs. The old button and
// heading are removed by tag first, so switching back and forth does not stack them.
void ShopEquip::setTab(const char* tab, const char* heading, void (ShopEquip::*go)()) {
    for (int tag : {kTabTag, kHeadingTag})
        if (eng::Node* old = getChildByTag(tag)) old->removeFromParent();
    ShopArt::add(this, SpriteMenu_v3::createAtlas(tab, [this, go](eng::Node*) { (this->*go)(); }),
                 QV::cpT(-230, 280), 30, kTabTag);
    if (eng::Ptr<eng::Sprite> head = ShopArt::picture(heading)) {
        head->setAnchorPoint({1, 0.5f});
        ShopArt::add(this, head, QV::cpT(320, 175), 40, kHeadingTag);
    }
}

void ShopEquip::makeTable(float tallHeight, float height) {
    // The empty-list label goes together with the table, otherwise it would remain over the log.
    for (int tag : {kTableTag, kEmptyTag})
        if (eng::Node* old = getChildByTag(tag)) old->removeFromParent();
    ListTable::Rows rows;
    // The table asks for count and rows through these callbacks, so a reload picks up changed data
    // without a new table.
    rows.count = [this] { return rowCount(); };
    rows.cellSize = {640, 140};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    // The pressed row shows the worn piece's frame.
    rows.press = [](eng::TableViewCell* cell, bool pressed) {
        ListCell::showFrame(cell, pressed ? "itm.050_oo.png" : "itm.050.png");
    };
    // Each mode passes two heights, the first for tall screens: the equipment list is 695 or 519
    // high.
    eng::Ptr<ListTable> table =
        ListTable::create(std::move(rows), {640, QVDM::sharedDM()->isTall ? tallHeight : height}, {0, 100});
    if (!table) return;
    addChild(table, 10, kTableTag);
}

void ShopEquip::changeListEquip() {
    if (busy()) return;
    // Set before reloadEquip, which returns at once in any other mode.
    listMode = kModeEquip;
    setTab("shpv3.054.png", "she.010.png", &ShopEquip::changeListLog);
    makeTable(695, 519);
    reloadEquip();
}

void ShopEquip::reloadEquip() {
    // ShopEnhan calls this after an enhancement; in log mode there is no equipment table to
    // refresh.
    if (listMode != kModeEquip) return;
    const eng::Ptr<QVItemEArray>& list = QVDM::sharedDM()->itemE;
    // Removed before the list is looked at, so repeated calls neither stack the label nor leave it
    // over a list that has rows again.
    if (eng::Node* old = getChildByTag(kEmptyTag)) old->removeFromParent();
    auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kTableTag));
    if (list && list->size() > 0) {
        if (table) table->reloadData();
        return;
    }
    // An empty list is reloaded too, so that rows of pieces now gone disappear from under the
    // label.
    if (table) table->reloadData();
    ShopArt::put(this, QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1), 60, kEmptyTag);
}

void ShopEquip::changeListLog() {
    if (busy()) return;
    // The mode changes before the reply is there, so from here on the row callbacks read logList.
    listMode = kModeLog;
    setTab("shpv3.053.png", "shpv3.051.png", &ShopEquip::changeListEquip);
    // The old table stays until the reply.
    QVHttp::request(this, QVRequest("%s/shop/e_log").overlay(QVRequest::Overlay::Mini).overlayOn(getHub()),
                    [this](QVReply& reply) { return compRequest(reply); });
}

bool ShopEquip::compRequest(QVReply& reply) {
    // Any other reply code is reported as not handled, and the table on show stays.
    if (!reply.is("ELOG_OK")) return false;
    setLog(reply["lst"]);
    return true;
}

void ShopEquip::setLog(const eng::JsonValue& lst) {
    // Each reply replaces the whole log; elements that are not objects are left out.
    logList.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVLog> log = QVLog::create(lst[k])) logList.push_back(log);
    makeTable(725, 549);
    if (auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kTableTag))) table->reloadData();
}

int ShopEquip::rowCount() const {
    if (listMode == kModeLog) return static_cast<int>(logList.size());
    const eng::Ptr<QVItemEArray>& list = QVDM::sharedDM()->itemE;
    return list ? static_cast<int>(list->size()) : 0;
}

void ShopEquip::buildRow(eng::TableViewCell* cell, int idx) {
    ListCell::addFrame(cell, "itm.050.png", {320, 70});
    if (listMode == kModeLog) {
        if (idx < 0 || static_cast<size_t>(idx) >= logList.size()) return;
        const QVLog& log = *logList[static_cast<size_t>(idx)];
        // The log holds the level before the attempt: at level 4 a success shows +5 and a failure
        // +4.
        const int shown = log.succeeded() ? log.l + 1 : log.l;
        ShopArt::add(cell, framedIcon(log.i, shown, true, 28, 1), {90, 70}, 5);
        ShopArt::put(cell, QV::MakeLabel(log.n, 28, {180, 105}, kBlue, 0), 1);
        ShopArt::put(cell,
                     log.succeeded() ? QV::MakeLabel("強化に成功しました！！", 30, {180, 70}, kGrey, 0)
                                     : QV::MakeLabel("強化に失敗しました...", 30, {180, 70}, kLightGrey, 0),
                     1);
        ShopArt::put(cell, QV::MakeLabel(QV::toTimeString(log.t) + "前", 26, {595, 25}, kLightGrey, 2), 1);
        return;
    }
    const QVItemE* piece = pieceAt(idx);
    // The row keeps its bare frame when the index no longer matches a piece.
    if (!piece) return;
    if (piece->s > 0)
        if (eng::Ptr<eng::Sprite> worn = ShopArt::picture("ite.002.png")) {
            worn->setAnchorPoint({1, 0.5f});
            ShopArt::add(cell, worn, {622, 110}, 5);
        }
    ShopArt::add(cell, framedIcon(piece->i, piece->l, piece->l > 0, 20, 0.8f), {90, 70}, 5);
    ShopArt::put(cell, QV::MakeLabel(piece->n, 32, {180, 80}, kGrey, 0), 1);
    const struct {
        int ability;
        float x;
    } badges[] = {{piece->ma, 385}, {piece->a, 535}};
    // A piece can show two badges, one or none: an empty name means there is no badge for that
    // ability, and its place stays free.
    for (const auto& b : badges) {
        const std::string name = QVItemE::skillBadge(piece->et, b.ability);
        if (!name.empty()) ShopArt::add(cell, eng::Sprite::create(name), {b.x, 30}, 5);
    }
}

void ShopEquip::tapRow(int idx) {
    MainScene* hub = getHub();
    if (busy()) return;
    if (listMode == kModeLog) {
        // The table on show may still be the equipment one while the log loads, so a row index
        // need not exist in logList.
        if (idx < 0 || static_cast<size_t>(idx) >= logList.size()) return;
        Navigator::open(ScreenId::OtherLayer,
                        OtherLayerArgs{.otherId = logList[static_cast<size_t>(idx)]->x,
                                       .searchId = {},
                                       .ownProfile = false},
                        {.sound = "SE009.caf"});
        return;
    }
    QVItemE* piece = pieceAt(idx);
    if (!piece) return;
    QVSM::playEffect("SE008.caf");
    // A worn piece cannot be enhanced; the tap shows a message instead of opening the screen.
    if (piece->s > 0) {
        QVHttp::error(hub, QV::formatCs(kMsgWornFormat, kSpeaker));
        return;
    }
    // Passing this screen along lets the enhancement reload the list when its reply arrives.
    ShopEnhan::open(hub, this, piece);
}

void ShopEquip::goZptShop() {
    if (busy()) return;
    Navigator::open(ScreenId::ZptLayer, false);
}
