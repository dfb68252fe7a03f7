/*
 * Fetches the favourites when the popup first opens, lists them in a table and passes a tapped one
 * to the receiver. The hub and the receiver are held weakly, so either may disappear while the
 * picker is open. closed_ and the claim mark the end: after onClose a tap no longer reaches the
 * receiver.
 */
#include "community/FriendView.h"

#include "community/PlayerRow.h"
#include "community/UserOnReply.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

FriendView::FriendView()
    : PopupView({.title = "フレンドリスト", .height = 700, .touchPriority = kTouchPriority}),
      claim_(std::make_shared<QVRequestClaim>()) {}

eng::Ptr<FriendView> FriendView::create(MainScene* hub) {
    eng::Ptr<FriendView> view(new FriendView());
    if (!view->init()) return nullptr;
    view->hub_ = hub;
    return view;
}

void FriendView::setReceiver(FriendViewDelegate* receiver) {
    receiver_ = receiver;
}

void FriendView::onFirstEnter() {
    PopupView::onFirstEnter();
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVHttp::request(this,
                    QVRequest("%s/media/favo").claim(claim_).overlayOn(hub).applies(takeUserOn("FAVO_OK")),
                    [this](QVReply& r) { return compRequest(r); });
}

bool FriendView::compRequest(QVReply& reply) {
    if (!reply.is("FAVO_OK")) return false;
    rows_.clear();
    const eng::JsonValue fav = reply["fav"];
    for (size_t k = 0; k < fav.size(); ++k)
        if (eng::Ptr<QVOther> row = QVOther::make(fav[k])) rows_.push_back(row);
    // An empty list is still a handled reply, so the message is shown and true returned. Entries
    // that make refuses were skipped above and do not count as rows.
    if (rows_.empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 32, QV::cp(0, 50), {80, 80, 80}, 1)) addChild(text.get(), 1);
        return true;
    }
    ListTable::Rows list = ListTable::over(
        rows_, {500, 140}, [](eng::TableViewCell* cell, const auto& row, int) { drawRow(cell, *row); },
        [this](const auto& row, int) { choose(row); });
    list.pressedFrame = kFrame;
    ListTable::fillPopup(this, std::move(list));
    return true;
}

void FriendView::drawRow(eng::TableViewCell* cell, const QVOther& row) {
    // Same layout as a 640 wide row, fitted to the popup's 500 by 140 cell: the frame's centre is
    // (250, 70).
    PlayerRow::addFrameAndIcon(cell, kFrame, {250, 70}, QV::spriteMobI(row.mi), {75, 70});
    if (auto name = QV::MakeLabel(row.n, 28, {150, 70}, {80, 80, 80}, 0)) cell->addChild(name.get());
}

void FriendView::choose(const eng::Ptr<QVOther>& chosen) {
    FriendViewDelegate* to = receiver_.get();
    if (!to || closed_) return;
    QVSM::playEffect("SE008.caf");
    // The receiver removes the picker inside friendSelected, which could drop the last reference
    // to it. This one keeps the object alive until the call has returned.
    eng::Ptr<FriendView> keep(this);
    to->friendSelected(this, chosen.get());
}

void FriendView::onClose() {
    // Set before the teardown, so that a row callback arriving during or after it stops in choose.
    closed_ = true;
    claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
