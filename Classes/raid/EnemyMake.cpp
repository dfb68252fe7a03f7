/*
 * Builds a layer for one raid template, gathers a room kind, a variant and an optional PIN, and
 * sends them as a creation request. Tab taps arrive in menuSelected and set kind_ and l_, while
 * the PIN pad reports through setLockPass into pin_. The create button starts coinCheck_, whose
 * action is goMake, and goMake turns those fields into the request. On success compRequest stores
 * the coins and mob data, opens the raid room, closes the template list and removes this layer.
 * hub_ is a weak pointer, so the methods that use it fetch it anew and check for null.
 */
#include "raid/EnemyMake.h"

#include <string>

#include "core/BackButton.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RaidRoomArgs.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Random.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/ElistView.h"
#include "raid/ElockView.h"
#include "raid/EnemyEntry.h"
#include "shared/RaidActions.h"
#include "widgets/BeastFlash.h"
#include "widgets/BeastPedestal.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kCaptionColour{140, 140, 140};
constexpr const char* kTeropKey = "terop";
constexpr const char* kRewardFont = "tantalumOutline.fnt";

// The kind tabs: the number in "emy/20%d.png", and what each sets.
struct Tab {
    int number;
    float x; // QV::cpB
    EnemyMake::Kind kind;
};
// The variants do not follow the tab order: number 2 stands for variant 2 and number 3 for variant
// 1.
constexpr Tab kTabs[] = {
    {0, -232.5f, {EnemyMake::kAlone, 1}},
    {1, -77.5f, {EnemyMake::kFourSlots, 0}},
    {2, 77.5f, {EnemyMake::kFourSlots, 2}},
    {3, 232.5f, {EnemyMake::kFourSlots, 1}},
};

eng::Ptr<eng::FiniteTimeAction> growIn(eng::EaseKind ease, float seconds) {
    return eng::EaseAction::create(ease, eng::ScaleTo::create(seconds, 1));
}

} // namespace

EnemyMake::Kind EnemyMake::kindForTab(int tag) {
    for (const Tab& t : kTabs)
        if (kFirstTabTag + t.number == tag) return t.kind;
    return kTabs[0].kind;
}

// The guard reads template_ when it is called, because create fills it in after this constructor
// has run.
EnemyMake::EnemyMake()
    : coinCheck_(this, RaidCoinCheck::Caller{.text = kMsgConfirm,
                                             .guard = [this] { return template_ != nullptr; },
                                             .action = [this] { goMake(); }}) {}

eng::Ptr<EnemyMake> EnemyMake::create(MainScene* hub, const eng::Ptr<QVEMake>& make) {
    eng::Ptr<EnemyMake> screen(new EnemyMake());
    if (!screen->init()) return nullptr;
    screen->hub_ = hub;
    screen->template_ = make;
    screen->coinCheck_.setHost(hub);
    return screen;
}

void EnemyMake::onEnter() {
    eng::Layer::onEnter();
    // The first entry may have registered in onFirstEnter already; later entries do it here, as
    // onExit unregisters.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void EnemyMake::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
}

void EnemyMake::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void EnemyMake::build() {
    const eng::Size size = eng::director().getVisibleSize();
    if (eng::Ptr<eng::LayerColor> veil =
            eng::LayerColor::create({255, 255, 255, 210}, size.width, size.height))
        addChild(veil.get(), 0);
    if (eng::Ptr<SpriteMenuAtlas> back = BackButton::create(this, &EnemyMake::goBack, kButtonPriority)) {
        back->setPosition(QV::pFromTL(100, 100));
        addChild(back.get(), 100, kBackTag);
    }
    // The back button is already in place, so a screen without a template can still be closed.
    if (!template_) return;
    QVSM::playEffect("SE042.caf");
    buildEnemy();
    schedule(
        kTeropKey, [this](float) { setTerop(); }, kTeropInterval);
    buildPanel();
}

