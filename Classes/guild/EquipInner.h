// The armoury's deposit popup: the player's own equipment, from which one piece is deposited.
// Opening it sorts the player's equipment list in place, worn pieces first.
#pragma once
#include "core/PopupView.h"
#include "core/QVItemE.h"
#include "eng/TableView.h"

class GuildEquip;

class EquipInner : public PopupView {
  public:
    static constexpr const char* kMsgNone = "装備アイテムを\n持っていません。";
    static constexpr const char* kMsgWorn = "\n\n装備中のアイテムは\n預け入れできません。";
    static constexpr const char* kMsgFavourite =
        "\n\n『お気に入り』設定中の\nアイテムは\n預け入れできません。";
    static constexpr const char* kMsgAskIn = "\n\n『%s』\nを預け入れますか？";

    static eng::Ptr<EquipInner> create(GuildEquip* armoury);

    eng::WeakPtr<GuildEquip> armoury;
    eng::Ptr<QVItemE> chosenPiece;

    void setEquip();
    // The deposit confirmation's yes: deposits the chosen piece and closes.
    void goEquipOut();

    void onOpened() override;
    void onClose() override;
    const char* kindName() const override { return "EquipInner"; }

  private:
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
    int rowCount() const;
    EquipInner() : PopupView({.title = "装備アイテム", .height = 700}) {}
    QVItemE* pieceAt(int idx) const;
};
