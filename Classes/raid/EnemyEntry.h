// The raid room: a hub screen. Until its own screen is built it holds what its openers hand it
// (the room id, the guild-war mark, the room and its participants) and shows the room's enemy.
#pragma once
#include <optional>
#include <string>

#include "eng/Json.h"
#include "raid/QVRoom.h"
#include "hub/QVMainLayers.h"

class EnemyEntry : public QVMainLayers {
  public:
    static constexpr const char* kTitle = "討伐部屋";

    // The room of `roomId`; -1 for the current beast's own room.
    static eng::Ptr<EnemyEntry> create(int roomId = -1);
    // The same room shown as the guild-war battle room (id 81).
    static eng::Ptr<EnemyEntry> createGuildWarRoom();

    int getRoomId() const { return roomId_; }
    // A copy of the lobby row's "bx": the lobby's list may be released while the room shows.
    void setGuildWarMark(std::optional<std::string> mark) { guildWarMark_ = std::move(mark); }
    const std::optional<std::string>& guildWarMark() const { return guildWarMark_; }
    // The room record of a reply's "rom" (null when the object is missing); its id follows it.
    void setRoom(const eng::JsonValue& room);
    // The number of places of a non-empty "act" array; an empty or missing one keeps the last.
    void setActs(const eng::JsonValue& acts);
    QVRoom* room() const { return room_.get(); }
    int actCount() const { return actCount_; }

    void onEnter() override;
    const char* kindName() const override { return "EnemyEntry"; }

  private:
    bool init() override;
    int roomId_ = -1;
    std::optional<std::string> guildWarMark_;
    eng::Ptr<QVRoom> room_;
    int actCount_ = 0;
    bool built_ = false;
};
