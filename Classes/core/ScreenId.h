// Every screen that another screen opens, by name. Ids are grouped by the subsystem that
// registers them (in its <Subsystem>Screens.cpp); opening one goes through the hub's Navigator,
// which applies the shared refusals, so no screen includes the screens it opens.
#pragma once

enum class ScreenId {
    // startup
    Title,   // full-screen scene
    Home,    // hub screen; the hub's default
    Visited, // the away screen
    Inn,     // the inn

    // dungeon
    DungLayer, // dungeon list
    DungWait,  // exploration wait; argument: DungWaitArgs (the reply's dungeon; none: it asks)

    // raid
    EnemyMain,  // raid hub
    EnemyEntry, // raid room; argument: int room id, -1 (the default) for the current beast's room
    GvgRoom,    // the raid room as the guild-war battle room (id 81); argument: RaidRoomArgs (none: it asks)
    EnemyLayer, // raid lobby
    BossList,   // brawl-raid boss list
    RaidRoom,   // the raid room of a lobby row or a reply; argument: RaidRoomArgs

    // items
    ItemLayer,   // item box
    ShopLayer,   // shop top
    ZptLayer,    // premium-points shop; argument: bool, true for the event mode
    ShopTrade,   // one trade shop; argument: int shop id
    ShopEquip,   // equipment enhancement entry
    PboxLayer,   // present box
    PandraLayer, // box-opening presentation, an overlay (at 285); argument: PandraLayer::Args (the
                 // item detail and its won items; none: the presentation alone); a screen without a
                 // hub opens it onto itself (NavigatorGo::onto)

    // market (the shop top opens these; those not registered yet are refused)
    MarketLayer,   // market top; argument: int kind to open (0, the default: special)
    MarketDisp,    // an item's offers; argument: MarketDispArgs
    MarketMylist,  // the player's own listings
    MarketMyitem,  // one own listing; argument: MarketMyitemArgs
    AuctionLayer,  // the auction; argument: int kind to open (0, the default: special)
    AuctionDisp,   // one lot; argument: int lot id
    AuctionMyList, // the player's own lots and bids; argument: int tab to reopen (2 own bids, else own lots)
    AuctionMyResult, // settling an own lot; argument: int lot id
    AuctionMyClose,  // settling an own bid; argument: int lot id

    // guild
    GuildLayer, // guild; argument: bool, true to start on the war top
    GvgDefense, // guild-war defence; argument: std::string base id, empty for the player's own base
    GuildHome,  // a guild's page in its profile mode; argument: the guild id (built, not opened)
    GvgAction,  // guild war in progress: the areas
    GvgMylist,  // the guild's own bases
    GvgList,    // one area's bases; argument: int area

    // arena
    PvpWaitLayer,   // arena lobby
    PvpMypageLayer, // arena my-page
    PvpShopLayer,   // arena shop

    // community
    MissionLayer, // missions
    FootLayer,    // footprints: an overlay above the hub
    FriendLayer,  // friends
    MypageLayer,  // my page
    OtherLayer,   // another player's profile, an overlay; argument: OtherLayerArgs
    FriendView,   // the friend picker, an overlay; argument: FriendViewDelegate* (the receiver)
    BookLayer,    // the picture book

    // minigames
    AdventureGame, // full-screen scene the loading sequence may start
    EscapeGame,    // full-screen scene that no screen opens

    kCount
};
