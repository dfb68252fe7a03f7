/*
 * Puts the parts that the base rows have in common on a cell: the background fades in while the
 * strength picture, at half size, drops onto it.
 */
#include "guild/GvgBaseCell.h"

#include <string>

#include "core/ListCell.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "guild/GvgCommon.h"

void GvgBaseCell::build(eng::Node* cell, std::string_view background, int step) {
    fadeIn(GvgCommon::place(cell, eng::Sprite::create(background), {320, 70}, 0, ListCell::kFrameTag));
    eng::Ptr<eng::Sprite> base = eng::Sprite::create("gvg/11" + std::to_string(step) + ".png");
    if (base) base->setScale(0.5f);
    dropIn(GvgCommon::place(cell, base, {89, 120}, 5));
}

void GvgBaseCell::fadeIn(eng::Node* node) {
    GvgCommon::fadeIn(node, 0.05f, 0.1f);
}

void GvgBaseCell::dropIn(eng::Node* node) {
    if (!node) return;
    node->setOpacity(0);
    // Starts 50 points above the final place, so that the move down ends exactly there: a picture
    // placed at y 120 starts at 170. The closing jump has no offset and lands on the same spot.
    node->setPosition(node->getPosition() + eng::Vec2{0, 50});
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.05f),
         eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.1f, {0, -50})}),
         eng::JumpBy::create(0.2f, {0, 0}, 10, 1)}));
}
