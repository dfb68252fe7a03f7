#include "hub/QVMainLayers.h"

#include "hub/MainScene.h"

void QVMainLayers::setHub(MainScene* hub) {
    hub_ = hub;
}
