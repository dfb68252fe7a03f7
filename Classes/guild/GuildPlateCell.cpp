/*
 * Draws a row of seven rarity stars, running leftwards from x1.
 */
#include "guild/GuildPlateCell.h"

#include "core/QV.h"
#include "eng/Sprite.h"

void GuildPlateCell::addStars(eng::Node* parent, int rarity, float x1, float y, int depth) {
    if (!parent) return;
    for (int k = 1; k <= 7; ++k)
        if (eng::Ptr<eng::Sprite> star = eng::Sprite::create("itm/004.png")) {
            // With rarity 4, stars 1 to 4 take colour 4 and 5 to 7 colour 0.
            star->setColor(QV::getRareColor(k <= rarity ? rarity : 0));
            star->setPosition({x1 - 45 * static_cast<float>(k - 1), y});
            parent->addChild(star.get(), depth);
        }
}
