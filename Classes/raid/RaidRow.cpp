#include "raid/RaidRow.h"

#include "core/PlacePicture.h"
#include "eng/Sprite.h"

void RaidRow::addFrame(eng::TableViewCell* cell, int depth) {
    if (!cell) return;
    placePicture(cell, "shp.091.png", {250, 70}, depth, kFrameTag);
}

void RaidRow::press(eng::TableViewCell* cell, bool pressed) {
    if (!cell) return;
    if (auto* frame = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kFrameTag)))
        frame->setSpriteFrame(pressed ? "shp.091_o.png" : "shp.091.png");
}
