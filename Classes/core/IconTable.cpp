/*
 * Keeps a scrolling icon grid filled with just the icons near the visible part. updateTableIcon
 * sizes the content and jumps to the top; from then on each scroll reaches scrollViewDidScroll,
 * and placeIconsInRange adds or drops icons to match rangeInView. An icon's index is also its node
 * tag, which is how existing icons are found again. Touches go through the base scroll view first;
 * selected_ holds the pressed icon until the touch is released, cancelled or turns into a scroll.
 */
#include "core/IconTable.h"

#include "eng/Touch.h"

namespace {
// Touch-up and hit-test margin at the top of the content, points.
constexpr float kHitTopMargin = 40;
// The range starts this far above the view's top and reaches kRangeBelow below the view.
constexpr float kRangeAbove = 50;
constexpr float kRangeBelow = 200;
constexpr float kContentPadding = 75;
} // namespace

eng::Ptr<IconTable> IconTable::create(IconTableDelegate* delegate, eng::Size viewSize) {
    eng::Ptr<IconTable> t(new IconTable());
    if (!t->initWithViewSize(viewSize, nullptr)) return nullptr;
    t->setDirection(Direction::Vertical);
    t->delegate_ = delegate;
    // The table is its own scroll delegate, so it can refill the grid before passing the event on
    // to delegate_.
    t->setDelegate(t.get());
    return t;
}

// Adding 0.9 before truncating rounds up: with 5 columns, 10 icons give 2.9 and so 2 rows, 11 give
// 3.1 and so 3. This relies on the smallest fraction, 1 / columns, being at least 0.1, so it does
// not hold above 10 columns.
int IconTable::rowsFor(int count) const {
    return static_cast<int>(count / columns + 0.9f);
}

void IconTable::updateTableIcon(bool extraSpace) {
    const int count = delegate_ ? delegate_->tableIconMaxCount() : 0;
    if (count <= 0) return;
    selected_ = -1;
    getContainer()->removeAllChildren();
    // The batch node was a child of the content and went with the other children;
    // placeIconsInRange makes a new one when this is null.
    batch_ = nullptr;
    const float width = getViewSize().width;
    // For a view 600 wide with 5 columns, 11 icons need 3 rows of 120, so the height is 360 + 75 =
    // 435.
    float height = (width / columns) * rowsFor(count) + kContentPadding;
    if (extraSpace) height += kExtraHeight;
    // Place once, at the top, not for the offsets passed through on the way.
    filling_ = true;
    setContentSize({width, height});
    setContentOffset(minContainerOffset(), false);
    filling_ = false;
    placeIconsInRange();
}

// `scrolled` is 0 at the top and grows as the content moves up. With 5 columns (cell 120),
// scrolled 290 gives (50 - 290) / 120 = -2, so first is 10. A view 700 high spans int(900 / 120) =
// 7 rows, so last is 45. Pulling down past the top would make first negative, hence the clamp.
// `last` may exceed the icon count; the caller's loop stops at the count.
IconTable::Range IconTable::rangeInView() const {
    const float cell = cellSize();
    const int cols = static_cast<int>(columns);
    const int scrolled = static_cast<int>(getContentOffset().y - minContainerOffset().y);
    int first = -(cols * static_cast<int>((kRangeAbove - scrolled) / cell));
    if (first < 0) first = 0;
    const int last = first + cols * static_cast<int>((getViewSize().height + kRangeBelow) / cell);
    return {first, last};
}

// Content y runs upwards, so rows are measured down from the content's height. Index 7 with 5
// columns and height 435: row int(1.6 + 0.9) = 2, column 7 - 5 = 2, so x = 240 + 50 = 290 and y =
// 435 - 240 + 50 = 245.
eng::Vec2 IconTable::iconCentre(int index) const {
    const float cell = cellSize();
    const int row = static_cast<int>((index + 1) / columns + 0.9f); // 1-based
    const float column = index - columns * (row - 1);
    const float height = getContainer()->getContentSize().height;
    return {static_cast<float>(static_cast<int>(column * cell + 250 / columns)),
            static_cast<float>(static_cast<int>(height - row * cell + 50))};
}

