/*
 * Sends one ranking request when the popup first enters and turns the reply into two row lists,
 * the current ranking and the history, both kept in memory. setView then builds the table for one
 * list, and the mode button flips between them without asking the server again. Both lists must be
 * filled before setView runs, because it picks its rows through shown(), which depends on mode_.
 * The hub is held weakly, so each use fetches it again and copes with null.
 */
#include "arena/PvpRankingLayer.h"

#include <cstdio>

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kGold{151, 122, 42};
constexpr eng::Color3B kGrey{140, 140, 140};
constexpr eng::Color3B kStreak{77, 61, 155};
constexpr eng::Color3B kGuild{123, 146, 89};
constexpr const char* kRow = "shp.091.png";

// A value that is not an array gives an empty list, and entries QVRanking::create turns down are
// skipped. The result therefore holds no null rows, which the table callbacks rely on when they
// dereference a row.
std::vector<eng::Ptr<QVRanking>> rowsOf(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVRanking>> rows;
    for (size_t k = 0; array.isArray() && k < array.size(); ++k)
        if (eng::Ptr<QVRanking> row = QVRanking::create(array[k])) rows.push_back(row);
    return rows;
}

} // namespace

eng::Ptr<PvpRankingLayer> PvpRankingLayer::create(MainScene* hub) {
    eng::Ptr<PvpRankingLayer> popup = eng::initialized(new PvpRankingLayer());
    if (!popup) return nullptr;
    popup->title = kTitle;
    popup->popupHeight = 700;
    popup->hub_ = hub;
    return popup;
}

// Without a hub no request goes out and the popup stays without a view. The claim travels with the
// request so that onClose and onExit can let go of it while the reply is still pending.
void PvpRankingLayer::onFirstEnter() {
    PopupView::onFirstEnter();
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVHttp::request(this,
                    QVRequest("%s/pvp/rank").claim(claim_).overlay(QVRequest::Overlay::Mini).overlayOn(hub),
                    [this](QVReply& r) { return compRequest(r); });
}

// Covers a removal that does not pass through onClose. After an ordinary close the claim may be
// released here a second time.
void PvpRankingLayer::onExit() {
    claim_->release();
    PopupView::onExit();
}

// Any other reply returns false and leaves the lists and the view as they were.
bool PvpRankingLayer::compRequest(QVReply& reply) {
    if (!reply.is("RANK_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setList(reply["lst"]);
    setLog(reply["pvp"]);
    setView(Mode::List);
    return true;
}

void PvpRankingLayer::setList(const eng::JsonValue& lst) {
    list_ = rowsOf(lst);
}

void PvpRankingLayer::setLog(const eng::JsonValue& pvp) {
    log_ = rowsOf(pvp);
}

// The old view and button are removed by tag first, otherwise each switch would stack another pair
// on the popup. mode_ has to change before shown() is read below.
void PvpRankingLayer::setView(Mode mode) {
    removeChildByTag(kViewTag);
    removeChildByTag(kModeTag);
    mode_ = mode;
    const bool list = mode == Mode::List;
    if (eng::Ptr<SpriteMenu> button =
            SpriteMenu::create(list ? "pvp/400.png" : "pvp/401.png", list ? "pvp/401.png" : "pvp/400.png",
                               this, &PvpRankingLayer::changeMode, kModePriority)) {
        button->setPosition(QV::cp(220, 420));
        button->setOpacity(0);
        button->runAction(eng::FadeIn::create(0.2f));
        addChild(button.get(), kModeTag, kModeTag);
    }
    // The notice carries the table's tag, so the next switch removes it in the same way. The mode
    // button is already in place, so an empty ranking still lets the player reach the history.
    if (shown().empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 28, QV::cp(0, 50), kText, 1))
            addChild(text.get(), 1, kViewTag);
        return;
    }
    // The table is built again for each mode: its rows are the shown list's.
    ListTable::Rows rows = ListTable::over(
        shown(), {500, 140},
        [this](eng::TableViewCell* cell, const auto& row, int idx) { buildRow(cell, *row, idx); },
        [this](const auto& row, int) { openProfile(*row); });
    rows.pressedFrame = kRow;
    ListTable::fillPopup(this, std::move(rows), kViewTag);
}

// Only a busy hub blocks the switch; with the hub gone it still works, since both lists are local.
void PvpRankingLayer::changeMode(eng::Node*) {
    if (MainScene* hub = hub_.get(); hub && hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    setView(mode_ == Mode::List ? Mode::Log : Mode::List);
}

// The mode decides what row.c means: a winning streak in the ranking, the number of a period in
// the history.
void PvpRankingLayer::buildRow(eng::TableViewCell* cell, const QVRanking& row, int idx) const {
    const bool list = mode_ == Mode::List;
    ListCell::addFrame(cell, kRow, {250, 70}, 1);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(row.mi)) {
        icon->setPosition({67, 70});
        cell->addChild(icon.get(), 2, 2);
    }
    const auto label = [cell](const std::string& text, float size, eng::Vec2 at, eng::Color3B colour,
                              int align, int z) {
        eng::Ptr<eng::LabelTTF> l = QV::MakeLabel(text, size, at, colour, align);
        if (l) cell->addChild(l.get(), z, z);
        return l;
    };
    label(row.on, 29, {130, 70}, kText, 0, 4);
    label(std::to_string(row.p) + "pt", 32, {480, 30}, kGold, 2, 5);
    if (list)
        label(std::to_string(idx + 1) + "位", 44, {490, 115}, kGrey, 2, 5);
    else
        label("第" + std::to_string(row.c) + "回", 40, {490, 115}, kGrey, 2, 5);
    char rate[32];
    // row.a counts tenths of a percent: 653 prints as 65.3% and 1000 as 100.0%.
    std::snprintf(rate, sizeof rate, "勝率%3.1f%%", static_cast<double>(row.a) / 10.0);
    label(rate, 20, {132, 25}, kGrey, 0, 6);
    // The streak and the guild line share one position, so a row shows at most one of them. The
    // streak pulses between opacity 80 and 210 in a 1.4 second cycle.
    if (list && row.c > 0) {
        if (eng::Ptr<eng::LabelTTF> streak =
                label(std::to_string(row.c) + "連勝中!!", 27, {130, 105}, kStreak, 0, 7))
            streak->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::FadeTo::create(0.7f, 80), eng::FadeTo::create(0.7f, 210)})));
    } else if (!list && !row.gn.empty()) {
        label(row.gn, 20, {130, 105}, kGuild, 0, 7);
    }
}

// The profile is attached to the hub, not to this popup, so nothing opens and no sound plays once
// the hub is gone.
void PvpRankingLayer::openProfile(const QVRanking& row) {
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<eng::Node> profile = Navigator::create(
            ScreenId::OtherLayer, OtherLayerArgs{.otherId = row.ox, .searchId = {}, .ownProfile = false}))
        hub->addChild(profile.get(), kProfileDepth);
}

void PvpRankingLayer::onClose() {
    claim_->release();
    removeChildByTag(kViewTag);
    removeChildByTag(kModeTag);
    PopupView::onClose();
}
