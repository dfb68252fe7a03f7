// The exploration wait: a hub screen (id 21) while the current beast explores. It shows the
// dungeon and counts the remaining time down once a second, asks the server on every 61st tick
// and for the result when the time has run out, shows the exploration log and lets the player use
// an hourglass (items 50 and 51) or, holding none, open the premium-points shop. The result opens
// above the hub when the server says the exploration has ended.
//
// Created empty from the hub's dungeon button, it asks the server as it enters and builds itself
// from the first answer; created by a departure it is built before it enters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/DungWaitArgs.h"
#include "core/QVTutorialShortcut.h"
#include "dungeon/DungCountdown.h"
#include "dungeon/QVDlog.h"
#include "eng/Json.h"
#include "eng/LabelTTF.h"
#include "eng/TableViewCell.h"
#include "hub/QVAwayCountdown.h"
#include "hub/QVMainLayers.h"

class QVReply;

class DungWait : public QVMainLayers, public QVAwayCountdown, public QVTutorialShortcut {
  public:
    static constexpr int kLogPanelTag = 30;
    static constexpr int kSandPanelTag = 31;
    static constexpr int kSandT1Tag = 50; // the hourglass buttons, tagged by item id
    static constexpr int kSandT2Tag = 51;
    static constexpr int kSandT1Item = 50;       // 時の砂時計
    static constexpr int kSandT2Item = 51;       // 時空の砂時計
    static constexpr float kTickInterval = 1.0f; // seconds

    static constexpr const char* kMsgUseSandT1 = "\n\n時の砂時計を使用しますか？";
    static constexpr const char* kMsgUseSandT2 = "\n\n時空の砂時計を使用しますか？";
    static constexpr const char* kMsgNoSandT1 = "\n時の砂時計を持っていません。\nZptショップで\n入手すること"
                                                "ができます。\n\nZptショップを表示しますか？";
    static constexpr const char* kMsgNoSandT2 = "\n時空の砂時計を持っていません。\nZptショップで\n入手するこ"
                                                "とができます。\n\nZptショップを表示しますか？";

    // Without a dungeon it asks once it shows.
    static eng::Ptr<DungWait> create();
    // Built from a reply's dungeon and log.
    static eng::Ptr<DungWait> create(const DungWaitArgs& reply);

    // --- the return to the foreground ---
    // Seconds left; below 0 until the screen has a dungeon object.
    int remainingSeconds() const override { return countdown_.remaining(); }
    void setRemainingSeconds(int seconds) override { countdown_.setRemaining(seconds); }

    // --- filling (also by the departures and the guild dungeons) ---
    // Builds the screen from a dungeon object and starts the one-second tick; a value that is no
    // object does nothing. On a screen already built it only takes the remaining time.
    void setDung(const eng::JsonValue& dun);
    // Rebuilds the log from a "dog" array; anything else does nothing.
    void setDlog(const eng::JsonValue& dog);
    // At tutorial steps 3 and 4, unless the hub already shows it: step 4 and the tutorial script.
    void setTutorial();

    // --- requests ---
    // The result request ("pi" of the current slot's last departure, "is" the hourglass used when
    // not 0). False, and nothing sent, while the hub is busy.
    bool goSend(int is);
    // The tutorial's hourglass request, "is=1&tuto=true" without "pi"; sent once the hub is free.
    void goSandT1tuto() override;

    // --- the tick and the buttons ---
    void checkTime();
    void checkSandT1(eng::Node* = nullptr) { checkSandT(kSandT1Item); }
    void checkSandT2(eng::Node* = nullptr) { checkSandT(kSandT2Item); }
    void goSandT1() { goSandT(1); }
    void goSandT2() { goSandT(2); }
    // Switches the hub to the premium-points shop.
    void goZptShop();
    void showSandT(eng::Node* = nullptr);
    void showDlog(eng::Node* = nullptr);

    // The text of a log plist row; "" beyond the loaded rows or with none loaded.
    std::string_view getLogtext(int row) const;

    // --- state, for the hub and tests ---
    bool isBuilt() const { return built_; }
    bool isTicking() const { return isScheduled(kTickKey); }
    bool isFinished() const { return finished_; }
    bool hourglassFlag() const { return sandFlag_; }
    int minuteCounter() const { return countdown_.minuteCounter(); }
    size_t logSize() const { return log_.size(); }
    eng::LabelTTF* countdownLabel() const { return countdownLabel_.get(); }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "DungWait"; }

  private:
    static constexpr const char* kTickKey = "checkTime";
    static constexpr const char* kFirstAskKey = "firstAsk";
    static constexpr const char* kTutorialAskKey = "tutorialAsk";

    DungWait();
    // The node requests, overlays and dialogs go on: the hub, or this screen without one.
    eng::Node* hubNode() const;
    bool hubBusy() const;
    // False, and nothing sent, while the hub is busy.
    bool post(std::string fields);
    bool compRequest(QVReply& reply);
    void compWait(QVReply& reply);
    void compBack(QVReply& reply);
    void checkSandT(int item);
    void goSandT(int is);
    void refreshCounts();
    void loadLogTexts(int set);
    void startTick();
    void buildLogRow(eng::TableViewCell* cell, const QVDlog& line) const;

    DungCountdown countdown_;
    bool built_ = false;
    bool finished_ = false;
    bool sandFlag_ = false;
    std::vector<eng::Ptr<QVDlog>> log_;
    std::vector<std::string> texts_;
    bool hasTexts_ = false;
    eng::Ptr<eng::LabelTTF> countdownLabel_;
    eng::Ptr<eng::LabelTTF> countLabels_[2];
};
