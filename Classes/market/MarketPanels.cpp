/*
 * Puts an equipment skill's badge picture on a node.
 */
#include "market/MarketPanels.h"

#include "core/QV.h"
#include "core/QVItemE.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace MarketPanels {

void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth) {
    const std::string badge = QVItemE::skillBadge(equipType, skill);
    // An empty name means no badge exists, so callers may pass any item without testing its type.
    if (!parent || badge.empty()) return;
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(badge)) {
        s->setPosition(at);
        parent->addChild(s, depth);
    }
}

} // namespace MarketPanels
