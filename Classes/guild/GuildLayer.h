// The guild screen (hub layer 70): the frame of every guild sub-screen. A player without a guild
// gets the search and founding screen; a player with one gets a horizontal strip of menu cells
// by power at the bottom, above which the chosen sub-screen slides in. It owns the player's guild
// record, which every reply carrying a guild object refreshes, rebuilding the menu.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "eng/TableView.h"
#include "guild/QVGuild.h"
#include "guild/QVGuildMenu.h"
#include "hub/QVMainLayers.h"

class QVGuildLayers;

class GuildLayer : public QVMainLayers {
  public:
    static constexpr const char* kSheet = "gldx/100.plist";
    static constexpr const char* kPublicRaidKey = "QV_AUTH_GUILD_EMY";
    static constexpr int kStartMode = -1;
    static constexpr int kStripTag = 101; // also its depth
    static constexpr int kStripBackgroundDepth = 100;
    static constexpr int kTouchPriority = -111;
    static constexpr int kStripPriority = -112;
    static constexpr float kCellSize = 180;
    static constexpr const char* kMsgPublicRaidOff = "\nギルドメンバー公開討伐\nを解除しました。\n";
    static constexpr const char* kMsgPublicRaidOn =
        "ギルドメンバー公開討伐\nを有効にしました！\n\n公開討伐はギルドメンバーが\n公開したもののみ表示されま"
        "す。\n"
        "討伐画面の『公開討伐』タブでも\n切替えることができます。";

    static eng::Ptr<GuildLayer> create();

    // Before entry the start mode: kStartMode, or QVGuildMenu::kWar for the war top first.
    int menuId = kStartMode;
    eng::Ptr<QVGuild> guild;
    std::vector<eng::Ptr<QVGuildMenu>> menuList;
    bool multiTouch = false;

    // A new record from a guild object, the menu rebuilt by its "pw" (and "ev") and the strip
    // reloaded; a value that is not an object changes nothing.
    void setGuild(const eng::JsonValue& obj);
    // Shows a sub-screen: the one shown slides out, `sub` slides in.
    void changeLayer(const eng::Ptr<QVGuildLayers>& sub);
    // The public-tag popup on the hub.
    void showEditTag();
    // The menu's action for an id (what a tap on its cell does after its guards).
    void openMenu(int id);
    // The public-raid switch, which no menu lists.
    void goPublicRaid();

    // The hub, so that sub-screens and their popups reach it through this screen.
    eng::Node* getParent() const override;

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "GuildLayer"; }

  private:
    GuildLayer();
    void buildCell(eng::TableViewCell* cell, const QVGuildMenu& entry);
    void tapCell(const QVGuildMenu& entry);

    eng::Ptr<eng::TableView> strip_;
};
