/*
 * Gives the guild screens their common base: access to the guild record and the hub through the
 * owning GuildLayer, and helpers for pages, panels, pictures and tabs. The owner is held weakly,
 * so without it the getters give null or 0 and setGuild does nothing.
 */
#include "guild/QVGuildLayers.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/GuildLayer.h"
#include "hub/MainScene.h"

namespace {

constexpr float kSlideOut = 0.15f;
constexpr float kSlideIn = 0.1f;
constexpr float kWidth = 640;

} // namespace

QVGuild* QVGuildLayers::getGuild() const {
    GuildLayer* owner = guildLayer.get();
    return owner ? owner->guild.get() : nullptr;
}

int QVGuildLayers::getMyPower() const {
    QVGuild* guild = getGuild();
    return guild ? guild->pw : 0;
}

void QVGuildLayers::setGuild(const eng::JsonValue& obj) {
    if (GuildLayer* owner = guildLayer.get()) owner->setGuild(obj);
}

// The hub is known before the entry, so that a first-entry build finds it.
void QVGuildLayers::onEnter() {
    if (GuildLayer* owner = guildLayer.get())
        if (MainScene* h = owner->getHub()) hubScene = eng::WeakPtr<MainScene>(h);
    eng::Layer::onEnter();
}

void QVGuildLayers::slidePage(eng::Node* host, eng::Node* page) {
    if (!host || !page) return;
    if (eng::Node* old = host->getChildByTag(kPageTag)) {
        host->reorderChild(old, kLeavingPageTag);
        // The leaving page gives up kPageTag, so the next call finds the new page and not one
        // still sliding out.
        old->setTag(kLeavingPageTag);
        old->runAction(
            eng::Sequence::create({eng::MoveBy::create(kSlideOut, {-kWidth, 0}), eng::RemoveSelf::create()}));
    }
    // Starts one width to the right and moves back by 640, ending at x 0.
    page->setPosition({kWidth, 0});
    host->addChild(page, kPageTag, kPageTag);
    page->runAction(eng::MoveBy::create(kSlideIn, {-kWidth, 0}));
}

eng::Ptr<eng::Sprite> QVGuildLayers::picture(std::string_view name) {
    // A name with a slash, such as "gvg/175.png", is a file; one without is a sprite frame.
    return name.find('/') != std::string_view::npos ? eng::Sprite::create(name)
                                                    : eng::Sprite::createWithSpriteFrameName(name);
}

void QVGuildLayers::openPanel(eng::Node* panel) {
    if (!panel) return;
    panel->setScaleY(0);
    eng::WeakPtr<eng::Node> weak(panel);
    panel->runAction(eng::Sequence::create(
        {eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.4f, 1, 1)),
         eng::CallFunc::create([weak] {
             // An endless action cannot be a step of a sequence, so a callback starts the bobbing
             // once the panel is open. The weak reference keeps the panel's own action from
             // holding the panel.
             if (eng::Node* p = weak.get())
                 p->runAction(eng::RepeatForever::create(eng::Sequence::create(
                     {eng::DelayTime::create(0.4f), eng::JumpBy::create(2, {0, 0}, 10, 1)})));
         })}));
}

bool QVGuildLayers::isBusy(const MainScene* hub) {
    // A missing hub counts as busy, so callers that return on true need no null check of their
    // own.
    return !hub || hub->isBusy();
}

std::vector<eng::Ptr<SpriteMenuAtlas>> QVGuildLayers::addTabs(eng::Node* host,
                                                              std::initializer_list<Tab> tabs, float y,
                                                              std::function<void(int)> onTap) {
    std::vector<eng::Ptr<SpriteMenuAtlas>> buttons;
    int k = 0;
    for (const Tab& tab : tabs) {
        eng::Ptr<SpriteMenuAtlas> button =
            SpriteMenuAtlas::create(tab.frame, tab.pressed, [onTap, k](eng::Node*) { onTap(k); });
        if (button) {
            button->setPosition(QV::cpT(tab.x, y));
            host->addChild(button.get(), 100);
        }
        // A button that could not be made is still added, as null, so that the result's indexes
        // match the tabs.
        buttons.push_back(button);
        ++k;
    }
    return buttons;
}
