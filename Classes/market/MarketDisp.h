// The offers of one item on the market (layer id 53): the item's name, rarity and details, and
// a table of the players' offers with unit price, pieces left (equipment: the enhancement value)
// and seller. A touched offer opens the buy pop-up.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "eng/Json.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "market/QVDisp.h"

class QVReply;

struct MarketDispArgs {
    int kind = 0;
    int id = 0;
};

class MarketDisp : public QVMainLayers {
  public:
    static constexpr int kTableTag = 3;
    static constexpr float kRowWidth = 640;
    static constexpr float kRowHeight = 110;

    static eng::Ptr<MarketDisp> create(const MarketDispArgs& args);

    void goBack(eng::Node* = nullptr);
    void setItem(const eng::JsonValue& item);
    void setDisp(const eng::JsonValue& offers);

    int kind() const { return kind_; }
    QVItemD* item() const { return item_.get(); }
    const std::vector<eng::Ptr<QVDisp>>& offers() const { return offers_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MarketDisp"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVDisp& d);
    void tapRow(const eng::Ptr<QVDisp>& entry);
    MarketDisp();
    bool compRequest(QVReply& reply);
    // The rows' frame: the equipment market has its own.
    const char* rowFrame() const;

    int kind_ = 0;
    int id_ = 0;
    eng::Ptr<QVItemD> item_;
    std::vector<eng::Ptr<QVDisp>> offers_;
};
