/*
 * Builds the artwork and trade tables for shop screens from item data. goodsTable() wires a list
 * of goods to goodsRow() for drawing and to the caller's callback for taps, and goodsRow()
 * assembles its parts through add() and put(). Those two skip null children, so a missing picture
 * leaves a gap in a row instead of stopping it.
 */
#include "shared/ShopArt.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/RarityStars.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "widgets/EventBadge.h"

eng::Ptr<eng::Sprite> ShopArt::picture(const std::string& name) {
    // "itm.050.png" is looked up as a sheet frame, "res/010.1.png" as a file.
    return name.find('/') != std::string::npos ? eng::Sprite::create(name)
                                               : eng::Sprite::createWithSpriteFrameName(name);
}

eng::Ptr<eng::Sprite> ShopArt::shopPicture(int shopId, const char* suffix) {
    // Shop 7 with suffix "c" asks for "shp/7c.png" and falls back to "shp/0c.png", so the suffix
    // is kept in both cases.
    const std::string own = QV::formatCd("shp/%d", shopId) + suffix + ".png";
    if (eng::AssetCatalog::getInstance().hasPicture(own)) return eng::Sprite::create(own);
    return eng::Sprite::create(std::string("shp/0") + suffix + ".png");
}

eng::Ptr<eng::Sprite> ShopArt::newMark(const char* frame, float fade) {
    eng::Ptr<eng::Sprite> mark = picture(frame);
    if (!mark) return nullptr;
    EventBadge::pulse(mark.get(), fade);
    return mark;
}

void ShopArt::add(eng::Node* parent, const eng::Ptr<eng::Node>& child, eng::Vec2 at, int depth, int tag) {
    if (!parent || !child) return;
    child->setPosition(at);
    // A negative tag means none was given, and the child is added without one.
    if (tag >= 0)
        parent->addChild(child.get(), depth, tag);
    else
        parent->addChild(child.get(), depth);
}

void ShopArt::put(eng::Node* parent, const eng::Ptr<eng::Node>& child, int depth, int tag) {
    if (!parent || !child) return;
    if (tag >= 0)
        parent->addChild(child.get(), depth, tag);
    else
        parent->addChild(child.get(), depth);
}

void ShopArt::goodsRow(eng::Node* cell, const QVItemD& item, eng::Color3B text, bool raisedCost) {
    if (!cell) return;
    ListCell::addFrame(cell, kGoodsFrame, {320, 75});
    add(cell, QV::spriteItem(&item), {90, 75}, 5);
    // The item's kind picks the badge file: kind 2 gives "res/010.2.png".
    add(cell, eng::Sprite::create(QV::formatCd("res/010.%d.png", item.t)), {55, 125}, 6);
    put(cell, QV::MakeLabel(item.n, 34, {165, 70}, text, 0), 1);
    const std::string cost = "費用 " + QV::toMoney(item.m) + "qv";
    put(cell,
        raisedCost ? QV::MakeLabelD(cost, 26, {610, 30}, text, 2)
                   : QV::MakeLabel(cost, 26, {610, 30}, text, 2),
        1);
    RarityStars::add(cell, item.r, {595, 115}, 8, false);
}

eng::Ptr<ListTable> ShopArt::goodsTable(eng::Node* screen, const std::vector<eng::Ptr<QVItemD>>& goods,
                                        eng::Color3B text, OpenGoods open, const ListTable::Place& place,
                                        bool raisedCost) {
    // The callbacks read `goods` after this call returns, so the list must outlive the table. The
    // row builder dereferences each entry, so none may be null.
    ListTable::Rows rows = ListTable::over(
        goods, {640, 150},
        [text, raisedCost](eng::TableViewCell* cell, const eng::Ptr<QVItemD>& item, int) {
            goodsRow(cell, *item, text, raisedCost);
        },
        [open = std::move(open)](const eng::Ptr<QVItemD>& item, int) {
            // With no callback given, a tap does nothing.
            if (open) open(item);
        });
    // The same frame name that goodsRow() gives its background, so the held state applies to that
    // picture.
    rows.pressedFrame = kGoodsFrame;
    return ListTable::show(screen, std::move(rows), place);
}

ListTable::Place ShopArt::shopGoodsPlace(int tag) {
    // The view is 780 high on tall screens and 604 on others; with rows of 150 that shows about
    // five or four at a time.
    return {.viewSize = {640, QVDM::sharedDM()->isTall ? 780.0f : 604.0f},
            .position = {0, 105},
            .depth = 3,
            .tag = tag};
}
