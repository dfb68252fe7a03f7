// The present box: a hub screen (id 41) that lists the items sent to the player, each with its
// sender, and receives one present or all of them. A present that a player sent opens that
// player's profile.
#pragma once
#include <functional>
#include <vector>

#include "core/SpriteMenuDelegate.h"
#include "eng/Json.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "items/QVPresent.h"

class QVReply;
class SpriteMenuAtlas;

class PboxLayer : public QVMainLayers, public SpriteMenuDelegate {
  public:
    static constexpr int kTableTag = 3;
    static constexpr int kEmptyTag = 5;
    static constexpr int kRowButtonBase = 100; // a row's receive button is tagged row + 100
    static constexpr float kRowWidth = 640;
    static constexpr float kRowHeight = 140;
    static constexpr const char* kMsgEmpty = "プレゼントはありません。";
    static constexpr const char* kMsgOverLimit =
        "\nプレゼントのアイテムを\n受け取りますか？\n\n所持上限数を超えたアイテムは\n破棄されます。";
    static constexpr const char* kMsgAll =
        "\nプレゼントアイテムを\n一括で受け取りますか？\n\n所持上限数を超えたアイテムは\n破棄されます。";
    static constexpr const char* kMsgAllDone = "\n\nプレゼントのアイテムを\n受け取りました！";

    static eng::Ptr<PboxLayer> create();

    // Rebuilds the list from a reply's present array.
    void setPresent(const eng::JsonValue& array);
    // A row's receive button (tag row + 100).
    void menuSelected(SpriteMenuD* button, int tag) override;
    void goRecv();
    void checkAllRecv(eng::Node* = nullptr);
    void goAllRecv();
    // Whether receiving `present` now would pass its holding limit (never for equipment).
    static bool passesLimit(const QVPresent& present);

    const std::vector<eng::Ptr<QVPresent>>& presents() const { return presents_; }
    int selectedRow() const { return selected_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "PboxLayer"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVPresent& p, int idx);
    void tapRow(const eng::Ptr<QVPresent>& entry);
    PboxLayer();
    void post(const char* path, std::string fields);
    bool compRequest(QVReply& reply);

    std::vector<eng::Ptr<QVPresent>> presents_;
    eng::WeakPtr<SpriteMenuAtlas> allButton_;
    int selected_ = -1;
};
