// What the game logic decided for one request: the HTTP status, the fixture outcome and the
// variables that fill it.
#pragma once
#include <string>

#include "Fixtures.h"

namespace qvdev {

struct GameReply {
    int status = 200;
    std::string outcome;
    Fixtures::Vars vars;
};

} // namespace qvdev
