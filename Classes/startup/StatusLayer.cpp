#include "startup/StatusLayer.h"

#include <cstdint>

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenu_v3.h"
#include "core/TutorialLayer.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/QVMainLayers.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kWaitColour{155, 61, 77};
constexpr uint8_t kVeilAlpha = 200;
constexpr int kBaseCap = 200;
constexpr int kLastCap = 250;
constexpr int kRebirthsForRelease = 8;
constexpr int kHighClass = 6; // forms above it need 20 levels of "t", the others 5
constexpr float kTransTurnSeconds = 20;

// The four stat rows, top to bottom.
struct StatRow {
    float y;
    const char* name;
    const char* arrow;
    void (StatusLayer::*plus)(eng::Node*);
};
const StatRow kRows[4] = {
    {80, "Stamina", "sts.005.png", &StatusLayer::upStm},
    {-40, "Attack", "sts.006.png", &StatusLayer::upAtk},
    {-160, "Defense", "sts.007.png", &StatusLayer::upDef},
    {-280, "Luck", "sts.008.png", &StatusLayer::upLuk},
};

eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

void add(eng::Node* parent, const eng::Ptr<eng::Node>& child, int z) {
    if (parent && child) parent->addChild(child, z);
}

} // namespace

const char* getClass(int formClass) {
    static constexpr const char* kLetters[] = {"F", "E", "D", "C", "B", "A", "S", "SS", "SS+"};
    if (formClass < 1 || formClass > 9) return "?";
    return kLetters[formClass - 1];
}

eng::Ptr<StatusLayer> StatusLayer::create(QVMainLayers* home, StatusLayerOwner* starts) {
    eng::Ptr<StatusLayer> layer(new StatusLayer());
    if (!layer->init()) return nullptr;
    layer->home_ = home;
    layer->starts_ = starts;
    return layer;
}

bool StatusLayer::init() {
    if (!eng::Layer::init()) return false;
    upper_ = QVUpper::create();
    return true;
}

bool StatusLayer::canTransform(const QVMob& mob, int tutorialStep) {
    if (tutorialStep == kTutorialTransStep) return true;
    return mob.prC > kHighClass ? mob.t > 19 : mob.t > 4;
}

int StatusLayer::levelsToTransform(const QVMob& mob) {
    return (mob.prC > kHighClass ? 20 : 5) - mob.t;
}

bool StatusLayer::showsFox(const QVMob& mob) {
    return kBaseCap + mob.u >= kLastCap;
}

bool StatusLayer::canUnlimit(const QVMob& mob) {
    return !showsFox(mob) && mob.r >= kRebirthsForRelease && mob.l >= kBaseCap + mob.u;
}

int StatusLayer::effective(int rate, int value) {
    return static_cast<int>(static_cast<int64_t>(rate) * value / 100);
}

MainScene* StatusLayer::hub() const {
    QVMainLayers* home = home_.get();
    return home ? home->getHub() : nullptr;
}

eng::Node* StatusLayer::dialogParent() {
    if (MainScene* h = hub()) return h;
    return this;
}

// --- entry ---

void StatusLayer::onEnter() {
    eng::Layer::onEnter();
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void StatusLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    mob_ = QVDM::sharedDM()->mob;
    add(this, eng::LayerColor::create({255, 255, 255, kVeilAlpha}), 0);
    buildHead();
    // Without a current beast only the close button works.
    if (!mob_) return;
    buildTransButton();
    buildCapButtons();
    upper_->clear(mob_->p);
    setStatus();
    if (QVDM::sharedDM()->myTrial == kTutorialTransStep) {
        if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create()) {
            tutorial->hubScene = hub();
            dialogParent()->addChild(tutorial.get(), MainScene::kTutorialDepth);
        }
    }
}

void StatusLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void StatusLayer::buildHead() {
    if (eng::Ptr<SpriteMenuAtlas> back =
            BackButton::create(this, &StatusLayer::setBack, kSheetButtonPriority)) {
        back->setPosition(QV::cp(-240, 300));
        addChild(back.get(), 10);
    }
    if (!mob_) return;
    add(this, QV::MakeLabel(mob_->prN, 28, QV::cp(160, 405), kGrey, 2).get(), 5);
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("sys.046.png")) {
        plate->setPosition(QV::cp(-20, 405));
        addChild(plate.get(), 4);
    }
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sts.001.png")) {
        frame->setPosition(QV::cp(240, 390));
        addChild(frame.get(), 4);
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMyMobI()) {
            icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
            frame->addChild(icon.get(), 1);
        }
    }
    add(this, QV::MakeLabelD("Exp. " + QV::toMoney(mob_->xp), 34, QV::cp(165, 340), kGrey, 2).get(), 5);
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("hom.004.png")) {
        plate->setPosition(QV::cp(-220, 425));
        addChild(plate.get(), 4);
        add(plate.get(), QV::MakeLabelD(getClass(mob_->prC), 36, {40, 55}, eng::colors::kWhite, 1).get(), 1);
    }
}

void StatusLayer::buildTransButton() {
    const eng::Vec2 at = QV::cp(0, -495);
    if (canTransform(*mob_, QVDM::sharedDM()->myTrial)) {
        if (eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
                "sts.011.png", "sts.011_o.png", this, &StatusLayer::setTrans, kSheetButtonPriority)) {
            button->setPosition(at);
            button->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTransTurnSeconds, 360)));
            addChild(button.get(), 100);
        }
        if (eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("sts.012.png")) {
            mark->setPosition(QVDM::sharedDM()->isTall ? QV::cp(0, -480) : QV::cp(0, -440));
            addChild(mark.get(), 105);
        }
        return;
    }
    if (eng::Ptr<eng::Sprite> off = eng::Sprite::createWithSpriteFrameName("sts.013.png")) {
        off->setPosition(at);
        addChild(off.get(), 100);
    }
    const std::string wait = QV::formatCd("変化可能まで\nあと Lv.%d", levelsToTransform(*mob_));
    add(this, QV::MakeLabel(wait, 32, at, kWaitColour, 1).get(), 105);
}

void StatusLayer::buildCapButtons() {
    const int cap = kBaseCap + mob_->u;
    if (eng::Ptr<SpriteMenu_v3> help =
            SpriteMenu_v3::create("hom/013.png", this, &StatusLayer::helpUnlimit)) {
        help->setTouchPriority(kPictureButtonPriority);
        help->setPosition(QV::cp(235, -440));
        addChild(help.get(), 100);
        add(help.get(), QV::MakeLabel(QV::toS(cap), 30, {70, 30}, kGrey, 1).get(), 1);
    }
    if (showsFox(*mob_)) {
        if (eng::Ptr<SpriteMenu_v3> fox = SpriteMenu_v3::create("hom/012.png", this, &StatusLayer::foxJump)) {
            fox->setTouchPriority(kPictureButtonPriority);
            fox->setPosition(QV::cp(-235, -460));
            addChild(fox.get(), 100);
            fox_ = fox;
        }
        return;
    }
    if (!canUnlimit(*mob_)) return;
    if (eng::Ptr<SpriteMenu_v3> release =
            SpriteMenu_v3::create("hom/010.png", this, &StatusLayer::setUnlimit)) {
        release->setTouchPriority(kPictureButtonPriority);
        release->setPosition(QV::cp(-235, -430));
        addChild(release.get(), 100);
    }
    if (eng::Ptr<eng::Sprite> pointer = eng::Sprite::create("hom/011.png")) {
        pointer->setPosition(QV::cp(-260, -520));
        pointer->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(0.3f), eng::JumpBy::create(4.0f, {0, 0}, -45, 1)})));
        addChild(pointer.get(), 101);
    }
}

// --- the stat area ---

