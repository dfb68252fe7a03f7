// The public-tag chooser: a popup listing the tags of "plist/gtag.plist"; a guild carries up to
// three, and each tap on a tag adds or removes it at once.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/PopupView.h"
#include "eng/TableView.h"

class GuildLayer;
class MainScene;
class QVReply;

class GuildEditTAG : public PopupView {
  public:
    static constexpr const char* kTagFile = "plist/gtag.plist";
    static constexpr int kTablePriority = -131;

    struct Tag {
        int key = 0;
        std::string value;
    };

    static eng::Ptr<GuildEditTAG> create();

    eng::WeakPtr<MainScene> hubScene;
    eng::WeakPtr<GuildLayer> guildScreen;
    std::vector<Tag> tagList;

    // The tag text sent when `key` is tapped with the guild's three slots: the slots' keys in
    // order, the tapped one removed or put into the first free slot; nothing when three other
    // tags are already chosen.
    static std::optional<std::string> tagText(const std::array<int, 3>& slots, int key);
    void setTagList();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    void onClose() override;
    const char* kindName() const override { return "GuildEditTAG"; }

  private:
    void buildRow(eng::TableViewCell* cell, const Tag& tag);
    void tapRow(const Tag& entry);
    GuildEditTAG() : PopupView({.title = "公開タグ設定", .height = 700}) {}
    bool compRequest(QVReply& reply);
};
