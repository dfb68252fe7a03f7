// What the exploration wait (ScreenId::DungWait) is opened with: the reply's dungeon ("dun") and
// log ("dog"), read while the screen is built; missing ones leave it to ask.
#pragma once
#include "eng/Json.h"

struct DungWaitArgs {
    eng::JsonValue dung;
    eng::JsonValue dlog;
};
