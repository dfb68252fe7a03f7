/*
 * Pairs taking a busy flag and overlay with giving them back exactly once. take records what it
 * set, and release undoes just that, skipping a hub or overlay node that no longer exists.
 */
#include "core/QVRequestClaim.h"

#include "core/QV.h"
#include "core/QVHub.h"
#include "eng/Node.h"

bool QVRequestClaim::take(QVHub* hub, eng::Node* overlay, Overlay kind) {
    if (held_) return false;
    if (hub && hub->isBusy()) return false;
    const bool useOwn = !hub && own_;
    // The last refusal; nothing has been changed up to here, so a false result needs no release.
    if (useOwn && *own_) return false;
    hub_ = hub ? hub->hubNode() : nullptr;
    if (hub) hub->setBusy(true);
    if (useOwn) *own_ = true;
    ownTaken_ = useOwn;
    overlay_ = overlay;
    if (overlay) {
        if (kind == Overlay::Mini)
            QV::startLoadingMini(overlay);
        else
            QV::startLoading(overlay);
    }
    held_ = taken_ = true;
    return true;
}

void QVRequestClaim::release() {
    if (!held_) return;
    held_ = false;
    if (eng::Node* node = hub_.get())
        if (auto* hub = dynamic_cast<QVHub*>(node)) hub->setBusy(false);
    hub_ = nullptr;
    if (ownTaken_ && own_) *own_ = false;
    ownTaken_ = false;
    if (eng::Node* overlay = overlay_.get()) QV::finishLoading(overlay);
    overlay_ = nullptr;
}
