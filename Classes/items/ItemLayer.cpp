/*
 * Runs the item box: four tab buttons, one current tab layer and a side button leading between
 * equipment and wardrobe. A tab switch sets tab_ through markTab first and then calls changeLayer,
 * which reads tab_ to choose the side button, so that order matters. The wardrobe takes two steps:
 * goItemCostume marks the tab and sends the request, and compRequest builds the layer when the
 * reply arrives. Until then the previous layer stays on screen.
 */
#include "items/ItemLayer.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "items/ItemCLayer.h"
#include "items/ItemCosLayer.h"
#include "items/ItemELayer.h"

namespace {

struct Tab {
    int tab;
    const char* title;
    const char* frame; // the button's sheet frame; "_o" marks the pressed one
    float x;
};
// In the order of ItemLayer::buttons_.
constexpr Tab kTabs[] = {
    {ItemLayer::kTabCollection, "アイテム・収集", "itm.001.png", -80},
    {ItemLayer::kTabSpecial, "アイテム・特殊", "itm.002.png", -240},
    {ItemLayer::kTabTransform, "アイテム・変化", "itm.003.png", 80},
    {ItemLayer::kTabEquipment, "アイテム・装備", "itm.004.png", 240},
};

std::string pressedFrame(const char* frame) {
    std::string name(frame);
    // Cuts the four characters of ".png" and adds the pressed ending: "itm.001.png" becomes
    // "itm.001_o.png". A name with a longer or shorter extension would come out wrong.
    return name.substr(0, name.size() - 4) + "_o.png";
}

} // namespace

eng::Ptr<ItemLayer> ItemLayer::create() {
    return eng::initialized(new ItemLayer());
}

ItemLayer::ItemLayer() : QVMainLayers(kItemId, "アイテム") {}

void ItemLayer::onFirstEnter() {
    // Paired by index with kTabs and buttons_; a tab moved in one of them has to move in all
    // three.
    void (ItemLayer::*const handlers[])(eng::Node*) = {&ItemLayer::goItemC, &ItemLayer::goItemS,
                                                       &ItemLayer::goItemT, &ItemLayer::goItemE};
    for (size_t k = 0; k < std::size(kTabs); ++k) {
        eng::Ptr<SpriteMenuAtlas> button =
            SpriteMenuAtlas::create(kTabs[k].frame, pressedFrame(kTabs[k].frame), this, handlers[k]);
        if (!button) continue;
        button->setPosition(QV::cpT(kTabs[k].x, 321));
        addChild(button.get(), 100);
        buttons_[k] = button.get();
    }
    // Unguarded, so the first tab opens even while the hub is busy.
    goTab(kTabSpecial, false);
}

void ItemLayer::onExit() {
    // Emptied before it is released, so that anything else still holding this array keeps no
    // pieces alive through it.
    if (wardrobe_) wardrobe_->items.clear();
    wardrobe_ = nullptr;
    QVMainLayers::onExit();
}

void ItemLayer::goItemC(eng::Node*) {
    goTab(kTabCollection, true);
}
void ItemLayer::goItemS(eng::Node*) {
    goTab(kTabSpecial, true);
}
void ItemLayer::goItemT(eng::Node*) {
    goTab(kTabTransform, true);
}
void ItemLayer::goItemE(eng::Node*) {
    goTab(kTabEquipment, true);
}

ItemChild* ItemLayer::tabLayer() const {
    return dynamic_cast<ItemChild*>(getChildByTag(kTabLayerTag));
}

void ItemLayer::markTab(int tab) {
    tab_ = tab;
    // The wardrobe keeps the equipment button pressed.
    const int shown = tab == kTabWardrobe ? kTabEquipment : tab;
    // The button of the tab shown is disabled, the others enabled; a button that could not be
    // created is skipped.
    for (size_t k = 0; k < std::size(kTabs); ++k)
        if (SpriteMenuAtlas* button = buttons_[k].get()) button->setEnable(kTabs[k].tab != shown);
}

