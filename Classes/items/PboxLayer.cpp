/*
 * Lists the presents waiting for the user and receives them one by one or all together. Every
 * request goes out through post and every reply comes back to compRequest, which updates the user
 * and the item counts, rebuilds the list and then announces what was received. presents_ is the
 * state shared by the table, the buttons and the requests; selected_ keeps the chosen row while
 * the limit question is open. Each accepted reply replaces the whole list.
 */
#include "items/PboxLayer.h"

#include "core/AlertView.h"
#include "core/GetitemView.h"
#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "eng/TableViewCell.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
} // namespace

eng::Ptr<PboxLayer> PboxLayer::create() {
    return eng::initialized(new PboxLayer());
}

PboxLayer::PboxLayer() : QVMainLayers(kPboxId, "プレゼントボックス") {}

void PboxLayer::onFirstEnter() {
    if (eng::Ptr<SpriteMenuAtlas> all =
            SpriteMenuAtlas::create("pbx.001.png", "pbx.001_o.png", this, &PboxLayer::checkAllRecv)) {
        all->setPosition(QV::cpT(0, 302));
        // Stays disabled until setPresent has a list with something in it.
        all->setEnable(false);
        addChild(all.get(), 100);
        allButton_ = all.get();
    }
    post("%s/pbox/get", "");
}

void PboxLayer::onExit() {
    // The receive methods check the list before they send, so an answer given after the screen has
    // left sends nothing.
    presents_.clear();
    QVMainLayers::onExit();
}

void PboxLayer::post(const char* path, std::string fields) {
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest(path, std::move(fields)).screen(this),
                    [this](QVReply& reply) { return compRequest(reply); });
}

bool PboxLayer::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    // Plain OK answers the first fetch, the other two a receipt. Any other status returns false
    // before anything has changed.
    const bool one = reply.is("RECV_ONE_OK"), all = reply.is("RECV_OK");
    if (!reply.is("OK") && !one && !all) return false;
    dm->setUser(reply["usr"]);
    // Has to follow each receipt, because passesLimit measures the next present against these
    // counts.
    if (one || all) dm->setItemCounts(reply["get"]);
    setPresent(reply["item"]);
    MainScene* hub = getHub();
    // Without a hub the new data still counts as handled; only the dialogs are left out.
    if (!hub) return true;
    if (one) {
        const eng::JsonValue gets = reply["get"];
        // Accepts an array or a single object; of an array, only the first element is shown.
        const eng::JsonValue first = gets.isArray() ? gets[0] : gets;
        if (eng::Ptr<GetitemView> dialog = GetitemView::create(first))
            hub->addChild(dialog.get(), MainScene::kDialogDepth);
    } else if (all) {
        QVSM::playEffect("SE026.caf");
        AlertView::show(hub, kMsgAllDone);
    }
    return true;
}

// Replaces the list and brings the table, the empty label and the button for all into line with
// it. The table is created with the first non-empty list and only reloaded after that.
void PboxLayer::setPresent(const eng::JsonValue& array) {
    presents_.clear();
    const size_t n = array.isArray() ? array.size() : 0;
    for (size_t k = 0; k < n; ++k)
        if (eng::Ptr<QVPresent> p = QVPresent::make(array[k])) presents_.push_back(p);
    auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kTableTag));
    SpriteMenuAtlas* all = allButton_.get();
    if (!presents_.empty()) {
        removeChildByTag(kEmptyTag);
        if (all) all->setEnable(true);
        if (!table) {
            const float height = QVDM::sharedDM()->isTall ? 780 : 604;
            ListTable::Rows rows = ListTable::over(
                presents_, {kRowWidth, kRowHeight},
                [this](eng::TableViewCell* cell, const auto& row, int idx) { buildRow(cell, *row, idx); },
                [this](const auto& entry, int) { tapRow(entry); });
            rows.pressedFrame = "itm.050.png";
            if (eng::Ptr<ListTable> t = ListTable::create(std::move(rows), {640, height}, {0, 105})) {
                addChild(t, 3, kTableTag);
                table = t.get();
            }
        }
        if (table) table->reloadData();
        return;
    }
    // One label, however many empty replies come.
    if (!getChildByTag(kEmptyTag))
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1))
            addChild(label.get(), 4, kEmptyTag);
    if (all) all->setEnable(false);
    // The table is kept when the list runs empty; reloading it clears the old rows, and a later
    // list can use it again.
    if (table) table->reloadData();
}

