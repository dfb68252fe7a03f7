/*
 * Stores a request's nodes and claim, returning the request for chaining.
 */
#include "core/QVRequest.h"

#include "core/QVRequestClaim.h"
#include "eng/Node.h"

QVRequest& QVRequest::overlayOn(eng::Node* node) {
    overlayOn_ = node;
    return *this;
}

QVRequest& QVRequest::screen(eng::Node* node) {
    screen_ = node;
    // Tells a screen that is gone from one never set; both read as null.
    screenSet_ = true;
    return *this;
}

QVRequest& QVRequest::claim(std::shared_ptr<QVRequestClaim> claim) {
    claim_ = std::move(claim);
    return *this;
}
