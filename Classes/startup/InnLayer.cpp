/*
 * Runs the inn screen from the server's replies: entering fetches the rooms, and a swap or a
 * rental sends its own request whose reply carries the whole beast list again. One handler reads
 * all three replies, rebuilds the guests and the table from them and drops the selection. A row's
 * meaning follows from its index against the guest count, so drawing, pressing and tapping agree
 * without a stored state per row. A swap needs a selected guest first, then a party beast from the
 * picker; a rental is confirmed in a dialog, checked locally and then sent.
 */
#include "startup/InnLayer.h"

#include <algorithm>

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/TutorialLayer.h"
#include "eng/UserDefault.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr int kButtonPriority = -110;
const eng::Size kCellSize{640, 150};
constexpr const char* kRowFrame = "itm.050.png";
constexpr float kTallTableHeight = 450;
constexpr float kShortTableHeight = 274;
constexpr eng::Color3B kRentColour{176, 176, 176};
constexpr eng::Color3B kClosedColour{64, 64, 64};
constexpr size_t kFewBeasts = 3;         // the inn talk shows up to this many beasts held
constexpr size_t kFirstRentalBeasts = 4; // a rental up to this many beasts tells the whole story

bool innEntered() {
    return eng::UserDefault::getInstance().getBoolForKey(InnLayer::kEnteredKey, false);
}

void setInnEntered(bool entered) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setBoolForKey(InnLayer::kEnteredKey, entered);
    // Written out at once, so the flag survives the app being killed right after the talk or the
    // rental.
    settings.flush();
}

size_t beastsHeld() {
    const auto& all = QVDM::sharedDM()->allMobs;
    return all ? all->size() : 0;
}

} // namespace

eng::Ptr<InnLayer> InnLayer::create() {
    return eng::initialized(new InnLayer());
}

// The hub carries the dialog where there is one; the layer itself stands in when it is not
// attached to a hub.
eng::Node* InnLayer::dialogHost() {
    return getHub() ? static_cast<eng::Node*>(getHub()) : this;
}

void InnLayer::onEnter() {
    QVDM* dm = QVDM::sharedDM();
    // Set on each enter because onExit gives the role up again.
    dm->zptDelegate = this;
    QVMainLayers::onEnter();
}

void InnLayer::onFirstEnter() {
    if (eng::Ptr<eng::Sprite> sign = eng::Sprite::create("inn/001.png")) {
        sign->setPosition(QV::cpT(110, 250));
        addChild(sign.get(), 105);
    }
    if (auto back =
            SpriteMenu::create("inn/002.png", "inn/002_o.png", this, &InnLayer::goHome, kButtonPriority)) {
        back->setPosition(QV::cpT(-240, 300));
        addChild(back.get(), 100);
    }
    if (auto swap =
            SpriteMenu::create("inn/003.png", "inn/003_o.png", this, &InnLayer::mobSwap_c, kButtonPriority)) {
        swap->setPosition(QV::cpT(0, -420));
        addChild(swap.get(), 100);
    }
    MainScene* hub = getHub();
    if (!hub) return;
    hub->changeBackground(kBackground);
    send("%s/inn/get", {});
    // Both conditions must hold: three beasts or fewer, and no talk since the flag was last
    // cleared. A completed rental clears it.
    if (beastsHeld() <= kFewBeasts && !innEntered()) {
        if (eng::Ptr<TutorialLayer> talk = TutorialLayer::create()) {
            talk->hubScene = hub;
            talk->presetStep = kTalkPreset;
            hub->addChild(talk.get(), MainScene::kTutorialDepth);
        }
        // Set even when the talk could not be created, so the attempt is not repeated on the next
        // visit.
        setInnEntered(true);
    }
}

void InnLayer::onExit() {
    // Emptying the queue also ends a message chain still open on the hub: its next call finds
    // index 0 at size 0 and stops.
    guests_.clear();
    messages_.clear();
    messageAt_ = 0;
    QVDM* dm = QVDM::sharedDM();
    // Given up only while it is still this layer's, because another screen may have registered
    // itself in the meantime.
    if (dm->zptDelegate == this) dm->zptDelegate = nullptr;
    QVMainLayers::onExit();
}

// --- requests ---

bool InnLayer::send(const char* path, std::string fields) {
    MainScene* hub = getHub();
    if (!hub) return false;
    // The callback holds a strong reference, so the layer outlives its request even if the hub
    // drops the screen before the reply.
    eng::Ptr<InnLayer> self(this);
    // The hub's busy flag refuses a second request, so a double tap cannot rent twice.
    return QVHttp::request(hub, QVRequest(path, std::move(fields)).overlay(QVRequest::Overlay::Mini),
                           [self](QVReply& reply) { return self->compRequest(reply); });
}

