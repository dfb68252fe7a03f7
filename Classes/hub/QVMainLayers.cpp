/*
 * Links a screen to its hub and sends its requests there, or on the screen itself without one.
 */
#include "hub/QVMainLayers.h"

#include "hub/MainScene.h"

void QVMainLayers::setHub(MainScene* hub) {
    hub_ = hub;
}

bool QVMainLayers::sendForScreen(QVRequest request, QVHttp::ReplyHandler onReply) {
    MainScene* hub = getHub();
    request.screen(this);
    return QVHttp::request(hub ? static_cast<eng::Node*>(hub) : this, std::move(request), std::move(onReply));
}
