// The player's guild (or another guild shown on its page) as a guild object of a reply carries
// it. Every field takes its default (0 or "") when its key is missing.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGuild : public eng::Ref {
  public:
    static constexpr int kTagSlots = 3;

    // Null when the value is not an object.
    static eng::Ptr<QVGuild> create(const eng::JsonValue& obj);
    // Fills the record from a guild object; nothing for a value that is not an object.
    void init(const eng::JsonValue& obj);

    int x = 0;                      // guild id
    int i = 0;                      // second id, kept and not shown
    std::string n;                  // name
    int l = 0;                      // level
    int mm = 0;                     // member capacity
    int m = 0;                      // members
    std::array<int, kTagSlots> t{}; // public tag keys; 0 an empty slot
    std::string p;                  // profile text
    int ox = 0;                     // owner's player id
    std::string on;                 // owner's name
    int pw = 0;                     // the requesting player's power (QVGuildMenu::kMaster ...)
    int64_t pm = 0;                 // guild funds in qv; a number or a numeric text, beyond 32 bits too
    int64_t pe = 0;                 // the second guild total of the investment screen (money, 64-bit)
    int q = 0;                      // armoury capacity in pieces
};
