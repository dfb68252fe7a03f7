#include "guild/GvgBaseCell.h"

#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "guild/GvgCommon.h"

eng::Ptr<GvgBaseCell> GvgBaseCell::create(std::string background, int step) {
    eng::Ptr<GvgBaseCell> cell(new GvgBaseCell());
    cell->background_ = std::move(background);
    cell->back_ = eng::Sprite::create(cell->background_ + ".png");
    fadeIn(GvgCommon::place(cell.get(), cell->back_, {320, 70}, 0, kBackgroundTag));
    eng::Ptr<eng::Sprite> base = eng::Sprite::create("gvg/11" + std::to_string(step) + ".png");
    if (base) base->setScale(0.5f);
    dropIn(GvgCommon::place(cell.get(), base, {89, 120}, 5));
    return cell;
}

void GvgBaseCell::setPressed(bool pressed) {
    if (back_) back_->setTexture(background_ + (pressed ? "_o.png" : ".png"));
}

void GvgBaseCell::fadeIn(eng::Node* node) { GvgCommon::fadeIn(node, 0.05f, 0.1f); }

void GvgBaseCell::dropIn(eng::Node* node) {
    if (!node) return;
    node->setOpacity(0);
    node->setPosition(node->getPosition() + eng::Vec2{0, 50});
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.05f), eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.1f, {0, -50})}),
         eng::JumpBy::create(0.2f, {0, 0}, 10, 1)}));
}
