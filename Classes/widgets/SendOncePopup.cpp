/*
 * Sends the one request on the popup's first entry, if firstRequest gives one, and returns
 * compFirst's verdict on the reply to QVHttp.
 */
#include "widgets/SendOncePopup.h"

#include "core/QVHttp.h"

void SendOncePopup::onFirstEnter() {
    PopupView::onFirstEnter();
    std::optional<QVRequest> request = firstRequest();
    if (!request) return;
    QVHttp::request(this, std::move(*request), [this](QVReply& reply) { return compFirst(reply); });
}
