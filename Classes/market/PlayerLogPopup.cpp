#include "market/PlayerLogPopup.h"

#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "eng/TableViewCell.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kBackgroundTag = 1, kTextTag = 2, kAgoTag = 3;

void setRowPressed(eng::TableViewCell* cell, bool pressed) {
    if (auto* bg = dynamic_cast<eng::Sprite*>(cell ? cell->getChildByTag(kBackgroundTag) : nullptr))
        bg->setSpriteFrame(pressed ? "shp.091_o.png" : "shp.091.png");
}
} // namespace

bool PlayerLogPopup::initWith(std::string popupTitle) {
    popupHeight = 700;
    title = std::move(popupTitle);
    return init();
}

void PlayerLogPopup::onFirstEnter() {
    PopupView::onFirstEnter();
    scheduleOnce("log", [this](float) { goLog(); }, kOpenSeconds);
}

void PlayerLogPopup::goLog() {
    removeChildByTag(kContentTag);
    if (rows() > 0) {
        if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350))) {
            table->setDelegate(this);
            table->setTouchPriority(touchPriority - 1);
            addChild(table, kContentDepth, kContentTag);
            table->reloadData();
        }
        return;
    }
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(emptyText(), 34, QV::cp(0, 150), kGrey, 1))
        addChild(label, kContentDepth, kContentTag);
}

eng::Ptr<eng::TableViewCell> PlayerLogPopup::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || idx >= rows()) return nullptr;
    eng::Ptr<eng::TableViewCell> cell = eng::TableViewCell::create();
    if (!cell) return nullptr;
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName("shp.091.png")) {
        bg->setPosition({250, 60});
        cell->addChild(bg, 0, kBackgroundTag);
    }
    if (auto text = QV::MakeLabel(rowText(idx), 30, {20, 60}, kGrey)) {
        text->setDimensions({460, 100});
        cell->addChild(text, 1, kTextTag);
    }
    if (auto ago = QV::MakeLabelD(QV::toTimeString(rowAgo(idx)) + "前", 23, {470, 20}, {140, 140, 140}, 2))
        cell->addChild(ago, 1, kAgoTag);
    return cell;
}

void PlayerLogPopup::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, true); }
void PlayerLogPopup::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, false); }

void PlayerLogPopup::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || idx >= rows()) return;
    MainScene* hub = MainScene::current();
    if (!hub) return;
    OtherLayerArgs who;
    who.otherId = rowPlayer(idx);
    // Above this pop-up, which stays open underneath.
    eng::Ptr<eng::Node> profile = Navigator::create(ScreenId::OtherLayer, who);
    if (!profile) return;
    QVSM::playEffect("SE009.caf");
    hub->addChild(profile, kProfileDepth);
}

void PlayerLogPopup::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
