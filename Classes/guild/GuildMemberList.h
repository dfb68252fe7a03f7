// One tab's page of the member screen: the filtered rows (the same records as the member
// screen's), or a line saying there are none.
#pragma once
#include "core/SpriteMenuDelegate.h"
#include "eng/TableView.h"
#include "guild/GuildMember.h"

class GuildMemberList : public eng::Layer, public SpriteMenuDelegate {
  public:
    static constexpr int kBadgeTagBase = 100;
    static constexpr int kBadgePriority = -110;
    static constexpr int kProfileTag = 120; // the member's profile, on the hub
    static constexpr const char* kMsgEmpty = "現在、該当する\nメンバーはいません。";

    static eng::Ptr<GuildMemberList> create(GuildMember* memberScreen, int tab);

    eng::WeakPtr<GuildMember> memberScreen;
    int tab = GuildMember::kAll;

    // The rows of `tab` from the member screen's list, in order, stopping at a missing entry.
    void setMemb();
    const GuildMember::List& rows() const { return rows_; }
    // The power badge's picture.
    static const char* badgeFor(int power);

    void menuSelected(SpriteMenuD* button, int tag) override;

    void onFirstEnter() override;
    const char* kindName() const override { return "GuildMemberList"; }

  private:
    GuildMemberList() = default;
    void buildRow(eng::TableViewCell* cell, const QVGuildMemb& row, int idx);
    void tapRow(const eng::Ptr<QVGuildMemb>& entry);
    GuildMember::List rows_;
};
