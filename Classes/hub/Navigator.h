// Opens any screen by its id and arguments, wherever it lives: a hub screen slid in, an overlay
// above the hub, or a full-screen scene. The refusals every entry point shares are written here
// once: no hub, the hub busy, the screen's own id showing, a wrong argument type. Each library
// registers its screens at start in its <Subsystem>Screens.cpp, e.g.
//   Navigator::addLayer(ScreenId::ItemLayer, [] { return ItemLayer::create(); }, {.ownIds = {40}});
//   Navigator::addLayer<int>(ScreenId::EnemyEntry, [](int room) { return EnemyEntry::create(room); });
// and any screen opens another by
//   Navigator::open(ScreenId::EnemyEntry, roomId);
//   Navigator::open(ScreenId::PboxLayer, {}, {.sound = "SE009.caf"});
//   Navigator::open(ScreenId::PandraLayer, {}, {.onto = this}); // an overlay on a scene of its own
#pragma once
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/ScreenRegistry.h"
#include "eng/Node.h"

// Departures of one open from the screen's registered options.
struct NavigatorGo {
    int direction = 1;      // hub screens: 1 slides in from the right (changeLayerL), -1 from the left
    bool setTitle = true;   // hub screens: the header takes the screen's title
    bool whileBusy = false; // opens also while the hub is busy
    std::optional<const char*> sound = {};         // replaces the registered effect; nullptr for none
    std::optional<std::vector<int>> refuseOn = {}; // replaces the registered own ids
    // Overlays: added to this node instead of the hub, at the registered depth. A full-screen
    // scene without a hub opens its overlays so; the hub's refusals apply only while one runs.
    eng::Node* onto = nullptr;
    std::optional<int> depth = {}; // overlays: replaces the registered depth on the hub
    std::optional<int> tag = {};   // overlays: the tag it takes on the hub
};

class Navigator {
  public:
    using Kind = ScreenRegistry::Kind;
    using Options = ScreenRegistry::Options;

    using Go = NavigatorGo;

    Navigator() = delete;

    // --- registration (once at start) ---
    // `make` is `() -> eng::Ptr<T>` or, with an argument type A, `(const A&) -> eng::Ptr<T>`;
    // an open without an argument hands it A{}. Pass records as eng::Ptr<Record>.
    template <class A = void, class F> static void addLayer(ScreenId id, F make, Options options = {}) {
        add<A>(Kind::HubLayer, id, std::move(make), std::move(options));
    }
    template <class A = void, class F> static void addOverlay(ScreenId id, F make, Options options = {}) {
        add<A>(Kind::Overlay, id, std::move(make), std::move(options));
    }
    template <class A = void, class F> static void addScene(ScreenId id, F make, Options options = {}) {
        add<A>(Kind::Scene, id, std::move(make), std::move(options));
    }
    static bool has(ScreenId id) { return ScreenRegistry::find(id) != nullptr; }

    // --- opening ---
    // Opens the screen, plays its effect and returns it; null when refused or not created.
    // Safe inside touch handlers and reply handlers; a scene replaces the running one after this
    // frame.
    static eng::Ptr<eng::Node> open(ScreenId id, const ScreenArgs& args = {}, const Go& go = {});
    // The screen built but not shown (a hub's first screen, tests).
    static eng::Ptr<eng::Node> create(ScreenId id, const ScreenArgs& args = {}) {
        return ScreenRegistry::create(id, args);
    }

  private:
    template <class A, class F> static void add(Kind kind, ScreenId id, F make, Options options) {
        ScreenRegistry::Entry entry;
        entry.kind = kind;
        entry.options = std::move(options);
        if constexpr (std::is_void_v<A>) {
            entry.make = [make = std::move(make)](const ScreenArgs&) -> eng::Ptr<eng::Node> {
                return make();
            };
        } else {
            entry.argType = typeid(A);
            entry.make = [make = std::move(make)](const ScreenArgs& args) -> eng::Ptr<eng::Node> {
                const A* value = args.get<A>();
                return value ? make(*value) : make(A{});
            };
        }
        ScreenRegistry::set(id, std::move(entry));
    }
};
