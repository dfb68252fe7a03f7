// The points-update listener: told when the premium-point balance has changed.
// QVDM keeps at most one (QVDM::zptDelegate), not owned; a listener clears that field when it leaves.
#pragma once

class ZptUpdateDelegate {
  public:
    virtual ~ZptUpdateDelegate() = default;
    // Called after a purchase or a trade changed the user record's points.
    virtual void zptUpdateEvent() {}
};
