// The busy flag and the loading overlay that one request holds while it is out. The reply frame
// gives them back first on every path; a screen that closes with its request out gives them
// back at once. Either way only once, so a late reply cannot clear a flag or an overlay that a
// later request holds by then. A claim given back before its reply also tells the frame that
// the screen has let go of the request: the reply then counts as one whose screen has left.
#pragma once
#include <memory>

#include "eng/Ref.h"

class QVHub;
namespace eng {
class Node;
}

class QVRequestClaim {
  public:
    enum class Overlay { Large, Mini };

    // `ownFlag` stands in for the hub's busy flag when a request is sent with no hub (a screen
    // over a full-screen result).
    explicit QVRequestClaim(std::shared_ptr<bool> ownFlag = nullptr) : own_(std::move(ownFlag)) {}
    virtual ~QVRequestClaim() = default;
    QVRequestClaim(const QVRequestClaim&) = delete;
    QVRequestClaim& operator=(const QVRequestClaim&) = delete;

    // Takes the busy flag of `hub`, or the own flag when there is no hub, and shows the overlay
    // on `overlay` when given. False, taking nothing, while the claim is held or that flag is
    // already set.
    bool take(QVHub* hub, eng::Node* overlay, Overlay kind = Overlay::Large);
    // Gives back what take took; later calls do nothing.
    void release();
    bool held() const { return held_; }
    // Taken at least once and given back since.
    bool released() const { return taken_ && !held_; }

  protected:
    void setOwnFlag(std::shared_ptr<bool> own) { own_ = std::move(own); }
    eng::Node* overlayNode() const { return overlay_.get(); }
    // While held: it holds a hub's flag (not the own one, nor none).
    bool holdsHubFlag() const { return held_ && hub_.get(); }

  private:
    std::shared_ptr<bool> own_;
    eng::WeakPtr<eng::Node> hub_;
    bool ownTaken_ = false;
    eng::WeakPtr<eng::Node> overlay_;
    bool held_ = false, taken_ = false;
};
