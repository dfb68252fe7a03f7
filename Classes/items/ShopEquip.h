// The enhancement entry: the player's equipment (a piece opens the enhancement screen) or, by the
// tab button, the enhancement log of recent attempts (a row opens that player's profile), and a
// button to the premium-points shop. Opened from the shop top.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "items/QVLog.h"

class QVReply;
class QVItemE;

class ShopEquip : public QVMainLayers {
  public:
    static constexpr int kModeEquip = 1;
    static constexpr int kModeLog = 2;
    static constexpr int kTabTag = 30;
    static constexpr int kHeadingTag = 40;
    static constexpr int kTableTag = 50;
    static constexpr int kEmptyTag = 60;
    static constexpr const char* kSpeaker = "碧鬼槌使いの赤鬼";
    static constexpr const char* kMsgWornFormat = "%s\n\n「装備中の装備アイテムは\n強化できんぞ...」";
    static constexpr const char* kMsgEmpty = "アイテムを持っていません。";
    static eng::Ptr<ShopEquip> create();

    int listMode = kModeEquip;
    std::vector<eng::Ptr<QVLog>> logList;

    void changeListEquip();
    void changeListLog();
    void setLog(const eng::JsonValue& lst);
    void goZptShop();
    // The equipment table again, when it shows (after an enhancement).
    void reloadEquip();

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ShopEquip"; }

  private:
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
    int rowCount() const;
    ShopEquip();
    bool compRequest(QVReply& reply);
    void setTab(const char* tab, const char* heading, void (ShopEquip::*go)());
    void makeTable(float tallHeight, float height);
    bool busy() const;
};