void StatusLayer::setStatus() {
    if (eng::Ptr<eng::Sprite> panel = eng::Sprite::createWithSpriteFrameName("sts.002.png")) {
        panel->setPosition(QV::cp(0, 200));
        addChild(panel.get(), 1);
    }
    pointsLabel_ = QV::MakeLabelD("", 50, QV::cp(0, 190), eng::colors::kWhite, 1);
    if (pointsLabel_) {
        pointsLabel_->enableOutline(eng::colors::kWhite, 1);
        addChild(pointsLabel_.get(), 5);
    }
    if (auto ok = SpriteMenuAtlas::create("sts.004.png", "sts.004_o.png", this, &StatusLayer::setCheck,
                                          kSheetButtonPriority)) {
        ok->setPosition(QV::cp(175, 190));
        addChild(ok.get(), 10);
    }
    if (auto reset = SpriteMenuAtlas::create("sts.003.png", "sts.003_o.png", this, &StatusLayer::resetPoint,
                                             kSheetButtonPriority)) {
        reset->setPosition(QV::cp(-175, 190));
        addChild(reset.get(), 10);
    }
    for (size_t k = 0; k < 4; ++k) {
        const StatRow& row = kRows[k];
        if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("sts.009.png")) {
            plate->setPosition(QV::cp(40, row.y));
            addChild(plate.get(), 2);
            add(plate.get(), QV::MakeLabelD(row.name, 36, {50, 85}, eng::colors::kWhite, 0).get(), 1);
        }
        if (eng::Ptr<eng::Sprite> arrow = eng::Sprite::createWithSpriteFrameName(row.arrow)) {
            arrow->setPosition(QV::cp(-265, row.y));
            arrow->setOpacity(0);
            arrow->runAction(
                eng::Spawn::create({eng::FadeIn::create(0.2f),
                                    eased(eng::EaseKind::BounceOut, eng::MoveBy::create(0.4f, {50, 0}))}));
            addChild(arrow.get(), 3);
            arrows_[k] = arrow;
        }
        if (auto plus = SpriteMenuAtlas::create("sts.010.png", "sts.010_o.png", this, row.plus,
                                                kSheetButtonPriority)) {
            plus->setPosition(QV::cp(211, row.y));
            addChild(plus.get(), 10);
        }
        values_[k] = QV::MakeLabelD("", 30, QV::cp(127, row.y + 27), kGrey, 2);
        effects_[k] = QV::MakeLabelD("", 36, QV::cp(152, row.y - 19), kGrey, 2);
        add(this, values_[k].get(), 5);
        add(this, effects_[k].get(), 5);
    }
    resetStatus();
}

void StatusLayer::resetStatus() {
    if (!mob_) return;
    const QVMob& m = *mob_;
    const QVUpper& up = *upper_;
    const int value[4] = {m.st + up.stamina, m.a + up.attack, m.d + up.defense, m.lk + up.luck};
    const int rate[4] = {m.prS, m.prA, m.prD, m.prL};
    const int bonus[4] = {0, m.ea, m.ed, 0};
    if (pointsLabel_) pointsLabel_->setString(QV::toS(up.points));
    for (size_t k = 0; k < 4; ++k) {
        if (values_[k]) values_[k]->setString(QV::toS(value[k]));
        if (!effects_[k]) continue;
        const int shown = effective(rate[k], value[k]);
        effects_[k]->setString(bonus[k] >= 1 ? QV::formatCdd("%d+%d", shown, bonus[k]) : QV::toS(shown));
    }
}

void StatusLayer::up(int row) {
    if (!mob_ || upper_->points < 1) return;
    QVSM::playEffect("SE009.caf");
    const size_t k = static_cast<size_t>(row);
    if (eng::Node* arrow = arrows_[k].get()) {
        arrow->stopAllActions();
        arrow->setOpacity(255);
        arrow->setPosition(QV::cp(-215, kRows[k].y));
        arrow->runAction(
            eng::Sequence::create({eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.2f, {-20, 0})),
                                   eased(eng::EaseKind::BounceOut, eng::MoveBy::create(0.2f, {20, 0}))}));
    }
    int32_t* pending[4] = {&upper_->stamina, &upper_->attack, &upper_->defense, &upper_->luck};
    ++*pending[k];
    --upper_->points;
    resetStatus();
}

