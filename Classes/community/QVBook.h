// One species of the picture book's list.
#pragma once
#include "eng/Json.h"
#include "eng/Ref.h"

class QVBook : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVBook> make(const eng::JsonValue& obj);
    bool isFound() const { return i != 0; }

    int n = 0; // number in the book
    int i = 0; // picture id; 0 while not found
    int c = 0; // class, 1 to 9
};
