// The data manager: the one process-wide store of the session. Screens read it; reply handlers
// write it. Main thread only. It keeps no file: only the tutorial step survives a restart (as the
// local setting "QV_AUTH_TRIAL").
//
// Records and lists are reference counted. A screen that keeps a record or a list beyond the
// current call holds an eng::Ptr to it, so a later reply that replaces or removes it in QVDM cannot
// free it under the screen.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/QVItemArray.h"
#include "core/QVItemEArray.h"
#include "core/QVMob.h"
#include "core/QVUser.h"
#include "core/ZptUpdateDelegate.h"
#include "eng/Json.h"
#include "eng/Ref.h"
#include "eng/Weak.h"

using QVMobList = std::vector<eng::Ptr<QVMob>>;

class QVDM {
  public:
    // Scene kinds (sceneKind).
    static constexpr int kSceneStartup = 0; // splash, title, sign-up, loading
    static constexpr int kSceneHub = 1;     // MainScene
    static constexpr int kSceneBattle = 2;  // raid battle playback, arena match
    static constexpr int kSceneOther = 9;   // level-cap release, transformation, mini-games

    static constexpr int kMaxCoins = 5;              // counting never raises coin above this
    static constexpr int kDefaultCoinInterval = 600; // seconds, for a future entry without one
    static constexpr int kPartySlots = 3;            // slots 1 to 3 (x below 4) form the party

    // The instance; the first call creates it with the defaults below.
    static QVDM* sharedDM();
    // Drops the instance and everything it holds; the next sharedDM() starts afresh. Tests only.
    static void resetInstance();

    QVDM(const QVDM&) = delete;
    QVDM& operator=(const QVDM&) = delete;

    // --- own fields ---
    // myTrial := step, and the local setting "QV_AUTH_TRIAL" := step, written at once.
    void setMyTrial(int step);
    // True while the last system block's event kind "ve" was 2 or 3.
    bool eventApril() const { return sysVe == 2 || sysVe == 3; }
    // The reset at the start of loading: drops the user, the party (or, without a party list, the
    // current beast), the item lists and the shop list; sceneKind, sysB, sysEm, sysEp := 0 and the
    // token := "". Keeps everything else, the all-beasts list and the coin values included.
    void releaseAllData();

    // --- raid coins (times in seconds since the epoch, from eng::Clock) ---
    // Copies "coin", "coin_uptime" and "coin_interval" of a reply object, each keeping the value
    // held when missing.
    void setCoins(const eng::JsonValue& reply);
    // Rebuilds futureCoins from the reply's "future_coins" array and sets the pending switch: the
    // first entry after now, or none (nextCoinTime 0, intervals unchanged).
    void setFutureCoins(const eng::JsonValue& reply);
    // When a switch is pending and due, makes nextCoinInterval current and moves to the next
    // entry after now (or none). True when it switched.
    bool updateCoinInterval();
    // Adds the coins of the whole intervals passed since coinUptime (up to kMaxCoins) and moves
    // coinUptime forward by those whole intervals. Nothing with kMaxCoins or more held or an
    // interval of 0 or below. True when coin or coinUptime changed.
    bool countCoins();

    // --- user and beasts ---
    // Fills the user record from "usr" (created on the first call, updated in place later);
    // null and no change when the value is not an object. "x" and the profile stay.
    eng::Ptr<QVUser> setUser(const eng::JsonValue& usr);
    // Applies one beast object ("x" default 1). The party beast of slot x (normally at index
    // x - 1) takes every key but the form block and is returned. With no party beast of that slot
    // (or no party list), a new record (form empty) becomes the current beast, in no list. Null,
    // and no change, when the value is not an object.
    eng::Ptr<QVMob> setMob(const eng::JsonValue& mob);
    // Rebuilds the party (x below 4, reply order) and the all-beasts list (sorted by tx) from an
    // array of beast objects with their "pr" form blocks; the last record whose x equals currentX
    // becomes the current beast, else there is none. False, and no change, for a non-array.
    bool setMobAll(const eng::JsonValue& array, int currentX);
    // The party beast whose x equals the argument, or null.
    eng::Ptr<QVMob> getMobWithPrio(int x) const;
    // The beast of the all-beasts list whose tx equals the argument, or null.
    eng::Ptr<QVMob> getMobWithTruePrio(int tx) const;

