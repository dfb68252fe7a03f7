// One guild list page of the search screen: a table of guild rows, or a line saying there are
// none. A row opens that guild's page.
#pragma once
#include "eng/TableView.h"
#include "guild/GuildPickup.h"

class GuildList : public eng::Layer {
  public:
    static constexpr const char* kMsgEmpty = "現在、該当するギルドは\nありません。";
    static constexpr int kTagHolderTag = 20;

    // An empty list shows the empty line.
    static eng::Ptr<GuildList> create(GuildPickup* pickup, const GuildPickup::List& list);

    eng::WeakPtr<GuildPickup> pickup;

    void onFirstEnter() override;
    const char* kindName() const override { return "GuildList"; }

  private:
    GuildList() = default;
    void buildRow(eng::TableViewCell* cell, const QVGlist& row);
    void tapRow(const eng::Ptr<QVGlist>& entry);
    // The rows it shows, held so that a list replaced by the search screen cannot free them here.
    GuildPickup::List list_;
};