bool InnLayer::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("SWAP_NG")) {
        reply.alert(kMsgSwapFailed);
        return true;
    }
    const bool bought = reply.is("BUY_OK");
    if (!reply.is("INN_OK") && !reply.is("SWAP_OK") && !bought) return false;

    const eng::JsonValue ms = reply["ms"];
    // A reply without a numeric "ms" keeps the previous row count; a negative one becomes 0.
    if (ms.isNumber()) rows_ = std::clamp(ms.asInt(0), 0, kMaxRows);
    const eng::JsonValue mobs = reply["mob"];
    if (!mobs.isArray()) {
        // Points spent stay shown right; no success is claimed without the rooms.
        if (bought && dm->setUser(reply["usr"]) && dm->zptDelegate) dm->zptDelegate->zptUpdateEvent();
        return false;
    }
    guests_.clear();
    // The selection is a row index, and after a swap or a rental the same index may hold another
    // beast.
    selected_ = -1;
    // The party takes indexes 0 to 2, so with five entries the guests are entries 3 and 4, shown
    // as rows 0 and 1.
    for (size_t k = kPartyInReply, n = mobs.size(); k < n; ++k) {
        const eng::JsonValue e = mobs[k];
        if (eng::Ptr<QVMob> guest = QVMob::make(e)) {
            if (e["pr"].isObject()) guest->setForm(e["pr"]);
            guests_.push_back(guest);
        }
    }
    // Passes the current beast's slot along with the new list, or 0 when there is no current
    // beast.
    dm->setMobAll(mobs, dm->mob ? dm->mob->x : 0);
    setList();

    if (reply.is("SWAP_OK")) reply.alert(kMsgSwapped);
    if (bought) {
        dm->setUser(reply["usr"]);
        if (dm->zptDelegate) dm->zptDelegate->zptUpdateEvent();
        // The talk can then show again on a later visit, if few enough beasts are held by then.
        if (innEntered()) setInnEntered(false);
        messages_.clear();
        messageAt_ = 0;
        if (beastsHeld() <= kFirstRentalBeasts) {
            messages_.push_back(kMsgFirstRoom1);
            messages_.push_back(kMsgFirstRoom2);
        }
        // Queued last, so it closes the story after a first rental and stands alone after later
        // ones.
        messages_.push_back(kMsgNewFriend);
        multipleAlertView();
    }
    return true;
}

// Each OK calls this again. With three messages the calls show indexes 0, 1 and 2, and the fourth
// finds the index at the size and resets the queue.
void InnLayer::multipleAlertView() {
    if (messageAt_ >= messages_.size()) {
        messages_.clear();
        messageAt_ = 0;
        return;
    }
    MainScene* hub = getHub();
    if (!hub) return;
    AlertView::show(hub, messages_[messageAt_++], eng::weakCall(this, &InnLayer::multipleAlertView));
}

// Runs after the player's yes. A missing user counts as having too few points, and the points are
// checked before the room: with 2 guests and 2 rows there is no row left to rent.
void InnLayer::buySlot() {
    const QVUser* user = QVDM::sharedDM()->user.get();
    if (!user || user->p < kRentPrice) {
        AlertView::show(dialogHost(), kMsgNoZpt);
        return;
    }
    if (guestCount() >= rows_) {
        AlertView::show(dialogHost(), kMsgNoRoom);
        return;
    }
    send("%s/inn/buyslot", "p=" + QV::toS(kRentPrice));
}

void InnLayer::mobSwap_c(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || selected_ < 0) return;
    eng::Ptr<MlistView> picker = MlistView::create();
    if (!picker) return;
    picker->owner = this;
    picker->receiver = this;
    picker->titleText = kPickerTitle;
    hub->addChild(picker.get(), MlistView::kDepth, MlistView::kTag);
    // The hub owns the picker; the weak pointer goes null once it is closed, which onViewAction
    // checks.
    picker_ = picker.get();
}

// Called back by the picker. The beast is read from the picker at this moment, and a busy one is
// refused before a request is sent.
void InnLayer::onViewAction() {
    const MlistView* picker = picker_.get();
    const QVMob* chosen = picker ? picker->selectedMob() : nullptr;
    if (!chosen) return;
    if (!MlistView::isFree(*chosen)) {
        AlertView::show(this, kMsgBusyBeast);
        return;
    }
    mobSwap(chosen->x);
}

void InnLayer::mobSwap(int fromSlot) {
    MainScene* hub = getHub();
    // Checked again although mobSwap_c did so, because a request may have started or a reply may
    // have cleared the selection while the picker was open.
    if (!hub || hub->isBusy() || selected_ < 0) return;
    if (fromSlot == -1) {
        const QVMob* mob = QVDM::sharedDM()->mob.get();
        if (!mob) return;
        fromSlot = mob->x;
    }
    // Guest rows are numbered from 0 but slots from 4, so selected row 2 is sent as tmp=6.
    send("%s/inn/swap", QV::formatCdd("fmp=%d&tmp=%d", fromSlot, selected_ + kFirstGuestSlot));
}