void PboxLayer::buildRow(eng::TableViewCell* cell, const QVPresent& p, int idx) {
    ListCell::addFrame(cell, "itm.050.png", {320, 70});
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(p.t, p.i)) {
        icon->setPosition({85, 70});
        cell->addChild(icon.get(), 6);
    }
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create(QV::formatCd("res/010.%d.png", p.t))) {
        badge->setPosition({55, 120});
        cell->addChild(badge.get(), 7);
    }
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::create("itm/006.png")) {
        plate->setPosition({130, 35});
        cell->addChild(plate.get(), 10);
    }
    if (eng::Ptr<eng::LabelTTF> count = QV::MakeLabelD(QV::toS(p.c), 26, {130, 35}, eng::colors::kWhite, 1))
        cell->addChild(count.get(), 11);
    // The meaning of ux depends on the sender: for a player the name comes with the present in un,
    // for others it is looked up from ux.
    const bool player = p.fromPlayer();
    if (eng::Ptr<eng::LabelTTF> sender =
            QV::MakeLabel(player ? p.un : QV::getQVname(p.ux), player ? 26.0f : 30.0f, {160, 75}, kGrey))
        cell->addChild(sender.get(), 3);
    if (eng::Ptr<SpriteMenuD> recv = SpriteMenuD::create("pbx.002.png", "pbx.002_o.png", this, -110)) {
        recv->setPosition({560, 70});
        // The tag carries the row number to menuSelected, which subtracts the same base: row 3 is
        // tagged base + 3 and comes back as 3.
        recv->setTag(idx + kRowButtonBase);
        cell->addChild(recv.get(), 20);
        recv->innerPosition(this);
    }
}

void PboxLayer::tapRow(const eng::Ptr<QVPresent>& entry) {
    const QVPresent& p = *entry;
    // Only for a player is ux an id that the profile screen can open; a tap on other rows does
    // nothing.
    if (!p.fromPlayer()) return;
    OtherLayerArgs sender;
    sender.otherId = p.ux;
    Navigator::open(ScreenId::OtherLayer, sender, {.sound = "SE009.caf"});
}

// True means that receiving would go over the limit; reaching it exactly is still allowed. One
// below the limit, a present of 1 gives false and a present of 2 gives true. Kinds not named here
// have no limit. The sum is 64-bit, as 2000000000 + 500000000 would overflow an int.
bool PboxLayer::passesLimit(const QVPresent& p) {
    const int held = QVDM::sharedDM()->getItemCount(p.t, p.i);
    const long long after = static_cast<long long>(held) + p.c;
    if (p.t == QVItemNode::kCollection || p.t == QVItemNode::kSpecial) return after > QVItemNode::kMaxStack;
    if (p.t == QVItemNode::kTransform) return after > QVItemNode::kMaxTransformStack;
    return false;
}

void PboxLayer::menuSelected(SpriteMenuD*, int tag) {
    const MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    selected_ = tag - kRowButtonBase;
    // A tag that matches no current row is ignored before it is used as an index.
    if (selected_ < 0 || static_cast<size_t>(selected_) >= presents_.size()) return;
    QVSM::playEffect("SE008.caf");
    // Only a present that goes over the limit needs a confirmation; otherwise the request is sent
    // at once.
    if (passesLimit(*presents_[static_cast<size_t>(selected_)]))
        AlertView::ask(getHub(), kMsgOverLimit, eng::weakCall(this, &PboxLayer::goRecv));
    else
        goRecv();
}

void PboxLayer::goRecv() {
    const MainScene* hub = getHub();
    // Checked again, since the hub may have become busy or the list shorter while the question was
    // open.
    if (!hub || hub->isBusy() || selected_ < 0 || static_cast<size_t>(selected_) >= presents_.size()) return;
    // The id is the server's text; escaped so that it stays one field.
    post("%s/pbox/recv", "i=" + QV::enURL(presents_[static_cast<size_t>(selected_)]->x));
}

void PboxLayer::checkAllRecv(eng::Node*) {
    const MainScene* hub = getHub();
    if (!hub || hub->isBusy() || presents_.empty()) return;
    QVSM::playEffect("SE008.caf");
    AlertView::ask(getHub(), kMsgAll, eng::weakCall(this, &PboxLayer::goAllRecv));
}

void PboxLayer::goAllRecv() {
    const MainScene* hub = getHub();
    if (!hub || hub->isBusy() || presents_.empty()) return;
    // The same path as for a single present; leaving out the i field is what asks for all of them.
    post("%s/pbox/recv", "");
}
