// One entry of the guild news; missing keys give 0 or "".
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGuildInfo : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVGuildInfo> create(const eng::JsonValue& obj);

    int t = 0;     // seconds since the event
    int tp = 0;    // kind of event: picks the icon
    std::string i; // the news text
};
