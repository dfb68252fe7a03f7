#include "raid/EmusicView.h"

#include <string>

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/EnemyEntry.h"
#include "raid/RaidRow.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};

// The beast's own room, fetched afresh; after the use's reply, so also while the hub is busy.
void openRoom() {
    Navigator::open(ScreenId::EnemyEntry, 0, {.whileBusy = true, .sound = nullptr});
}

} // namespace

eng::Ptr<EmusicView> EmusicView::create(MainScene* hub, int roomId) {
    eng::Ptr<EmusicView> view(new EmusicView());
    if (!view->init()) return nullptr;
    view->hub_ = hub;
    view->roomId_ = roomId;
    return view;
}

void EmusicView::onOpened() {
    post(QVRequest("%s/enemy/music"));
}

void EmusicView::onExit() {
    items_.clear();
    PopupView::onExit();
}

void EmusicView::post(QVRequest request) {
    MainScene* hub = hub_.get();
    if (!hub) return;
    // The popup's own claim: its close gives back this request's flag and no other.
    claim_ = std::make_shared<QVRequestClaim>();
    eng::WeakPtr<MainScene> weakHub(hub);
    request.screen(this).claim(claim_).applies([weakHub](QVReply& r) { applyUse(weakHub.get(), r); });
    QVHttp::request(hub, std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

void EmusicView::setMusic(const eng::JsonValue& list) {
    removeChildByTag(kContentTag);
    items_.clear();
    if (list.isArray())
        for (size_t k = 0; k < list.size(); ++k)
            if (eng::Ptr<QVItemD> item = QVItemD::create(list[k])) items_.push_back(item);
    if (items_.empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 32, QV::cp(0, 50), kGrey, 1))
            addChild(label.get(), 1, kContentTag);
        return;
    }
    ListTable::Rows rows = ListTable::over(
        items_, {500, 140}, [](eng::TableViewCell* cell, const auto& item, int) { drawRow(cell, *item); },
        [this](const auto& item, int) { askUse(*item); });
    rows.pressedFrame = RaidRow::kFrame;
    ListTable::fillPopup(this, std::move(rows));
}

void EmusicView::drawRow(eng::TableViewCell* cell, const QVItemD& item) {
    RaidRow::addFrame(cell, 0);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(2, item.i)) {
        icon->setPosition({60, 70});
        const eng::Size s = icon->getContentSize();
        const eng::Vec2 centre{s.width / 2, s.height / 2};
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create("itm/006.png")) {
            badge->setPosition({centre.x + 37, centre.y - 37});
            badge->setScale(0.9f);
            const eng::Size b = badge->getContentSize();
            if (eng::Ptr<eng::LabelTTF> count =
                    QV::MakeLabelD(QV::toS(item.c), 22, {b.width / 2, b.height / 2}, eng::colors::kWhite, 1))
                badge->addChild(count.get(), 11);
            icon->addChild(badge.get(), 10);
        }
        if (item.fa != 0)
            if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("itm/900.png")) {
                mark->setPosition({centre.x - 30, centre.y + 30});
                mark->setScale(0.6f);
                icon->addChild(mark.get(), 20);
            }
        cell->addChild(icon.get(), 5);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(item.n, 32, {130, 80}, kGrey, 0))
        cell->addChild(name.get());
}

void EmusicView::askUse(const QVItemD& item) {
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    chosenId_ = item.i;
    eng::WeakPtr<EmusicView> weak(this);
    AlertView::ask(hub, QV::formatCs(kMsgConfirm, item.n), [weak] {
        if (EmusicView* view = weak.get()) view->goUse();
    });
}

void EmusicView::goUse() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy() || chosenId_ == 0) return;
    post(QVRequest("%s/item/used", "i=" + std::to_string(chosenId_) + "&rx=" + std::to_string(roomId_)));
}

void EmusicView::applyUse(MainScene* hub, QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("MUSIC_OK") || reply.is("USE_OK") || reply.is("USE_NG")) dm->setUser(reply["usr"]);
    if (!reply.is("USE_OK")) return;
    dm->setItemCounts(reply["get"]);
    // The beast is in the raid: a room still shown is shown afresh, and fetches the room itself.
    if (hub && dynamic_cast<EnemyEntry*>(hub->getLayer())) openRoom();
}

bool EmusicView::compRequest(QVReply& reply) {
    MainScene* hub = hub_.get();
    if (reply.is("MUSIC_OK")) {
        setMusic(reply["rom"]);
        return true;
    }
    if (reply.is("USE_OK")) {
        QVSM::playEffect("SE021.caf");
        if (hub) {
            AlertView::show(hub, reply.root().getString("info", ""));
            // Opened over another screen than a room: the room comes in, fetching the room itself.
            if (!dynamic_cast<EnemyEntry*>(hub->getLayer())) openRoom();
        }
        endUse();
        return true;
    }
    if (reply.is("USE_NG")) {
        QVSM::playEffect("SE010.caf");
        AlertView::show(hub, kMsgFailed);
        endUse();
        return true;
    }
    return false;
}

void EmusicView::endUse() {
    // The overlay of this popup's request is already gone; the room that opened may have shown its
    // own, which stays.
    removeChildByTag(kContentTag);
    scheduleOnce(
        "close", [this](float) { onClose(); }, 0.2f);
}

void EmusicView::onClose() {
    // Only the busy flag of this popup's own request: the room's request may be out by now.
    if (claim_) claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
