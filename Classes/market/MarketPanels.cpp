#include "market/MarketPanels.h"

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace MarketPanels {

void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth) {
    if (!parent || skill <= 0 || (equipType != 1 && equipType != 2)) return;
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(QV::formatCd(equipType == 1 ? "skb/a.%d.png" : "skb/d.%d.png", skill))) {
        s->setPosition(at);
        parent->addChild(s, depth);
    }
}

} // namespace MarketPanels
