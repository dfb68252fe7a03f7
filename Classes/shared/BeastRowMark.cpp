/*
 * Draws and clears the selected-row mark by looking up tagged children, so it keeps no state of
 * its own; the caller remembers the previous row.
 */
#include "shared/BeastRowMark.h"

#include "eng/DrawNode.h"
#include "eng/TableView.h"

namespace {

constexpr eng::Color3B kSelectedColour{255, 215, 140};
constexpr float kDotRadius = 60;

} // namespace

void BeastRowMark::set(eng::TableViewCell* cell, bool selected) {
    if (eng::Node* frame = cell->getChildByTag(kFrameTag))
        frame->setColor(selected ? kSelectedColour : eng::colors::kWhite);
    eng::Node* holder = cell->getChildByTag(kHolderTag);
    if (!holder) return;
    // The old dot goes first, so marking a row twice does not stack two dots.
    holder->removeChildByTag(kDotTag);
    if (selected) {
        eng::Ptr<eng::DrawNode> dot = eng::DrawNode::create();
        dot->drawDot({0, 0}, kDotRadius, {255, 255, 255, 255});
        holder->addChild(dot.get(), 0, kDotTag);
    }
}

void BeastRowMark::move(eng::TableView* table, int previous, eng::TableViewCell* cell) {
    // Tapping the marked row again skips the clearing.
    if (table && previous >= 0 && previous != cell->getIdx())
        if (eng::TableViewCell* old = table->cellAtIndex(previous)) set(old, false);
    set(cell, true);
}
