#include "arena/PvpRankingLayer.h"

#include <cstdio>

#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TableViewCell.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kGold{151, 122, 42};
constexpr eng::Color3B kGrey{140, 140, 140};
constexpr eng::Color3B kStreak{77, 61, 155};
constexpr eng::Color3B kGuild{123, 146, 89};
constexpr const char* kRow = "shp.091.png";
constexpr const char* kRowPressed = "shp.091_o.png";

std::vector<eng::Ptr<QVRanking>> rowsOf(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVRanking>> rows;
    for (size_t k = 0; array.isArray() && k < array.size(); ++k)
        if (eng::Ptr<QVRanking> row = QVRanking::create(array[k])) rows.push_back(row);
    return rows;
}

void showRow(eng::TableViewCell* cell, bool pressed) {
    auto* bg = cell ? dynamic_cast<eng::Sprite*>(cell->getChildByTag(1)) : nullptr;
    if (!bg) return;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrame(pressed ? kRowPressed : kRow))
        bg->setSpriteFrame(frame);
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

void PvpRankingLayer::onFirstEnter() {
    PopupView::onFirstEnter();
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy()) return;
    hub->setBusy(true);
    QV::startLoadingMini(hub);
    requestOut_ = true;
    // The popup holds the busy flag itself, so that closing it early hands the hub back at once and
    // its late reply then changes nothing.
    QVRequest request("%s/pvp/rank");
    request.withoutHubBusy().overlay(QVRequest::Overlay::None).onFailed([this] { releaseHub(); });
    QVHttp::request(this, std::move(request), [this](QVReply& r) {
        releaseHub();
        return compRequest(r);
    });
}

void PvpRankingLayer::onExit() {
    releaseHub();
    PopupView::onExit();
}

void PvpRankingLayer::releaseHub() {
    if (!requestOut_) return;
    requestOut_ = false;
    if (MainScene* hub = hub_.get()) {
        hub->setBusy(false);
        QV::finishLoading(hub);
    }
}

bool PvpRankingLayer::compRequest(QVReply& reply) {
    if (closed_) return true; // closing: the answer changes nothing
    if (!reply.is("RANK_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setList(reply["lst"]);
    setLog(reply["pvp"]);
    setView(Mode::List);
    return true;
}

void PvpRankingLayer::setList(const eng::JsonValue& lst) { list_ = rowsOf(lst); }

void PvpRankingLayer::setLog(const eng::JsonValue& pvp) { log_ = rowsOf(pvp); }

void PvpRankingLayer::setView(Mode mode) {
    removeChildByTag(kViewTag);
    removeChildByTag(kModeTag);
    mode_ = mode;
    const bool list = mode == Mode::List;
    if (eng::Ptr<SpriteMenu> button = SpriteMenu::create(list ? "pvp/400.png" : "pvp/401.png", list ? "pvp/401.png" : "pvp/400.png",
                                                         this, &PvpRankingLayer::changeMode, kModePriority)) {
        button->setPosition(QV::cp(220, 420));
        button->setOpacity(0);
        button->runAction(eng::FadeIn::create(0.2f));
        addChild(button.get(), kModeTag, kModeTag);
    }
    if (shown().empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 28, QV::cp(0, 50), kText, 1)) addChild(text.get(), 1, kViewTag);
        return;
    }
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350));
    if (!table) return;
    table->setDelegate(this);
    table->setTouchPriority(kTablePriority);
    addChild(table.get(), 10, kViewTag);
    table->reloadData();
}

void PvpRankingLayer::changeMode(eng::Node*) {
    if (MainScene* hub = hub_.get(); hub && hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    setView(mode_ == Mode::List ? Mode::Log : Mode::List);
}

eng::Ptr<eng::TableViewCell> PvpRankingLayer::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = eng::TableViewCell::create();
    cell->removeAllChildren();
    const std::vector<eng::Ptr<QVRanking>>& rows = shown();
    if (idx < 0 || static_cast<size_t>(idx) >= rows.size()) return cell;
    const QVRanking& row = *rows[static_cast<size_t>(idx)];
    const bool list = mode_ == Mode::List;
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName(kRow)) {
        bg->setPosition({250, 70});
        cell->addChild(bg.get(), 1, 1);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(row.mi)) {
        icon->setPosition({67, 70});
        cell->addChild(icon.get(), 2, 2);
    }
    const auto label = [&cell](const std::string& text, float size, eng::Vec2 at, eng::Color3B colour, int align, int z) {
        eng::Ptr<eng::LabelTTF> l = QV::MakeLabel(text, size, at, colour, align);
        if (l) cell->addChild(l.get(), z, z);
        return l;
    };
    label(row.on, 29, {130, 70}, kText, 0, 4);
    label(std::to_string(row.p) + "pt", 32, {480, 30}, kGold, 2, 5);
    if (list) label(std::to_string(idx + 1) + "位", 44, {490, 115}, kGrey, 2, 5);
    else label("第" + std::to_string(row.c) + "回", 40, {490, 115}, kGrey, 2, 5);
    char rate[32];
    std::snprintf(rate, sizeof rate, "勝率%3.1f%%", static_cast<double>(row.a) / 10.0);
    label(rate, 20, {132, 25}, kGrey, 0, 6);
    if (list && row.c > 0) {
        if (eng::Ptr<eng::LabelTTF> streak = label(std::to_string(row.c) + "連勝中!!", 27, {130, 105}, kStreak, 0, 7))
            streak->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::FadeTo::create(0.7f, 80), eng::FadeTo::create(0.7f, 210)})));
    } else if (!list && !row.gn.empty()) {
        label(row.gn, 20, {130, 105}, kGuild, 0, 7);
    }
    return cell;
}

void PvpRankingLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    const std::vector<eng::Ptr<QVRanking>>& rows = shown();
    MainScene* hub = hub_.get();
    if (!hub || idx < 0 || static_cast<size_t>(idx) >= rows.size()) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<eng::Node> profile =
            Navigator::create(ScreenId::OtherLayer, OtherLayerArgs{.otherId = rows[static_cast<size_t>(idx)]->ox, .searchId = {}, .ownProfile = false}))
        hub->addChild(profile.get(), kProfileDepth);
}

void PvpRankingLayer::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { showRow(cell, true); }

void PvpRankingLayer::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { showRow(cell, false); }

void PvpRankingLayer::onClose() {
    closed_ = true;
    releaseHub();
    removeChildByTag(kViewTag);
    removeChildByTag(kModeTag);
    PopupView::onClose();
}
