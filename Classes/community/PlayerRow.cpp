#include "community/PlayerRow.h"

#include "core/ListCell.h"
#include "core/PlacePicture.h"

eng::Ptr<eng::TableViewCell> PlayerRow::cell(eng::TableView* table) { return ListCell::take(table); }

void PlayerRow::addFrameAndIcon(eng::Node* cell, std::string_view frame, eng::Vec2 at, eng::Ptr<eng::Sprite> icon,
                                eng::Vec2 iconAt) {
    ListCell::addFrame(cell, frame, at);
    if (icon) {
        icon->setPosition(iconAt);
        cell->addChild(icon.get());
    }
}

void PlayerRow::highlight(eng::TableViewCell* cell, std::string_view frame, bool pressed) {
    ListCell::highlight(cell, frame, pressed);
}
