/*
 * Makes a comic panel from a picture file and gives it a delayed drop and a sound step for action
 * sequences.
 */
#include "shared/SpriteComa.h"

#include "core/QVSM.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"

eng::Ptr<SpriteComa> SpriteComa::create(std::string_view file) {
    // The texture is fetched first, so a missing picture ends here before a panel is made.
    eng::Ptr<eng::Texture> picture = eng::AssetCatalog::getInstance().getTexture(file);
    if (!picture) return nullptr;
    eng::Ptr<SpriteComa> panel = eng::initialized(new SpriteComa());
    if (panel) panel->setTexture(picture.get());
    return panel;
}

void SpriteComa::moveDown(float delay, float distance) {
    // With a delay of 0.4 the panel comes to rest after 1 second. The distance is negated because
    // y grows upwards.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::EaseAction::create(eng::EaseKind::BounceOut,
                                 eng::MoveBy::create(kDropSeconds, eng::Vec2(0, -distance)))}));
}

void SpriteComa::playEffect(eng::Node*, void* data) {
    if (data) QVSM::playEffect(static_cast<const char*>(data));
}
