// What the guild-war battle room (ScreenId::GvgRoom) is opened with: the reply's room ("rom") and
// participants ("act"), read while the room is built; missing ones leave the room to ask.
#pragma once
#include "eng/Json.h"

struct RaidRoomArgs {
    eng::JsonValue room;
    eng::JsonValue acts;
};
