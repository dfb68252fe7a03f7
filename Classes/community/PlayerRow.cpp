#include "community/PlayerRow.h"

#include <string>

eng::Ptr<eng::TableViewCell> PlayerRow::cell(eng::TableView* table) {
    eng::Ptr<eng::TableViewCell> cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = eng::TableViewCell::create();
    cell->removeAllChildren();
    return cell;
}

void PlayerRow::addFrameAndIcon(eng::Node* cell, std::string_view frame, eng::Vec2 at, eng::Ptr<eng::Sprite> icon,
                                eng::Vec2 iconAt) {
    if (auto f = eng::Sprite::createWithSpriteFrameName(frame)) {
        f->setPosition(at);
        cell->addChild(f.get(), 0, kFrameTag);
    }
    if (icon) {
        icon->setPosition(iconAt);
        cell->addChild(icon.get());
    }
}

void PlayerRow::highlight(eng::TableViewCell* cell, std::string_view frame, bool pressed) {
    auto* f = cell ? dynamic_cast<eng::Sprite*>(cell->getChildByTag(kFrameTag)) : nullptr;
    if (!f) return;
    std::string name(frame);
    if (pressed && name.size() > 4) name.insert(name.size() - 4, "_o");
    f->setSpriteFrame(name);
}
