// The friends screen: a hub screen with three lists of players, the viewer's favourites, the fans
// and the block list, and an invite button. Favourites and fans come in one reply and are switched
// between without a request; the block list is fetched each time its tab is chosen.
#pragma once
#include <memory>
#include <vector>

#include "core/QVOther.h"
#include "hub/QVMainLayers.h"

class QVReply;

class FriendLayer : public QVMainLayers {
  public:
    enum Tab { kNone = 0, kFavo = 1, kFan = 2, kBlock = 3 };
    static constexpr int kFavoTabTag = 11;
    static constexpr int kFanTabTag = 12;
    static constexpr int kBlockTabTag = 13;
    static constexpr int kCountTag = 101; // also its depth
    static constexpr int kListTag = 50;
    static constexpr int kLeavingListTag = 49;

    static eng::Ptr<FriendLayer> create();

    void getFavoData();
    void getBlockData();
    void goFavo();
    void goFan();
    void goBlock();
    void goInve();
    // Slides the list showing out and a new list of `rows` in.
    void changeLayer(const std::vector<eng::Ptr<QVOther>>& rows);

    int tab() const { return tab_; }
    const std::vector<eng::Ptr<QVOther>>& favourites() const { return favo_; }
    const std::vector<eng::Ptr<QVOther>>& fans() const { return fans_; }
    const std::vector<eng::Ptr<QVOther>>& blocked() const { return block_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "FriendLayer"; }

  private:
    FriendLayer() : QVMainLayers(kFriendId, "フレンドリスト") {}
    bool send(const char* path);
    bool compRequest(QVReply& reply);
    void selectTab(int tag);
    bool hubBusy() const;

    int tab_ = kNone;
    std::vector<eng::Ptr<QVOther>> favo_, fans_, block_;
};
