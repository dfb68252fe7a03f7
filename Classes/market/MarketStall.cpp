/*
 * Builds the stall that the market and auction tops share and moves their tables. open() decorates
 * the layer, adds the kind tabs and sends the request, whose reply goes to the caller's function.
 * The caller keeps the Tabs array, which selectTab uses to mark the shown kind, and slideIn swaps
 * one table for the next by tag.
 */
#include "market/MarketStall.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "hub/QVMainLayers.h"

namespace MarketStall {

namespace {
struct Tab {
    int kind;
    const char* normal;
    const char* pressed;
    float x;
};
// Listed from left to right, 160 apart. The kind is not the position: the leftmost tab is kind 2.
constexpr Tab kTabs[] = {
    {2, "itm.002.png", "itm.002_o.png", -240},
    {1, "itm.001.png", "itm.001_o.png", -80},
    {3, "itm.003.png", "itm.003_o.png", 80},
    {4, "itm.004.png", "itm.004_o.png", 240},
};
} // namespace

void decorate(eng::Node* layer, std::string_view words, eng::Color3B tint) {
    if (!layer) return;
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::createWithSpriteFrameName("shp.030.png")) {
        back->setPosition(QV::cpT(0, 337));
        back->setColor(tint);
        layer->addChild(back, 1);
    }
    if (eng::Ptr<eng::Sprite> wheel = eng::Sprite::createWithSpriteFrameName("shp.031.png")) {
        wheel->setPosition(QV::cpT(-270, 335));
        wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(18, 360)));
        layer->addChild(wheel, 2);
    }
    if (eng::Ptr<eng::Sprite> face = eng::Sprite::createWithSpriteFrameName("shp.032.png")) {
        face->setPosition(QV::cpT(-270, 335));
        layer->addChild(face, 3);
    }
    if (eng::Ptr<eng::Sprite> balloon = eng::Sprite::createWithSpriteFrameName("shp.033.png")) {
        balloon->setPosition(QV::cpT(0, 335));
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(words, 26, {15, 27}, {80, 80, 80}))
            balloon->addChild(label);
        // The balloon starts flat and unfolds to full height in 0.4 seconds; the words are its
        // child and unfold with it.
        balloon->setScaleY(0);
        balloon->runAction(eng::ScaleTo::create(0.4f, 1, 1));
        layer->addChild(balloon, 4);
    }
    if (eng::Ptr<eng::Sprite> keeper = eng::Sprite::create("shp/m.png")) {
        keeper->setPosition(QV::cpT(265, 300));
        layer->addChild(keeper, 3);
    }
}

void addKindTabs(eng::Node* layer, const std::function<void(int)>& go, Tabs& tabs) {
    if (!layer) return;
    for (const Tab& t : kTabs) {
        // The tap function copies both the kind and `go`, as it outlives this loop and the
        // caller's reference.
        const int kind = t.kind;
        if (eng::Ptr<SpriteMenuAtlas> tab =
                SpriteMenuAtlas::create(t.normal, t.pressed, [go, kind](eng::Node*) { go(kind); })) {
            tab->setPosition(QV::cpT(t.x, 240));
            layer->addChild(tab, 100);
            // The layer owns the tab; the array only refers to it weakly.
            tabs[kind] = tab.get();
        }
    }
}

void selectTab(Tabs& tabs, int kind) {
    // Slot 0 is unused. Kind 3 disables tab 3 and enables 1, 2 and 4; a tab that is gone is
    // skipped.
    for (int k = 1; k <= 4; ++k)
        if (SpriteMenuAtlas* tab = tabs[k].get()) tab->setEnable(k != kind);
}

void slideIn(eng::Node* layer, const eng::Ptr<eng::Node>& next) {
    if (!layer) return;
    if (eng::Node* old = layer->getChildByTag(kTableTag)) {
        // Frees tag 50 for the new table, so a lookup during the slide finds that one. A further
        // slideIn then does not pick up the leaving table again.
        old->setTag(kLeavingTableTag);
        old->setZOrder(kLeavingTableTag);
        old->runAction(
            eng::Sequence::create({eng::MoveBy::create(0.15f, {-640, 0}), eng::RemoveSelf::create()}));
    }
    // Without a next table the old one still leaves, and the place stays empty.
    if (!next) return;
    // Starts 640 to the right and moves by -640, ending at 0.
    next->setPosition({640, 0});
    layer->addChild(next, kTableTag, kTableTag);
    next->runAction(eng::MoveBy::create(0.1f, {-640, 0}));
}

void open(QVMainLayers* top, std::string_view words, eng::Color3B tint, const std::function<void(int)>& go,
          Tabs& tabs, const char* path, std::function<bool(QVReply&)> answer) {
    if (!top) return;
    decorate(top, words, tint);
    addKindTabs(top, go, tabs);
    // Without a hub the stall stands but nothing is requested.
    if (MainScene* hub = top->getHub()) QVHttp::request(hub, QVRequest(path).screen(top), std::move(answer));
}

bool leftWhenClosed(QVReply& reply, MainScene* hub) {
    if (!reply.is("NOT_AVAILABLE")) return false;
    if (hub) {
        // Holds the hub through goShop(), because it is used once more afterwards.
        eng::Ptr<MainScene> keep(hub);
        hub->goShop();
        QVHttp::error(hub, kMsgClosed);
    }
    // True for a null hub too, so the caller stops reading the reply although nothing was shown.
    return true;
}

int firstKind(int asked) {
    return asked == 1 || asked == 3 || asked == 4 ? asked : 2;
}

} // namespace MarketStall
