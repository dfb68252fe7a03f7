// The brawl-raid boss list: the hub screen (id 31) that leads into the brawl raid. Entering asks
// the server for the brawl state. While no boss is out it lists the boss kinds with their progress
// towards the next appearance (a row opens the ranking of that boss's last appearance); while one
// is out it puts the brawl-raid screen on top of itself at once.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "eng/TableViewCell.h"
#include "hub/QVMainLayers.h"
#include "raid/QVBoss.h"

class BossLayer;
class QVReply;

class BossList : public QVMainLayers {
  public:
    static constexpr const char* kTitle = "乱闘討伐";
    static constexpr const char* kSheet = "bos/001.plist"; // the "bos." frames of every brawl screen
    static constexpr int kTableTag = 3;
    static constexpr int kBossLayerTag = 1;

    static eng::Ptr<BossList> create();

    // Rows from the reply array "lst"; nothing at all for a missing or empty array.
    void setList(const eng::JsonValue& lst);

    const std::vector<eng::Ptr<QVBoss>>& bosses() const { return bosses_; }
    BossLayer* bossLayer() const;

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BossList"; }

  private:
    BossList() : QVMainLayers(kBossId, kTitle) {}
    bool init() override;
    bool compRequest(QVReply& reply);
    static void drawRow(eng::TableViewCell* cell, const QVBoss& boss);
    void openRanking(const QVBoss& boss);
    // The appearance gauge of a row: the share of points gathered, tinted by how far it has come.
    static void addGauge(eng::Node* cell, const QVBoss& boss);
    static void addEventMark(eng::Node* cell);

    std::vector<eng::Ptr<QVBoss>> bosses_;
};
