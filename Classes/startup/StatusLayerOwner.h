// What the status screen needs of the screen that opened it (the home screen): the two starts
// of the full-screen scenes, each of which plays the beast's leaving animation first.
#pragma once

class StatusLayerOwner {
  public:
    virtual ~StatusLayerOwner() = default;
    virtual void startTrans() = 0;
    virtual void startUnlimit() = 0;
};