    // --- items ---
    // Full lists from the login: drop the list and build a new one, one record per object of the
    // array (kind forced), sorted. A missing or non-array value gives an empty list.
    void setItemC(const eng::JsonValue& array);
    void setItemS(const eng::JsonValue& array);
    void setItemT(const eng::JsonValue& array);
    void setItemE(const eng::JsonValue& array);
    // Sorts the list of kind 1, 2 or 3 (other kinds: nothing) / the equipment list.
    void sortItem(int kind);
    void sortItemE();
    // The list of kind 1, 2 or 3, or null (other kinds, or before the login's item reply).
    QVItemArray* itemList(int kind) const;
    // Applies one item change object by its kind "t" and returns the record kept or inserted, or
    // null (removed, ignored, or the list does not exist yet). The list is not sorted again.
    eng::Ptr<QVItemNode> setItemCount(const eng::JsonValue& change);
    // An array: setItemCount on each element in order; any other present value: one change.
    void setItemCounts(const eng::JsonValue& value);
    // What a battle's result hands back: the player "usr", the beast "mob", the item change "item"
    // and the items won "get".
    void setBattleGains(const eng::JsonValue& reply);
    // Kinds 1-3: the count of the first record with that id (0 when none). Kind 4: the pieces with
    // that id; with slot 0 or more only those whose worn value equals slot and, with favourite 0 or
    // more, whose favourite equals it. Other kinds: 0.
    int getItemCount(int kind, int id, int slot = -1, int favourite = -1) const;

    // --- fields (read and written directly by the screens that own them) ---
    int sceneKind = kSceneStartup;
    int myTrial = 0;                // tutorial step; 0 when the tutorial is over
    bool isTall = false;            // the 640 x 1136 layout; set at launch
    std::string token;              // session token, the reply's own copy
    int coin = 0;                   // raid coins held (a larger server value stays)
    int coinUptime = 0;             // seconds since the epoch from which the next coin is counted
    int coinInterval = 0;           // seconds per coin
    std::map<int, int> futureCoins; // enable time (epoch seconds) -> coin interval from then
    int nextCoinTime = 0;           // next interval switch; 0 when none is pending
    int nextCoinInterval = 0;       // interval that becomes current at nextCoinTime
    int sysB = 0;                   // system value "b"
    int sysEm = 0;                  // "em": 1 lets the home screen show the event banner
    int backgroundTime = 0;         // epoch seconds when the app last went to the background
    int lastDay = 0;                // day of the month last seen by the day check; 0 before the first
    eng::Ptr<QVUser> user;
    eng::Ptr<QVMob> mob;                      // the current beast; may be null
    std::optional<QVMobList> party;           // beasts with x below 4, in reply order; none before login
    std::optional<QVMobList> allMobs;         // all beasts, sorted by tx ascending
    eng::Ptr<QVItemArray> itemC;              // kind 1, collection
    eng::Ptr<QVItemArray> itemS;              // kind 2, special
    eng::Ptr<QVItemArray> itemT;              // kind 3, transformation
    eng::Ptr<QVItemEArray> itemE;             // kind 4, equipment
    eng::Ptr<eng::Ref> shopList;              // the shop screens' cached trade-shop list; null until filled
    int sysEp = 0;                            // news popup: 0 nothing, 1 to show, 2 shown
    int sysEs = 0;                            // "es": 1 shows the shop's event entry
    int sysEe = 0;                            // "ee": 1 shows the raid hub's event picture
    int sysEn = 0;                            // "en": 1 shows the new-goods mark
    eng::Weak<ZptUpdateDelegate> zptDelegate; // not owned; the listener clears it when it leaves
    bool lvupSound = false;                   // the level-up sound has played on the current result screen
    int bgmId = 0;                            // music group playing; 0 when stopped
    int sysVe = 0;                            // event kind "ve" of the last system block

  private:
    QVDM() = default;
    // The first entry of futureCoins after now becomes the pending switch; none: nextCoinTime 0.
    void pickNextSwitch(int now);
    void setItemList(eng::Ptr<QVItemArray>& list, int kind, const eng::JsonValue& array);
};
