/*
 * Helpers that load pictures, animate them and attach them to a parent node. Loading can give
 * null, and the attaching helpers ignore a null parent or child, so callers can pass a fresh
 * picture straight on.
 */
#include "items/ShopArt.h"

#include "core/QV.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"

// A slash in the name marks a picture file of its own; a name without one is looked up as a sprite
// frame.
eng::Ptr<eng::Sprite> ShopArt::picture(const std::string& name) {
    return name.find('/') != std::string::npos ? eng::Sprite::create(name) : eng::Sprite::createWithSpriteFrameName(name);
}

// Shop 7 with suffix "c" uses shp/7c.png when the catalog has it, else shp/0c.png.
eng::Ptr<eng::Sprite> ShopArt::shopPicture(int shopId, const char* suffix) {
    const std::string own = QV::formatCd("shp/%d", shopId) + suffix + ".png";
    if (eng::AssetCatalog::getInstance().hasPicture(own)) return eng::Sprite::create(own);
    return eng::Sprite::create(std::string("shp/0") + suffix + ".png");
}

// One round lasts 1.7 s: 0.4 growing, 0.3 shrinking back and 1 at rest.
void ShopArt::pulse(eng::Node* node) {
    if (!node) return;
    node->runAction(eng::RepeatForever::create(
                        eng::Sequence::create({eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1.2f)),
                                               eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
                                               eng::DelayTime::create(1)})));
}

eng::Ptr<eng::Sprite> ShopArt::newMark(const char* frame, float fade) {
    eng::Ptr<eng::Sprite> mark = picture(frame);
    if (!mark) return nullptr;
    mark->setOpacity(0);
    mark->runAction(eng::FadeIn::create(fade));
    pulse(mark.get());
    return mark;
}

// Stars count from 1: with rarity 3, stars 1 to 3 take the colour of rarity 3 and the rest that of
// rarity 0. When growing, star k waits k * 0.05 s, so the third starts after 0.15 s.
void ShopArt::addStars(eng::Node* parent, int rarity, const std::function<eng::Vec2(int)>& at, int depth, bool grow) {
    for (int k = 1; k <= kStars; ++k) {
        eng::Ptr<eng::Sprite> star = eng::Sprite::create("itm/004.png");
        if (!star) continue;
        star->setColor(QV::getRareColor(k <= rarity ? rarity : 0));
        if (grow) {
            star->setScale(0);
            star->runAction(
                eng::Sequence::create({eng::DelayTime::create(0.05f * static_cast<float>(k)), eng::ScaleTo::create(0.1f, 1)}));
        }
        add(parent, star, at(k), depth);
    }
}

void ShopArt::add(eng::Node* parent, const eng::Ptr<eng::Node>& child, eng::Vec2 at, int depth, int tag) {
    if (!parent || !child) return;
    child->setPosition(at);
    // A negative tag means that the child is added without one.
    if (tag >= 0) parent->addChild(child.get(), depth, tag);
    else parent->addChild(child.get(), depth);
}

// Like add, but the child keeps the position it already has.
void ShopArt::put(eng::Node* parent, const eng::Ptr<eng::Node>& child, int depth, int tag) {
    if (!parent || !child) return;
    if (tag >= 0) parent->addChild(child.get(), depth, tag);
    else parent->addChild(child.get(), depth);
}

void ShopArt::setBack(eng::Node* row, const char* frame) {
    auto* back = row ? dynamic_cast<eng::Sprite*>(row->getChildByTag(kBackTag)) : nullptr;
    if (!back) return;
    if (std::string_view(frame).find('/') != std::string_view::npos) back->setTexture(frame);
    else back->setSpriteFrame(frame);
}
