// The dungeon list: a hub screen (id 20) that asks the server for the dungeons each time it is
// shown and lists them, guild dungeons included; a tap on a row opens its detail, from which the
// current beast departs.
#pragma once
#include <vector>

#include "dungeon/QVDung.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"

class QVReply;

class DungLayer : public QVMainLayers {
  public:
    static constexpr int kTableTag = 3;
    static constexpr int kTutorialTag = 295;

    static eng::Ptr<DungLayer> create();

    // Fills the list and the table from a "dun" array; a missing or empty array shows nothing.
    void setDung(const eng::JsonValue& dun);
    const std::vector<eng::Ptr<QVDung>>& dungs() const { return dungs_; }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "DungLayer"; }

  private:
    DungLayer();
    // The list request; false, and nothing sent, while the hub is busy.
    bool goList();
    bool compRequest(QVReply& reply);
    void openDetail(int idx);

    std::vector<eng::Ptr<QVDung>> dungs_;
};
