// The hot-spring inn (hub screen 45): the rooms where the beasts outside the party stay, one
// guest a room. The player swaps a party beast with a selected guest (through the beast picker)
// or rents one more room for 6,000 Zpt, which comes with a new beast.
#pragma once
#include <string>
#include <vector>

#include "core/QVMob.h"
#include "core/ZptUpdateDelegate.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "shared/BeastRowMark.h"
#include "shared/MlistView.h"
#include "shared/MlistViewDelegate.h"
#include "widgets/ListTable.h"

class QVReply;

class InnLayer : public QVMainLayers, public ZptUpdateDelegate, public MlistViewDelegate {
  public:
    static constexpr const char* kTitle = "隠れ里の温泉宿";
    static constexpr const char* kEnteredKey = "InnEntered"; // the guide's inn talk was shown
    static constexpr const char* kBackground = "inn/b001.png";
    static constexpr int kRentPrice = 6000;   // Zpt
    static constexpr int kFirstGuestSlot = 4; // row r holds the beast of slot r + 4
    static constexpr int kPartyInReply = 3;   // "mob" lists the party first
    static constexpr int kTalkPreset = 150;
    static constexpr int kMaxRows = 999; // a larger "ms" is taken as this
    static constexpr int kTableDepth = 3;
    // A row's frame and icon holder, and the selection dot in the holder.
    static constexpr int kFrameTag = BeastRowMark::kFrameTag;
    static constexpr int kHolderTag = BeastRowMark::kHolderTag;
    static constexpr int kDotTag = BeastRowMark::kDotTag;

    static constexpr const char* kMsgSwapped = "\n\n\n幻獣の入れ替えが完了しました！";
    static constexpr const char* kMsgSwapFailed = "\n\n\n幻獣の入れ替えに失敗しました。";
    static constexpr const char* kMsgRent =
        "\n\n6,000Zptを使用して\n温泉宿を一部屋借りて\n幻獣を休ませますか？";
    static constexpr const char* kMsgNoZpt =
        "\nZptが不足しています。\n\nZpt購入画面にてZptを\n購入することができます。";
    static constexpr const char* kMsgNoRoom = "\n\nこれ以上、温泉宿の部屋を\n借りることができません。";
    static constexpr const char* kMsgBusyBeast = "\nホーム画面の幻獣が\nダンジョン探索、幻獣討伐、\n闘技場に"
                                                 "参加している場合、\n入れ替えることはできません。";
    static constexpr const char* kMsgFirstRoom1 =
        "\n\n温泉宿を一部屋借りると\n一匹の「さなぎ」がすでに\nくつろいでいました。";
    static constexpr const char* kMsgFirstRoom2 = "\nつぶらな瞳でこちらを見ています。\nどうやらぽんすけさんと"
                                                  "\n仲良くしたいようです。\n\n連れて行きますか？";
    static constexpr const char* kMsgNewFriend =
        "\n\nおめでとうございます！\n\n新たな「さなぎ」と\nお友達になりました。";
    static constexpr const char* kPickerTitle = "どの幻獣と入れ替えますか？";

    enum class Row { Guest, ToRent, Closed };

    static eng::Ptr<InnLayer> create();

    // The rental request (refused locally without the points or a room).
    void buySlot();
    // The swap of the party beast of `fromSlot` (-1: the current beast) with the selected room.
    void mobSwap(int fromSlot);
    // The swap button: opens the beast picker.
    void mobSwap_c(eng::Node*);
    void goHome(eng::Node*);
    void onViewAction() override;
    void setList();
    // Shows the next queued message; the last OK drops the queue.
    void multipleAlertView();

    Row rowKind(int row) const;
    int rowCount() const { return rows_; }
    int guestCount() const { return static_cast<int>(guests_.size()); }
    int selectedRow() const { return selected_; }
    const std::vector<eng::Ptr<QVMob>>& guests() const { return guests_; }
    eng::TableView* table() const { return table_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "InnLayer"; }

  private:
    InnLayer() : QVMainLayers(kInnId, kTitle) {}
    // Posts to `path` with the small overlay on the hub; false when the hub is busy or missing.
    bool send(const char* path, std::string fields);
    bool compRequest(QVReply& reply);
    eng::Node* dialogHost();
    void buildRow(eng::TableViewCell* cell, int idx) const;
    // Only the room to rent shows a press: its frame lights up from its grey.
    void pressRow(eng::TableViewCell* cell, bool pressed) const;
    void tapRow(eng::TableViewCell* cell, int row);

    std::vector<eng::Ptr<QVMob>> guests_;
    int rows_ = 0;
    int selected_ = -1;
    std::vector<std::string> messages_;
    size_t messageAt_ = 0;
    eng::WeakPtr<MlistView> picker_;
    eng::Ptr<ListTable> table_;
};
