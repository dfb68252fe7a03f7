/*
 * Shows one list of held items as a grid of icons, or a label when the list is empty. The layer
 * hands itself to the grid as delegate, and the grid gets the count and the icons and reports
 * touches through the tableIcon methods. No copy of the list is kept: each method asks the data
 * manager again, so setRefresh shows its present state.
 */
#include "items/ItemCLayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"

namespace {

constexpr const char* kBackground = "itm/002.png";
constexpr float kColumns = 5;

// The new-item mark's endless pulse.
eng::Ptr<eng::Action> newMarkPulse() {
    using namespace eng;
    // One round takes 3.3 s: 0.4 s growing to 3 while invisible, 0.2 s landing at 1, 2.5 s at rest
    // and 0.2 s fading away. The growth comes first so that each landing starts large.
    return RepeatForever::create(Sequence::create({
        ScaleTo::create(0.4f, 3),
        Spawn::create(
            {FadeIn::create(0.2f), EaseAction::create(EaseKind::BackOut, ScaleTo::create(0.2f, 1))}),
        DelayTime::create(2.5f),
        Spawn::create(
            {FadeOut::create(0.2f), EaseAction::create(EaseKind::BackIn, ScaleTo::create(0.2f, 0.2f))}),
    }));
}

} // namespace

eng::Ptr<ItemCLayer> ItemCLayer::create(int tab) {
    eng::Ptr<ItemCLayer> layer(new ItemCLayer());
    if (!layer->init()) return nullptr;
    layer->tab_ = tab;
    return layer;
}

QVItemArray* ItemCLayer::list() const {
    return QVDM::sharedDM()->itemList(tab_);
}

void ItemCLayer::onFirstEnter() {
    if (tab_ == 0) return;
    show();
}

void ItemCLayer::show() {
    if (tableIconMaxCount() > 0)
        showGrid(this, kBackground, kColumns);
    else
        showEmpty(kMsgEmpty);
}

// The list may have emptied or filled since the last drawing, so this chooses again between grid
// and label.
void ItemCLayer::setRefresh() {
    if (tab_ == 0) return;
    const int count = tableIconMaxCount();
    if (count > 0)
        refreshGrid(this, kBackground, kColumns, count);
    else
        showEmpty(kMsgEmpty);
}

// A missing list counts as empty, which leads to the label.
int ItemCLayer::tableIconMaxCount() {
    const QVItemArray* items = list();
    return items ? static_cast<int>(items->size()) : 0;
}

eng::Ptr<eng::Sprite> ItemCLayer::tableIconAtIndex(IconTable*, int index) {
    const QVItemArray* items = list();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const QVItem* item = items && index >= 0 ? items->at(static_cast<size_t>(index)) : nullptr;
    if (!item) return nullptr;
    eng::Ptr<eng::Sprite> icon = QV::spriteItem(item);
    if (!icon) return nullptr;
    const eng::Size size = icon->getContentSize();
    const eng::Vec2 centre{size.width / 2, size.height / 2};
    // For an icon of 100 by 100 the centre is (50, 50) and the bubble sits at (87, 14), towards
    // the lower right corner.
    const eng::Vec2 bubbleAt{centre.x + 37, centre.y - 36};
    if (eng::Ptr<eng::Sprite> bubble = eng::Sprite::create("itm/006.png")) {
        bubble->setPosition(bubbleAt);
        bubble->setScale(0.8f);
        icon->addChild(bubble.get(), 8);
    }
    // Depth 9 puts the number on the bubble at 8; the new mark at 10 and the favourite mark at 15
    // lie above both.
    if (eng::Ptr<eng::LabelTTF> count = QV::MakeLabel(QV::toS(item->c), 20, bubbleAt, eng::colors::kWhite, 1))
        icon->addChild(count.get(), 9);
    if (item->isNew)
        if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("itm/005.png")) {
            mark->setPosition(centre);
            // Hidden at first, because the pulse begins with its growing step and only then fades
            // the mark in.
            mark->setOpacity(0);
            mark->runAction(newMarkPulse());
            icon->addChild(mark.get(), 10);
        }
    if (item->fa != 0)
        if (eng::Ptr<eng::Sprite> fav = eng::Sprite::create("itm/900.png")) {
            fav->setPosition({centre.x - 30, centre.y + 30});
            fav->setScale(0.6f);
            icon->addChild(fav.get(), 15);
        }
    return icon;
}

void ItemCLayer::tableIconTouched(IconTable*, int index) {
    QVItemArray* items = list();
    // The item is looked up again at the touch, as the list may have changed since the icon was
    // drawn.
    QVItem* item = items && index >= 0 ? items->at(static_cast<size_t>(index)) : nullptr;
    if (item) openDetail(item);
}
