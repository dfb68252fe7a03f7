// The invitation the server hands out: the viewer's friend-search id and the text to share.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVInvite : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVInvite> make(const eng::JsonValue& obj);

    int l = 0;     // kept, not shown
    std::string k; // friend-search id
    std::string i; // invitation text, shared unchanged
};
