// The raid room: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class EnemyEntry : public QVMainLayers {
  public:
    // The room of `roomId`; -1 for the current beast's own room.
    static eng::Ptr<EnemyEntry> create(int roomId = -1);
    // The same room shown as the guild-war battle room (id 81).
    static eng::Ptr<EnemyEntry> createGuildWarRoom();
    int getRoomId() const { return roomId_; }
    const char* kindName() const override { return "EnemyEntry"; }

  private:
    bool init() override;
    int roomId_ = -1;
};
