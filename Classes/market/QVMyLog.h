// One buyer of an own market listing: the player and the pieces bought.
#pragma once
#include "core/QVOther.h"

class QVMyLog : public QVOther {
  public:
    static eng::Ptr<QVMyLog> create(const eng::JsonValue& obj);
    int c = 0; // pieces bought
};
