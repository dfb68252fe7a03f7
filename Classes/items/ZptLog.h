// The player's past point purchases; its first row leads to the help page for purchases that did
// not arrive. Only the shop top's goZptLog opens it.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "items/QVLog.h"
#include "widgets/SendOncePopup.h"

class MainScene;

class ZptLog : public SendOncePopup {
  public:
    static constexpr int kTableTag = 10;
    static constexpr const char* kPageHelp = "/blog-entry-86.html";
    static constexpr const char* kHelpText = "購入したZptが\n反映されない場合はこちら";
    static eng::Ptr<ZptLog> create();
    static eng::Ptr<ZptLog> open(MainScene* hub);

    eng::WeakPtr<MainScene> hubScene;
    std::vector<eng::Ptr<QVLog>> list;

    void setList(const eng::JsonValue& lst);
    void onClose() override;
    void onExit() override;

    const char* kindName() const override { return "ZptLog"; }

  private:
    ZptLog() = default;
    std::optional<QVRequest> firstRequest() override;
    bool compFirst(QVReply& reply) override;
    // One more row than entries: the help row first.
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
};
