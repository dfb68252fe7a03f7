#include "guild/GuildScreens.h"

#include "guild/GuildHome.h"
#include "guild/GuildLayer.h"
#include "guild/GvgDefense.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

void GuildScreens::registerAll() {
    // A guild screen showing opens a new one.
    Navigator::addLayer(ScreenId::GuildLayer, [] { return GuildLayer::create(); });
    Navigator::addLayer(ScreenId::GvgDefense, [] { return GvgDefense::create(); });
    // A player's profile builds the page of the player's guild and shows it in its own content slot.
    Navigator::addOverlay<int>(ScreenId::GuildHome, [](int guildId) {
        eng::Ptr<GuildHome> page = GuildHome::create();
        if (!page) return page;
        page->hubScene = MainScene::current();
        page->guildId = guildId;
        page->mode = GuildHome::kFromProfile;
        return page;
    });
}