// The inverse of iconCentre: the point (290, 245) in content 435 high gives row int(150 / 120) = 1
// and index int(5 + 2.4) = 7. In the top 40 points the quotient is slightly negative and truncates
// to 0, so they belong to the first row. Empty places after the last icon give -1.
int IconTable::indexAt(eng::Vec2 p, int count) const {
    const eng::Size size = getContainer()->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return -1;
    const float cell = cellSize();
    // Cells are 600 points wide in all: a wider view has a strip right of the last column that
    // would otherwise count as the first icon of the next row.
    if (static_cast<int>(p.x / cell) >= static_cast<int>(columns)) return -1;
    const int row = static_cast<int>((size.height - p.y - kHitTopMargin) / cell);
    const int index = static_cast<int>(columns * row + p.x / cell);
    return index >= 0 && index < count ? index : -1;
}

// Can be called at any time after a fill, since it only touches icons whose presence disagrees
// with the range. An index for which the delegate returns null has no node, so it is asked for
// again on the next call.
void IconTable::placeIconsInRange() {
    const int count = delegate_ ? delegate_->tableIconMaxCount() : 0;
    if (count <= 0) return;
    eng::Node* content = getContainer();
    if (!batch_ && !backgroundFile.empty()) {
        if (eng::Ptr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::create(backgroundFile, count)) {
            content->addChild(batch.get(), 0, kBackgroundTag);
            batch_ = batch.get();
        }
    }
    const Range range = rangeInView();
    for (int i = 0; i < count; ++i) {
        eng::Node* icon = content->getChildByTag(i);
        const bool inRange = i >= range.first && i < range.last;
        if (inRange && !icon) {
            eng::Ptr<eng::Sprite> sprite = delegate_->tableIconAtIndex(this, i);
            if (!sprite) continue;
            const eng::Vec2 at = iconCentre(i);
            if (batch_) {
                if (eng::Ptr<eng::Sprite> back = eng::Sprite::createWithTexture(batch_->getTexture())) {
                    back->setPosition(at);
                    // The background carries the same tag as its icon, so both can be removed by
                    // index.
                    batch_->addChild(back.get(), 1, i);
                }
            }
            sprite->setAnchorPoint({0.5f, 0.5f});
            sprite->setPosition(at);
            content->addChild(sprite.get(), kIconDepth, i);
        } else if (!inRange && icon) {
            content->removeChild(icon);
            if (batch_) batch_->removeChildByTag(i);
        }
    }
}

void IconTable::clearSelection(bool unhighlight) {
    if (selected_ < 0) return;
    const int index = selected_;
    // Cleared before the delegate is told, so a call back into the table already sees no
    // selection.
    selected_ = -1;
    if (unhighlight && delegate_) delegate_->tableIconUnhighlight(this, index);
}

bool IconTable::onTouchBegan(eng::Touch& touch) {
    const int count = delegate_ ? delegate_->tableIconMaxCount() : 0;
    if (count <= 0) return false;
    if (isDragging()) {
        // A second finger: this is no tap any more.
        clearSelection(true);
        return eng::ScrollView::onTouchBegan(touch);
    }
    if (!eng::ScrollView::onTouchBegan(touch)) return false;
    // Hit-testing uses content coordinates, which include the scroll offset; the release in
    // onTouchEnded is checked in the view's own coordinates instead.
    selected_ = indexAt(getContainer()->convertToNodeSpace(touch.getLocation()), count);
    if (selected_ >= 0 && delegate_) delegate_->tableIconHighlight(this, selected_);
    return true;
}

void IconTable::onTouchMoved(eng::Touch& touch) {
    eng::ScrollView::onTouchMoved(touch);
    if (isTouchMoved()) clearSelection(true);
}

void IconTable::onTouchEnded(eng::Touch& touch) {
    eng::Ptr<IconTable> keep(this); // the delegate may remove the grid
    eng::ScrollView::onTouchEnded(touch);
    if (selected_ < 0) return;
    const int index = selected_;
    // The index is kept in a local because the delegate may refill the grid or start a new
    // selection from either call below.
    selected_ = -1;
    const eng::Vec2 local = convertToNodeSpace(touch.getLocation());
    const eng::Size view = getViewSize();
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= view.width && local.y <= view.height;
    if (!inside || !delegate_) return;
    delegate_->tableIconUnhighlight(this, index);
    delegate_->tableIconTouched(this, index);
}

void IconTable::onTouchCancelled(eng::Touch& touch) {
    eng::ScrollView::onTouchCancelled(touch);
    clearSelection(true);
}

void IconTable::scrollViewDidScroll(eng::ScrollView*) {
    // While updateTableIcon sets size and offset, placing is held back, but the delegate still
    // hears of the scroll.
    if (!filling_) placeIconsInRange();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void IconTable::scrollViewDidZoom(eng::ScrollView*) {
    if (delegate_) delegate_->scrollViewDidZoom(this);
}
