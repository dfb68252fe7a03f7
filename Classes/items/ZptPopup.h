// The point packs sold through the phone's store, over the premium-points shop. A pack asks for
// confirmation and hands its product id to the hub's store purchase.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "items/QVPurch.h"
#include "widgets/SendOncePopup.h"

class MainScene;
class QVReply;

class ZptPopup : public SendOncePopup {
  public:
    static constexpr int kTableTag = 10;
    static constexpr int kInfoTag = 15;
    static constexpr const char* kPagePurchase = "/blog-entry-45.html";
    static eng::Ptr<ZptPopup> create();
    // Adds a new popup to `hub` at the detail depth.
    static eng::Ptr<ZptPopup> open(MainScene* hub);

    eng::WeakPtr<MainScene> hubScene;
    std::vector<eng::Ptr<QVPurch>> list;
    eng::Ptr<QVPurch> selected;

    void setList(const eng::JsonValue& lst);
    // Yes of the pack question: the store purchase of the selected pack.
    void goPurch();
    void goAgree();
    void onClose() override;
    void onExit() override;

    const char* kindName() const override { return "ZptPopup"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVPurch& pack);
    void tapRow(const eng::Ptr<QVPurch>& entry);
    ZptPopup() = default;
    std::optional<QVRequest> firstRequest() override;
    bool compFirst(QVReply& reply) override;
};
