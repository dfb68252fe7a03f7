/*
 * Shows one of three player lists at a time, chosen by tabs. Entering adds the tab buttons and
 * requests the first data; compRequest turns replies into the row vectors, and changeLayer slides
 * the matching vector in as a new list. tab_ links the steps: a tab handler sets it before it
 * sends or shows anything, and compRequest reads it when the reply lands. A reply that arrives
 * after the user has moved to a tab it has no rows for therefore updates the vectors without
 * disturbing the list on screen.
 */
#include "community/FriendLayer.h"

#include "community/FriendList.h"
#include "community/InviteLayer.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"

namespace {

// Replaces what `out` held. An entry that QVOther::make turns into null is skipped, so `out` can
// end up shorter than the array.
void readRows(const eng::JsonValue& array, std::vector<eng::Ptr<QVOther>>& out) {
    out.clear();
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVOther> row = QVOther::make(array[k])) out.push_back(row);
}

} // namespace

eng::Ptr<FriendLayer> FriendLayer::create() {
    return eng::initialized(new FriendLayer());
}

// A missing hub counts as busy, so one test covers both cases. goInve relies on this when it uses
// its hub pointer right after the check.
bool FriendLayer::hubBusy() const {
    MainScene* hub = getHub();
    return !hub || hub->isBusy();
}

void FriendLayer::onFirstEnter() {
    if (auto favo =
            SpriteMenuAtlas::create("fav.001.png", "fav.001_o.png", [this](eng::Node*) { goFavo(); })) {
        favo->setPosition(QV::cpT(-213, 322));
        addChild(favo.get(), 100, kFavoTabTag);
    }
    if (auto fan = SpriteMenuAtlas::create("fav.002.png", "fav.002_o.png", [this](eng::Node*) { goFan(); })) {
        fan->setPosition(QV::cpT(0, 322));
        addChild(fan.get(), 100, kFanTabTag);
    }
    if (auto block = SpriteMenu::create("prf/013.png", "prf/013_o.png", [this](eng::Node*) { goBlock(); })) {
        block->setPosition(QV::cpT(213, 322));
        addChild(block.get(), 100, kBlockTabTag);
    }
    if (auto invite = SpriteMenu::create("prf/015.png", "prf/015.png", [this](eng::Node*) { goInve(); })) {
        invite->setPosition(QV::cp(200, -350));
        invite->setOpacity(0);
        invite->runAction(eng::FadeIn::create(0.2f));
        addChild(invite.get(), 100);
    }
    // Comes after the buttons: tab_ is still kNone here, and the first reply finds the favourites
    // button by its tag to mark it chosen.
    getFavoData();
}

bool FriendLayer::send(const char* path) {
    MainScene* hub = getHub();
    if (!hub) return false;
    return QVHttp::request(this, QVRequest(path).overlayOn(hub),
                           [this](QVReply& r) { return compRequest(r); });
}

void FriendLayer::getFavoData() {
    if (hubBusy()) return;
    send("%s/media/favoa");
}

void FriendLayer::getBlockData() {
    if (hubBusy()) return;
    send("%s/media/bk_get");
}

void FriendLayer::selectTab(int tag) {
    for (int t : {kFavoTabTag, kFanTabTag, kBlockTabTag})
        if (auto* button = dynamic_cast<PictureButton*>(getChildByTag(t))) button->setEnable(t != tag);
}

void FriendLayer::goFavo() {
    if (hubBusy() || tab_ == kFavo) return;
    QVSM::playEffect("SE009.caf");
    selectTab(kFavoTabTag);
    // The old tab decides where the rows come from. From the fans tab, favo_ is still in memory
    // and is shown at once; from the block tab a request goes out, and compRequest shows the list
    // because tab_ is already kFavo by then.
    const int from = tab_;
    tab_ = kFavo;
    if (from == kFan)
        changeLayer(favo_);
    else
        getFavoData();
}

void FriendLayer::goFan() {
    if (hubBusy() || tab_ == kFan) return;
    QVSM::playEffect("SE009.caf");
    selectTab(kFanTabTag);
    const int from = tab_;
    tab_ = kFan;
    if (from == kBlock)
        getFavoData();
    else
        changeLayer(fans_);
}

void FriendLayer::goBlock() {
    if (hubBusy() || tab_ == kBlock) return;
    tab_ = kBlock;
    QVSM::playEffect("SE009.caf");
    selectTab(kBlockTabTag);
    getBlockData();
}

void FriendLayer::goInve() {
    MainScene* hub = getHub();
    if (hubBusy()) return;
    QVSM::playEffect("SE009.caf");
    if (auto invite = InviteLayer::create(hub)) hub->addChild(invite.get(), MainScene::kDetailDepth);
}

bool FriendLayer::compRequest(QVReply& reply) {
    if (reply.is("FAVO_OK")) {
        removeChildByTag(kCountTag);
        if (auto count = QV::MakeLabelD(QV::formatCd("%d人", reply["prm"].asInt()), 22, QV::cpT(0, 360),
                                        eng::colors::kWhite, 1))
            addChild(count.get(), kCountTag, kCountTag);
        readRows(reply["fav"], favo_);
        readRows(reply["lst"], fans_);
        // Before a tab has been chosen, the reply itself selects favourites, so the test below
        // shows favo_. With the block tab chosen neither branch matches and its list stays.
        if (tab_ == kNone) {
            tab_ = kFavo;
            selectTab(kFavoTabTag);
        }
        if (tab_ == kFavo)
            changeLayer(favo_);
        else if (tab_ == kFan)
            changeLayer(fans_);
        return true;
    }
    if (reply.is("BK_GET_OK")) {
        readRows(reply["log"], block_);
        if (tab_ == kBlock) changeLayer(block_);
        return true;
    }
    return false;
}

void FriendLayer::changeLayer(const std::vector<eng::Ptr<QVOther>>& rows) {
    // The old list gives up kListTag (50) for 49, so it lies beneath its successor and the next
    // lookup finds the new list instead of the one still leaving. RemoveSelf takes it off the
    // screen once its slide ends.
    if (eng::Node* old = getChildByTag(kListTag)) {
        old->setTag(kLeavingListTag);
        reorderChild(old, kLeavingListTag);
        old->runAction(
            eng::Sequence::create({eng::MoveBy::create(0.15f, {-640, 0}), eng::RemoveSelf::create()}));
    }
    if (auto list = FriendList::create(this, rows)) {
        // Starts one screen width to the right: 640 plus the move of -640 ends at 0.
        list->setPosition(640, 0);
        addChild(list.get(), kListTag, kListTag);
        list->runAction(eng::MoveBy::create(0.1f, {-640, 0}));
    }
}
