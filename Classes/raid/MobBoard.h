// One place of a raid room, drawn as a board under the enemy. A filled board shows the
// participant's beast and level; an empty one what the player can do with it. The board answers
// its own touches: a tap opens the participant's profile, joins an open room into this place or
// puts one more party beast into the player's unopened room; in that room a press of 0.35 s lifts
// the board, which then follows the finger sideways and, dropped on another board, swaps the two
// places on the server.
#pragma once
#include <vector>

#include "eng/Sprite.h"
#include "eng/Weak.h"

class EnemyEntry;
class MainScene;
class QVReply;

class MobBoard : public eng::Sprite {
  public:
    static constexpr int kDefaultPriority = -110;
    static constexpr int kRoomPriority = -10;
    static constexpr float kLiftDelay = 0.35f;
    static constexpr float kMoveTime = 0.05f;
    static constexpr int kLiftActionTag = 10;
    static constexpr int kIconTag = 10, kLevelTag = 11;
    static constexpr int kLiftedZ = 1010, kDownZ = 1000;
    static constexpr float kLiftedScale = 0.85f;
    static constexpr eng::Color3B kTargetTint{160, 160, 160};

    // The phases of a board under the finger: idle; pressed (the lift pending); lifted and
    // following the finger; dropped on another board with the swap out.
    enum class Phase { Idle, Pressed, Lifted, Swapping };

    // A board of `file`; null when the picture cannot be loaded.
    static eng::Ptr<MobBoard> create(const char* file, EnemyEntry* room);

    void setHub(MainScene* hub);
    void setTouchPriority(int priority);
    // The board's rectangle in world space: its content size times its scale around its position.
    eng::Rect getRect() const;

    void setInfo(int image, bool enemy, int level);
    void setAddImg();
    void setEntryImg();
    void setGuestMode();
    void setEnableMoving();
    void switchMovingMode();
    void resetPosition();
    void swap();
    void joinPost();
    void swapPost(int from, int to);
    bool compRequest(QVReply& reply);

    // 1-based place number.
    int place() const { return getTag() - 499; }
    Phase phase() const { return phase_; }
    bool isMoving() const { return moving_; }
    MobBoard* target() const { return target_.get(); }
    eng::Vec2 home() const { return home_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "MobBoard"; }

  private:
    MobBoard() = default;
    void putDown();
    void tap();
    // The room's boards at tags 500 to 500 + "pm" - 1 that exist.
    void collectBoards();

    eng::WeakPtr<EnemyEntry> room_;
    eng::WeakPtr<MainScene> hub_;
    int priority_ = kDefaultPriority;
    bool registered_ = false;
    bool moving_ = false;
    Phase phase_ = Phase::Idle;
    eng::WeakPtr<MobBoard> target_;
    std::vector<eng::WeakPtr<MobBoard>> boards_;
    eng::Vec2 home_;
};