void StatusLayer::upStm(eng::Node*) {
    up(0);
}
void StatusLayer::upAtk(eng::Node*) {
    up(1);
}
void StatusLayer::upDef(eng::Node*) {
    up(2);
}
void StatusLayer::upLuk(eng::Node*) {
    up(3);
}

void StatusLayer::resetPoint(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    if (!mob_) return;
    upper_->clear(mob_->p);
    resetStatus();
}

// --- confirm and request ---

void StatusLayer::setCheck(eng::Node*) {
    MainScene* h = hub();
    if (!h || h->isBusy() || !mob_) return;
    QVSM::playEffect("SE008.caf");
    if (upper_->points == mob_->p) {
        AlertView::show(dialogParent(), kMsgNothingSpent);
        return;
    }
    if (mob_->s != 0) {
        AlertView::show(dialogParent(), kMsgAwayPoints);
        return;
    }
    AlertView::ask(h, kMsgConfirm, eng::weakCall(this, &StatusLayer::setSubmit));
}

std::string StatusLayer::formFields() const {
    std::string fields;
    auto field = [&fields](const char* name, int32_t value) {
        if (value <= 0) return;
        if (!fields.empty()) fields += '&';
        fields += name;
        fields += '=';
        fields += QV::toS(value);
    };
    field("s", upper_->stamina);
    field("a", upper_->attack);
    field("d", upper_->defense);
    field("lk", upper_->luck);
    return fields;
}

void StatusLayer::setSubmit() {
    MainScene* h = hub();
    if (!h || h->isBusy()) return;
    eng::Ptr<StatusLayer> self(this);
    QVHttp::request(h, QVRequest("%s/mob/status", formFields()),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

bool StatusLayer::compRequest(QVReply& reply) {
    if (!reply.is("STAT_OK")) return false;
    QVDM* dm = QVDM::sharedDM();
    if (!dm->setMob(reply["mob"])) return false;
    // Without a party list the reply's beast is a new record; follow it.
    if (dm->mob) mob_ = dm->mob;
    upper_->clear(mob_ ? mob_->p : 0);
    resetStatus();
    QVSM::playEffect("SE023.caf");
    reply.alert(kMsgDone);
    return true;
}

// --- the other buttons ---

void StatusLayer::helpUnlimit(eng::Node*) {
    AlertView::show(dialogParent(), kMsgCapHelp);
}

void StatusLayer::setTrans(eng::Node*) {
    leaveFor(kMsgAwayTrans, &StatusLayerOwner::startTrans);
}

void StatusLayer::setUnlimit(eng::Node*) {
    leaveFor(kMsgAwayUnlimit, &StatusLayerOwner::startUnlimit);
}

void StatusLayer::leaveFor(const char* awayMsg, void (StatusLayerOwner::*start)()) {
    MainScene* h = hub();
    if (!h || h->isBusy() || !mob_ || !starts_) return;
    if (mob_->s != 0) {
        AlertView::show(dialogParent(), awayMsg);
        return;
    }
    QVSM::stopBackgroundMusic();
    QVSM::playEffect("SE008.caf");
    (starts_.get()->*start)();
    setBack(nullptr);
}

void StatusLayer::setBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    if (QVDM::sharedDM()->myTrial == kTutorialTransStep)
        if (MainScene* h = hub()) h->hideTutorialIcon();
    removeFromParent();
}

void StatusLayer::foxJump(eng::Node*) {
    eng::Node* fox = fox_.get();
    if (!fox) return;
    fox->stopAllActions();
    if (foxHops_ < kFoxHops) {
        fox->runAction(eng::JumpBy::create(0.3f, {0, 30}, 60, 1));
        ++foxHops_;
        return;
    }
    fox->runAction(eng::Sequence::create({eng::JumpBy::create(0.4f, {0, 2000}, 2000, 1),
                                          eng::Place::create(QV::cp(-235, -760)),
                                          eng::JumpBy::create(0.3f, {0, 300}, 350, 1)}));
    foxHops_ = 0;
}
