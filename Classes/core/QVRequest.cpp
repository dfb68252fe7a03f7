#include "core/QVRequest.h"

#include "eng/Node.h"

QVRequest& QVRequest::overlayOn(eng::Node* node) {
    overlayOn_ = node;
    return *this;
}

QVRequest& QVRequest::screen(eng::Node* node) {
    screen_ = node;
    screenSet_ = true;
    return *this;
}
