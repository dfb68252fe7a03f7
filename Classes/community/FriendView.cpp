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

FriendView::FriendView() : claim_(std::make_shared<QVRequestClaim>()) {}

eng::Ptr<FriendView> FriendView::create(MainScene* hub) {
    eng::Ptr<FriendView> view(new FriendView());
    if (!view->init()) return nullptr;
    view->hub_ = hub;
    return view;
}

bool FriendView::init() {
    if (!PopupView::init()) return false;
    title = "フレンドリスト";
    touchPriority = kTouchPriority;
    popupHeight = 700;
    return true;
}

void FriendView::setReceiver(FriendViewDelegate* receiver) {
    receiver_ = receiver;
    auto* ref = dynamic_cast<eng::Ref*>(receiver);
    receiverNode_ = ref;
    watchesReceiver_ = ref != nullptr;
}

// A receiver that has gone (its screen closed) is no receiver.
FriendViewDelegate* FriendView::receiver() const {
    if (watchesReceiver_ && !receiverNode_) return nullptr;
    return receiver_;
}

void FriendView::onFirstEnter() {
    PopupView::onFirstEnter();
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVHttp::request(this, QVRequest("%s/media/favo").claim(claim_).overlayOn(hub).applies(takeUserOn("FAVO_OK")),
                    [this](QVReply& r) { return compRequest(r); });
}

bool FriendView::compRequest(QVReply& reply) {
    if (!reply.is("FAVO_OK")) return false;
    rows_.clear();
    const eng::JsonValue fav = reply["fav"];
    for (size_t k = 0; k < fav.size(); ++k)
        if (eng::Ptr<QVOther> row = QVOther::make(fav[k])) rows_.push_back(row);
    if (rows_.empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 32, QV::cp(0, 50), {80, 80, 80}, 1)) addChild(text.get(), 1);
        return true;
    }
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350));
    if (!table) return true;
    table->setDelegate(this);
    table->setTouchPriority(-140);
    addChild(table.get(), kContentDepth, kContentTag);
    table->reloadData();
    return true;
}

eng::Ptr<eng::TableViewCell> FriendView::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = PlayerRow::cell(table);
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return cell;
    const QVOther& row = *rows_[static_cast<size_t>(idx)];
    PlayerRow::addFrameAndIcon(cell.get(), kFrame, {250, 70}, QV::spriteMobI(row.mi), {75, 70});
    if (auto name = QV::MakeLabel(row.n, 28, {150, 70}, {80, 80, 80}, 0)) cell->addChild(name.get());
    return cell;
}

void FriendView::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { PlayerRow::highlight(cell, kFrame, true); }

void FriendView::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    PlayerRow::highlight(cell, kFrame, false);
}

void FriendView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    FriendViewDelegate* to = receiver();
    if (!to || closed_ || idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<FriendView> keep(this);
    eng::Ptr<QVOther> chosen = rows_[static_cast<size_t>(idx)];
    to->friendSelected(this, chosen.get());
}

void FriendView::onClose() {
    closed_ = true;
    claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
