// The raid room: a hub screen showing one room's enemy and rewards, one slot board per place and
// one action button chosen by the room's status and the current beast's state. It joins, opens,
// cancels and starts the room; while the room is open and the player owns it or has a beast in
// it, it asks the server again every 10 seconds. With a guild-war mark, or the beast in a
// guild-war battle room, it is the guild-war battle room (id 81).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/QVRequestClaim.h"
#include "core/RaidRoomArgs.h"
#include "core/SpriteMenuDelegate.h"
#include "eng/Json.h"
#include "eng/Weak.h"
#include "hub/QVMainLayers.h"
#include "raid/ElockViewDelegate.h"
#include "raid/QVAct.h"
#include "raid/QVRoom.h"
#include "shared/MlistViewDelegate.h"
#include "shared/RaidCoinCheck.h"

class MlistView;
class QVReply;

class EnemyEntry : public QVMainLayers,
                   public SpriteMenuDelegate,
                   public ElockViewDelegate,
                   public MlistViewDelegate {
  public:
    static constexpr const char* kTitle = "討伐部屋";
    static constexpr const char* kGvgTitle = "ギルド対抗戦";
    static constexpr int kGvgMusic = 6;
    static constexpr int kContentDepth = 90;
    static constexpr int kButtonDepth = 100;
    static constexpr int kFirstBoardTag = 500;
    static constexpr int kHintTag = 600;
    static constexpr int kCountLabelTag = 110, kCountBackTag = 111, kCountHandTag = 112;
    static constexpr int kCountStart = 10;
    static constexpr int kIrisDepth = 280;
    static constexpr const char* kPickerTitle = "どの幻獣を参加させますか？";
    static constexpr const char* kMsgJoinRaid =
        "この討伐に参加しますか？\n参加すると討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgJoinWar =
        "この戦闘に参加しますか？\n参加すると討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgBusyBeast = "\nホーム画面の幻獣が\nダンジョン探索、幻獣討伐、\n闘技場に"
                                                 "参加している場合、\n参加させることはできません。";

    // The room of `roomId`; 0 for none (the current beast's own room).
    static eng::Ptr<EnemyEntry> create(int roomId = 0);
    // The same room shown as the guild-war battle room (id 81), with a reply's room and
    // participants when given.
    static eng::Ptr<EnemyEntry> createGuildWarRoom(const RaidRoomArgs& reply = {});

    int getRoomId() const { return roomId_; }
    void setRoomId(int id) { roomId_ = id; }
    // A copy of the lobby row's "bx": the lobby's list may be released while the room shows.
    // A mark makes the room the guild-war battle room, already in the header the hub shows.
    void setGuildWarMark(std::optional<std::string> mark);
    const std::optional<std::string>& guildWarMark() const { return guildWarMark_; }

    // The room record of a reply's "rom"; a missing one keeps the record held.
    void setRoom(const eng::JsonValue& room);
    // The participants of a non-empty "act" array; an empty or missing one keeps the last.
    void setActs(const eng::JsonValue& acts);
    // Draw the header, the boards and the action button from the held records.
    void setRoom();
    void setActs();
    void setStatus();
    void setActsCall() { setActs(); }
    void setWaitFalse();

    QVRoom* room() const { return room_.get(); }
    const std::vector<eng::Ptr<QVAct>>& acts() const { return acts_; }
    // The participant at `index`, or null.
    QVAct* actAt(int index) const;
    eng::Node* content() const { return content_.get(); }
    int countdown() const { return countdown_; }
    int chosenSlot() const { return chosenSlot_; }
    void setChosenSlot(int slot) { chosenSlot_ = slot; }
    const std::string& pin() const { return pin_; }
    bool isGuildWar() const;

    // Button and dialog callbacks.
    void goBack();
    void checkGo();
    void waitGo();
    void goGo();
    void checkOpen();
    void goOpen();
    void checkCancel();
    void goCancel();
    void goMusic();
    void goinvite();
    void checkJoinC();
    void checkJoin(bool refresh);
    void goJoin();
    void goUseEnemyCoin();
    void goUseEnemyCoinM();
    void goUseCoinID(int id);
    void goEntry();
    void setTitmer();
    // The slot board's tap on the empty place `slot` of an open room: the raid-coin check without
    // a refresh, whose confirmation joins into that place (the PIN pad first in a locked room).
    void checkJoinFromBoard(int slot);
    // With no coin, the coin-item offer without asking the server (the slot board's tap).
    void offerCoinItems();
    // Opens the beast picker for place `slot` (1-based).
    void openPicker(int slot);
    // The join from a slot board: the room's own reply codes, plain failure dialogs on this screen.
    void joinFromBoard(int slot);

    void setLockPass(const char* pin) override;
    void onViewAction() override;
    void menuSelected(SpriteMenuD*, int) override {}

    bool compRequest(QVReply& reply);
    // The join codes, shared with the slot board's join.
    bool compJoin(QVReply& reply);

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "EnemyEntry"; }

  private:
    EnemyEntry();
    // Posts `path` with `fields` to compRequest; false when the hub is busy.
    bool post(const char* path, std::string fields, bool large);
    void startCountdown();
    void tick();
    void addActionButton(const char* frame, void (EnemyEntry::*action)(eng::Node*));
    void emptyContent();
    bool hubBusy() const;
    // The join's step with a coin held: the PIN pad in a locked room (the join then names place
    // `slot`, 0 for any), else nullopt for the confirmation.
    std::optional<eng::Ptr<eng::Node>> pinStep(int slot);
    // Where the room's dialogs and requests go: the hub, or the room without one.
    eng::Node* dialogHost();
    int beastState() const;
    // Button forms of the callbacks.
    void onBack(eng::Node*) { goBack(); }
    void onGo(eng::Node*) { checkGo(); }
    void onOpen(eng::Node*) { checkOpen(); }
    void onCancel(eng::Node*) { checkCancel(); }
    void onJoin(eng::Node*) { checkJoinC(); }
    void onInvite(eng::Node*) { goinvite(); }
    void onMusic(eng::Node*) { goMusic(); }

    eng::Ptr<eng::Node> content_;
    int countdown_ = 0;
    int roomId_ = 0;
    eng::Ptr<QVRoom> room_;
    std::vector<eng::Ptr<QVAct>> acts_;
    bool hasActs_ = false;
    std::string pin_;
    std::optional<std::string> guildWarMark_;
    int chosenSlot_ = 0;
    int boardSlot_ = 0; // the place of the slot board's check
    eng::WeakPtr<MlistView> picker_;
    bool hintShown_ = false;
    bool gvgLayer_ = false;
    eng::WeakPtr<eng::Node> iris_;
    QVRequestClaim irisHold_; // the hub's busy flag while the iris closes before the departure
    // The join button's check, and the slot board's (no refresh, its offer on this screen).
    RaidCoinCheck coinCheck_;
    RaidCoinCheck boardCheck_;
};
