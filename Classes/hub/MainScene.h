// The hub: the scene every road of the game returns to. An overlay (the scene's child tagged 100)
// carries the header with the title label, the five-button bottom bar, the menu and money buttons
// and the raid-coin icon; below it the scene holds one hub screen (QVMainLayers, tag 50) at a
// time, switched in by sliding. The hub owns the busy flag that every screen sets while its
// request is out, the lock of the point purchase, the once-a-second raid-coin count, the coin
// refresh after a return to the foreground, and the hub side of the point purchase.
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/AlertView.h"
#include "core/QVHub.h"
#include "core/ScreenId.h"
#include "eng/LabelTTF.h"
#include "eng/Scene.h"
#include "hub/QVMainLayers.h"

namespace eng {
class JsonValue;
}
class QVReply;

class MainScene : public eng::Layer, public QVHub {
  public:
    static constexpr const char* kEventEntry = "EVENT_ENTRY";
    static constexpr const char* kHomeTitle = "ホーム";
    static constexpr const char* kBackground = "sys/003.png";

    // Children of the hub's scene (tag; the depth is the same).
    static constexpr int kBackgroundTag = 10; // depth 0
    static constexpr int kLayerTag = 50;
    static constexpr int kLeavingLayerTag = 49;
    // The money popup. Pickers that screens lay "over the hub at depth 89 with tag 89" go on the
    // overlay, never on the scene, so that the popup's toggle cannot take them for itself.
    static constexpr int kPopupTag = 89;
    static constexpr int kMenuTag = 90;
    // Children of the overlay (depth; tag where named).
    static constexpr int kDetailDepth = 120;     // detail screens, results, most popups
    static constexpr int kTutorialIconTag = 270; // also its depth
    static constexpr int kDialogDepth = AlertView::kDialogDepth;
    static constexpr int kTutorialDepth = 295;
    static constexpr int kCoinIconTag = 310;          // depth 2
    static constexpr int kResumeFailureDepth = 10000; // tagged kDialogDepth

    static constexpr int kTouchPriority = -161; // ahead of dialogs (-160)
    static constexpr int kButtonPriority = -120;
    static constexpr int kMaxCoinRetries = 5;         // refreshes refused by the system check
    static constexpr float kCoinRetryDelay = 0.5f;    // seconds
    static constexpr float kCoinCheckInterval = 1.0f; // seconds

    static constexpr const char* kMsgDayChanged = "\n\n日付が変わりました。\n一度タイトル画面へ戻ります。";
    static constexpr const char* kMsgResumeFailed = "\n\nアプリの復帰に失敗しました。\nタイトルへ戻ります。";
    static constexpr const char* kMsgReceiptNoReply = "\n接続エラーが発生しました。\n通信状況をご確認ください"
                                                      "。\n「OK」をタップすると\n再度接続を開始します。";
    static constexpr const char* kMsgReceiptRefused = "\n接続エラーが発生しました。\n通信状況をご確認ください"
                                                      "。\n\n「OK」をタップすると\n再度接続を開始します。";
    static constexpr const char* kMsgPurchaseThanks =
        "\nZpt購入処理が正常に\n完了しました！\n\nご購入していただき\n誠にありがとうございます！";
    static constexpr const char* kMsgPurchaseFailed = "\n\n購入に失敗しました。";

    // A new hub scene showing `layer`, or a new home screen when it is null. Sets the scene kind
    // of QVDM to the hub's. The caller may set the title text before the scene is shown.
    static eng::Ptr<eng::Scene> scene(const eng::Ptr<QVMainLayers>& layer);
    static eng::Ptr<eng::Scene> scene() { return scene(nullptr); }
    // The hub of the running scene (also during a transition into it), or null.
    static MainScene* current();
    // Posts "EVENT_ENTRY": an open raid room rebuilds its slot boards.
    static void postNotificationAll();
    // Back to the title; the OK callback of the hub's fatal dialogs.
    static void goTitle();
    // The hub music for the event kind of the last system block.
    static const char* hubMusic();

