// One brawl attack played over the hub after the server has accepted it: the screen darkens, a
// band opens, the boss slides in and is hit, the damage pops up, the band closes, and the
// brawl-raid screen redraws its stamina and log. It swallows every touch while it plays and holds
// the hub's busy flag until it ends.
#pragma once
#include "core/QVRequestClaim.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Touch.h"
#include "raid/QVAttack.h"

class BossLayer;

class BossAttack : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -130;
    static constexpr float kSeconds = 2.85f; // the whole presentation

    static eng::Ptr<BossAttack> create(BossLayer* screen);
    // The reply object "atk"; a missing one leaves the record unset.
    void setAttack(const eng::JsonValue& atk);
    // Keeps `hub` busy until the presentation ends or leaves.
    void holdHub(QVHub* hub) { hold_.take(hub, nullptr); }

    void goSound1();
    void goSound2();
    // Gives the hub back its busy flag.
    void goFinish();

    bool onTouchBegan(eng::Touch&) override { return true; }
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BossAttack"; }

  private:
    BossAttack() = default;
    // The whole timeline; false when there is nothing to play.
    bool build();
    // The end of every presentation, also of one that had nothing to play.
    void end();

    eng::WeakPtr<BossLayer> screen_;
    eng::Ptr<QVAttack> attack_;
    QVRequestClaim hold_;
};
