/*
 * Puts up three large buttons at once, then asks the server for the data behind the rest: a create
 * button, a boss panel and a scrolling ticker. compRequest hands out the parts of the reply in a
 * fixed order, because setPvp looks at templates_, which setEnemy fills. The ticker is a scheduled
 * callback under kTickerKey: a call of updatePvp adds one label for the next entry of streaks_,
 * and the label removes itself after its run. The three large buttons go through Navigator, while
 * the create button needs an idle hub and passes templates_ on to ElistView.
 */
#include "raid/EnemyMain.h"

#include <string>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/ElistView.h"
#include "raid/QVBoss.h"

namespace {

constexpr const char* kTickerKey = "pvp-ticker";
constexpr eng::Color3B kTickerColour{42, 122, 151};

// The three fight buttons, from the left column into the middle one.
struct FightButton {
    const char* frame;
    eng::Vec2 start; // QV::cp
    // Its x is the opposite of start's x in all three rows, 50 against -50, so the buttons line up
    // once they have moved; change the two together.
    eng::Vec2 slide;
    float delay;
    void (EnemyMain::*action)(eng::Node*);
};
const FightButton kButtons[] = {
    {"emyv3.001.png", {50, 250}, {-50, 0}, 0.13f, &EnemyMain::goEnemy},
    {"emyv3.002.png", {-50, -30}, {50, 0}, 0.26f, &EnemyMain::goBoss},
    {"emyv3.003.png", {50, -275}, {-50, 0}, 0.39f, &EnemyMain::goPvsP},
};

// Fades `node` in over `seconds` after `delay`.
void fadeInLater(eng::Node* node, float delay, float seconds) {
    // Hidden at once, so the node does not show at full strength during the delay.
    node->setOpacity(0);
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(seconds)}));
}

// The raids button's picture: the event picture during a raid event, else the app's own, else the
// sheet's.
eng::Ptr<eng::Sprite> raidPicture() {
    // A missing event picture falls through to the next choice instead of leaving the button
    // without one.
    if (QVDM::sharedDM()->sysEe == 1)
        if (eng::Ptr<eng::Sprite> event = eng::Sprite::create("evt/e.png")) return event;
    if (eng::Ptr<eng::Sprite> own = eng::Sprite::create("emy/050.png")) return own;
    return eng::Sprite::createWithSpriteFrameName("emyv3.011.png");
}

} // namespace

EnemyMain::EnemyMain() : QVMainLayers(kEnemyId, "幻獣討伐") {}

eng::Ptr<EnemyMain> EnemyMain::create() {
    return eng::initialized(new EnemyMain());
}

void EnemyMain::onFirstEnter() {
    setMain();
    QVRequest request("%s/pvp/get");
    request.overlay(QVRequest::Overlay::Mini);
    sendForScreen(std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

void EnemyMain::onExit() {
    unschedule(kTickerKey);
    templates_.clear();
    streaks_.clear();
    QVMainLayers::onExit();
}

void EnemyMain::setMain() {
    for (size_t k = 0; k < std::size(kButtons); ++k) {
        const FightButton& b = kButtons[k];
        // Counts from 1 to build the frame names: 3 gives emyv3.013.png, emyv3.023.png and
        // emyv3.033.png.
        const int number = static_cast<int>(k) + 1;
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(b.frame, b.frame, this, b.action, 0);
        if (!button) continue;
        button->setPosition(QV::cp(b.start.x, b.start.y));
        button->setOpacity(0);
        button->runAction(eng::Sequence::create({
            eng::DelayTime::create(b.delay),
            eng::Spawn::create({eng::MoveBy::create(0.2f, b.slide), eng::FadeIn::create(0.2f)}),
        }));
        addChild(button.get(), 30, kFirstButtonTag + static_cast<int>(k));

        const eng::Size size = button->getContentSize();
        const float cx = size.width / 2, top = size.height;
        eng::Ptr<eng::Sprite> picture =
            number == 1
                ? raidPicture()
                : eng::Sprite::createWithSpriteFrameName("emyv3.01" + std::to_string(number) + ".png");
        if (picture) {
            picture->setPosition({cx + (number == 2 ? -6.0f : 8.0f), size.height / 2});
            fadeInLater(picture.get(), b.delay, 0.2f);
            button->addChild(picture.get(), 1);
        }
        // The arena button's captions sit 40 points further left.
        const float shift = number == 3 ? -40.0f : 0.0f;
        if (eng::Ptr<eng::Sprite> title =
                eng::Sprite::createWithSpriteFrameName("emyv3.02" + std::to_string(number) + ".png")) {
            // Button 2 has its title on the right, at cx + 110; button 1 has it at cx - 110 and
            // button 3, with the shift, at cx - 150.
            title->setPosition({cx + (number == 2 ? 110.0f : -110.0f) + shift, top - 65});
            fadeInLater(title.get(), b.delay, 0.2f);
            button->addChild(title.get(), 5);
        }
        if (number != 2)
            if (eng::Ptr<eng::Sprite> caption =
                    eng::Sprite::createWithSpriteFrameName("emyv3.03" + std::to_string(number) + ".png")) {
                caption->setPosition({cx + 160 + shift, top - 65});
                fadeInLater(caption.get(), b.delay, 0.2f);
                button->addChild(caption.get(), 4);
            }
    }
}

bool EnemyMain::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setEnemy(reply["lst"]);
    setBoss(reply["act"]);
    setPvp(reply["pvp"]);
    return true;
}

void EnemyMain::setEnemy(const eng::JsonValue& lst) {
    if (!lst.isArray()) return;
    templates_.clear();
    for (size_t k = 0; k < lst.size(); ++k) templates_.push_back(QVEMake::create(lst[k]));
    // An empty array still clears the old templates but adds no create button; setPvp then starts
    // no ticker either.
    if (templates_.empty()) return;
    eng::Ptr<SpriteMenuAtlas> create =
        SpriteMenuAtlas::create("emyv3.040.png", "emyv3.040_o.png", this, &EnemyMain::goEnemyMake, -1);
    if (!create) return;
    create->setPosition(QV::cp(160, 150));
    fadeInLater(create.get(), 0, 0.2f);
    addChild(create.get(), 80, kCreateTag);
}

void EnemyMain::setBoss(const eng::JsonValue& act) {
    if (!act.isObject()) return;
    eng::Ptr<QVBoss> boss = QVBoss::create(act);
    if (eng::Ptr<eng::Sprite> panel = eng::Sprite::createWithSpriteFrameName("emyv3.050.png")) {
        panel->setPosition(QV::cp(-200, -30));
        // A boss with i = 7 looks for bos/7i.png; if that is missing, bos/0i.png stands in, and
        // without both the panel stays bare.
        eng::Ptr<eng::Sprite> picture = eng::Sprite::create("bos/" + std::to_string(boss->i) + "i.png");
        if (!picture) picture = eng::Sprite::create("bos/0i.png");
        if (picture) {
            picture->setPosition({76, 76});
            fadeInLater(picture.get(), 0, 0.3f);
            panel->addChild(picture.get());
        }
        fadeInLater(panel.get(), 0, 0.3f);
        addChild(panel.get(), 60);
    }
    eng::Ptr<eng::Sprite> mark =
        eng::Sprite::createWithSpriteFrameName(boss->s != 0 ? "emyv3.052.png" : "emyv3.051.png");
    if (!mark) return;
    mark->setPosition(QV::cp(-200, 30));
    fadeInLater(mark.get(), 0, 0.3f);
    // One beat takes 0.8 + 0.4 + 0.4 = 1.6 seconds and ends at scale 1, where the next begins, so
    // the loop has no jump.
    if (boss->s != 0)
        mark->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::DelayTime::create(0.8f),
            eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 0.8f)),
            eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.4f, 1)),
        })));
    addChild(mark.get(), 61);
}