    void onEnter() override;
    void onFirstEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Shows the tap effect; claims (and so swallows) the touch only while locked.
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "MainScene"; }

    // --- screens ---
    eng::Node* hubNode() override { return this; }
    // The screen showing (the scene's child tagged 50) and its id; null and -1 when none. During
    // a switch they already give the incoming screen.
    QVMainLayers* getLayer() const override;
    int getLayerID() const override;
    // Slides `layer` in (direction 1 from the right, -1 from the left) and the screen showing out;
    // with setTitle the title label takes the screen's title. Null does nothing at all.
    void changeLayer(QVMainLayers* layer, int direction, bool setTitle);
    void changeLayerL(const eng::Ptr<QVMainLayers>& layer) { changeLayer(layer, 1, true); }
    void changeLayerL(const eng::Ptr<QVMainLayers>& layer, bool setTitle) { changeLayer(layer, 1, setTitle); }
    void changeLayerR(const eng::Ptr<QVMainLayers>& layer) { changeLayer(layer, -1, true); }
    // Cross-fades the background to another picture over 0.15 s; the same name does nothing.
    void changeBackground(std::string_view name);
    const std::string& backgroundName() const { return background_; }

    // --- header ---
    // The title label's text. Safe before the label exists (it starts with this text).
    void setTitleText(std::string_view text);
    const std::string& titleText() const { return title_; }
    // Null until the transition into the scene has finished.
    eng::LabelTTF* titleLabel() const { return titleLabel_.get(); }

    // --- bottom bar, menu and money popup (also called by other screens) ---
    void goHome();
    void goDung();
    void goEnemy();
    void goItem();
    void goShop();
    void showMenu();
    void hideMenu();
    void showPopup();
    void hidePopup();

    // --- guards ---
    bool isBusy() const override { return busy_; }
    void setBusy(bool busy) override { busy_ = busy; }
    // Locked: every touch but those of dialogs shown since is swallowed and the frame loop stops.
    void setLock(bool locked);
    bool isLocked() const { return locked_; }

    // --- tutorial hand ---
    // The pointing hand at `point` (overlay coordinates), jumping until removed.
    void showTutorialIcon(eng::Vec2 point) override;
    void hideTutorialIcon();

    void setPushInfo(std::string_view) override {} // push texts are not shown

    // --- raid coins ---
    // Takes "coin", "coin_uptime" and "coin_interval" of a reply object into QVDM (missing keys
    // keep their values; a value that is no object changes nothing), then redraws the icon.
    void setCoinIcon(const eng::JsonValue& object);
    void setCoinIcon();
    // The once-a-second count: runs a due interval switch, then adds the coins earned.
    void checkCoin();
    // Makes the pending interval current and picks the next switch.
    static void setCoinInterval();
    // Refreshes the coins from the server; waits while the hub is busy.
    void fetchCoin() override;
    // Opens the raid room of a chat link once a refresh has succeeded.
    void goEnemyEntry();
    void setPendingRoomId(int roomId) override { pendingRoomId_ = roomId; }
    int pendingRoomId() const { return pendingRoomId_; }
    int coinRetryCount() const { return coinRetries_; }
    // The new-day dialog, whose OK returns to the title.
    void goDayOut() override;

    // --- point purchase ---
    // Locks the hub, shows the overlay and asks the Java side to run the store purchase. False,
    // and nothing started, while the hub is busy or another purchase runs.
    bool startPurchase(std::string_view productId);
    void finishPurchaseSuccess(const std::string& receipt, const std::string& signature) override;
    void finishPurchaseFailed() override;
    void finishPurchaseFailedWithMessage() override;
    void setPurchaseFailureMessage(std::string message) override { failureMessage_ = std::move(message); }
    // Posts the oldest kept receipt; also the OK of the receipt's error dialogs (no limit).
    // Receipts that arrive while one is out wait their turn.
    void goPurchaseSuccess();

  protected:
    MainScene();

  private:
    bool init() override;
    void addBottomBar();
    void addHeaderButtons();
    // The bar's guard: true when the hub is busy or `ownId` is showing.
    bool refuses(std::initializer_list<int> ownIds) const;
    // Opens `screen` (the away screen when none) unless busy or one of `ownIds` shows.
    void openBarScreen(std::optional<ScreenId> screen, std::initializer_list<int> ownIds);
    void drawCoinIcon();
    // fetchCoin again in kCoinRetryDelay seconds.
    void fetchCoinLater();
    void compCoinRequest(QVReply& reply);
    void compRequest(QVReply& reply);
    void endPurchase(std::string_view message);
    eng::Node* hubScene() const { return scene_.get(); }

    eng::WeakPtr<eng::Scene> scene_;
    eng::Ptr<eng::LabelTTF> titleLabel_;
    std::string title_ = kHomeTitle;
    bool busy_ = false;
    bool locked_ = false;
    bool titled_ = false;
    bool receiptOut_ = false; // a receipt request is out (the front of receipts_)
    struct Receipt {
        std::string receipt, signature;
    };
    std::deque<Receipt> receipts_; // paid, not yet credited; oldest first
    std::string background_ = kBackground;
    int coinRetries_ = 0;
    int pendingRoomId_ = -1;
    std::string failureMessage_;
};
