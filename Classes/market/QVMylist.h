// One of the player's own market listings.
#pragma once
#include <cstdint>
#include <string>

#include "core/QVItemNode.h"

class QVMylist : public QVItemNode {
  public:
    // From one listing object of kind `kind`; null when the value is not an object. The listing
    // id "x" is the server's text (a number or a missing key leaves 0). Equipment is always one
    // piece listed, and one left while "d" is 0.
    static eng::Ptr<QVMylist> create(const eng::JsonValue& obj, int kind);

    int x = 0;     // listing id
    std::string n; // name
    int64_t m = 0; // unit price
    int c = 0;     // pieces left
    int mc = 0;    // pieces listed
    int a2 = 0;    // added skill of an equipment piece
    int d = 0;
};
