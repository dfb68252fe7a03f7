// A log row, in two forms: an enhancement attempt (who, which piece at which level, the result
// and how long ago) or a point purchase of the history (two texts: when, and what).
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVLog : public eng::Ref {
  public:
    // The enhancement form; null when the value is not an object.
    static eng::Ptr<QVLog> create(const eng::JsonValue& obj);
    // The purchase-history form: "t" and "l" as texts.
    static eng::Ptr<QVLog> createHistory(const eng::JsonValue& obj);
    bool succeeded() const { return r == 1; }
    int x = 0;         // player who enhanced
    std::string n;     // that player's name
    int i = 0;         // equipment item id
    int l = 0;         // level before the attempt
    int r = 0;         // 1 success
    int t = 0;         // seconds since the attempt
    std::string tText; // history: when
    std::string lText; // history: what
};
