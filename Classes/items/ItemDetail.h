// The item detail: a full-screen layer above the hub (depth 120), opened from a tab of the item
// box. It asks the server for the item's detail record, shows it and offers the actions that fit
// the item's kind and flags: equip or take off, favourite, wardrobe in and out, give, list on the
// market or the auction, sell and use. Every action ends in the reply's goFinish, which refreshes
// the tab and either keeps the detail with the new count or closes it.
#pragma once
#include <memory>
#include <string>

#include "core/QVItemD.h"
#include "core/QVItemNode.h"
#include "eng/LabelTTF.h"
#include "eng/Scene.h"
#include "items/ItemActionRules.h"

class ItemChild;
class MainScene;
class QVReply;

class ItemDetail : public eng::Layer {
  public:
    static constexpr int kMenuTag = 21;
    static constexpr int kDialogDepth = 10; // the count and price dialogs, on the detail
    static constexpr int kPresentationDepth = 285;

    static constexpr const char* kMsgChooser =
        "出品先を選択してください。\nオークションに出品するには\n「オークションの槌」が1個必要です。";
    static constexpr const char* kMsgSellEquip = "\n売却合計\n%sqv\n\n売却してよろしいですか？";
    static constexpr const char* kMsgUseOne = "\n「%s」を\n使用します。\n\nよろしいですか？";

    // The detail of `record` (a QVItem of kinds 1 to 3 or a QVItemE) opened by the tab `list`.
    static eng::Ptr<ItemDetail> create(ItemChild* list, QVItemNode* record);

    // --- display ---
    // The action menu of kinds 1 to 3 (tag 21); also the dialogs' way back.
    void setItemMenuD();
    // The market-or-auction chooser in place of the menu.
    void checkMarket(eng::Node* = nullptr);
    void goBack(eng::Node* = nullptr);
    // After every action reply: refreshes the tab; keeps the detail of a held item of kinds 1 to 3
    // with its new count, closes it otherwise.
    void goFinish();

    // --- actions: the buttons' guards ---
    void showSend(eng::Node* = nullptr);
    void showSell(eng::Node* = nullptr);
    void checkUse(eng::Node* = nullptr);
    void goEquip(eng::Node* = nullptr);
    void goFavorite(int kind);
    void goCostume(eng::Node* = nullptr);
    void showMarket(eng::Node* = nullptr);
    void showAuction(eng::Node* = nullptr);

    // --- actions: the requests, called by the confirmations and dialogs ---
    // Each returns whether the request went out; a refused one (the hub busy, the hammer gone)
    // changes nothing, so the dialog that asked stays and can be answered again.
    bool goMarket(int price, int count);
    bool goAuction(int minimum);
    bool goSend(int receiver, int count);
    bool goSell(int count);
    void goSellEquip() { goSell(1); }
    bool goUse(int count);
    void goUseOne() { goUse(1); }
    bool goUseNum(int count) { return goUse(count); }

    MainScene* hub() const { return hub_.get(); }
    QVItemNode* listRecord() const { return record_.get(); }
    QVItemD* detailRecord() const { return detail_.get(); }
    // The kind of the item shown.
    int kind() const { return kind_; }
    // The guard's view of the item, the player and the hub now.
    ItemActionRules::Context context() const;

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "ItemDetail"; }

  private:
    // What an action reply needs to change the player's data and the box, also once the detail
    // has gone: fixed when the request is sent.
    struct Applied {
        int useType = 0;
        eng::WeakPtr<ItemChild> list;
        eng::WeakPtr<MainScene> hub;
        std::shared_ptr<eng::Ptr<QVItemNode>> record; // the list record the reply leaves
    };

    ItemDetail() = default;
    void setItemD();
    void setItemE();
    void setRare(int rarity);
    // The back button (it closes the detail), on `parent`.
    void addBack(eng::Node* parent);
    void addNameAndStars(const std::string& name, int rarity);
    // The favourite toggle as the list record stands.
    void addFavorite(eng::Node* parent, int depth);
    // Runs the guard of `action`: the click sound and any refusal. True when the action may go on.
    bool passes(ItemActionRules::Action action);
    void startAction(ItemActionRules::Action action);
    // Posts one request of the detail with the standard frame; the reply goes to compRequest.
    // `changesServer`: the reply's data reaches the player and the box also after the detail has gone.
    bool post(const char* path, std::string fields, bool changesServer = true);
    bool compRequest(QVReply& reply);
    bool compData(QVReply& reply);
    // What an action reply changes in the player's data and the box; nothing drawn.
    static void applyAction(QVReply& reply, const Applied& to);
    // The sounds, messages and menu of an action reply, once applyAction has run; false for a
    // code no request of the detail knows.
    bool compAction(QVReply& reply);
    void compUse(QVReply& reply);
    void compEquip();
    void compFavorite(QVReply& reply);
    void compCostume(QVReply& reply);
    // A dialog on the hub, and a sound.
    void effect(const char* sound);
    void close();
    void removeMenu();
    // Adds a count or price dialog on the detail in place of the menu.
    void openDialog(const eng::Ptr<eng::Node>& dialog);

    eng::WeakPtr<MainScene> hub_;
    eng::WeakPtr<ItemChild> list_;
    eng::Ptr<QVItemNode> record_; // held: a reply may drop it from the data manager's list
    eng::Ptr<QVItemD> detail_;
    eng::WeakPtr<eng::LabelTTF> countLabel_;
    int kind_ = 0;
    std::shared_ptr<eng::Ptr<QVItemNode>> applied_; // the record the action request out leaves
};
