// One piece of equipment (kind 4). A worn piece names its wearer by the beast's order "tx".
#pragma once
#include <string>

#include "core/QVItemNode.h"

class QVItemE : public QVItemNode {
  public:
    static constexpr int kAttack = 1; // equipment type "et"
    static constexpr int kDefence = 2;

    // A new piece from "x", "i", "n", "r", "et", "l", "ma", "a", "s", "fa", "v", "mi"; kind 4,
    // grade 0, new flag clear. Null when the value is not an object.
    static eng::Ptr<QVItemE> make(const eng::JsonValue& obj);

    // Order "tx" of the beast wearing a piece of type et with worn value s: (s - et) / 2 + 1,
    // whole division (toward zero); 0 when s is 0 or below (not worn).
    static int wearerOf(int s, int et);
    int wearerTx() const { return wearerOf(s, et); }
    bool isWorn() const { return s != 0; }
    // The badge picture of ability `skill` on a piece of type `et`: "skb/a.N.png" (attack) or
    // "skb/d.N.png" (defence); empty for another type or a skill of 0 or less.
    static std::string skillBadge(int et, int skill);

    std::string n; // name
    int x = 0;     // serial; identifies the piece in changes; 0 is no piece
    int r = 1;     // rarity
    int et = 0;    // equipment type: 1 attack, 2 defence
    int l = 0;     // enhancement level
    int ma = 0;    // first ability; 0 none
    int a = 0;     // second ability; 0 none
    int s = 0;     // worn value; 0 not worn
    int v = 0;     // base attack or defence value
    int mi = 0;    // costume picture number
};
