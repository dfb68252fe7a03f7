/*
 * Builds scenes and layers sized to the window, with the anchor in the middle but ignored for
 * positioning. Each create returns null when init fails.
 */
#include "eng/Scene.h"

#include "eng/Director.h"

namespace eng {

Ptr<Scene> Scene::create() {
    Ptr<Scene> s = makeRef<Scene>();
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(director().getWinSize());
    return true;
}

Ptr<Layer> Layer::create() {
    Ptr<Layer> l = makeRef<Layer>();
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(director().getWinSize());
    return true;
}

} // namespace eng