void ItemLayer::goTab(int tab, bool guarded) {
    MainScene* hub = getHub();
    // From the wardrobe the equipment tab passes this test, as tab_ is then 5 and not 4; that is
    // how the side button leads back.
    if (guarded && (!hub || hub->isBusy() || tab_ == tab)) return;
    QVSM::playEffect("SE009.caf");
    for (const Tab& t : kTabs)
        if (t.tab == tab && hub) hub->setTitleText(t.title);
    markTab(tab);
    eng::Ptr<ItemChild> layer;
    if (tab == kTabEquipment)
        layer = ItemELayer::create();
    else
        layer = ItemCLayer::create(tab);
    changeLayer(layer.get());
}

void ItemLayer::goItemCostume(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || tab_ == kTabWardrobe) return;
    QVSM::playEffect("SE009.caf");
    hub->setTitleText(kWardrobeTitle);
    // Marked before the reply, so a second tap is refused above and compRequest can tell whether
    // the player has since moved on.
    markTab(kTabWardrobe);
    QVHttp::request(hub, QVRequest("%s/item/ebox").screen(this),
                    [this](QVReply& reply) { return compRequest(reply); });
}

bool ItemLayer::compRequest(QVReply& reply) {
    if (!reply.is("EBOX_OK")) return false;
    if (wardrobe_) wardrobe_->items.clear();
    wardrobe_ = eng::makeRef<QVItemEArray>();
    const eng::JsonValue ie = reply["ie"];
    // An "ie" that is no array leaves the wardrobe empty, and an entry that make() turns down is
    // left out.
    for (size_t k = 0, n = ie.isArray() ? ie.size() : 0; k < n; ++k)
        if (eng::Ptr<QVItemE> piece = QVItemE::make(ie[k])) wardrobe_->items.push_back(piece);
    // A reply that comes after another tab was chosen shows nothing.
    if (tab_ != kTabWardrobe) return true;
    eng::Ptr<ItemCosLayer> layer = ItemCosLayer::create(kTabWardrobe, wardrobe_.get());
    changeLayer(layer.get());
    return true;
}

void ItemLayer::changeLayer(ItemChild* layer) {
    if (eng::Node* old = getChildByTag(kTabLayerTag)) {
        // The leaving layer gives up its tag, so tabLayer() and the next changeLayer find the new
        // layer and not the one still sliding out. Its lower depth puts it beneath the new one.
        old->setTag(kLeavingTag);
        reorderChild(old, kLeavingTag);
        old->runAction(
            eng::Sequence::create({eng::MoveBy::create(0.15f, {-640, 0}), eng::RemoveSelf::create()}));
    }
    if (tab_ == kTabEquipment || tab_ == kTabWardrobe) {
        // Removed at once, because equipment and wardrobe use the same tag for different buttons.
        removeChildByTag(kSideButtonTag);
        eng::Ptr<PictureButton> side;
        if (tab_ == kTabEquipment)
            side = SpriteMenu::create("itm/110.png", "itm/110.png", this, &ItemLayer::goItemCostume);
        else
            side = SpriteMenuAtlas::create("shpv3.053.png", "shpv3.053.png", this, &ItemLayer::goItemE);
        if (side) {
            side->setPosition(QV::cp(200, -350));
            side->setOpacity(0);
            side->runAction(eng::FadeIn::create(0.2f));
            addChild(side.get(), kSideButtonTag, kSideButtonTag);
        }
    } else if (eng::Node* side = getChildByTag(kSideButtonTag)) {
        if (auto* menu = dynamic_cast<SpriteMenu*>(side)) menu->swapImage = false;
        if (auto* button = dynamic_cast<PictureButton*>(side)) button->setEnable(false);
        // Without its tag the fading button is no longer found, so returning to equipment during
        // the fade adds a fresh one and leaves this one to remove itself.
        side->setTag(-1);
        side->runAction(eng::Sequence::create({eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
    }
    if (!layer) return;
    // Starts one screen width to the right; the move by -640 brings it to 0.
    layer->setPosition({640, 0});
    addChild(layer, kTabLayerTag, kTabLayerTag);
    layer->runAction(eng::MoveBy::create(0.1f, {-640, 0}));
}
