// The raid lobby: the hub screen (id 30) opened from the raid hub's raids button. One request
// brings the public rooms, a second room list and the raid templates; three tabs switch between
// the two room lists and open the template list. A tap on a room opens that raid room.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "raid/QVEMake.h"
#include "raid/QVRoom.h"

class EnemyRoom;
class QVReply;
class SpriteMenu;

class EnemyLayer : public QVMainLayers {
  public:
    static constexpr int kTableTag = 50;
    static constexpr int kLeavingTableTag = 51;
    static constexpr int kTabDepth = 100;
    // The remembered tab.
    static constexpr int kNoTab = 0, kRoomTab = 1, kFriendTab = 2, kMakeTab = 3;

    static eng::Ptr<EnemyLayer> create();

    // Rebuild a list from the reply's array; a missing or empty array keeps the list as it was.
    void setRoom(const eng::JsonValue& rom);
    void setFriend(const eng::JsonValue& act);
    void setEmake(const eng::JsonValue& emy);

    // The tabs; each does nothing while the hub is busy.
    void goRoom(eng::Node* = nullptr);
    void goFriend(eng::Node* = nullptr);
    void goMake(eng::Node* = nullptr);
    // Swaps the shown table for `table` with a card turn.
    void changeLayer(EnemyRoom* table);

    int tab() const { return tab_; }
    const std::vector<eng::Ptr<QVRoom>>& rooms() const { return rooms_; }
    const std::vector<eng::Ptr<QVRoom>>& friends() const { return friends_; }
    const std::vector<eng::Ptr<QVEMake>>& templates() const { return templates_; }
    SpriteMenu* tabButton(int tab) const;

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "EnemyLayer"; }

  private:
    EnemyLayer();
    bool compRequest(QVReply& reply);
    // Marks `tab` (1 or 2) as the selected one: its button disabled, the other two enabled.
    void selectTab(int tab);
    // A room-list tab: refused while the hub is busy or the tab already shows.
    void showTab(int tab, const std::vector<eng::Ptr<QVRoom>>& list);
    static void readRooms(const eng::JsonValue& array, std::vector<eng::Ptr<QVRoom>>& into);

    int tab_ = kNoTab;
    eng::Ptr<SpriteMenu> tabs_[3]; // rooms, second list, templates
    std::vector<eng::Ptr<QVRoom>> rooms_;
    std::vector<eng::Ptr<QVRoom>> friends_;
    std::vector<eng::Ptr<QVEMake>> templates_;
};
