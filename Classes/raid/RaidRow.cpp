#include "raid/RaidRow.h"

#include "eng/Sprite.h"

void RaidRow::addFrame(eng::TableViewCell* cell, int depth) {
    if (!cell) return;
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("shp.091.png")) {
        frame->setPosition({250, 70});
        cell->addChild(frame.get(), depth, kFrameTag);
    }
}

void RaidRow::press(eng::TableViewCell* cell, bool pressed) {
    if (!cell) return;
    if (auto* frame = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kFrameTag)))
        frame->setSpriteFrame(pressed ? "shp.091_o.png" : "shp.091.png");
}
