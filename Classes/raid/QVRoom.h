// A raid room as the server describes it (lobby rows, the creation's and the room's replies, the
// battle and the guild war's battle rooms). Texts are the record's own copies.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVRoom : public eng::Ref {
  public:
    // A new record from a room object; null when the value is missing, null or no object.
    static eng::Ptr<QVRoom> make(const eng::JsonValue& object);

    // A guild-war battle room: the object carried "bx".
    bool isGuildWar() const { return bx.has_value(); }
    bool isLocked() const { return p == 1; }
    // The base's position name of a guild-war room ("gc").
    const char* positionText() const;

    int x = 0;                     // room id (a number, or a decimal text)
    int s = 0;                     // state: 0 preparing, 1 recruiting, 2 to 4 later
    int pm = 0;                    // member slots
    int pc = 0;                    // participants
    std::vector<bool> slots;       // "s1" ... "s<pm>": a slot is taken when its value is not 0
    int c = 0;                     // room item mark: 1 item 501, 2 item 502
    int p = 0;                     // 1: locked with a PIN
    int ex = 0;                    // enemy picture id (the defending beast's in a guild-war room)
    std::string en;                // enemy name
    int et = 0;                    // enemy type
    int el = 0;                    // enemy level
    int es = 0;                    // enemy hit points at the start
    int ep = 0;                    // experience reward
    int er = 0;                    // money reward
    int ux = 0;                    // owner's user id
    std::string un;                // owner's name
    bool ow = false;               // the viewing player owns the room
    std::optional<std::string> bx; // guild-war marker; its text when it was one
    int a = 0;                     // guild war: defender's type
    int gc = 0;                    // guild war: base position
    int bhp = 0, ahp = 0, pts = 0; // guild war: kept, read by no raid screen
    std::string gn;                // guild war: the base's guild
};
