// Pictures named by the server or a table may be missing from the sheets: such a picture is
// skipped, never added as an empty node.
#pragma once
#include <string_view>

#include "eng/Sprite.h"

// The sheet picture `frame` at `at` on `parent` (depth, tag), or null when the picture or the
// parent is missing (nothing added then).
eng::Ptr<eng::Sprite> placePicture(eng::Node* parent, std::string_view frame, eng::Vec2 at, int depth = 0,
                                   int tag = eng::kInvalidTag);
