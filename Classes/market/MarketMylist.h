// The player's own market listings (layer id 53): one table of every kind's listings with price
// and pieces left; a touched listing opens it.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "market/QVMylist.h"

class QVReply;

class MarketMylist : public QVMainLayers {
  public:
    static constexpr int kTableTag = 3;
    static constexpr int kEmptyTag = 4;
    static constexpr const char* kMsgEmpty = "現在、出品しているアイテムは\nありません。";

    static eng::Ptr<MarketMylist> create();

    void setList(int kind, const eng::JsonValue& array);
    void setList();
    const std::vector<eng::Ptr<QVMylist>>& listings() const { return listings_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MarketMylist"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVMylist& l);
    void tapRow(const eng::Ptr<QVMylist>& entry);
    MarketMylist();
    bool compRequest(QVReply& reply);

    std::vector<eng::Ptr<QVMylist>> listings_;
};
