/*
 * Supplies table rows with reused cells and swaps the picture of a row's frame. addFrame tags the
 * frame with kFrameTag; showFrame and highlight find it by that tag and do nothing when it is
 * absent.
 */
#include "core/ListCell.h"

#include <string>

#include "core/PlacePicture.h"

eng::Ptr<eng::TableViewCell> ListCell::take(eng::TableView* table, std::string_view identifier) {
    eng::Ptr<eng::TableViewCell> cell;
    if (table) cell = identifier.empty() ? table->dequeueCell() : table->dequeueCell(identifier);
    if (!cell) {
        cell = eng::TableViewCell::create();
        // The identifier lets a later take() with the same name find this cell once it is parked.
        cell->setIdentifier(identifier);
    }
    cell->removeAllChildren();
    return cell;
}

eng::Ptr<eng::Sprite> ListCell::addFrame(eng::Node* cell, std::string_view frame, eng::Vec2 at, int depth) {
    return placePicture(cell, frame, at, depth, kFrameTag);
}

void ListCell::showFrame(eng::Node* cell, std::string_view picture) {
    auto* shown = cell ? dynamic_cast<eng::Sprite*>(cell->getChildByTag(kFrameTag)) : nullptr;
    if (!shown) return;
    if (picture.find('/') != std::string_view::npos)
        shown->setTexture(picture);
    else
        shown->setSpriteFrame(picture);
}

void ListCell::highlight(eng::Node* cell, std::string_view frame, bool pressed) {
    std::string name(frame);
    // The last dot counts, so "a.1.png" becomes "a.1_o.png". A name with no dot, or only a leading
    // one, stays unchanged.
    const size_t dot = name.rfind('.');
    if (pressed && dot != std::string::npos && dot > 0) name.insert(dot, "_o");
    showFrame(cell, name);
}
