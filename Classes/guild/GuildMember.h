// The guild's members and applicants in four tabs (all, members, apprentices, applicants). A row
// opens the player's profile; the master and administrators open the power popup from a row's
// power badge.
#pragma once
#include <vector>

#include "core/SpriteMenuAtlas.h"
#include "guild/QVGuildLayers.h"
#include "guild/QVGuildMemb.h"

class QVReply;

class GuildMember : public QVGuildLayers {
  public:
    static constexpr int kAll = 0;
    static constexpr int kMembers = 1;
    static constexpr int kApprentices = 2;
    static constexpr int kApplicants = 3;
    static constexpr int kNoTab = 4;
    using List = std::vector<eng::Ptr<QVGuildMemb>>;

    static eng::Ptr<GuildMember> create();

    int tab = kNoTab;
    List members;

    // Clears the list and adds one row per element; missing elements are skipped.
    void setMemb(const eng::JsonValue& array);
    // Nothing for a value that is not an array; otherwise setMemb and the shown tab again.
    void refreshMemb(const eng::JsonValue& array);
    void goMembA();
    void goMembM();
    void goMembB();
    void goMembR();
    // Slides a page in as the guild screen does.
    void changeLayer(eng::Node* page);

    // The hub, so that its pages and popups reach it through this screen.
    eng::Node* getParent() const override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildMember"; }

  private:
    GuildMember() = default;
    bool compRequest(QVReply& reply);
    void showTab(int which);
    void goTab(int which);

    std::vector<eng::Ptr<SpriteMenuAtlas>> buttons_;
};
