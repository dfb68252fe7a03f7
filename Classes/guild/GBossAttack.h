// The short presentation that plays over the guild raid room once the server has accepted an
// attack: the boss struck in a window, the damage it reported, then the room refreshes itself.
// It swallows every touch while it plays and removes itself when done.
#pragma once
#include "eng/LayerColor.h"
#include "eng/Scene.h"

class GBossRoomLayer;

class GBossAttack : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -132;
    static constexpr float kSeconds = 2.85f; // from entry to the room's refresh

    // The caller sets its room and adds it to the hub at depth 121; without a room nothing plays.
    static eng::Ptr<GBossAttack> create(int bossId, int damage);

    eng::WeakPtr<GBossRoomLayer> room;

    void goSound1();
    void goSound2();
    void goSound3();
    void goSound4();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "GBossAttack"; }

  private:
    GBossAttack() = default;
    void play();
    void finish();

    int bossId_ = 0;
    int damage_ = 0;
    bool played_ = false;
    eng::Ptr<eng::LayerColor> dark_;
};
