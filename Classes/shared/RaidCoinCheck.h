// The raid-coin check that every action costing one raid coin passes before it sends anything:
// with a coin held, the confirmation (EcoinView) with the action's text, whose OK runs the
// action; with none, one refresh of the coins from the server per tap, then the offer of a held
// coin item (802, else 808), else the message that coins are handed out over time.
//
// A calling screen keeps one as a member and gives it its text, its own guard and its action;
// the check sends its own requests (the refresh and the item use) and answers them. Its wait flag
// keeps a double tap from starting a second check: set as the check starts, cleared 0.2 s after
// its popup or dialog shows and on every answer to its requests, failures included.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/AlertView.h"
#include "core/QVRequest.h"
#include "eng/Node.h"
#include "eng/Ref.h"

class QVReply;

class RaidCoinCheck {
  public:
    static constexpr int kCoinItem = 802;  // "討伐コイン"
    static constexpr int kCoinItemM = 808; // "討伐コイン(M)"
    static constexpr float kWaitSeconds = 0.2f;

    static constexpr const char* kMsgUseItem = "\n討伐コインが不足しています。\n\n「%s」\nを使用しますか？";
    static constexpr const char* kMsgNoCoin =
        "\n討伐コインが不足しています。\n\n討伐コインは10分毎に\n1枚ずつ配布されます。";
    static constexpr const char* kMsgUsed = "\n\n\nアイテムを使用しました。";
    static constexpr const char* kMsgUseFailed = "\n\nアイテムを使用\nできませんでした。";

    struct Caller {
        std::string text = {};             // the confirmation's text
        std::function<bool()> guard = {};  // the caller's own condition; empty: none
        std::function<void()> action = {}; // what the confirmation's OK runs
        bool refresh = true;               // false: never asks the server (the slot board)
        // The sound as the check starts (null: none, the raid result's re-order); with
        // soundOnConfirmOnly only on the way to the confirmation (the raid room).
        const char* startSound = "SE008.caf";
        bool soundOnConfirmOnly = false;
        // With a coin held, the caller's own step in place of the confirmation: a popup to show
        // (the PIN pad of a locked raid room; null shows nothing), or nullopt for the confirmation.
        std::function<std::optional<eng::Ptr<eng::Node>>()> confirmStep = {};
        // What an answered refresh runs: the caller's own check without refresh; empty: check(false).
        std::function<void()> recheck = {};
        // A refused item use is a reply the check does not know: the data-mismatch message of the
        // standard frame (the raid result's re-order), not the one that the item could not be used.
        bool useNgIsMismatch = false;
        // false: its requests leave the hub's busy flag alone and show no loading overlay (a screen
        // outside the hub).
        bool hubRequests = true;
        // The coin-item offer and the no-coin message go on the owner, not the host (the slot board's
        // offer goes on the raid room).
        bool offerOnOwner = false;
        // What the OK of a failure's dialog runs (no body, unreadable, another code); empty: only
        // closes. The raid room returns to the title there.
        std::function<void()> onFailureOk = {};
        // Where its popups and dialogs go on the host (the raid result: 500, tagged 290), the dialogs
        // answering the item use included.
        int depth = AlertView::kDialogDepth;
        int tag = -1;
        // After a coin item's use was accepted, and after a refresh of the coins was answered
        // (before the check runs again); empty: nothing.
        std::function<void()> onItemUsed = {};
        std::function<void()> onRefreshed = {};
    };

    // `owner` is the calling screen: the wait is scheduled on it, and a reply that arrives after
    // it has gone changes nothing. Its popups, dialogs and overlays go on `host` (the hub for
    // nearly every caller), or on the owner while no host is set.
    RaidCoinCheck(eng::Node* owner, Caller caller);
    RaidCoinCheck(const RaidCoinCheck&) = delete;
    RaidCoinCheck& operator=(const RaidCoinCheck&) = delete;

    void setHost(eng::Node* host) { host_ = host; }
    void setText(std::string text) { caller_.text = std::move(text); }

    // The action button's entry: the check with its one refresh allowed.
    void start() { check(true); }
    void check(bool refresh);
    // Uses a held coin item through the server (the offer's yes).
    void useCoinItem(int id);
    void setWaitFalse() { waiting_ = false; }

    bool isWaiting() const { return waiting_; }

  private:
    eng::Node* host() const;
    bool hubBusy() const;
    void playStartSound() const;
    // Shows `view` on `on` and clears the wait flag 0.2 s later.
    void show(eng::Ptr<eng::Node> view, eng::Node* on);
    void waitThenClear();
    // Sends the refresh or the item use on behalf of the owner; false when it was not sent.
    bool post(QVRequest request);
    // The answer to the refresh or the item use; false for a code that is not the check's.
    bool compRequest(QVReply& reply);

    eng::WeakPtr<eng::Node> owner_;
    eng::WeakPtr<eng::Node> host_;
    Caller caller_;
    std::string waitKey_; // one per check: a screen may carry two
    bool waiting_ = false;
};
