// One present of the present box: an item with its count and its sender.
#pragma once
#include <string>

#include "core/QVItem.h"

class QVPresent : public QVItem {
  public:
    // Senders 0 to 10 are the game's own (named by QV::getQVname); others are player ids.
    static constexpr int kLastSystemSender = 10;

    // From one element of the present list: "x" (a number written in decimal, a text as it is,
    // anything else empty), "ux", "un", "t", "i", "c". Null when the value is not an object.
    static eng::Ptr<QVPresent> make(const eng::JsonValue& obj);

    bool fromPlayer() const { return ux < 0 || ux > kLastSystemSender; }

    std::string x;  // present id, sent back to receive it
    int ux = 0;     // sender
    std::string un; // the sending player's name
};
