/*
 * Builds one goods tab: create copies the item pointers into goodsList, and the first entry turns
 * them into a table or the empty text, so the list must be filled before the page enters the
 * scene. A tap on a row opens a goods popup on the hub, not on the page.
 */
#include "guild/GuildTlist.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "guild/GuildGoods.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "shared/ShopArt.h"

eng::Ptr<GuildTlist> GuildTlist::create(MainScene* hub, const std::optional<GuildTrade::List>& list) {
    eng::Ptr<GuildTlist> page(new GuildTlist());
    if (!page->init()) return nullptr;
    page->hubScene = eng::WeakPtr<MainScene>(hub);
    if (list) page->goodsList = *list;
    return page;
}

void GuildTlist::onFirstEnter() {
    if (goodsList.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), QVGuildLayers::kGrey, 1))
            addChild(label.get(), 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 664 : 488;
    ShopArt::goodsTable(
        this, goodsList, QVGuildLayers::kGrey, [this](const eng::Ptr<QVItemD>& entry) { tapRow(entry); },
        {.viewSize = {640, height}, .position = {0, 260}, .depth = 3}, false);
}

void GuildTlist::tapRow(const eng::Ptr<QVItemD>& entry) {
    // The hub is held weakly: once it has gone, a tap does nothing and plays no sound.
    MainScene* h = hubScene.get();
    if (!h) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildGoods> popup = GuildGoods::create(h, entry.get()))
        h->addChild(popup.get(), MainScene::kDetailDepth);
}