void EnemyMain::setPvp(const eng::JsonValue& pvp) {
    if (!pvp.isArray()) return;
    // The list is replaced even while a ticker runs, so its next step reads the new entries; ones
    // that QVPvpLog::create turns down are left out.
    streaks_.clear();
    for (size_t k = 0; k < pvp.size(); ++k)
        if (eng::Ptr<QVPvpLog> log = QVPvpLog::create(pvp[k])) streaks_.push_back(log);
    // The ticker belongs to the templates: without one there is neither window nor ticking.
    if (templates_.empty() || ticker_.get()) return;
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("emyv3.060.png")) {
        frame->setPosition(QV::cpB(60, -280));
        fadeInLater(frame.get(), 0, 0.4f);
        addChild(frame.get(), 80);
    }
    // The picture is the stencil: labels added to this node show only inside its shape.
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create(eng::Sprite::create("emy/011.png"));
    if (!window) return;
    window->setAlphaThreshold(0);
    window->setPosition(QV::cpB(60, -280));
    addChild(window.get(), 81, kTickerTag);
    // A weak pointer, since the window belongs to its parent; updatePvp finds null once the window
    // is gone.
    ticker_ = window.get();
    schedule(
        kTickerKey, [this](float) { updatePvp(); }, kTickerStep, kRepeatForever, kTickerDelay);
}

void EnemyMain::updatePvp() {
    eng::ClippingNode* window = ticker_.get();
    if (!window || streaks_.empty()) return;
    // With 3 entries the index reaches 3 after the last one and starts again at 0; this also
    // covers a list that became shorter.
    if (tickerIndex_ < 0 || static_cast<size_t>(tickerIndex_) >= streaks_.size()) tickerIndex_ = 0;
    const QVPvpLog& entry = *streaks_[static_cast<size_t>(tickerIndex_)];
    ++tickerIndex_;
    const std::string text = entry.on + "が" + std::to_string(entry.c) + "連勝中！";
    eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, 30, {-5, -2}, kTickerColour, 0);
    if (!label) return;
    label->setOpacity(0);
    // The run takes 0.4 + 0.4 + 2 + 0.1 = 2.9 seconds, just under kTickerStep, so a label is gone
    // before the next one comes. RemoveSelf keeps old labels from piling up in the window.
    label->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(0.4f, {-200, 0}), eng::FadeIn::create(0.4f)}),
        eng::DelayTime::create(0.4f),
        eng::MoveBy::create(2, {-250, 0}),
        eng::Spawn::create({eng::MoveBy::create(0.1f, {-50, 0}), eng::FadeOut::create(0.1f)}),
        eng::RemoveSelf::create(),
    }));
    window->addChild(label.get());
}

MainScene* EnemyMain::idleHub() const {
    MainScene* hub = getHub();
    return hub && !hub->isBusy() ? hub : nullptr;
}

void EnemyMain::goEnemy(eng::Node*) {
    // No hub check here, unlike goEnemyMake: Navigator::open takes whileBusy and sound as options
    // and runs with its defaults.
    Navigator::open(ScreenId::EnemyLayer);
}

void EnemyMain::goBoss(eng::Node*) {
    Navigator::open(ScreenId::BossList);
}

void EnemyMain::goPvsP(eng::Node*) {
    Navigator::open(ScreenId::PvpMypageLayer);
}

void EnemyMain::goEnemyMake(eng::Node*) {
    MainScene* hub = idleHub();
    if (!hub) return;
    // Played after the check, so a refused tap makes no sound.
    QVSM::playEffect("SE008.caf");
    ElistView::open(hub, this, templates_);
}
