/*
 * Turns a screen id into a shown screen by looking up its registered entry and then taking one of
 * three paths: replacing the scene, sliding a layer into the hub, or adding an overlay to a
 * parent. The refusals come before the screen is created, and the effect plays only once creation
 * has succeeded, so a refused open is silent.
 */
#include "hub/Navigator.h"

#include <algorithm>

#include "core/QVSM.h"
#include "eng/Director.h"
#include "eng/Transition.h"
#include "hub/MainScene.h"

namespace {

bool showing(const std::vector<int>& ids, int layerId) {
    return std::find(ids.begin(), ids.end(), layerId) != ids.end();
}

void play(const ScreenRegistry::Options& options, const Navigator::Go& go) {
    // An unset go.sound falls back to the registered effect, while one holding nullptr silences
    // it.
    const char* sound = go.sound ? *go.sound : options.sound;
    if (sound) QVSM::playEffect(sound);
}

} // namespace

eng::Ptr<eng::Node> Navigator::open(ScreenId id, const ScreenArgs& args, const Go& go) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::find(id);
    if (!entry) return nullptr;
    const Options& options = entry->options;

    // Scenes need no hub, so the busy and own-id checks below do not apply to them.
    if (entry->kind == Kind::Scene) {
        eng::Ptr<eng::Node> node = ScreenRegistry::create(id, args);
        auto* scene = dynamic_cast<eng::Scene*>(node.get());
        if (!scene) return nullptr;
        play(options, go);
        if (options.fadeSeconds > 0)
            eng::director().replaceScene(eng::TransitionCrossFade::create(options.fadeSeconds, scene));
        else
            eng::director().replaceScene(scene);
        return node;
    }

    MainScene* hub = MainScene::current();
    // Only overlays honour go.onto; a hub layer's parent is the hub, which is therefore not null
    // at changeLayer.
    eng::Node* parent = entry->kind == Kind::Overlay && go.onto ? go.onto : hub;
    if (!parent) return nullptr;
    if (hub && options.guarded && !go.whileBusy && hub->isBusy()) return nullptr;
    if (hub && showing(go.refuseOn ? *go.refuseOn : options.ownIds, hub->getLayerID())) return nullptr;
    eng::Ptr<eng::Node> node = ScreenRegistry::create(id, args);
    if (!node) return nullptr;
    if (entry->kind == Kind::HubLayer) {
        auto* layer = dynamic_cast<QVMainLayers*>(node.get());
        if (!layer) return nullptr;
        play(options, go);
        hub->changeLayer(layer, go.direction, go.setTitle);
        return node;
    }
    // Set before addChild, so the overlay already knows its hub when it enters.
    if (auto* layer = dynamic_cast<QVMainLayers*>(node.get()); layer && hub) layer->setHub(hub);
    play(options, go);
    const int depth = go.depth.value_or(options.depth);
    if (go.tag)
        parent->addChild(node, depth, *go.tag);
    else
        parent->addChild(node, depth);
    return node;
}
