/*
 * Fills the news popup with one picture inside a vertical scroll view, and takes that view out
 * again on closing.
 */
#include "startup/AdPopup.h"

#include "core/QV.h"
#include "eng/ScrollView.h"
#include "eng/Sprite.h"

eng::Ptr<AdPopup> AdPopup::create() {
    return eng::initialized(new AdPopup());
}

AdPopup::AdPopup() : PopupView({.title = "最新情報", .height = kViewHeight}) {}

void AdPopup::addContent() {
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create(kPicture);
    // The popup then stays open without content.
    if (!picture) return;
    const eng::Size size = picture->getContentSize();
    // Anchored at its lower left corner, the picture covers the container exactly from the origin.
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    eng::Ptr<eng::ScrollView> view = eng::ScrollView::create({kViewWidth, kViewHeight});
    if (!view) return;
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setTouchPriority(kScrollPriority);
    view->getContainer()->addChild(picture.get());
    // The offset set below relies on this size: a picture 1500 high in the 600 high view gets an
    // offset of -900, which shows its top.
    view->setContentSize(size);
    view->setPosition(QV::cp(-kViewWidth / 2, -kViewHeight / 2));
    // The top of the picture first.
    view->setContentOffset({0, kViewHeight - size.height});
    addChild(view.get(), kContentDepth, kScrollTag);
}

void AdPopup::onClose() {
    removeChildByTag(kScrollTag);
    PopupView::onClose();
}
