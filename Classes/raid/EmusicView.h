// The raid-items popup ("討伐用アイテム"): opened by the raid room while its owner prepares it, it
// lists the items the server allows in the room and uses the one the player confirms. After each
// use it closes, and after a use that worked the hub shows the raid room afresh.
#pragma once
#include <memory>
#include <vector>

#include "core/PopupView.h"
#include "core/QVItemD.h"
#include "core/QVRequest.h"
#include "eng/Json.h"
#include "eng/TableViewCell.h"

class MainScene;
class QVReply;
class QVRequestClaim;

class EmusicView : public PopupView {
  public:
    static constexpr int kContentTag = PopupView::kContentTag; // the table or the empty label
    static constexpr const char* kTitle = "討伐用アイテム";
    static constexpr const char* kMsgEmpty = "現在、使用できるアイテムは\nありません。";
    static constexpr const char* kMsgConfirm = "\n\n「%s」\nを使用しますか？";
    static constexpr const char* kMsgFailed = "\n\nアイテムを使用\nできませんでした。";

    // A popup for the room `roomId`, whose requests and dialogs go on `hub`.
    static eng::Ptr<EmusicView> create(MainScene* hub, int roomId);

    // Fills the list from the reply's item array; a missing or empty one shows a label.
    void setMusic(const eng::JsonValue& list);
    // Uses the chosen item; nothing while the hub is busy or before a row was chosen.
    void goUse();
    void onClose() override;

    int chosenId() const { return chosenId_; }
    const std::vector<eng::Ptr<QVItemD>>& items() const { return items_; }

    void onExit() override;
    const char* kindName() const override { return "EmusicView"; }

  private:
    EmusicView() : PopupView({.title = kTitle, .height = 700}) {}
    void onOpened() override;
    void post(QVRequest request);
    bool compRequest(QVReply& reply);
    // What a use did, into the player's data and onto the raid room still shown, also after the close.
    static void applyUse(MainScene* hub, QVReply& reply);
    // After a use, worked or not: the list goes and the popup closes 0.2 s later.
    void endUse();
    static void drawRow(eng::TableViewCell* cell, const QVItemD& item);
    // Asks whether to use `item`.
    void askUse(const QVItemD& item);

    eng::WeakPtr<MainScene> hub_;
    std::vector<eng::Ptr<QVItemD>> items_;
    int chosenId_ = 0;
    int roomId_ = 0;
    std::shared_ptr<QVRequestClaim> claim_; // of this popup's own request
};
