/*
 * Sets up a reply and passes its alerts to QVHttp::error on the held layer.
 */
#include "core/QVReply.h"

#include "core/QVHttp.h"
#include "eng/Node.h"

// Request and response are kept by reference, so both must outlive this object.
QVReply::QVReply(eng::Node* layer, const QVRequest& request, const eng::HttpResponse& response)
    : layer_(layer), request_(request), response_(response) {}

void QVReply::alert(std::string_view message) const {
    QVHttp::error(layer_.get(), message);
}

void QVReply::alert(std::string_view message, std::function<void()> onOk) const {
    QVHttp::error(layer_.get(), message, std::move(onOk));
}
