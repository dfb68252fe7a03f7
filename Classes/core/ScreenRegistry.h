// The table of screens by id that the libraries fill at start (each in its <Subsystem>Screens.cpp)
// and the hub's Navigator opens from. It lives in core because the reply frame's way back to the
// title needs it; subsystem code registers and opens through hub/Navigator.h.
#pragma once
#include <functional>
#include <initializer_list>
#include <typeindex>
#include <vector>

#include "core/ScreenArgs.h"
#include "core/ScreenId.h"
#include "eng/Ref.h"

namespace eng {
class Node;
}

class ScreenRegistry {
  public:
    enum class Kind {
        HubLayer, // a QVMainLayers slid into the hub (changeLayerL / changeLayerR)
        Overlay,  // a node added above the hub's screens
        Scene,    // a full-screen scene that replaces the running one
    };
    using Factory = std::function<eng::Ptr<eng::Node>(const ScreenArgs&)>;

    // How the navigator opens a screen unless the caller says otherwise.
    struct Options {
        // Layer ids showing which refuse the open (the screen's own ids).
        std::vector<int> ownIds = {};
        // Refused while the hub is busy.
        bool guarded = true;
        // Effect on open, null for none.
        const char* sound = "SE008.caf";
        // Overlays: depth on the hub (MainScene::kDetailDepth).
        int depth = 120;
        // Scenes: cross-fade seconds, 0 for a cut.
        float fadeSeconds = 0;
    };

    struct Entry {
        Kind kind = Kind::HubLayer;
        Factory make;
        // The argument's type; void takes none (an argument given is refused).
        std::type_index argType = typeid(void);
        Options options;
    };

    ScreenRegistry() = delete;

    // Replaces the entry of `id`; an entry without a factory unregisters it.
    static void set(ScreenId id, Entry entry);
    static const Entry* find(ScreenId id);
    // A new screen for `args` (a wrong argument type, an unregistered id or a failed creation:
    // null). An empty argument for a screen that takes one gives the factory a default value.
    static eng::Ptr<eng::Node> create(ScreenId id, const ScreenArgs& args = {});
    // Drops every entry (tests, before registering again).
    static void clear();
};
