/*
 * Runs a pop-up that lists players, each with a text and an age. Subclasses supply the rows
 * through rows(), rowText(), rowAgo() and rowPlayer(); this class draws them and opens the tapped
 * player's profile. goLog() builds the content after the opening time, and onClose() removes it.
 */
#include "market/PlayerLogPopup.h"

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kTextTag = 2, kAgoTag = 3;
} // namespace

bool PlayerLogPopup::initWith(std::string popupTitle) {
    popupHeight = 700;
    title = std::move(popupTitle);
    return init();
}

void PlayerLogPopup::onFirstEnter() {
    PopupView::onFirstEnter();
    // Waits until the pop-up has had its opening time before filling it.
    scheduleOnce(
        "log", [this](float) { goLog(); }, kOpenSeconds);
}

void PlayerLogPopup::goLog() {
    // The table and the empty notice share this tag, so a repeated call replaces whichever is
    // there.
    removeChildByTag(kContentTag);
    if (rows() > 0) {
        ListTable::Rows rows;
        // Asks rows() at each call, so the count follows the subclass's list.
        rows.count = [this] { return this->rows(); };
        rows.cellSize = {500, 140};
        rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
        rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
        rows.pressedFrame = "shp.091.png";
        ListTable::fillPopup(this, std::move(rows), kContentTag);
        return;
    }
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(emptyText(), 34, QV::cp(0, 150), kGrey, 1))
        addChild(label, kContentDepth, kContentTag);
}

void PlayerLogPopup::buildRow(eng::TableViewCell* cell, int idx) {
    // Subclasses index their lists unchecked and rely on this test.
    if (idx < 0 || idx >= rows()) return;
    ListCell::addFrame(cell, "shp.091.png", {250, 60});
    if (auto text = QV::MakeLabel(rowText(idx), 30, {20, 60}, kGrey)) {
        // Wraps long texts within 460 of the cell's 500.
        text->setDimensions({460, 100});
        cell->addChild(text, 1, kTextTag);
    }
    if (auto ago = QV::MakeLabelD(QV::toTimeString(rowAgo(idx)) + "前", 23, {470, 20}, {140, 140, 140}, 2))
        cell->addChild(ago, 1, kAgoTag);
}

void PlayerLogPopup::tapRow(int idx) {
    if (idx < 0 || idx >= rows()) return;
    MainScene* hub = MainScene::current();
    if (!hub) return;
    OtherLayerArgs who;
    who.otherId = rowPlayer(idx);
    // Above this pop-up, which stays open underneath.
    eng::Ptr<eng::Node> profile = Navigator::create(ScreenId::OtherLayer, who);
    // Without a profile there is neither sound nor change.
    if (!profile) return;
    QVSM::playEffect("SE009.caf");
    hub->addChild(profile, kProfileDepth);
}

void PlayerLogPopup::onClose() {
    // The content goes first, before the base class starts its own closing.
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
