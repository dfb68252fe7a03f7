/*
 * Slides three sprites of one sheet to their resting places as soon as the layer is first entered.
 * All positions come from kPieces, which also serves the two static lookups.
 */
#include "startup/MainteLayer.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace {

struct Piece {
    const char* frame;
    float x, y;  // resting place, QV::cp
    float fromX; // start, QV::cp(fromX, y): off the screen
};
// The first piece comes in from the left, the other two from the right.
constexpr Piece kPieces[MainteLayer::kPieceCount] = {
    {"mnt.001.png", 0, 200, -640},
    {"mnt.002.png", 0, 0, 640},
    {"mnt.003.png", 0, -250, 640},
};

} // namespace

eng::Ptr<MainteLayer> MainteLayer::create() {
    return eng::initialized(new MainteLayer());
}

const char* MainteLayer::pieceFrame(int piece) {
    // An index outside 0 to 2 gives an empty name, not a null pointer.
    return piece >= 0 && piece < kPieceCount ? kPieces[piece].frame : "";
}

eng::Vec2 MainteLayer::piecePlace(int piece) {
    if (piece < 0 || piece >= kPieceCount) return {};
    return QV::cp(kPieces[piece].x, kPieces[piece].y);
}

void MainteLayer::onFirstEnter() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    // The sprites below are made by frame name, so the sheet must be loaded first.
    if (!frames.isSheetLoaded(kSheet)) frames.addSpriteFramesWithFile(kSheet);
    QVSM::playEffect("SE042.caf");
    for (int i = 0; i < kPieceCount; ++i) {
        eng::Ptr<eng::Sprite> sprite = eng::Sprite::createWithSpriteFrameName(kPieces[i].frame);
        // A missing frame drops its own piece only.
        if (!sprite) continue;
        sprite->setPosition(QV::cp(kPieces[i].fromX, kPieces[i].y));
        addChild(sprite.get(), i + 1);
        // BackOut overshoots a little before settling: the first piece runs from x -640 past 0 and
        // back.
        sprite->runAction(eng::EaseAction::create(eng::EaseKind::BackOut,
                                                  eng::MoveTo::create(kSlideSeconds, piecePlace(i))));
    }
}
