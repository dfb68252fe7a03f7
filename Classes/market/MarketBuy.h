// The buy pop-up of one market offer: the count (equipment: one piece), the checks of money,
// stock and holding limits, the confirmation and the purchase.
#pragma once
#include <cstdint>
#include <string>

#include "core/QVItemNode.h"
#include "eng/Scene.h"
#include "market/QVDisp.h"

class CounterObject;
class MarketDisp;
class QVReply;
class SpriteMenuAtlas;

class MarketBuy : public eng::Layer {
  public:
    static constexpr int kMaxEquipment = QVItemNode::kMaxEquipment;
    static constexpr int kMaxTransform = QVItemNode::kMaxTransformStack;
    static constexpr int kMaxStack = QVItemNode::kMaxStack;
    static constexpr const char* kMsgMoney = "\n\n所持金が不足しています。\n購入できませんでした。";
    static constexpr const char* kMsgNoCount = "\n\n購入個数を指定してください。";
    static constexpr const char* kMsgEquipmentFull =
        "\n\n装備アイテムは %d 個以上\n所持することができません。";
    static constexpr const char* kMsgStock =
        "\n指定した購入個数が\n在庫数を超えています。\n再度購入個数を指定してください。";
    static constexpr const char* kMsgTransformFull =
        "\n\n変化アイテムは %d 個以上\n所持することができません。";
    static constexpr const char* kMsgStackFull = "\n\nアイテムは %d 個以上\n所持することができません。";
    static constexpr const char* kMsgSoldOut = "\n\n購入に失敗しました...\n在庫数が不足しています。";

    // What the checks before a purchase look at.
    struct Check {
        int kind = 0;
        bool counted = true; // kinds 1 to 3 pick a count
        int count = 1;
        int64_t price = 0;
        int stock = 0;
        double money = 0;
        int held = 0;          // held pieces of the item (kinds 1 to 3)
        int equipmentHeld = 0; // pieces in the equipment list
    };
    // The first refusal's message, or empty when the purchase may go on.
    static std::string refusal(const Check& check);
    static std::string question(int count, double money, double total);
    // The attack or defence of an offered piece: base v, growth g (hundredths), enhancement l.
    static int enhancedValue(int v, int g, int l);

    static eng::Ptr<MarketBuy> create(MarketDisp* disp, const eng::Ptr<QVDisp>& offer);

    void setStart();
    void checkBuy(eng::Node* = nullptr);
    void goBuy();
    void goBack(eng::Node* = nullptr);

    CounterObject* counter() const { return counter_.get(); }
    SpriteMenuAtlas* buyButton() const { return buyButton_.get(); }

    bool onTouchBegan(eng::Touch&) override { return true; }
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MarketBuy"; }

  private:
    MarketBuy() = default;
    // What a purchase reply did, to the player's data, the offers of `disp` and the hub's
    // received or sold-out dialog; also once the pop-up has closed.
    static void applyPurchase(QVReply& reply, MarketDisp* disp);
    bool compRequest(QVReply& reply);
    int count() const;

    eng::WeakPtr<MarketDisp> disp_;
    eng::Ptr<QVDisp> offer_;
    eng::WeakPtr<CounterObject> counter_;
    eng::WeakPtr<SpriteMenuAtlas> buyButton_;
};
