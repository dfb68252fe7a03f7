// One tab of the guild trade shop: a table of goods rows, or a line saying there are none.
#pragma once
#include "eng/TableView.h"
#include "guild/GuildTrade.h"

class MainScene;

class GuildTlist : public eng::Layer {
  public:
    static constexpr const char* kMsgEmpty = "トレードできるアイテムは\n現在ありません。";

    // `list` may be missing: the tab then shows the empty line.
    static eng::Ptr<GuildTlist> create(MainScene* hub, const std::optional<GuildTrade::List>& list);

    eng::WeakPtr<MainScene> hubScene;

    void onFirstEnter() override;
    const char* kindName() const override { return "GuildTlist"; }

    // The goods of the tab, held (not copied): the shop's list may go while a popup shows one.
    GuildTrade::List goodsList;

  private:
    GuildTlist() = default;
    void tapRow(const eng::Ptr<QVItemD>& entry);
};
