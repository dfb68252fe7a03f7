// Base of every item record: kind, id, sort grade, new flag and favourite.
#pragma once

#include "eng/Json.h"
#include "eng/Ref.h"

class QVItemNode : public eng::Ref {
  public:
    // Kinds of item.
    static constexpr int kCollection = 1;
    static constexpr int kSpecial = 2;
    static constexpr int kTransform = 3;
    static constexpr int kEquipment = 4;

    // Holding limits that the shops, the market and the auction enforce.
    static constexpr int kMaxStack = 99;          // of one item of kind 1 or 2
    static constexpr int kMaxTransformStack = 10; // of one item of kind 3
    static constexpr int kMaxEquipment = 120;     // pieces of equipment

    // Reads "t", "i", "g" and "fa" (default 0); the new flag is not touched.
    void setNode(const eng::JsonValue& obj);

    int t = 0;          // kind: 1 collection, 2 special, 3 transformation, 4 equipment
    int i = 0;          // item id within its kind
    int g = 0;          // grade, a sort key
    bool isNew = false; // inserted by a change since the last login
    int fa = 0;         // 1 when the player marked it as a favourite
};
