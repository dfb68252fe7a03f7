// The detail of one piece in the guild armoury, over the hub, with the take-out button.
#pragma once
#include "core/QVItemD.h"
#include "eng/Scene.h"

class GuildEquip;

class EquipDetail : public eng::Layer {
  public:
    static constexpr int kMaxHeld = 120; // pieces of equipment a player may hold
    static constexpr const char* kMsgTooMany = "\n\n装備アイテムは %d 個以上\n所持することができません。";
    static constexpr const char* kMsgAskOut = "\n\n『%s』\nを取り出しますか？";

    static eng::Ptr<EquipDetail> create(GuildEquip* armoury, QVItemD* piece);

    eng::WeakPtr<GuildEquip> armoury;
    eng::Ptr<QVItemD> piece; // held: a refreshed armoury list cannot free it under the detail

    // The number on a piece's attack or defence badge: for equipment (kind 4) the ceiling of
    // v (el rate + 1) - 0.09 with rate g / 100 + 0.2 (0.1 more above level 10), in single
    // precision; 0 for any other kind.
    static int displayValue(int kind, int v, int el, int g);

    void setItemD();
    void checkEquipOut();
    void goEquipOut();
    void goBack();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "EquipDetail"; }

  private:
    EquipDetail() = default;
};
