/*
 * Asks the server for the dungeons on every entry and turns the answer into a table whose rows
 * open the detail. Control runs from onEnter through goList and compRequest to setDung, which
 * fills dungs_ and builds the table. The row callbacks index dungs_ through a plain this pointer,
 * so the table is removed before the vector is cleared, both on a refill and on exit.
 */
#include "dungeon/DungLayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/TutorialLayer.h"
#include "dungeon/DungCell.h"
#include "dungeon/DungDetail.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr int kListTalkStep = 5; // the tutorial talk after the first result
constexpr int kNoChoiceStep = 6; // the tutorial sends the player home: rows do nothing

} // namespace

eng::Ptr<DungLayer> DungLayer::create() {
    return eng::initialized(new DungLayer());
}

DungLayer::DungLayer() : QVMainLayers(kDungId, "ダンジョン") {}

void DungLayer::onEnter() {
    QVMainLayers::onEnter();
    // Shown while another request holds the hub (a result's re-exploration): it asks once the
    // flag is free.
    goList();
}

bool DungLayer::goList() {
    MainScene* hub = getHub();
    QVRequest request("%s/dung/get");
    // This callback captures nothing, so updating the user record does not depend on the state of
    // this layer.
    request.overlay(QVRequest::Overlay::Mini).screen(this).waitForHub().applies([](QVReply& reply) {
        if (reply.is("OK")) QVDM::sharedDM()->setUser(reply["usr"]);
    });
    eng::Ptr<DungLayer> self(this);
    return QVHttp::request(hub ? static_cast<eng::Node*>(hub) : this, std::move(request),
                           [self](QVReply& reply) { return self->compRequest(reply); });
}

void DungLayer::onExit() {
    removeChildByTag(kTableTag);
    dungs_.clear();
    QVMainLayers::onExit();
}

bool DungLayer::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    setDung(reply["dun"]);
    return true;
}

void DungLayer::setDung(const eng::JsonValue& dun) {
    // Returns before anything is removed, so a table that is already showing stays as it is.
    if (!dun.isArray() || dun.size() == 0) return;
    removeChildByTag(kTableTag);
    dungs_.clear();
    for (size_t k = 0; k < dun.size(); ++k) dungs_.push_back(QVDung::create(dun[k]));
    if (dungs_.empty()) return;

    // Both heights start at y 105, so the table's top edge lies at 1035 on tall screens and at 859
    // on others.
    const float height = QVDM::sharedDM()->isTall ? 930 : 754;
    ListTable::Rows rows;
    rows.count = [this] { return static_cast<int>(dungs_.size()); };
    rows.cellSize = {DungCell::kWidth, DungCell::kHeight};
    rows.tap = [this](int idx, eng::TableViewCell*) { openDetail(idx); };
    rows.press = [](eng::TableViewCell* cell, bool pressed) {
        if (auto* row = dynamic_cast<DungCell*>(cell)) row->setPressed(pressed);
    };
    // Rows differ in their parts: each is built afresh rather than taken from the free list.
    rows.make = [this](int idx) -> eng::Ptr<eng::TableViewCell> {
        if (idx < 0 || static_cast<size_t>(idx) >= dungs_.size()) return nullptr;
        return DungCell::create(*dungs_[static_cast<size_t>(idx)]);
    };
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 105}, .depth = 3, .tag = kTableTag});
    MainScene* hub = getHub();
    // The list is requested on every entry, so the tag test keeps a second talk from being stacked
    // on the hub while one is still there.
    if (hub && QVDM::sharedDM()->myTrial == kListTalkStep && !hub->getChildByTag(kTutorialTag)) {
        if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create()) {
            tutorial->hubScene = hub;
            hub->addChild(tutorial.get(), MainScene::kTutorialDepth, kTutorialTag);
        }
    }
}

void DungLayer::openDetail(int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= dungs_.size()) return;
    QVDung* dung = dungs_[static_cast<size_t>(idx)].get();
    MainScene* hub = getHub();
    // These cases return before the sound, so a row that cannot be chosen stays silent.
    if (!hub || QVDM::sharedDM()->myTrial == kNoChoiceStep || dung->pr == QVDung::kInProgress) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<DungDetail> detail = DungDetail::create(hub, dung))
        hub->addChild(detail.get(), MainScene::kDetailDepth);
}
