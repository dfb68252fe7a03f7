/*
 * Asks the server on each entry and shows what the reply names: OK gives the list of bosses,
 * BOSS_OK adds a BossLayer for the boss that is out. setList() keeps the records in bosses_ and
 * builds the table from them; drawRow() fills a cell from one record, and a tap on a row opens
 * that boss's ranking. The table and the boss screen are children with fixed tags, so a newer one
 * replaces the older. Leaving the screen drops the records.
 */
#include "raid/BossList.h"

#include <algorithm>
#include <string>

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/SpriteFrameCache.h"
#include "hub/MainScene.h"
#include "raid/BossLayer.h"
#include "raid/BossPopup.h"
#include "shared/RaidActions.h"
#include "widgets/EventBadge.h"
#include "widgets/ListTable.h"

namespace {

constexpr const char* kRowFrame = "bos.001.png";
constexpr eng::Color3B kNameColour{42, 122, 151};
constexpr eng::Color3B kLevelColour{140, 140, 140};
constexpr float kGaugeWidth = 360;
constexpr int kGaugeColours = 7;

// The boss's list picture, or the one of boss 0; null when both are missing.
eng::Ptr<eng::Sprite> listPicture(int bossId) {
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create("bos/" + std::to_string(bossId) + "i.png")) return s;
    return eng::Sprite::create("bos/0i.png");
}

void addLabel(eng::Node* cell, const std::string& text, float size, eng::Vec2 at, eng::Color3B colour,
              int align) {
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, size, at, colour, align))
        cell->addChild(label.get(), 5);
}

} // namespace

eng::Ptr<BossList> BossList::create() {
    return eng::initialized(new BossList());
}

bool BossList::init() {
    if (!QVMainLayers::init()) return false;
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void BossList::onEnter() {
    QVMainLayers::onEnter();
    sendForScreen(QVRequest("%s/boss/get"), [this](QVReply& reply) { return compRequest(reply); });
}

void BossList::onExit() {
    bosses_.clear();
    QVMainLayers::onExit();
}

BossLayer* BossList::bossLayer() const {
    return dynamic_cast<BossLayer*>(getChildByTag(kBossLayerTag));
}

bool BossList::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("OK")) {
        dm->setUser(reply["usr"]);
        setList(reply["lst"]);
        return true;
    }
    if (reply.is("BOSS_OK")) {
        dm->setUser(reply["usr"]);
        eng::Ptr<BossLayer> screen = BossLayer::create(getHub());
        if (!screen) return true;
        // Boss and log are set before addChild(), because the screen builds itself on entry and
        // only when it has a boss.
        screen->setBoss(reply["bos"]);
        screen->setLog(reply["log"]);
        removeChildByTag(kBossLayerTag);
        addChild(screen.get(), 1, kBossLayerTag);
        return true;
    }
    return false;
}

void BossList::setList(const eng::JsonValue& lst) {
    // A missing or empty list changes nothing: rows already shown stay.
    if (!lst.isArray() || lst.size() == 0) return;
    bosses_.clear();
    for (size_t k = 0; k < lst.size(); ++k) bosses_.push_back(QVBoss::create(lst[k]));
    // Rows are 200 high: the tall screen shows about 4.6 of them, the other about 3.8.
    const eng::Size size(640, QVDM::sharedDM()->isTall ? 930.f : 754.f);
    ListTable::Rows rows = ListTable::over(
        bosses_, {640, 200}, [](eng::TableViewCell* cell, const auto& boss, int) { drawRow(cell, *boss); },
        [this](const auto& boss, int) { openRanking(*boss); });
    rows.pressedFrame = kRowFrame;
    removeChildByTag(kTableTag);
    ListTable::show(this, std::move(rows),
                    {.viewSize = size, .position = {0, 105}, .depth = 3, .tag = kTableTag});
}

void BossList::drawRow(eng::TableViewCell* cell, const QVBoss& boss) {
    ListCell::addFrame(cell, kRowFrame, {320, 100}, 1);
    if (eng::Ptr<eng::Sprite> picture = listPicture(boss.i)) {
        picture->setPosition({95, 99});
        cell->addChild(picture.get(), 5);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteEnemyI(boss.ti)) {
        icon->setPosition({555, 84});
        cell->addChild(icon.get(), 10);
    }
    addLabel(cell, boss.n, 30, {200, 120}, kNameColour, 0);
    addLabel(cell, QV::formatCd("Lv.%d", boss.l), 28, {225, 160}, kLevelColour, 0);
    // Points still needed: with mp 500 and p 120 the label reads "あと 380pt".
    addLabel(cell, QV::formatCd("あと %dpt", boss.mp - boss.p), 25, {470, 65}, eng::colors::kWhite, 2);
    addGauge(cell, boss);
    if (boss.ev == 1) addEventMark(cell);
}

void BossList::addGauge(eng::Node* cell, const QVBoss& boss) {
    // The mask picture trims the bar to the gauge's shape. The clip is at depth 0 and the labels
    // at 5, so the points text lies over it.
    eng::Ptr<eng::ClippingNode> clip = eng::ClippingNode::create(eng::Sprite::create("bos/004.png"));
    if (!clip) return;
    clip->setAlphaThreshold(0.1f);
    clip->setPosition({300, 50});
    cell->addChild(clip.get(), 0);
    eng::Ptr<eng::Sprite> bar = eng::Sprite::create("bos/003.png");
    if (!bar) return;
    // A boss that needs no points (mp 0) has no share: its gauge stays empty.
    const float share =
        boss.mp > 0 ? std::clamp(static_cast<float>(boss.p) / static_cast<float>(boss.mp), 0.f, 1.f) : 0;
    // Centred on its point, so that the mask shows the gauge inside the row.
    bar->setPosition({225, 0});
    // The scale itself sets the length: half the points give 180, and a share of 0 leaves no
    // visible bar.
    bar->setScaleX(kGaugeWidth * share);
    // Adding 0.9 before the cut rounds most fractions up, so a small share already leaves colour
    // 0: 0.1 gives 1.6, cut to 1. Half gives 4.4, cut to 4, and a full gauge 7.9, cut to 7.
    bar->setColor(QV::getRareColor(static_cast<int>(kGaugeColours * share + 0.9f)));
    clip->addChild(bar.get());
}

void BossList::addEventMark(eng::Node* cell) {
    // Depth 11 keeps the mark above the enemy icon at 10.
    if (eng::Ptr<eng::Sprite> mark = EventBadge::create("shp.090.png", {430, 160})) cell->addChild(mark, 11);
}

void BossList::openRanking(const QVBoss& boss) {
    MainScene* hub = getHub();
    // The ranking sends a request of its own: not while another one is out.
    if (!hub || hub->isBusy()) return;
    // Played only after the hub test, so a refused tap makes no sound.
    QVSM::playEffect("SE008.caf");
    BossPopup::open(hub, BossPopup::kLastRanking, boss.i, BossPopup::kDefaultPriority,
                    MainScene::kDetailDepth);
}
