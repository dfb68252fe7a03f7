#include "hub/HubBusyClaim.h"

#include "core/QV.h"
#include "hub/MainScene.h"

bool HubBusyClaim::claim(MainScene* hub, std::shared_ptr<bool> own, eng::Node* overlayLayer) {
    if (held()) return false;
    setOwnFlag(std::move(own));
    return take(hub, overlayLayer);
}

void HubBusyClaim::send(eng::Node* screen, const std::shared_ptr<HubBusyClaim>& claim, QVRequest request,
                        QVHttp::ReplyHandler handler, std::function<void()> after) {
    // The frame takes the claim itself: hand back what claim() took and let it take the same.
    eng::Node* overlay = claim ? claim->overlayNode() : nullptr;
    const bool wasHeld = claim && claim->held();
    const bool hubFlag = claim && claim->holdsHubFlag();
    if (claim) claim->release();
    request.overlay(overlay ? QVRequest::Overlay::Large : QVRequest::Overlay::None).ownFailures().runAnyway();
    if (overlay) request.overlayOn(overlay);
    if (wasHeld) request.claim(claim);
    // A claim taken on the own flag or on none takes the same again, whatever hub runs now.
    if (!hubFlag) request.withoutHubBusy();
    eng::WeakPtr<eng::Node> weakScreen(screen);
    QVHttp::request(screen, std::move(request),
                    [weakScreen, handler = std::move(handler), after = std::move(after)](QVReply& reply) {
                        // A screen that has left shows no failure message.
                        eng::Node* shown = weakScreen.get();
                        if (shown && !shown->isRunning()) shown = nullptr;
                        bool known = true;
                        if (!reply.hasBody()) QVHttp::error(shown, QVHttp::kMsgConnection);
                        else if (!reply.readable()) QVHttp::error(shown, QVHttp::kMsgSystem);
                        else known = handler(reply) || !shown;
                        if (after) after();
                        return known;
                    });
}