void EnemyMake::buildEnemy() {
    const QVEMake& t = *template_;
    if (eng::Ptr<eng::Sprite> enemy = QV::spriteEnemy(t.x)) {
        enemy->setPosition(QV::cp(0, 150));
        enemy->setScale(0);
        enemy->runAction(growIn(eng::EaseKind::BackInOut, 0.3f).get());
        if (eng::Ptr<eng::Sprite> flash = BeastFlash::create(enemy.get(), QV::cp(0, 150)))
            addChild(flash, 31);
        addChild(enemy.get(), 30);
    }
    // One puff at depth 60 goes in front of the enemy at 30, the other at depth 10 behind it.
    if (eng::Ptr<SmokeObject> puff = SmokeObject::create(QV::cp(0, 100), 5, 0.1f, {200, 200}))
        addChild(puff.get(), 60);
    if (eng::Ptr<SmokeObject> puff = SmokeObject::create(QV::cp(0, 150), 7, 0.1f, {350, 350}))
        addChild(puff.get(), 10);

    eng::Ptr<eng::Node> aura = BeastPedestal::create({.back = QV::getMobTypeColor(t.t), .frontOpacity = 140});
    aura->setPosition(QV::cp(0, 0));
    addChild(aura, 10);

    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("sys.046.png")) {
        plate->setAnchorPoint({1, 0.5f});
        plate->setPosition(QV::cpT(320, 400));
        addChild(plate.get(), 39);
    }
    if (eng::Ptr<eng::LabelTTF> name = SlidingName::create(t.n, 32, QV::cpT(350, 400), kGrey))
        addChild(name, 40);
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("hom.001.png")) {
        plate->setAnchorPoint({0, 1});
        plate->setScale(0.8f);
        plate->setPosition(QV::cpB(210, 520));
        // The label is a child of the plate, so it is placed in the plate's unscaled size and
        // shrinks with it to 0.8.
        const eng::Size s = plate->getContentSize();
        if (eng::Ptr<eng::LabelTTF> level =
                QV::MakeLabelD(QV::toS(t.l), 38, {s.width / 2, s.height / 2 - 10}, eng::colors::kWhite, 1))
            plate->addChild(level.get());
        addChild(plate.get(), 40);
    }
    if (eng::Ptr<eng::Sprite> panel = eng::Sprite::createWithSpriteFrameName("emy.010.png")) {
        panel->setPosition(QV::cpB(-200, 15));
        addChild(panel.get(), 40);
    }
    const bool hidden = t.hidesRewards();
    const std::string rewards[] = {hidden ? "???qv" : QV::toMoney(t.r) + "qv",
                                   hidden ? "???Exp" : QV::toMoney(t.ep) + "Exp"};
    const float ys[] = {-50, -95};
    for (size_t k = 0; k < 2; ++k) {
        eng::Ptr<eng::LabelBMFont> label =
            QV::MakeLabelBM(rewards[k], kRewardFont, QV::cpB(-340, ys[k]), 0, 0);
        if (!label) continue;
        label->setAnchorPoint({0, 0});
        label->setScale(0.375f * eng::director().getContentScaleFactor());
        label->setOpacity(0);
        label->runAction(eng::Spawn::create({eng::FadeIn::create(0.3f), eng::MoveBy::create(0.3f, {50, 0})}));
        addChild(label.get(), 40);
    }
}

