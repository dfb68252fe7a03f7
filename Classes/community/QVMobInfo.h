// The details of one species of the picture book, and the texts and gauge pictures they show as.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVMobInfo : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVMobInfo> make(const eng::JsonValue& obj);

    int i = 0;               // picture id
    std::string n;           // name
    int c = 0;               // class
    int t = 0;               // type: the halo colour
    int s = 0, a = 0, d = 0; // the three rates shown as gauges
    std::string f;           // description
};

// Class letter: 1 "F" up to 9 "SS+"; any other class "?".
std::string getMclass(int c);
// Sheet frame of a rate gauge: "bok.101.png" up to 1, "bok.(100 + value).png" to 20, then "bok.121.png".
std::string getMstatus(int value);
