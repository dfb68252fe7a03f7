// The experience bar of a beast on the result screens: fills by the gained experience over a
// duration, rolls over into the next level as often as needed (one level-up a frame), pops
// "LEVEL UP!" at each level-up and steps a linked level label.
#pragma once

#include "core/CountUpLabelTTF.h"
#include "eng/ProgressTimer.h"
#include "eng/Ref.h"

class ExpBar : public eng::ProgressTimer {
  public:
    static constexpr int kLevelUpTag = 77;

    // Experience needed for the next level at `level` for a beast of rebirth count `rebirth`
    // (never below 1).
    static int needFor(int level, int rebirth);

    // `barType` 1 for a bar, 0 for a radial sweep. `experience` is the amount within the current
    // level, `gained` what start() adds over `duration` seconds. The caller sets the midpoint,
    // change rate and starting percentage.
    static eng::Ptr<ExpBar> create(eng::Sprite* sprite, int barType, eng::Color3B colour, int level,
                                   int rebirth, float experience, float gained, float duration);

    // Starts filling, once a frame; stops when the bar leaves the scene.
    void start();
    bool isFilling() const { return isScheduled(kFillKey); }
    int level() const { return level_; }
    float experience() const { return experience_; }
    int need() const { return need_; }

    void onExit() override;
    const char* kindName() const override { return "ExpBar"; }

    // Stepped once at each level-up; not owned; none by default.
    eng::WeakPtr<CountUpLabelTTF> levelLabel;

  private:
    static constexpr const char* kFillKey = "fill";
    ExpBar() = default;
    void fillFrame();
    void levelUp();
    void popLevelUp();

    float step_ = 0;
    int need_ = 1;
    float total_ = 0;
    int level_ = 1;
    int rebirth_ = 0;
    float experience_ = 0;
    float gained_ = 0;
    float duration_ = 0;
};
