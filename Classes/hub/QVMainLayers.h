// Base of every hub screen: the hub (MainScene) shows one at a time below its header and switches
// them by sliding. A screen gives its layer id and title when it is made (or sets them in its
// init); the hub sets the hub pointer before the screen enters the stage.
#pragma once
#include <string>
#include <string_view>

#include "core/QVHttp.h"
#include "eng/Ref.h"
#include "eng/Scene.h"

class MainScene;

class QVMainLayers : public eng::Layer {
  public:
    // Layer ids. The hub's buttons and several screens test the id of the screen showing; a
    // button does nothing while its own screen shows. Ids are shared by related screens.
    static constexpr int kNoId = 0;            // screens that set none
    static constexpr int kHomeId = 1;          // home
    static constexpr int kDungId = 20;         // dungeon list; away screen in a raid or the arena
    static constexpr int kDungWaitId = 21;     // exploration wait
    static constexpr int kEnemyId = 29;        // raid hub, raid room, arena lobby; away while exploring
    static constexpr int kEnemyListId = 30;    // raid list
    static constexpr int kBossId = 31;         // brawl raids
    static constexpr int kItemId = 40;         // item box
    static constexpr int kPboxId = 41;         // present box
    static constexpr int kMissionId = 42;      // missions
    static constexpr int kInnId = 45;          // inn
    static constexpr int kShopId = 50;         // shop top
    static constexpr int kShopSubId = 51;      // trade shop, enhancement, premium-points shop
    static constexpr int kMarketId = 53;       // market screens
    static constexpr int kAuctionId = 54;      // auction screens
    static constexpr int kPvpId = 60;          // arena my-page and shop
    static constexpr int kGuildId = 70;        // guild
    static constexpr int kGvgId = 80;          // guild war
    static constexpr int kGvgDefenseId = 81;   // guild-war defence and battle room
    static constexpr int kMypageId = 90;       // my-page
    static constexpr int kVisitedId = 91;      // away screen in states 0, 4, 5 and unknown ones
    static constexpr int kFriendId = 92;       // friends
    static constexpr int kBookId = 93;         // picture book
    static constexpr int kVisitedAwayId = 100; // away screen in state 6

    QVMainLayers() = default;

    int getLayerID() const { return layerId_; }
    void setLayerID(int id) { layerId_ = id; }
    const std::string& getTitle() const { return title_; }
    void setTitle(std::string_view title) { title_ = title; }

    // The hub that shows this screen; null before it is set and once the hub is gone.
    MainScene* getHub() const { return hub_.get(); }
    void setHub(MainScene* hub);

    const char* kindName() const override { return "QVMainLayers"; }

  protected:
    QVMainLayers(int id, std::string_view title) : layerId_(id), title_(title) {}
    // Sends `request` on the hub (on the screen without one); its reply belongs to this screen:
    // once the screen has left, the reply changes nothing.
    bool sendForScreen(QVRequest request, QVHttp::ReplyHandler onReply);

  private:
    int layerId_ = kNoId;
    std::string title_;
    eng::WeakPtr<MainScene> hub_;
};
