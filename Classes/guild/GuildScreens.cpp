/*
 * Tells the navigator how to build each guild screen from its id. The builders pass the opening
 * argument into the new object's fields before returning it, so the value is already there when
 * the screen enters the scene. Where a field has to be set, a failed creation is tested first and
 * null is returned.
 */
#include "guild/GuildScreens.h"

#include "guild/GuildHome.h"
#include "guild/GuildLayer.h"
#include "guild/GvgAction.h"
#include "guild/GvgDefense.h"
#include "guild/GvgList.h"
#include "guild/GvgMylist.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

void GuildScreens::registerAll() {
    // A guild screen showing opens a new one.
    Navigator::addLayer<bool>(ScreenId::GuildLayer, [](bool warTop) {
        eng::Ptr<GuildLayer> guild = GuildLayer::create();
        if (guild && warTop) guild->menuId = QVGuildMenu::kWar;
        return guild;
    });
    Navigator::addLayer<std::string>(ScreenId::GvgDefense, [](const std::string& baseId) {
        eng::Ptr<GvgDefense> defense = GvgDefense::create();
        if (defense) defense->baseId = baseId;
        return defense;
    });
    Navigator::addLayer(ScreenId::GvgAction, [] { return GvgAction::create(); });
    Navigator::addLayer(ScreenId::GvgMylist, [] { return GvgMylist::create(); });
    Navigator::addLayer<int>(ScreenId::GvgList, [](int area) {
        eng::Ptr<GvgList> list = GvgList::create();
        if (list) list->area = area;
        return list;
    });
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
