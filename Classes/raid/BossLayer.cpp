/*
 * Shows one boss and turns an attack into a request, a presentation and, once the stamina is gone,
 * a result. The caller sets boss and log before adding the screen, since onEnter() builds only
 * when a boss is there. The attack button goes through the coin check to goAttack() and post();
 * compRequest() stores the new records but leaves drawing to setRefresh(), which the presentation
 * calls at its end. With no stamina left, setRefresh() claims the hub's busy flag and schedules
 * goResult(). That flag is the shared lock: goAttack(), goItem(), goBack() and the log rows do
 * nothing while it is set.
 */
#include "raid/BossLayer.h"

#include <algorithm>
#include <string>

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Random.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/BossAttack.h"
#include "raid/BossList.h"
#include "raid/BossPopup.h"
#include "raid/BossResult.h"
#include "shared/RaidActions.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kLogColour{80, 80, 80};
constexpr eng::Color3B kAgoColour{140, 140, 140};
constexpr int kMusicId = 5;
constexpr int kHubMusicId = 1;
constexpr const char* kRumbleKey = "gogogo";
constexpr const char* kResultKey = "result";

// Stamina left as a share of the full stamina; a boss without a full stamina has none.
float staminaShare(const QVBoss& boss) {
    if (boss.mst <= 0) return 0;
    // Both numbers are converted first, as an integer division would give 0 for every partial
    // value: 30 of 120 gives 0.25. The clamp keeps the bar within its width when the stamina is
    // below 0 or above the full value.
    return std::clamp(static_cast<float>(boss.st) / static_cast<float>(boss.mst), 0.f, 1.f);
}

} // namespace

// The guard is true only for a boss with stamina left. goAttack() tests that again, because the
// boss can change or go between the question and the answer.
BossLayer::BossLayer()
    : coinCheck_(this, RaidCoinCheck::Caller{.text = kMsgAttack,
                                             .guard = [this] { return boss_ && boss_->st > 0; },
                                             .action = [this] { goAttack(); }}) {}

eng::Ptr<BossLayer> BossLayer::create(MainScene* hub) {
    eng::Ptr<BossLayer> screen(new BossLayer());
    if (!screen->init()) return nullptr;
    screen->hub_ = hub;
    screen->coinCheck_.setHost(hub);
    return screen;
}

eng::Ptr<eng::Sprite> BossLayer::bossPicture(int bossId) {
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create("bos/" + std::to_string(bossId) + ".png")) return s;
    return eng::Sprite::create("bos/0.png");
}

eng::Node* BossLayer::getParent() const {
    return hub_.get();
}

MainScene* BossLayer::hub() const {
    return hub_.get();
}

bool BossLayer::idle() const {
    MainScene* h = hub_.get();
    return h && !h->isBusy();
}

void BossLayer::setBoss(const eng::JsonValue& bos) {
    if (!bos.isObject()) return;
    // The old record may be destroyed here, so a pointer from boss() must not be kept across a
    // reply.
    boss_ = QVBoss::create(bos);
}

void BossLayer::setLog(const eng::JsonValue& log) {
    if (!log.isArray() || log.size() == 0) return;
    log_.clear();
    for (size_t k = 0; k < log.size(); ++k)
        if (eng::Ptr<QVRank> row = QVRank::make(log[k])) log_.push_back(row);
}

void BossLayer::onEnter() {
    eng::Layer::onEnter();
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic("BG05.m4a", kMusicId);
    // built_ lets the children be made once; another entry only starts the music again.
    if (built_ || !boss_) return;
    built_ = true;
    build();
}

void BossLayer::onExit() {
    // A result request still to come held the hub's busy flag; it will not be sent now.
    resultHold_.release();
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic(MainScene::hubMusic(), kHubMusicId);
    // Later callbacks stop on the missing boss: setRefresh(), goResult(), goAttack() and goItem()
    // each test for it.
    boss_ = nullptr;
    log_.clear();
    eng::Layer::onExit();
}

