/*
 * Stores the given hub as it is, without a null check.
 */
#include "startup/QVMainLayers.h"

#include "startup/MainScene.h"

void QVMainLayers::setHub(MainScene* hub) {
    hub_ = hub;
}
