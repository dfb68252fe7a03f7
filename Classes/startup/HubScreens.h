// Factories of the hub screens that live in later libraries. This library links before them and
// cannot call them, so each later library registers its screens here (its XxxScreens::registerAll,
// called once at start by the platform glue, which links everything, or by a test). The hub and
// its screens create those screens by name. A screen whose factory is not registered is not
// created (null), which the hub treats like a screen that failed to be created: nothing happens.
#pragma once
#include <functional>

#include "eng/Ref.h"
#include "startup/QVMainLayers.h"

class HubScreens {
  public:
    HubScreens() = delete;

    // Named by class, not by layer id: several screens share an id (29: raid hub, raid room,
    // arena lobby), and one class shows under two ids (the raid room as the guild-war room).
    enum class Screen {
        DungLayer,    // dungeon list
        DungWait,     // exploration wait
        EnemyMain,    // raid hub
        EnemyEntry,   // raid room; argument: room id, -1 for the current beast's room
        GvgRoom,      // the raid room as the guild-war battle room (id 81)
        PvpWaitLayer, // arena lobby
        PvpMypageLayer, // arena my-page
        GvgDefense,   // guild-war defence
        GuildLayer,   // guild
        ItemLayer,    // item box
        ShopLayer,    // shop top
        ZptLayer,     // premium-points shop
        PboxLayer,    // present box
        MissionLayer, // missions
        FootLayer,    // footprints (added above the hub, not switched in)
        FriendLayer,  // friends
        MypageLayer,  // my-page
        kCount
    };
    // `argument` is the screen's one parameter where it has one (see Screen), else ignored.
    using Factory = std::function<eng::Ptr<QVMainLayers>(int argument)>;

    // Replaces the factory of `screen`; an empty one unregisters it.
    static void set(Screen screen, Factory factory);
    // A new screen, or null when none is registered or its creation failed.
    static eng::Ptr<QVMainLayers> create(Screen screen, int argument = 0);
    static bool has(Screen screen);
    // Drops every factory (tests).
    static void clear();
};
