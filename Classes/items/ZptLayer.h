// The premium-points shop: the point balance in a bar with the point-pack button, the items on
// sale for points, and the purchase detail when a row is touched. In its event mode it lists only
// the running event's items. Opened from the shop top, the enhancement entry and the exploration
// wait.
#pragma once
#include <vector>

#include "core/ZptUpdateDelegate.h"
#include "eng/LabelTTF.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "items/QVZptItem.h"

class QVReply;

class ZptLayer : public QVMainLayers, public ZptUpdateDelegate {
  public:
    static constexpr int kTableTag = 3;
    static eng::Ptr<ZptLayer> create(bool eventOnly = false);

    bool eventOnly = false;
    std::vector<eng::Ptr<QVZptItem>> list;

    // Rebuilds the list (event items only in the event mode) and the table.
    void setList(const eng::JsonValue& lst);
    // The point-pack popup.
    void goPurch();
    void zptUpdateEvent() override;
    // The hub that switched it in, not the container that holds it.
    eng::Node* getParent() const override;

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ZptLayer"; }

  private:
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
    ZptLayer();
    bool compRequest(QVReply& reply);
    QVZptItem* itemAt(int idx) const;

    eng::Ptr<eng::LabelTTF> balance_;
    eng::Ptr<eng::TableView> table_;
};