void BossLayer::build() {
    const QVBoss& boss = *boss_;
    if (eng::Ptr<eng::LayerColor> dark = eng::LayerColor::create({0, 0, 0, 0})) {
        dark->setPosition({0, 480});
        // One round takes 7.7 s and ends at opacity 20, from where the next one fades on, so the
        // loop has no jump.
        dark->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::FadeTo::create(1.5f, 160),
            eng::FadeTo::create(2.9f, 60),
            eng::FadeIn::create(0.15f),
            eng::FadeTo::create(0.2f, 100),
            eng::FadeIn::create(0.15f),
            eng::FadeTo::create(0.3f, 100),
            eng::FadeTo::create(2.5f, 20),
        })));
        addChild(dark.get(), 0);
    }
    if (eng::Ptr<eng::Sprite> picture = bossPicture(boss.i)) {
        picture->setPosition(QV::cpT(0, 130));
        picture->setOpacity(0);
        picture->runAction(
            eng::Spawn::create({eng::FadeIn::create(1.5f), eng::MoveBy::create(1.5f, {0, 20})}));
        addChild(picture.get(), 30);
    }
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("bos.010.png")) {
        plate->setPosition(QV::cp(0, -40));
        if (eng::Ptr<eng::LabelTTF> level =
                QV::MakeLabel(QV::toS(boss.l), 34, {57, 38}, eng::colors::kWhite, 1))
            plate->addChild(level.get());
        if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(boss.n, 32, {130, 87}, eng::colors::kWhite, 0))
            plate->addChild(name.get());
        addChild(plate.get(), 35);
    }
    // The depths place this under the stamina bar at 33, which in turn lies under the plate at 35.
    if (eng::Ptr<eng::Sprite> under = eng::Sprite::createWithSpriteFrameName("bos.011.png")) {
        under->setPosition(QV::cp(45, -55));
        addChild(under.get(), 32);
    }
    // Makes the bar, its text and the log on this first call. A boss that arrives without stamina
    // asks for its result straight from here.
    setRefresh();
    if (eng::Ptr<SpriteMenuAtlas> attack =
            SpriteMenuAtlas::create("bos.017.png", "bos.017_o.png", this, &BossLayer::checkAttackC, 0)) {
        attack->setPosition(QV::cp(180, 90));
        attack->setScale(0);
        RaidActions::thenForever(
            attack.get(), RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
            eng::Sequence::create({
                eng::DelayTime::create(0.9f),
                RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(1, 0.9f)),
                RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
            }));
        addChild(attack.get(), 50, kAttackButtonTag);
    }
    if (eng::Ptr<SpriteMenuAtlas> prize =
            SpriteMenuAtlas::create("bos.016.png", "bos.016_o.png", this, &BossLayer::goItem, 0)) {
        prize->setPosition(QV::cpT(-260, 310));
        addChild(prize.get(), 50, kPrizeButtonTag);
    }
    schedule(
        kRumbleKey, [this](float) { goGogogo(); }, kRumbleInterval);
}

void BossLayer::goGogogo() {
    eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("bos.020.png");
    if (!mark) return;
    eng::Random& random = eng::Random::get();
    const float r1 = static_cast<float>(random.next01());
    const float r2 = static_cast<float>(random.next01());
    // With random values from 0 to 1, x runs from -200 to 200 and y from 30 to 230: r1 = 0.75 and
    // r2 = 0.5 give (100, 130).
    mark->setPosition(QV::cp(r1 * 400 - 200, r2 * 200 + 30));
    mark->setScale(0);
    // The move and the inner sequence both last 1.8 s (0.6 + 1.2), so a mark has removed itself
    // before the next one comes, 2.2 s after it.
    mark->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::MoveBy::create(1.8f, {100, 100}),
            eng::Sequence::create(
                {RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.6f, 1)),
                 eng::FadeOut::create(1.2f)}),
        }),
        eng::RemoveSelf::create(),
    }));
    addChild(mark.get(), 100);
}

void BossLayer::setRefresh() {
    if (!boss_) return;
    const QVBoss& boss = *boss_;
    const std::string stamina = QV::formatCdd("%d / %d", boss.st, boss.mst);
    // The text and the bar are found by tag and changed in place; they are made only when missing,
    // so repeated refreshes add no second copy.
    if (auto* text = dynamic_cast<eng::LabelTTF*>(getChildByTag(kStaminaTextTag))) {
        text->setString(stamina);
    } else if (eng::Ptr<eng::LabelTTF> label =
                   QV::MakeLabel(stamina, 30, QV::cp(300, -83), eng::colors::kWhite, 2)) {
        addChild(label.get(), kStaminaTextTag, kStaminaTextTag);
    }
    auto* bar = dynamic_cast<eng::Sprite*>(getChildByTag(kStaminaBarTag));
    if (!bar)
        if (eng::Ptr<eng::Sprite> made = eng::Sprite::create("bos/003.png")) {
            made->setAnchorPoint({0, 0.5f});
            made->setPosition(QV::cp(-205, -40));
            addChild(made.get(), kStaminaBarTag, kStaminaBarTag);
            bar = made.get();
        }
    if (bar) {
        const float share = staminaShare(boss);
        // A share of 0.25 gives a scale of 125 and colour 8 - 1.75 = 6.25, cut to 6; full stamina
        // gives colour 1 and none gives 8.
        bar->setScaleX(kBarWidth * share);
        bar->setColor(QV::getRareColor(static_cast<int>(8 - 7 * share)));
    }
    removeChildByTag(kLogTableTag);
    if (!log_.empty()) {
        const eng::Size size(640, QVDM::sharedDM()->isTall ? 364.f : 276.f);
        ListTable::Rows rows = ListTable::over(
            log_, {640, 150}, [](eng::TableViewCell* cell, const auto& row, int) { drawLogRow(cell, *row); },
            [this](const auto& row, int) { openLogRow(*row); });
        ListTable::show(this, std::move(rows),
                        {.viewSize = size, .position = {0, 100}, .depth = kLogTableTag, .tag = kLogTableTag});
    }
    // A refresh during the 0.3 s wait stops here, so the result is not scheduled twice.
    if (boss.st > 0 || isScheduled(kResultKey)) return;
    MainScene* h = hub_.get();
    if (!h) return;
    // The hub stays busy until the result has come: nothing else may start in between. (A hub
    // busy already stays so; the result then waits for it.)
    resultHold_.take(h, nullptr);
    scheduleOnce(
        kResultKey, [this](float) { goResult(); }, kResultDelay);
}

