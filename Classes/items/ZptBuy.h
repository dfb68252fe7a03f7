// The purchase detail of the premium-points shop: the item over the hub with its price, held
// count and limit, and the buy button, which checks the balance and the holding limit and opens
// the count popup. The purchase reply updates the records, the shop's list and its balance.
#pragma once
#include <optional>
#include <string>

#include "eng/Scene.h"
#include "items/QVZptItem.h"

class MainScene;
class QVReply;
class ZptLayer;

class ZptBuy : public eng::Layer {
  public:
    static constexpr int kMaxHeld = 99;
    static constexpr const char* kMsgShortOfPoints =
        "\nZptが不足しています。\n\nZpt購入画面にてZptを\n購入することができます。";
    static constexpr const char* kMsgHoldingFull = "\nこれ以上このアイテムを\n購入することができません。";
    static constexpr const char* kMsgBought =
        "\n\n購入が完了しました！\nお買い上げ\n誠にありがとうございます！";
    static constexpr const char* kMsgClosed =
        "\n購入できませんでした。\n\n購入アイテムが締め切られた\n可能性があります。";
    static constexpr const char* kMsgOverLimit = "\n購入できませんでした。\n\n購入制限を超えています。";

    static eng::Ptr<ZptBuy> create();
    // Makes the detail of `item` for `shop` and adds it to `hub` at the detail depth.
    static eng::Ptr<ZptBuy> open(MainScene* hub, ZptLayer* shop, QVZptItem* item);

    eng::WeakPtr<MainScene> hubScene;
    eng::WeakPtr<ZptLayer> shopLayer;
    eng::Ptr<QVZptItem> item; // held: the shop's list is rebuilt under it

    // The buy button's refusal for `item` with `points` and `held` pieces, or none.
    static std::optional<std::string> refusal(const QVZptItem& item, int points, int held);
    // The held count of the item (kind 2).
    int held() const;

    // The buy button: the checks, then the count popup; nothing while the hub is busy.
    void getCount();
    // Posts the purchase of `count` pieces; nothing while the hub is busy.
    void goBuy(int count);
    void goBack();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "ZptBuy"; }

  private:
    ZptBuy() = default;
    bool compRequest(QVReply& reply);
    // A purchase's effects on the player's data, the points listener and `shop` while it shows;
    // also once the detail has gone.
    static void applyPurchase(QVReply& reply, ZptLayer* shop);
    void close();
};
