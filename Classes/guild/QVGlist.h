// One row of a guild list on the search screen; missing keys give 0 or "".
#pragma once
#include <array>
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGlist : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVGlist> create(const eng::JsonValue& obj);
    // The members ring: the fill in percent, 0 to 100, and the colour's rarity step; both 0 for
    // a guild without a capacity.
    int fillPercent() const;
    int colourStep() const;

    int x = 0; // guild id
    int i = 0; // second id, kept and not shown
    std::string n;
    int mm = 0; // member capacity
    int m = 0;  // members
    std::array<int, 3> t{};
};
