// An item of kind 1 to 3 with the number of pieces held.
#pragma once

#include "core/QVItemNode.h"

class QVItem : public QVItemNode {
  public:
    // A new record from "t", "i", "g", "c", "fa"; null when the value is not an object.
    static eng::Ptr<QVItem> make(const eng::JsonValue& obj);

    void set(const eng::JsonValue& obj);

    int c = 0; // pieces held
};
