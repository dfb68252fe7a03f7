// An item as the server describes it in a reply: goods of a shop, a prize, an item just received,
// an item's detail, a market or auction entry. Every screen fills it with the one parse below.
// Of the base it reads the kind "t", the id "i" and the favourite "fa"; the base grade stays 0
// and the new flag clear.
#pragma once
#include <cstdint>
#include <string>

#include "core/QVItemNode.h"

class QVItemD : public QVItemNode {
  public:
    // A new record from the 21 keys of an item object, each with its default when missing
    // ("r" 1, other numbers 0, texts empty). Null when the value is not an object.
    static eng::Ptr<QVItemD> create(const eng::JsonValue& obj);

    // Option tags of a special item.
    bool isMultiUse() const { return ef.find("-mu") != std::string::npos; }
    bool isNotForMarket() const { return ef.find("-nom") != std::string::npos; }

    std::string n;  // name
    int64_t m = 0;  // money price or cost of the entry; money goes beyond 32 bits
    int c = 0;      // pieces the entry stands for
    int r = 1;      // rarity, 1 and up: the number of coloured stars of seven
    std::string f;  // description
    int st = 0;     // use kind of a special item; 0 cannot be used from the item box
    int sk = 0;     // carried along; no screen of the framework reads it
    int x = 0;      // serial (goods id) of the entry
    int growth = 0; // "g": equipment growth value (the base's sort grade stays 0)
    int el = 0;     // beast level needed to wear the equipment
    int et = 0;     // equipment type: 1 attack, 2 defence
    int v = 0;      // base attack or defence value
    int a1 = 0;     // first ability number; 0 none
    int a2 = 0;     // second ability number
    int mi = 0;     // costume picture number; 1 and up can go to the wardrobe
    int d = 0;      // place: 5 in the costume wardrobe, else in the item box
    std::string ef; // option tags: "-mu" several at once, "-nom" not for the market
    int exm = 0;    // listing rule: 0 market and auction, 1 market only, 2 auction only, 3 neither
};
