#pragma once
#include "core/QVAwayCountdown.h"
#include "eng/Scene.h"

class DungWait : public eng::Layer, public QVAwayCountdown {
public:
    static eng::Ptr<DungWait> create();
    int remainingSeconds() const override { return remaining_; }
    void setRemainingSeconds(int seconds) override { remaining_ = seconds; }

private:
    int remaining_ = -1;
};
