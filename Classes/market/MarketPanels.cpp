#include "market/MarketPanels.h"

#include "core/QV.h"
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

void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth) {
    if (!parent || skill <= 0 || (equipType != 1 && equipType != 2)) return;
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(QV::formatCd(equipType == 1 ? "skb/a.%d.png" : "skb/d.%d.png", skill))) {
        s->setPosition(at);
        parent->addChild(s, depth);
    }
}

} // namespace MarketPanels
