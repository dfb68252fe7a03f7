// One mission of the mission list: a goal set by the server with the player's progress; the item
// part names the reward (kind "rt", id "ri").
#pragma once
#include <string>

#include "core/QVItem.h"

class QVMission : public QVItem {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVMission> make(const eng::JsonValue& obj);
    // Progress reached the target (a target of 0 counts as reached).
    bool isAchieved() const { return p >= cc; }
    bool isReceived() const { return cp == 1; }

    int mi = 0;        // mission id
    std::string title; // "t" (the item part already names its kind t)
    std::string unmet; // "i": the text while not achieved
    int tp = 0;        // 0 normal mission, else an event mission and its badge
    int ev = 0;        // 1: the pulsing highlight badge
    int cc = 0;        // target count
    int p = 0;         // progress
    int cp = 0;        // 1: the reward was received
};

// The list order, a strict weak ordering: open rewards before received ones, then achieved before
// not, then the higher "ev", then the lower mission id.
bool compareMission(const QVMission* a, const QVMission* b);
