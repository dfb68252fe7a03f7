// What the raid room (ScreenId::RaidRoom, ScreenId::GvgRoom) is opened with: a lobby row's room,
// or the room a reply has just made or joined.
#pragma once
#include <optional>
#include <string>

#include "eng/Json.h"

struct RaidRoomArgs {
    int roomId = 0;                          // 0: the current beast's own room
    std::optional<std::string> guildWarMark; // the lobby row's "bx": the guild-war battle room
    // A reply with the room ("rom") and its participants ("act"), read while the room is built;
    // without them the room asks.
    eng::JsonValue reply;
};
