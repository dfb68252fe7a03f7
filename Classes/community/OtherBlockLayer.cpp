/*
 * Listens for touches only while it is on stage and claims those that begin inside its rectangle.
 */
#include "community/OtherBlockLayer.h"

#include "core/QV.h"

eng::Ptr<OtherBlockLayer> OtherBlockLayer::create() {
    eng::Ptr<OtherBlockLayer> layer(new OtherBlockLayer());
    return layer->init() ? layer : nullptr;
}

void OtherBlockLayer::onEnter() {
    eng::Layer::onEnter();
    registerTouch(kTouchPriority, true);
}

void OtherBlockLayer::onExit() {
    // Mirrors onEnter: the touch registration goes before the base class leaves.
    unregisterTouch();
    eng::Layer::onExit();
}

bool OtherBlockLayer::onTouchBegan(eng::Touch& touch) {
    return QV::MakeRect(QV::cp(-320, 0), 640, 600).contains(touch.getLocation());
}
