// The raid battle's scene, built from the start request's "GO_OK" reply: the room, the
// participants and the decided action list, played back as comic panels by a step machine of
// one-shot schedules (setup, action, return, enemy, next per action), then the result over it.
// Pause freezes the whole scene; a downward swipe or the skip button asks to skip to the result.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Json.h"
#include "eng/Plist.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "raid/QVAct.h"
#include "raid/QVBact.h"
#include "raid/QVEnemy.h"
#include "raid/QVRoom.h"
#include "raid/QVSkill.h"
#include "shared/ComicManager.h"

class EnemyBattle : public eng::Layer {
  public:
    static constexpr int kBackgroundTag = 1;
    static constexpr int kIconTag = 1000;
    static constexpr int kIconDepth = 65;
    static constexpr int kRingDepth = 64;
    static constexpr int kPauseTag = 100;
    static constexpr int kSkipTag = 101;
    static constexpr int kMarkerTag = 80;
    static constexpr int kCutinTag = 160;
    static constexpr int kCoverTag = 500;
    static constexpr int kIntroDepth = 501;
    static constexpr int kResultDepth = 500;
    static constexpr int kSkipDialogTag = 290;
    static constexpr int kSkipDialogDepth = 9999;
    static constexpr int kButtonPriority = -131;
    static constexpr size_t kIconSlots = 4; // the bottom row holds four participants
    static constexpr float kSwipe = 50;
    static constexpr eng::Color3B kRingGreen{155, 202, 58};
    static constexpr eng::Color3B kPauseColour{197, 130, 60};
    static constexpr eng::Color3B kPausedColour{147, 90, 35};
    static constexpr eng::Color3B kSkipColour{161, 66, 87};
    static constexpr eng::Color3B kSkippingColour{113, 46, 61};
    static constexpr const char* kMsgSkipRaid = "\n\nこの討伐の観覧を\nスキップしますか？";
    static constexpr const char* kMsgSkipWar = "\n\nこの戦闘の観覧を\nスキップしますか？";

    // The scene of a "GO_OK" reply; null when "rom" is missing or "act" or "bact" is missing or
    // empty (the room stays, and so does the hub's scene kind).
    static eng::Ptr<eng::Scene> scene(const eng::JsonValue& reply);
    static eng::Ptr<EnemyBattle> create();
    bool setData(const eng::JsonValue& reply);

    // The intro has ended.
    void setStart();
    // The step machine.
    void setSetup();
    void setAction();
    void setReturn();
    void setEnemy();
    void setNext();
    float setHeal(size_t index);
    float setBuff(size_t index);
    static void setStmBar(QVAct* act);
    static void setStmBar(eng::Node*, void* act);
    // The ring's colour for a percentage; none above 50.
    static std::optional<eng::Color3B> ringColour(int percent);

    // Cut-ins at depth 160; the all-member ones return how many they show (1 with nobody left).
    void setCutin(bool isEnemy);
    void setCutinP() { setCutin(false); }
    void setCutinE() { setCutin(true); }
    void setCutinAPR();
    int setCutinAll();
    int setCutinAllAPR() { return setCutinAll(); }
    int setCutinAll2();

    void switchPauseResume(eng::Node* = nullptr);
    void skipBattle(eng::Node* = nullptr);
    void autoResume(eng::Node* = nullptr);
    static void targetChildsAllPause(eng::Node* node);
    static void targetChildsAllResume(eng::Node* node);
    // Opens the result, once.
    void setResult();
    static void playEffect(eng::Node* node, void* data);

    // The caption of a key: the enemy's first, then the default ones ("sg" from the defaults only).
    std::string caption(std::string_view key) const;
    // Walks the hit-point steps down to `percent`; the caption to show, if any.
    std::optional<std::string> captionStep(int percent);

    QVRoom* room() const { return room_.get(); }
    bool isGuildWar() const { return room_ && room_->isGuildWar(); }
    const std::vector<eng::Ptr<QVAct>>& acts() const { return acts_; }
    const std::vector<eng::Ptr<QVBact>>& bacts() const { return bacts_; }
    int logLength() const { return static_cast<int>(bacts_.size()); }
    int enemyId() const { return room_ ? room_->ex : 0; }
    int enemyLevel() const { return room_ ? room_->el : 0; }
    const std::string& enemyName() const;
    QVEnemy* enemy() const { return enemy_.get(); }
    QVAct* currentAct() const { return act_.get(); }
    // A caption with the battle's current participant and enemy; the text unchanged without a battle.
    static std::string parseCustomText(const EnemyBattle* battle, std::string_view text);
    QVBact* currentBact() const { return bact_.get(); }
    ComicManager* comics() const { return comics_.get(); }
    size_t actionIndex() const { return index_; }
    int knockOuts() const { return koCount_; }
    bool isResultShown() const { return resultShown_; }
    bool isPaused() const { return paused_; }
    bool isSkipLocked() const { return skipLock_; }
    bool isPauseLocked() const { return pauseLock_; }
    bool isSkipDialogOpen() const { return skipOpen_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "EnemyBattle"; }

  private:
    EnemyBattle() = default;
    bool init() override;
    void build();
    void loadCaptions();
    void addCaption(std::string_view text, float delay);
    void addCutin(const eng::Ptr<eng::Node>& cutin);
    std::vector<int> standingPictures() const;
    eng::Node* iconOf(const QVAct* act) const { return act ? act->picture.get() : nullptr; }
    void colourButton(int tag, eng::Color3B colour);

    eng::Ptr<QVRoom> room_;
    eng::Ptr<QVEnemy> enemy_;
    std::vector<eng::Ptr<QVAct>> acts_;
    std::vector<eng::Ptr<QVBact>> bacts_;
    eng::Ptr<ComicManager> comics_;
    eng::Ptr<QVSkill> skill_;
    size_t index_ = 0;
    int koCount_ = 0;
    eng::Ptr<QVAct> act_;
    eng::Ptr<QVBact> bact_;
    eng::Ptr<eng::Sprite> marker_;
    eng::PlistValue defaultCaptions_;
    std::optional<eng::PlistValue> enemyCaptions_;
    bool skipLock_ = true;
    bool pauseLock_ = true;
    bool paused_ = false;
    bool skipOpen_ = false;
    bool resultShown_ = false;
    bool started_ = false;
    eng::Vec2 touchStart_;
};
