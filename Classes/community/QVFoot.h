// One footprint left on the viewer's profile: the visitor's summary row and the kind.
#pragma once
#include "core/QVOther.h"

class QVFoot : public QVOther {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVFoot> make(const eng::JsonValue& obj);

    int tp = 0; // footprint kind, a key of the kinds file
};
