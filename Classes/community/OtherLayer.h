// Another player's profile: a modal full-screen layer laid over the hub (or over a full-screen
// result) that shows the player's beasts with their transformation logs and worn equipment, the
// grade, the profile text and the guild, and leads to the community actions. Opened from every
// list of players: the caller sets the hub (when there is one) and a player id or a friend-search
// id, then adds the screen; the request goes out when it enters.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "community/QVOtherPrm.h"
#include "core/QVItemE.h"
#include "core/QVMob.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/TableViewCell.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class OtherLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kButtonPriority = -143;
    static constexpr int kOwnProfileTag = 120; // the my page's own profile, on the hub
    static constexpr int kContentTag = 50;
    static constexpr int kBeastLayerTag = 70;
    static constexpr int kProfileTabTag = 61;
    static constexpr int kLogTabTag = 62;
    static constexpr int kEquipTabTag = 63;
    static constexpr int kCommunityTag = 105; // also its depth
    static constexpr int kEditButtonTag = 106;
    static constexpr int kNamePlateTag = 150;
    static constexpr int kNamePlateLabelTag = 151;
    static constexpr int kLevelPlateTag = 152;
    static constexpr int kLevelLabelTag = 153;
    static constexpr int kFriendLimit = 100;
    static constexpr int kBlockLimit = 100;

    static constexpr const char* kMsgNotFound = "\n\n検索したユーザーが\n見つかりませんでした...";
    static constexpr const char* kMsgNoGuild = "\n\n現在の画面からギルド情報を\n表示することはできません。";

    enum class Tab { None, Profile, Log, Equip };

    static eng::Ptr<OtherLayer> create();

    // --- set by the caller before the screen enters ---
    eng::WeakPtr<MainScene> hubScene; // optional: results of full-screen scenes leave it unset
    int otherId = 0;                  // the player to show; 0: searchId instead
    std::string searchId;             // friend-search id, escaped by the caller
    void setIsAddedMypage(bool own) { isAddedMypage_ = own; }
    bool isAddedMypage() const { return isAddedMypage_; }

    // Takes the user record's profile text into the record and redraws the profile tab.
    void updateProfile();
    void goBack();
    void changeMob(int index);
    void setProfile();
    void setTransLog();
    void setEquipList();
    void goGuild();
    void goProfileEdit();

    // --- community actions (their replies come to compRequest) ---
    void showCommunity();
    void showFoot();
    void goFavoAdd();
    void goFavoDel();
    void goBlockAdd();
    void goBlockDel();
    void goFootPush(int kind);

    // The busy rule: the hub's flag when the hub is set, else the screen's own.
    bool isBusy() const;

    // The hub, for the popups inside the screen; null when none.
    eng::Node* getParent() const override;

    // --- what the screen shows ---
    const QVOtherPrm* record() const { return prm_.get(); }
    const std::vector<eng::Ptr<QVMob>>& mobs() const { return mobs_; }
    int shownIndex() const { return shown_; }
    Tab tab() const { return tab_; }
    bool hasLogList() const { return logList_ != nullptr; }
    const std::vector<eng::Ptr<QVOther>>* logList() const { return logList_; }
    const std::vector<eng::Ptr<QVItemE>>* equipList() const { return equipList_; }
    bool isFlashing() const { return flashing_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "OtherLayer"; }

  private:
    OtherLayer();
    bool init() override;
    // Busy, overlay and post; false while busy.
    bool send(const char* path, const std::string& fields);
    // The profile's player id as a form: "i=%d".
    std::string idField() const;
    // A favourite's or a block's change about the profile's player, once the profile is shown.
    void sendAboutPlayer(const char* sound, const char* path);
    bool compRequest(QVReply& reply);
    void buildLogRow(eng::TableViewCell* cell, int idx) const;
    void setOther(const eng::JsonValue& oth);
    void setLogs(const eng::JsonValue& log, const eng::JsonValue& lst);
    // The per-beast entries at `index`; null when the reply had none there.
    bool validIndex(int index) const;
    void selectLists(int index);
    void showBeast(int picture, int rarity, int level, const std::string& name, bool wide);
    void setFlash();
    void setLevelPlate(int level);
    void selectTab(Tab tab);
    eng::Node* overlayLayer();

    bool isAddedMypage_ = false;
    std::shared_ptr<bool> busy_;
    std::shared_ptr<QVRequestClaim> claim_;
    eng::Ptr<QVOtherPrm> prm_;
    std::vector<eng::Ptr<QVMob>> mobs_;
    std::vector<std::vector<eng::Ptr<QVOther>>> logs_;
    std::vector<std::vector<eng::Ptr<QVItemE>>> equips_;
    std::vector<eng::Ptr<QVOther>> flatLog_;
    std::vector<eng::Ptr<QVItemE>> flatEquip_;
    const std::vector<eng::Ptr<QVOther>>* logList_ = nullptr;
    const std::vector<eng::Ptr<QVItemE>>* equipList_ = nullptr;
    int shown_ = 0;
    Tab tab_ = Tab::None;
    bool flashing_ = false;
    eng::Ptr<eng::Sprite> afterimage_;
};
