// A request claim taken ahead of its request by a screen of the hub. New code gives the
// request a QVRequestClaim instead (QVRequest::claim); this form stays for the screens that
// still claim first and send through send().
#pragma once
#include <functional>
#include <memory>

#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"

class MainScene;
namespace eng {
class Node;
}

class HubBusyClaim : public QVRequestClaim {
  public:
    // Takes the busy flag of `hub`, or `own` when there is no hub, and shows the large overlay on
    // `overlayLayer`; false, taking nothing, while that flag is already set.
    bool claim(MainScene* hub, std::shared_ptr<bool> own, eng::Node* overlayLayer);

    // Posts `request` (claimed beforehand) through the standard reply frame with the claim in place
    // of the hub's busy flag and overlay; the frame gives it back first on every path. No body
    // and an unreadable body show their messages on `screen` while it shows; the rest goes to
    // `handler`, which also runs after the screen has left. `after`, when given, runs last on
    // every reply path, failures included.
    static void send(eng::Node* screen, const std::shared_ptr<HubBusyClaim>& claim, QVRequest request,
                     QVHttp::ReplyHandler handler, std::function<void()> after = nullptr);
};