void InnLayer::goHome(eng::Node*) {
    Navigator::open(ScreenId::Home, {}, {.sound = "SE010.caf"});
}

// --- rooms ---

InnLayer::Row InnLayer::rowKind(int row) const {
    // With 2 guests and 5 rows, rows 0 and 1 are guests, row 2 is the one to rent and rows 3 and 4
    // are closed. With as many guests as rows, none is left to rent.
    if (row < guestCount()) return Row::Guest;
    return row == guestCount() ? Row::ToRent : Row::Closed;
}

void InnLayer::setList() {
    // The old table has to leave first, or the new one would be stacked on top of it.
    if (table_) table_->removeFromParent();
    const float height = QVDM::sharedDM()->isTall ? kTallTableHeight : kShortTableHeight;
    ListTable::Rows rows;
    // The callbacks capture a plain pointer, since the layer holds the table and a strong
    // reference back would keep both alive for ever.
    rows.count = [this] { return rows_; };
    rows.cellSize = kCellSize;
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell* cell) { tapRow(cell, idx); };
    rows.press = [this](eng::TableViewCell* cell, bool pressed) { pressRow(cell, pressed); };
    table_ =
        ListTable::show(this, std::move(rows),
                        {.viewSize = {kCellSize.width, height}, .position = {0, 340}, .depth = kTableDepth});
}

void InnLayer::buildRow(eng::TableViewCell* cell, int idx) const {
    eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName(kRowFrame);
    if (frame) {
        frame->setPosition(320, 75);
        cell->addChild(frame.get(), 5, kFrameTag);
    }
    eng::Ptr<eng::Node> holder = eng::Node::create();
    holder->setPosition(90, 75);
    cell->addChild(holder.get(), 10, kHolderTag);

    const Row kind = rowKind(idx);
    if (kind == Row::Guest) {
        const QVMob& guest = *guests_[static_cast<size_t>(idx)];
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(guest.i)) holder->addChild(icon.get(), 1);
        if (auto level = QV::MakeLabel("Lv." + QV::toS(guest.l), 28, {175, 115}, {140, 140, 140}, 0)) {
            level->setAnchorPoint({0, 1});
            cell->addChild(level.get(), 20);
        }
        if (auto name = QV::MakeLabel(guest.n, 42, {175, 35}, {80, 80, 80}, 0)) {
            name->setAnchorPoint({0, 0});
            cell->addChild(name.get(), 20);
        }
        // The mark belongs to the cell, so a cell built anew for the selected row has to get it
        // again.
        if (idx == selected_) BeastRowMark::set(cell, true);
        return;
    }
    if (kind == Row::ToRent) {
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(1)) {
            // Tinting with black leaves only the outline of the beast picture, which hints at the
            // guest to come.
            icon->setColor(eng::colors::kBlack);
            holder->addChild(icon.get(), 1);
        }
        cell->reorderChild(holder.get(), 4); // behind the frame
        if (auto label = QV::MakeLabel("開放する", 48, {320, 75}, eng::colors::kWhite, 1))
            cell->addChild(label.get(), 20);
        if (frame) frame->setColor(kRentColour);
        return;
    }
    if (auto label = QV::MakeLabel("未開放", 48, {320, 75}, eng::colors::kWhite, 1))
        cell->addChild(label.get(), 20);
    if (frame) frame->setColor(kClosedColour);
}

void InnLayer::pressRow(eng::TableViewCell* cell, bool pressed) const {
    if (rowKind(cell->getIdx()) != Row::ToRent) return;
    ListCell::highlight(cell, kRowFrame, pressed);
    // Tinted after the highlight, so that releasing the row brings back its grey.
    if (eng::Node* frame = cell->getChildByTag(kFrameTag))
        frame->setColor(pressed ? eng::colors::kWhite : kRentColour);
}

void InnLayer::tapRow(eng::TableViewCell* cell, int row) {
    // A second tap on the selected row does nothing; there is no way to deselect by tapping.
    if (row == selected_ || row < 0 || row >= rows_) return;
    switch (rowKind(row)) {
    case Row::Closed:
        return;
    case Row::ToRent: {
        MainScene* hub = getHub();
        if (!hub) return;
        // The dialog sits on the hub and may outlive this layer, hence the weak call.
        AlertView::ask(hub, kMsgRent, eng::weakCall(this, &InnLayer::buySlot));
        return;
    }
    case Row::Guest:
        // The mark moves while selected_ still names the old row, which has to lose it.
        BeastRowMark::move(table_.get(), selected_, cell);
        selected_ = row;
        QVSM::playEffect("SE009.caf");
        return;
    }
}
