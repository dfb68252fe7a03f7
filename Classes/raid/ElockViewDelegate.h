// Receiver of the PIN that the raid-room PIN pad hands over.
#pragma once

class ElockViewDelegate {
  public:
    virtual ~ElockViewDelegate() = default;
    // The four digits entered, "1" to "8" each; called once, never after a cancel.
    virtual void setLockPass(const char* /*pin*/) {}
};