void EnemyMake::buildPanel() {
    // Holds the tabs, the lock mark and the create button, so menuSelected, setLockPass and
    // goUnLock look up kPanelTag first and then search its children.
    eng::Ptr<eng::Layer> panel = eng::Layer::create();
    addChild(panel.get(), 100, kPanelTag);
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::create("emy/204.png")) {
        back->setPosition(QV::cpB(-200, -130));
        panel->addChild(back.get(), 40);
    }
    for (const Tab& t : kTabs) {
        const std::string normal = "emy/20" + std::to_string(t.number) + ".png";
        const std::string pressed = "emy/20" + std::to_string(t.number) + "_o.png";
        eng::Ptr<SpriteMenuD> tab = SpriteMenuD::create(normal, pressed, this, kButtonPriority);
        if (!tab) continue;
        tab->setAnchorPoint({0.5f, 0.5f});
        tab->setPosition(QV::cpB(t.x, -210));
        tab->setScale(0);
        tab->runAction(growIn(eng::EaseKind::BounceOut, 0.3f));
        if (t.number == 0) tab->setEnable(false); // shows as the selected tab
        panel->addChild(tab.get(), 30, kFirstTabTag + t.number);
    }
    if (eng::Ptr<eng::Sprite> caption = eng::Sprite::createWithSpriteFrameName("emy.014.png")) {
        caption->setPosition(QV::cpB(-120, -295));
        panel->addChild(caption.get(), 40);
    }
    struct Button {
        const char* normal;
        const char* pressed;
        float x;
        void (EnemyMake::*action)(eng::Node*);
    };
    // Both buttons show whether or not a PIN is set; goLock itself ignores a tap while there is
    // one.
    const Button pinButtons[] = {{"emy.023.png", "emy.023.png", -60, &EnemyMake::goLock},
                                 {"emy.025.png", "emy.025.png", 250, &EnemyMake::goUnLock}};
    for (const Button& b : pinButtons) {
        eng::Ptr<SpriteMenuAtlas> button =
            SpriteMenuAtlas::create(b.normal, b.pressed, this, b.action, kButtonPriority);
        if (!button) continue;
        button->setPosition(QV::cpB(b.x, -395));
        button->setScale(0);
        button->runAction(growIn(eng::EaseKind::BounceOut, 0.3f));
        panel->addChild(button.get(), 30);
    }
    if (eng::Ptr<SpriteMenuAtlas> create = SpriteMenuAtlas::create("emy.030.png", "emy.030_o.png", this,
                                                                   &EnemyMake::checkMakeC, kButtonPriority)) {
        create->setPosition(QV::cp(220, -85));
        create->setScale(0);
        // After the grow-in, one round takes 0.9 + 1 + 0.3 = 2.2 seconds and ends at scale 1,
        // where the grow-in ended too.
        RaidActions::thenForever(
            create.get(), growIn(eng::EaseKind::BackOut, 0.3f),
            eng::Sequence::create({
                eng::DelayTime::create(0.9f),
                eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(1, 0.9f)),
                eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
            }));
        panel->addChild(create.get(), 100, kCreateTag);
    }
    // Matches the tab disabled above. l_ starts at 0 while a tap on that tab sets it to 1, but
    // goMake leaves l_ out for kAlone, so the request is the same.
    kind_ = kAlone;
    l_ = 0;
}

void EnemyMake::menuSelected(SpriteMenuD*, int tag) {
    QVSM::playEffect("SE009.caf");
    eng::Node* panel = getChildByTag(kPanelTag);
    if (!panel) return;
    for (const Tab& t : kTabs)
        if (auto* tab = dynamic_cast<SpriteMenuD*>(panel->getChildByTag(kFirstTabTag + t.number)))
            tab->setEnable(true);
    const Kind k = kindForTab(tag);
    kind_ = k.kind;
    l_ = k.l;
    // A tag outside the four falls back to the first tab, as kindForTab does, so the tab shown and
    // the kind set agree.
    const int chosen = tag >= kFirstTabTag && tag < kFirstTabTag + 4 ? tag : kFirstTabTag;
    if (auto* tab = dynamic_cast<SpriteMenuD*>(panel->getChildByTag(chosen))) tab->setEnable(false);
}

