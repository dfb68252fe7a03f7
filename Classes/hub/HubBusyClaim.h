// The busy flag and loading overlay that one request of a screen holds. The screen gives
// them back when the reply comes, or earlier when it closes with the request out; either way only
// once, so a late reply to a closed popup cannot clear a flag that another request set since.
#pragma once
#include <functional>
#include <memory>

#include "core/QVHttp.h"
#include "eng/Ref.h"

class MainScene;
namespace eng {
class Node;
}

class HubBusyClaim {
  public:
    // Takes the busy flag of `hub`, or `own` when there is no hub, and shows the large overlay on
    // `overlayLayer`; false, taking nothing, while that flag is already set.
    bool claim(MainScene* hub, std::shared_ptr<bool> own, eng::Node* overlayLayer);
    // Gives back what claim took; later calls do nothing.
    void release();
    bool held() const { return held_; }

    // Posts `request` (claimed beforehand) through the standard reply frame with the claim in place
    // of the hub's busy flag and overlay. The reply releases the claim first; no body and an
    // unreadable body show their messages on `screen`; the rest goes to `handler`. `after`, when
    // given, runs last on every reply path, failures included.
    static void send(eng::Node* screen, const std::shared_ptr<HubBusyClaim>& claim, QVRequest request,
                     QVHttp::ReplyHandler handler, std::function<void()> after = nullptr);

  private:
    eng::WeakPtr<MainScene> hub_;
    std::shared_ptr<bool> own_;
    eng::WeakPtr<eng::Node> overlay_;
    bool held_ = false;
};
