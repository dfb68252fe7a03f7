#include "guild/GuildPlateCell.h"

#include "core/QV.h"

eng::Ptr<GuildPlateCell> GuildPlateCell::create(std::string_view plate, eng::Vec2 at) {
    eng::Ptr<GuildPlateCell> cell(new GuildPlateCell());
    cell->normal_ = plate;
    const size_t dot = cell->normal_.rfind(".png");
    cell->pressed_ = dot == std::string::npos ? cell->normal_ : cell->normal_.substr(0, dot) + "_o.png";
    cell->plate_ = eng::Sprite::createWithSpriteFrameName(plate);
    if (cell->plate_) {
        cell->plate_->setPosition(at);
        cell->addChild(cell->plate_.get(), 0, kPlateTag);
    }
    return cell;
}

void GuildPlateCell::setPressed(bool pressed) {
    if (plate_) plate_->setSpriteFrame(pressed ? pressed_ : normal_);
}

void GuildPlateCell::press(eng::TableViewCell* cell, bool pressed) {
    if (auto* c = dynamic_cast<GuildPlateCell*>(cell)) c->setPressed(pressed);
}