// Draws three random numbers for size, height and speed: with 0.5 for each, the label has size 55,
// sits at y 200 and takes 6.5 seconds to cross. Even the shortest run, 4 seconds, is longer than
// kTeropInterval, so several labels cross at once.
void EnemyMake::setTerop() {
    eng::Random& random = eng::Random::get();
    const double r1 = random.next01(), r2 = random.next01(), r3 = random.next01();
    const float size = static_cast<float>(static_cast<int>(30 + 50 * r1));
    eng::Ptr<eng::LabelTTF> label =
        QV::MakeLabel("討伐受注", size, QV::cp(320, static_cast<float>(50 + 300 * r2)), kCaptionColour, 0);
    if (!label) return;
    label->setOpacity(100);
    label->runAction(eng::Sequence::create(
        {eng::MoveBy::create(static_cast<float>(4 + 5 * r3), {-1280, 0}), eng::RemoveSelf::create()}));
    addChild(label.get(), 5);
}

void EnemyMake::goLock(eng::Node*) {
    MainScene* hub = hub_.get();
    if (!pin_.empty() || !hub) return;
    // The pad is a child of the hub and gets this screen as its delegate, so the PIN comes back
    // through setLockPass.
    if (eng::Ptr<ElockView> pad = ElockView::create(this)) hub->addChild(pad.get(), MainScene::kDialogDepth);
}

void EnemyMake::goUnLock(eng::Node*) {
    QVSM::playEffect("SE046.caf");
    pin_.clear();
    if (eng::Node* panel = getChildByTag(kPanelTag)) panel->removeChildByTag(kLockMarkTag);
}

void EnemyMake::setLockPass(const char* pin) {
    // A std::string must not be built from null, so null becomes an empty PIN, which goMake does
    // not send.
    pin_ = pin ? pin : "";
    eng::Node* panel = getChildByTag(kPanelTag);
    if (!panel || pin_.empty()) return;
    // Keeps a second PIN from adding a second mark.
    panel->removeChildByTag(kLockMarkTag);
    if (eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("emy.024.png")) {
        mark->setPosition(QV::cpB(8, -395));
        panel->addChild(mark.get(), 31, kLockMarkTag);
    }
}

void EnemyMake::goBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}

void EnemyMake::goMake() {
    MainScene* hub = hub_.get();
    if (!template_ || !hub || hub->isBusy()) return;
    // With x 12, four slots, l_ 2 and the PIN 1234 this becomes i=12&c=4&l=2&p=1234; alone with a
    // party of 3 it becomes i=12&c=3, and a PIN set earlier is not sent.
    std::string fields = "i=" + std::to_string(template_->x);
    if (kind_ == kAlone) {
        const auto& party = QVDM::sharedDM()->party;
        fields += "&c=" + std::to_string(party ? party->size() : 0);
    } else if (kind_ == kFourSlots) {
        fields += "&c=4&l=" + std::to_string(l_);
        if (!pin_.empty()) fields += "&p=" + pin_;
    }
    // The callback owns the screen, so it is still there for the reply even if goBack removed it
    // in the meantime.
    eng::Ptr<EnemyMake> self(this);
    QVHttp::request(hub, QVRequest("%s/enemy/make", std::move(fields)),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

bool EnemyMake::compRequest(QVReply& reply) {
    if (!reply.is("MAKE_OK")) return false;
    MainScene* hub = hub_.get();
    if (hub)
        hub->setCoinIcon(reply.root());
    else
        QVDM::sharedDM()->setCoins(reply.root());
    QVDM::sharedDM()->setMob(reply["mob"]);
    // Without a hub the new coins and mob data are kept, but there is nowhere to open the room.
    if (!hub) return true;
    QVSM::playEffect("SE022.caf");
    // removeFromParent drops the parent's reference, so this one holds the screen until the
    // function ends.
    eng::Ptr<EnemyMake> keep(this);
    // whileBusy lets the room open even if the hub still counts as busy, and the sound is null
    // because SE022 has just played.
    Navigator::open(ScreenId::RaidRoom, RaidRoomArgs{.roomId = 0, .guildWarMark = {}, .reply = reply.root()},
                    {.whileBusy = true, .sound = nullptr});
    // The cast gives null when the list is already gone, and then there is nothing to close.
    if (auto* list = dynamic_cast<PopupView*>(hub->getChildByTag(ElistView::kTag))) list->onClose();
    removeFromParent();
    return true;
}
