// One entry of a package list from the version check: the package's version code and the
// address of its zip file.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVUrl : public eng::Ref {
  public:
    // From "v" (default 0) and "p" (default empty). A value that is no object gives the defaults,
    // so that a broken entry fails as a package instead of being skipped.
    static eng::Ptr<QVUrl> make(const eng::JsonValue& obj);

    int v = 0;     // the version code stored once this package is applied
    std::string p; // download address of the zip
};