void BossLayer::drawLogRow(eng::TableViewCell* cell, const QVRank& row) {
    ListCell::addFrame(cell, "bos.015.png", {320, 75});
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(row.mi)) {
        icon->setPosition({88, 75});
        cell->addChild(icon.get(), 0, 2);
    }
    if (eng::Ptr<eng::LabelTTF> what = QV::MakeLabel(
            row.n + " が " + QV::toS(row.d) + " のダメージを与えました！", 22, {190, 60}, kLogColour, 0)) {
        what->setDimensions({420, 100});
        cell->addChild(what.get(), 0, 3);
    }
    if (eng::Ptr<eng::LabelTTF> ago =
            QV::MakeLabelD(QV::toTimeString(row.seconds) + "前", 22, {600, 45}, kAgoColour, 2))
        cell->addChild(ago.get(), 0, 4);
}

void BossLayer::openLogRow(const QVRank& row) {
    if (!idle()) return;
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = row.x, .searchId = {}, .ownProfile = false},
                    {.sound = "SE009.caf"});
}

void BossLayer::goItem(eng::Node*) {
    if (!boss_ || !idle()) return;
    QVSM::playEffect("SE008.caf");
    BossPopup::open(hub_.get(), BossPopup::kPrizes, boss_->i, kPopupPriority, kPopupDepth);
}

void BossLayer::goBack() {
    if (!idle()) return;
    // Opens the list anew; its onEnter() asks the server again, and the reply decides between the
    // list and a boss that is out.
    Navigator::open(ScreenId::BossList, {}, {.direction = -1, .sound = "SE010.caf"});
}

void BossLayer::post(const char* path, bool waitForHub) {
    MainScene* h = hub_.get();
    // Needs a boss: both callers test for it first. Boss 7 sends "i=7".
    QVRequest request(path, "i=" + std::to_string(boss_->i));
    request.screen(this).waitForHub(waitForHub);
    QVHttp::request(h ? static_cast<eng::Node*>(h) : this, std::move(request),
                    [this](QVReply& reply) { return compRequest(reply); });
}

void BossLayer::goAttack() {
    if (!boss_ || !idle() || boss_->st <= 0) return;
    post("%s/boss/atk");
}

void BossLayer::goResult() {
    // The flag held since the refresh passes to the request itself.
    resultHold_.release();
    // The release above comes before this test, so the hold is given up even when the boss has
    // gone. It also has to precede post(), whose request waits for a free hub and would otherwise
    // wait for this screen's own hold.
    if (!boss_ || boss_->st > 0) return;
    post("%s/boss/result", true);
}

bool BossLayer::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* h = hub_.get();
    if (reply.is("ATK_OK")) {
        dm->setUser(reply["usr"]);
        if (h)
            h->setCoinIcon(reply.root());
        else
            dm->setCoins(reply.root());
        setBoss(reply["bos"]);
        setLog(reply["log"]);
        // The presentation holds the hub until it ends; the bar and log change only then.
        eng::Ptr<BossAttack> attack = BossAttack::create(this);
        // Without a presentation nothing would call setRefresh() later: the bar would keep the old
        // stamina and a beaten boss would not ask for its result.
        if (!attack || !h) {
            setRefresh();
            return true;
        }
        // Set before addChild(), as the first entry builds the timeline from this record.
        attack->setAttack(reply["atk"]);
        attack->holdHub(h);
        h->addChild(attack.get(), MainScene::kDetailDepth);
        return true;
    }
    if (reply.is("ATK_NG") || reply.is("ATK_NG2")) {
        // ATK_NG updates the boss and the log, so after the alert the screen redraws and, with no
        // stamina left, goes on to the result; ATK_NG2 leads back to a fresh list. The calls are
        // weak because the screen may have gone by the time the alert is closed.
        const bool over = reply.is("ATK_NG2");
        if (!over) {
            setBoss(reply["bos"]);
            setLog(reply["log"]);
        }
        reply.alert(kMsgOver, over ? eng::weakCall(this, &BossLayer::goBack)
                                   : eng::weakCall(this, &BossLayer::setRefresh));
        return true;
    }
    if (reply.is("RES_OK")) {
        dm->setUser(reply["usr"]);
        dm->setItemCounts(reply["get"]);
        eng::Ptr<BossResult> result = BossResult::create(this);
        if (!result || !h) return true;
        result->setResult(reply["res"]);
        result->setGet(reply["get"]);
        h->addChild(result.get(), MainScene::kDetailDepth);
        return true;
    }
    return false;
}
