#include "hub/HubBusyClaim.h"

#include "core/QV.h"
#include "hub/MainScene.h"

bool HubBusyClaim::claim(MainScene* hub, std::shared_ptr<bool> own, eng::Node* overlayLayer) {
    if (held_) return false;
    if (hub) {
        if (hub->isBusy()) return false;
        hub->setBusy(true);
    } else if (own) {
        if (*own) return false;
        *own = true;
    }
    hub_ = hub;
    own_ = hub ? nullptr : std::move(own);
    overlay_ = overlayLayer;
    held_ = true;
    if (overlayLayer) QV::startLoading(overlayLayer);
    return true;
}

void HubBusyClaim::release() {
    if (!held_) return;
    held_ = false;
    if (MainScene* hub = hub_.get()) hub->setBusy(false);
    if (own_) *own_ = false;
    if (eng::Node* overlay = overlay_.get()) QV::finishLoading(overlay);
}

void HubBusyClaim::send(eng::Node* screen, const std::shared_ptr<HubBusyClaim>& claim, QVRequest request,
                        QVHttp::ReplyHandler handler, std::function<void()> after) {
    // The handler also runs after the screen has left: it gives the claim back.
    request.withoutHubBusy().overlay(QVRequest::Overlay::None).ownFailures().runAnyway();
    eng::WeakPtr<eng::Node> weakScreen(screen);
    QVHttp::request(screen, std::move(request),
                    [claim, weakScreen, handler = std::move(handler), after = std::move(after)](QVReply& reply) {
                        if (claim) claim->release();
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
