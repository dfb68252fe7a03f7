// Pictures and motions the shop screens share: a picture by name (a sheet frame unless the name
// holds a folder), the pulsing "new" mark and the shop pictures that fall
// back to shop 0.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ListCell.h"
#include "core/QVItemD.h"
#include "eng/Sprite.h"
#include "widgets/ListTable.h"

class ShopArt {
  public:
    // A sheet frame, or a picture file when the name holds a '/'; null when it does not exist.
    static eng::Ptr<eng::Sprite> picture(const std::string& name);
    // The picture "shp/%d.png" ("shp/%dc.png" with suffix "c") of a shop, shop 0's when it is missing.
    static eng::Ptr<eng::Sprite> shopPicture(int shopId, const char* suffix = "");
    // The pulsing mark `frame`, fading in over `fade` seconds.
    static eng::Ptr<eng::Sprite> newMark(const char* frame, float fade);
    // Added at `at`, `depth` when not null.
    static void add(eng::Node* parent, const eng::Ptr<eng::Node>& child, eng::Vec2 at, int depth,
                    int tag = -1);
    // Added where it stands (a label placed by its maker).
    static void put(eng::Node* parent, const eng::Ptr<eng::Node>& child, int depth, int tag = -1);
    // A trade row (640 x 150) of `item`: the frame kGoodsFrame (ListCell::kFrameTag), the item's
    // picture, its kind badge, name, cost and rarity stars, the texts in `text`. The shops raise the
    // cost 2 points (`raisedCost`); the guild's trade list does not.
    static constexpr const char* kGoodsFrame = "itm.050.png";
    static void goodsRow(eng::Node* cell, const QVItemD& item, eng::Color3B text, bool raisedCost = true);
    // The trade table of `goods` (which the screen keeps while it shows) on `screen` at `place`:
    // goods rows that light while held and hand a tapped row's goods to `open`.
    using OpenGoods = std::function<void(const eng::Ptr<QVItemD>& goods)>;
    static eng::Ptr<ListTable> goodsTable(eng::Node* screen, const std::vector<eng::Ptr<QVItemD>>& goods,
                                          eng::Color3B text, OpenGoods open, const ListTable::Place& place,
                                          bool raisedCost = true);
    // Where the shops stand their trade table under `tag`: below the header, down to the menu.
    static ListTable::Place shopGoodsPlace(int tag);
};
