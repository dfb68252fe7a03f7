// One bid of a lot's bid log.
#pragma once
#include <cstdint>
#include <string>

#include "core/QVItemD.h"

class QVAuctLog : public QVItemD {
  public:
    static eng::Ptr<QVAuctLog> create(const eng::JsonValue& bid); // null for a non-object

    int bi = 0;     // bidder
    std::string un; // bidder's name
    int64_t bm = 0; // amount, thousands
    int ago = 0;    // "t": seconds since the bid
};
