/*
 * Hangs a row's frame on the cell through ListCell, then the icon, positioned first, when there is
 * one.
 */
#include "community/PlayerRow.h"

#include "core/ListCell.h"

void PlayerRow::addFrameAndIcon(eng::Node* cell, std::string_view frame, eng::Vec2 at,
                                eng::Ptr<eng::Sprite> icon, eng::Vec2 iconAt) {
    ListCell::addFrame(cell, frame, at);
    if (icon) {
        icon->setPosition(iconAt);
        cell->addChild(icon.get());
    }
}
