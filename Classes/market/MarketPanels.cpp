#include "market/MarketPanels.h"

#include "core/QV.h"
#include "core/QVItemE.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace MarketPanels {

void addName(eng::Node* parent, const std::string& name, float size, eng::Vec2 at, int depth, bool eased) {
    eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(name, size, at, {80, 80, 80}, 2);
    if (!parent || !label) return;
    label->setOpacity(0);
    eng::Ptr<eng::ActionInterval> move = eng::MoveBy::create(0.3f, {-50, 0});
    if (eased) move = eng::EaseAction::create(eng::EaseKind::BackOut, move);
    label->runAction(eng::Spawn::create({move, eng::FadeIn::create(0.3f)}));
    parent->addChild(label, depth);
}

void addStars(eng::Node* parent, int rarity, eng::Vec2 first, int depth) {
    if (!parent) return;
    for (int n = 1; n <= 7; ++n) {
        eng::Ptr<eng::Sprite> star = eng::Sprite::create("itm/004.png");
        if (!star) continue;
        star->setPosition({first.x - 45.0f * static_cast<float>(n - 1), first.y});
        star->setColor(QV::getRareColor(n <= rarity ? rarity : 0));
        star->setScale(0);
        star->runAction(eng::Sequence::create({eng::DelayTime::create(n * 0.05f), eng::ScaleTo::create(0.1f, 1)}));
        parent->addChild(star, depth);
    }
}

void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth) {
    const std::string badge = QVItemE::skillBadge(equipType, skill);
    if (!parent || badge.empty()) return;
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(badge)) {
        s->setPosition(at);
        parent->addChild(s, depth);
    }
}

} // namespace MarketPanels
