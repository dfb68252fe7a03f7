/*
 * Keeps one hub layer in the scene while sub-screens, background, menu and popup come and go
 * beside it, each found by its tag. Bar buttons choose a screen from the current beast's state and
 * open it through the Navigator. The busy flag, the tutorial step and the touch lock decide which
 * actions go ahead. Two server exchanges start here: the coin refresh, which retries and may then
 * open a waiting raid room, and the receipt queue, which sends one paid receipt at a time and
 * keeps those not yet credited even when the hub has gone.
 */
#include "hub/MainScene.h"

#include <optional>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVDelegate.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TutorialLayer.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Json.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Touch.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "hub/MenuLayer.h"
#include "hub/Navigator.h"

namespace {

constexpr float kSlideWidth = 640;    // design points
constexpr float kSlideOutTime = 0.2f; // seconds
constexpr float kSlideInTime = 0.15f; // seconds
constexpr float kFadeTime = 0.15f;    // background cross-fade, seconds
constexpr int kHubMusicGroup = 1;
constexpr int kTutorialTalkStep =
    3; // the step whose talk the hub starts, and whose hand the dungeon button removes
constexpr int kTutorialNoDungStep = 7; // the step that refuses the dungeon button
constexpr const char* kAccountCodeKey = "QV_AUTH_CODE";
constexpr const char* kCoinSheet = "sys/110.plist";
constexpr int kFetchCoinActionTag = 1;

struct BarButton {
    const char* normal;
    const char* pressed;
    float x; // QV::cpB(x, -420)
    // A member pointer needs no object, so the table can be constexpr; addBottomBar binds it to
    // its hub.
    void (MainScene::*go)();
};
constexpr BarButton kBar[] = {
    {"sys.002.png", "sys.002_o.png", -256, &MainScene::goHome},
    {"sys.003.png", "sys.003_o.png", -128, &MainScene::goDung},
    {"sys.004.png", "sys.004_o.png", 0, &MainScene::goEnemy},
    {"sys.005.png", "sys.005_o.png", 128, &MainScene::goItem},
    {"sys.006.png", "sys.006_o.png", 256, &MainScene::goShop},
};
constexpr float kBarY = -420;

// Where the dungeon and raid buttons lead by the current beast's state; none is the away screen.
struct Route {
    int state;
    std::optional<ScreenId> dung;
    std::optional<ScreenId> enemy;
};
using S = ScreenId;
// A beast in state 1 leads the dungeon button to DungWait and the raid button to the away screen;
// in state 2 the dungeon button shows the away screen and the raid button opens the room.
const Route kRoutes[] = {
    {0, S::DungLayer, S::EnemyMain},    {1, S::DungWait, std::nullopt},   {2, std::nullopt, S::EnemyEntry},
    {3, std::nullopt, S::PvpWaitLayer}, {4, std::nullopt, S::GvgDefense}, {5, std::nullopt, S::GvgRoom},
};

const Route* routeFor(int state) {
    for (const Route& route : kRoutes)
        if (route.state == state) return &route;
    // goDung and goEnemy treat null like an empty route, so an unknown state also ends at the away
    // screen.
    return nullptr;
}

// The state of the current beast; with none, one that no route knows (the away screen).
int currentState() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    // Because -1 also differs from 0, goEnemyEntry shows the away screen when there is no beast.
    return mob ? mob->s : -1;
}

// A raid room opened from the bar is the current beast's (room -1).
ScreenArgs routedArgs(ScreenId screen) {
    return screen == ScreenId::EnemyEntry ? ScreenArgs(-1) : ScreenArgs();
}

// Frames of the coin icon for 0 to 5 coins. More than 5 (a server value) shows as full.
constexpr const char* kCoinFrames[] = {"sys.111.png", "sys.112.png", "sys.113.png",
                                       "sys.114.png", "sys.115.png", "sys.116.png"};

const char* coinFrame(int coins) {
    if (coins <= 0) return kCoinFrames[0];
    // kMaxCoins serves as an index here, so it must not exceed 5, the last index of kCoinFrames.
    if (coins >= QVDM::kMaxCoins) return kCoinFrames[QVDM::kMaxCoins];
    return kCoinFrames[coins];
}

} // namespace

// --- building ---

MainScene::MainScene() = default;

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
    // Only preloaded here; playback starts in onEnterTransitionDidFinish.
    QVSM::preloadBackgroundMusic(hubMusic());
    return true;
}

// Assembles hub, background and sub-screen into a new scene. A hub that fails to initialise gives
// null, while a missing background or home screen only leaves its place empty.
eng::Ptr<eng::Scene> MainScene::scene(const eng::Ptr<QVMainLayers>& layer) {
    eng::Ptr<QVMainLayers> shown(layer);
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<MainScene> hub(new MainScene());
    if (!scene || !hub->init()) return nullptr;
    // The same constant serves as depth and tag, so changing it moves the node in the stacking
    // order as well as in lookups.
    scene->addChild(hub.get(), kHubTag, kHubTag);
    hub->scene_ = scene.get();

    if (eng::Ptr<eng::Sprite> background = eng::Sprite::create(kBackground)) {
        background->setAnchorPoint({0, 0});
        background->setPosition(0, 0);
        scene->addChild(background.get(), 0, kBackgroundTag);
    }
    if (!shown) {
        const eng::Ptr<eng::Node> home = Navigator::create(ScreenId::Home);
        // A home screen of another type casts to null and is left out; otherwise shown takes its
        // own reference before home goes out of scope.
        shown = dynamic_cast<QVMainLayers*>(home.get());
    }
    if (shown) {
        // The hub is set before addChild, here and in changeLayer, so the sub-screen knows it by
        // the time it enters.
        shown->setHub(hub.get());
        scene->addChild(shown.get(), kLayerTag, kLayerTag);
    }
    return scene;
}

MainScene* MainScene::current() {
    eng::Director* director = eng::Director::current();
    if (!director) return nullptr;
    eng::Scene* scene = director->getRunningScene();
    // During a transition the running scene is the transition itself, so the hub is looked up in
    // the scene coming in.
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
    return scene ? dynamic_cast<MainScene*>(scene->getChildByTag(kHubTag)) : nullptr;
}

void MainScene::postNotificationAll() {
    eng::director().getNotificationCenter().post(kEventEntry);
}

void MainScene::goTitle() {
    QV::goTitle();
}

const char* MainScene::hubMusic() {
    return QVDM::sharedDM()->sysVe == 3 ? "BG09.m4a" : "BG01.m4a";
}

void MainScene::onEnter() {
    eng::Layer::onEnter();
    // onExit unregisters the touch, so a later entry has to register again; the check prevents a
    // second registration when onFirstEnter has already made one.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void MainScene::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    QVSM::stopBackgroundMusic();
    if (eng::Ptr<eng::Sprite> header = eng::Sprite::createWithSpriteFrameName("sys.001.png")) {
        header->setPosition(QV::cpT(0, 428));
        addChild(header.get(), 1);
    }
    addBottomBar();
    setCoinIcon();
    schedule(
        "checkCoin", [this](float) { checkCoin(); }, kCoinCheckInterval);
}

void MainScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // titled_ limits the music, title, header buttons and tutorial talk to the first finished
    // transition. Later ones only reach the purchase hand-over below.
    if (!titled_) {
        titled_ = true;
        QVSM::playBackgroundMusic(hubMusic(), kHubMusicGroup);
        titleLabel_ = QV::MakeLabel(title_, 36, QV::cpT(0, 430), eng::colors::kWhite, 1);
        if (titleLabel_) {
            titleLabel_->enableShadow({2, -2}, 255, 3);
            addChild(titleLabel_.get(), 2);
        }
        addHeaderButtons();
        if (QVDM::sharedDM()->myTrial == kTutorialTalkStep) {
            if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create()) {
                tutorial->hubScene = this;
                addChild(tutorial.get(), kTutorialDepth);
            }
        }
    }
    // A purchase that the store reported while no hub ran.
    scheduleOnce(
        "keptPurchase", [](float) { QVDelegate::handKeptPurchase(); }, 0);
}

void MainScene::onExit() {
    unregisterTouch();
    unschedule("checkCoin");
    eng::Layer::onExit();
}

void MainScene::addBottomBar() {
    for (const BarButton& entry : kBar) {
        auto go = entry.go;
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
            entry.normal, entry.pressed, [this, go](eng::Node*) { (this->*go)(); }, kButtonPriority);
        // Missing art costs only this button; the others keep their places because each x comes
        // from the table.
        if (!button) continue;
        button->setPosition(QV::cpB(entry.x, kBarY));
        addChild(button.get(), 1);
    }
}

void MainScene::addHeaderButtons() {
    if (eng::Ptr<SpriteMenuAtlas> menu = SpriteMenuAtlas::create(
            "sys.013.png", "sys.013_o.png", [this](eng::Node*) { showMenu(); }, kButtonPriority)) {
        menu->setPosition(QV::cpT(-255, 420));
        addChild(menu.get(), 2);
    }
    // Both states use the same frame, so the money bar shows no pressed look.
    if (eng::Ptr<SpriteMenuAtlas> money = SpriteMenuAtlas::create(
            "sys.028.png", "sys.028.png", [this](eng::Node*) { showPopup(); }, kButtonPriority)) {
        money->setPosition(QV::cpT(0, 425));
        addChild(money.get(), 2);
    }
}

bool MainScene::onTouchBegan(eng::Touch& touch) {
    QV::tapEffect(this, convertToNodeSpace(touch.getLocation()));
    // The touch is claimed only while the hub is locked; otherwise the tap leaves its effect and
    // goes on to other receivers.
    return locked_;
}

// --- screens ---

QVMainLayers* MainScene::getLayer() const {
    eng::Node* scene = hubScene();
    // During a slide this already finds the incoming screen, because changeLayer has given the
    // leaving one another tag.
    return scene ? dynamic_cast<QVMainLayers*>(scene->getChildByTag(kLayerTag)) : nullptr;
}

int MainScene::getLayerID() const {
    QVMainLayers* layer = getLayer();
    return layer ? layer->getLayerID() : -1;
}

// Slides the shown screen out and the new one in. With direction 1 the new screen starts at x 640
// and ends at 0 while the old one ends at -640; direction -1 mirrors both.
void MainScene::changeLayer(QVMainLayers* layer, int direction, bool setTitle) {
    eng::Node* scene = hubScene();
    if (!layer || !scene) return;
    // Holds a reference through the steps before the scene takes its own.
    eng::Ptr<QVMainLayers> incoming(layer);
    // Restores the standard picture, so a screen that wants another must ask for it after this
    // call.
    changeBackground(kBackground);

    const float shift = kSlideWidth * static_cast<float>(direction);
    if (eng::Node* outgoing = scene->getChildByTag(kLayerTag)) {
        // The old screen must give up kLayerTag before the new one takes it, or a lookup could
        // still return the leaving screen.
        outgoing->setTag(kLeavingLayerTag);
        scene->reorderChild(outgoing, kLeavingLayerTag);
        outgoing->runAction(eng::Sequence::create(
            {eng::MoveBy::create(kSlideOutTime, {-shift, 0}), eng::RemoveSelf::create()}));
    }
    incoming->setHub(this);
    incoming->setPosition(shift, 0);
    scene->addChild(incoming.get(), kLayerTag, kLayerTag);
    incoming->runAction(eng::MoveBy::create(kSlideInTime, {-shift, 0}));

    if (setTitle) setTitleText(incoming->getTitle());
    hideMenu();
    hidePopup();
}

void MainScene::changeBackground(std::string_view name) {
    eng::Node* scene = hubScene();
    // Asking for the picture already recorded returns here, so repeated calls do not restart the
    // fade.
    if (!scene || name == background_) return;
    background_ = name;
    if (eng::Node* old = scene->getChildByTag(kBackgroundTag)) {
        // Without its tag the fading picture is no longer found, so another change during the fade
        // acts on the newer picture.
        old->setTag(-1);
        old->runAction(eng::Sequence::create({eng::FadeTo::create(kFadeTime, 0), eng::RemoveSelf::create()}));
    }
    eng::Ptr<eng::Sprite> next = eng::Sprite::create(name);
    if (!next) return;
    next->setAnchorPoint({0, 0});
    next->setPosition(0, 0);
    // Starts transparent and fades in over the same time as the old picture fades out.
    next->setOpacity(0);
    scene->addChild(next.get(), 0, kBackgroundTag);
    next->runAction(eng::FadeTo::create(kFadeTime, 255));
}

void MainScene::setTitleText(std::string_view text) {
    title_ = text;
    // Until the first transition has finished there is no label; title_ keeps the text, and the
    // label is built from it then.
    if (titleLabel_) titleLabel_->setString(title_);
}

// --- bottom bar ---

bool MainScene::refuses(std::initializer_list<int> ownIds) const {
    // A request in progress refuses the tap whatever screen is showing.
    if (busy_) return true;
    const int showing = getLayerID();
    for (int id : ownIds)
        if (id == showing) return true;
    return false;
}

// Common path of the five bar buttons. An empty screen becomes the away screen, and ownIds goes
// along so that a button does not reopen the screen it already shows.
void MainScene::openBarScreen(std::optional<ScreenId> screen, std::initializer_list<int> ownIds) {
    const ScreenId id = screen.value_or(ScreenId::Visited);
    Navigator::open(id, routedArgs(id), {.sound = "SE008.caf", .refuseOn = std::vector<int>(ownIds)});
}

void MainScene::goHome() {
    openBarScreen(ScreenId::Home, {QVMainLayers::kHomeId});
}

void MainScene::goDung() {
    const std::initializer_list<int> own = {QVMainLayers::kDungId, QVMainLayers::kDungWaitId,
                                            QVMainLayers::kVisitedAwayId};
    // Checked before the tutorial steps, although openBarScreen passes the same ids on, so that a
    // refused tap does not remove the tutorial hand.
    if (refuses(own)) return;
    const int step = QVDM::sharedDM()->myTrial;
    if (step == kTutorialTalkStep) hideTutorialIcon();
    // This step ends the tap without a sound or a change of screen.
    if (step == kTutorialNoDungStep) return;
    const Route* route = routeFor(currentState());
    openBarScreen(route ? route->dung : std::nullopt, own);
}

void MainScene::goEnemy() {
    // The dungeon button is refused at one tutorial step only; this one, like the item and shop
    // buttons, is closed at every step above 0.
    if (QVDM::sharedDM()->myTrial > 0) return;
    const Route* route = routeFor(currentState());
    openBarScreen(route ? route->enemy : std::nullopt,
                  {QVMainLayers::kEnemyId, QVMainLayers::kGvgDefenseId, QVMainLayers::kVisitedAwayId});
}

void MainScene::goItem() {
    if (QVDM::sharedDM()->myTrial > 0) return;
    openBarScreen(ScreenId::ItemLayer, {QVMainLayers::kItemId});
}

void MainScene::goShop() {
    if (QVDM::sharedDM()->myTrial > 0) return;
    openBarScreen(ScreenId::ShopLayer, {QVMainLayers::kShopId});
}

// --- menu and money popup ---

void MainScene::showMenu() {
    eng::Node* scene = hubScene();
    if (!scene || busy_ || QVDM::sharedDM()->myTrial > 0) return;
    // The button works as a toggle: a menu found under the tag is closed instead of a second one
    // being opened.
    if (auto* menu = dynamic_cast<MenuLayer*>(scene->getChildByTag(kMenuTag))) {
        menu->hideMenu();
        return;
    }
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<MenuLayer> menu = MenuLayer::create(this)) scene->addChild(menu.get(), kMenuTag, kMenuTag);
}

void MainScene::hideMenu() {
    eng::Node* scene = hubScene();
    if (!scene) return;
    if (auto* menu = dynamic_cast<MenuLayer*>(scene->getChildByTag(kMenuTag))) menu->hideMenu();
}

void MainScene::showPopup() {
    eng::Node* scene = hubScene();
    if (!scene) return;
    // Works as a toggle too. A popup that is fading out has lost its tag, so a tap at that moment
    // opens a new one.
    if (scene->getChildByTag(kPopupTag)) {
        hidePopup();
        return;
    }
    QVSM::playEffect("SE009.caf");
    eng::Ptr<eng::Sprite> popup = eng::Sprite::create("sys/121.png");
    if (!popup) popup = eng::Sprite::create(); // without its art the values still show
    // Starts 60 points above its resting place; the MoveBy below brings it down while it unfolds
    // from zero height.
    popup->setPosition(QV::cpT(0, 320));
    popup->setScaleY(0);
    popup->setOpacity(0);
    // Lets the two value labels follow the picture's opacity as it fades in and out.
    popup->setCascadeOpacityEnabled(true);
    popup->runAction(
        eng::Spawn::create({eng::FadeIn::create(0.2f),
                            eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1)),
                            eng::MoveBy::create(0.2f, {0, -60})}));
    const QVUser* user = QVDM::sharedDM()->user.get();
    // Without a user record both amounts show as 0.
    const double money = user ? user->m : 0;
    const int points = user ? user->p : 0;
    if (auto label = QV::MakeLabelD(QV::toMoney(money) + " qv", 36, {540, 88}, eng::colors::kWhite, 2))
        popup->addChild(label.get());
    if (auto label = QV::MakeLabelD(QV::toMoney(points) + " Zpt", 36, {540, 30}, eng::colors::kWhite, 2))
        popup->addChild(label.get());
    scene->addChild(popup.get(), kPopupTag, kPopupTag);
}

void MainScene::hidePopup() {
    eng::Node* scene = hubScene();
    eng::Node* popup = scene ? scene->getChildByTag(kPopupTag) : nullptr;
    if (!popup) return;
    QVSM::playEffect("SE010.caf");
    // The opening animation may still be running, and its fade and move would work against the
    // closing ones.
    popup->stopAllActions();
    popup->setTag(-1); // closed from now on, while it fades
    popup->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeOut::create(0.1f), eng::MoveBy::create(0.1f, {0, 50})}),
         eng::RemoveSelf::create()}));
}

// --- lock and tutorial hand ---

void MainScene::setLock(bool locked) {
    // Changes the touch lock and the frame loop together. finishPurchaseSuccess sets locked_ on
    // its own where touches must stay blocked but the loop has to run.
    locked_ = locked;
    if (locked)
        eng::director().stopAnimation();
    else
        eng::director().startAnimation();
}

void MainScene::showTutorialIcon(eng::Vec2 point) {
    eng::Ptr<eng::Sprite> hand = eng::Sprite::create("int/300.png");
    if (!hand) return;
    // Comes after the picture check, so a hand already on screen stays when the new one cannot be
    // loaded.
    hideTutorialIcon();
    hand->setPosition(point);
    // Three hops of 20, 10 and 6 points fill a round of 2.4 seconds; the zero offset brings the
    // hand back to the same point each time.
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::JumpBy::create(1.5f, {0, 0}, 20, 1), eng::JumpBy::create(0.6f, {0, 0}, 10, 1),
         eng::JumpBy::create(0.3f, {0, 0}, 6, 1)})));
    addChild(hand.get(), kTutorialIconTag, kTutorialIconTag);
}

void MainScene::hideTutorialIcon() {
    removeChildByTag(kTutorialIconTag);
}

// --- raid coins ---

void MainScene::setCoinIcon(const eng::JsonValue& object) {
    // A value that is not an object leaves the stored coins as they are, and the icon is redrawn
    // from those.
    if (object.isObject()) QVDM::sharedDM()->setCoins(object);
    drawCoinIcon();
}

void MainScene::setCoinIcon() {
    drawCoinIcon();
}

void MainScene::drawCoinIcon() {
    // The old icon goes first because the new one takes the same tag; without a frame no icon
    // shows.
    removeChildByTag(kCoinIconTag);
    const char* frame = coinFrame(QVDM::sharedDM()->coin);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    // Loaded once and kept: the coin icon shows for the whole session.
    if (!frames.isSheetLoaded(kCoinSheet)) frames.addSpriteFramesWithFile(kCoinSheet);
    eng::Ptr<eng::Sprite> icon = eng::Sprite::createWithSpriteFrameName(frame);
    if (!icon) return;
    icon->setPosition(QV::cpT(258, 427));
    addChild(icon.get(), 2, kCoinIconTag);
}

void MainScene::checkCoin() {
    setCoinInterval();
    // The timer comes round at a fixed interval, but the sprite is rebuilt only when countCoins
    // returns true.
    if (QVDM::sharedDM()->countCoins()) drawCoinIcon();
}

void MainScene::setCoinInterval() {
    QVDM::sharedDM()->updateCoinInterval();
}

void MainScene::fetchCoin() {
    // Another screen's request is out: its reply clears the flag; the refresh waits for it.
    if (busy_) {
        fetchCoinLater();
        return;
    }
    QVRequest request("%s/enemy/coin");
    request.overlay(QVRequest::Overlay::Mini)
        .system(QVRequest::SystemCheck::HandOn)
        .onNoBody(QVRequest::Failure::Dialog)
        .onUnreadable(QVRequest::Failure::Silent);
    QVHttp::request(this, std::move(request), [this](QVReply& reply) {
        // The handler returns true whatever the status, because compCoinRequest deals with a bad
        // one itself.
        compCoinRequest(reply);
        return true;
    });
}

void MainScene::fetchCoinLater() {
    // An action, not a timer: the foreground's own "fetchCoin" timer on this node may be the
    // caller, and a timer cannot schedule its own key again from inside its callback.
    stopActionByTag(kFetchCoinActionTag);
    eng::Ptr<eng::Action> later = eng::Sequence::create(
        {eng::DelayTime::create(kCoinRetryDelay), eng::CallFunc::create([this] { fetchCoin(); })});
    // The tag lets the next call stop this wait, so no more than one delayed fetch is pending.
    later->setTag(kFetchCoinActionTag);
    runAction(later.get());
}

// A hub that has left the stage gets no reply: it neither retries nor leads to the title.
void MainScene::compCoinRequest(QVReply& reply) {
    if (reply.system() == QV::kSysOk) {
        // A good reply makes the full number of retries available again.
        coinRetries_ = 0;
        setCoinIcon(reply.root());
        QVDM::sharedDM()->setFutureCoins(reply.root());
        // An id of 0 or more is a raid room waiting to be opened; it is tried only after the new
        // coin values are stored.
        if (pendingRoomId_ >= 0) goEnemyEntry();
        return;
    }
    // Each failed reply uses up one retry. Counting from zero, the dialog that leads to the title
    // appears on failure number kMaxCoinRetries + 1 in a row.
    if (coinRetries_ < kMaxCoinRetries) {
        ++coinRetries_;
        fetchCoinLater();
        return;
    }
    if (eng::Ptr<AlertView> alert =
            AlertView::show(this, kMsgResumeFailed, &MainScene::goTitle, kResumeFailureDepth))
        alert->setTag(kDialogDepth);
}

void MainScene::goEnemyEntry() {
    if (busy_ || pendingRoomId_ < 0 || QVDM::sharedDM()->myTrial > 0) return;
    const int state = currentState();
    if (state == 2) return; // already in a raid room; the link waits
    // Plays no sound and lists no screen id to refuse on, unlike the bar buttons.
    const Navigator::Go quiet = {.sound = nullptr, .refuseOn = std::vector<int>{}};
    // The beast is occupied or absent, so the away screen shows. pendingRoomId_ is kept, and the
    // next good coin reply tries the room again.
    if (state != 0) {
        Navigator::open(ScreenId::Visited, {}, quiet);
        return;
    }
    Navigator::Go room = quiet;
    room.setTitle = false;
    // The id is dropped only after the room has opened; a failed open keeps it for another
    // attempt.
    if (!Navigator::open(ScreenId::EnemyEntry, pendingRoomId_, room)) return;
    pendingRoomId_ = -1;
}

void MainScene::goDayOut() {
    AlertView::show(this, kMsgDayChanged, &MainScene::goTitle);
}

// --- point purchase ---

bool MainScene::startPurchase(std::string_view productId) {
    if (locked_ || busy_) return false; // one purchase at a time
    // This stops the frame loop until finishPurchaseSuccess or endPurchase starts it again, so
    // each purchase must end in one of them.
    setLock(true);
    QV::startLoading(this);
    QVGC::startPurchase(productId);
    return true;
}

void MainScene::finishPurchaseSuccess(const std::string& receipt, const std::string& signature) {
    // Queued before anything is sent, so a receipt that arrives while another is out waits behind
    // it; goPurchaseSuccess then returns without sending.
    receipts_.push_back({receipt, signature});
    // A purchase kept from before this hub ran finds it unlocked.
    if (!locked_) {
        locked_ = true;
        QV::startLoading(this);
    }
    // The store has answered: the frame loop must run for the receipt's reply to arrive, also
    // when the store did not send the app to the background. Touches stay swallowed.
    eng::director().startAnimation();
    goPurchaseSuccess();
}

void MainScene::goPurchaseSuccess() {
    if (receiptOut_ || receipts_.empty()) return;
    QVDM* dm = QVDM::sharedDM();
    // The receipt stays at the front of the queue until compRequest sees it credited, so a failed
    // send can be repeated with the same values.
    const Receipt& next = receipts_.front();
    // Store values go in unchanged; the server reads them as the store produced them.
    std::string form = "code=" + eng::UserDefault::getInstance().getStringForKey(kAccountCodeKey) +
                       "&token=" + dm->token + "&receipt=" + next.receipt + "&sign=" + next.signature;
    QVRequest request("%s/zpt/android", std::move(form));
    // The form already carries the token, and receiptOut_, not the hub's busy flag, keeps two
    // receipts from being out together.
    request.withoutToken()
        .withoutHubBusy()
        .overlay(QVRequest::Overlay::None)
        .system(QVRequest::SystemCheck::Skip)
        .ownFailures()
        .runAnyway(); // the player has paid: a receipt not credited is kept for the next hub
    receiptOut_ = true;
    QVHttp::request(this, std::move(request), [this](QVReply& reply) {
        compRequest(reply);
        return true;
    });
}

void MainScene::compRequest(QVReply& reply) {
    // Cleared before any branch, because goPurchaseSuccess sends nothing while it is set and both
    // the dialogs and the queue go through it.
    receiptOut_ = false;
    // Keeps a missing or unreadable reply apart from a refusal. Each has its own message, and is()
    // is asked only when there is a readable body.
    const bool answered = reply.hasBody() && reply.readable();
    const bool credited = answered && reply.is("ZPT_OK");
    if (!isRunning()) {
        // The hub has gone (back to the title, say): receipts not yet credited are kept for the
        // next hub instead of being lost, since the player has paid.
        if (credited) {
            QVDM::sharedDM()->setUser(reply["usr"]);
            if (!receipts_.empty()) receipts_.pop_front();
        }
        // The queue is emptied before the hand-over, so this hub no longer holds receipts that the
        // delegate is being given. The clear() is needed because a moved-from deque has
        // unspecified contents.
        std::deque<Receipt> left = std::move(receipts_);
        receipts_.clear();
        if (QVDelegate* delegate = QVDelegate::sharedDelegate())
            for (const Receipt& r : left) delegate->finishPurchaseSuccess(r.receipt, r.signature);
        return;
    }
    if (!answered) {
        // The lock and the loading display stay on, and the dialog's callback sends the same
        // receipt again.
        AlertView::show(this, kMsgReceiptNoReply, [this] { goPurchaseSuccess(); });
        return;
    }
    if (!credited) {
        AlertView::show(this, kMsgReceiptRefused, [this] { goPurchaseSuccess(); });
        return;
    }
    QVDM* dm = QVDM::sharedDM();
    // The new user record is stored before the delegate is told, so a listener that reads it sees
    // the credited points.
    dm->setUser(reply["usr"]);
    if (dm->zptDelegate) dm->zptDelegate->zptUpdateEvent();
    QVSM::playEffect("SE017.caf");
    AlertView::show(this, kMsgPurchaseThanks);
    if (!receipts_.empty()) receipts_.pop_front();
    // With two receipts queued, the first credit leaves one and sends it; only the second credit
    // empties the queue and reaches the unlock below.
    if (!receipts_.empty()) {
        goPurchaseSuccess(); // the next paid receipt, still locked
        return;
    }
    setLock(false);
    QV::finishLoading(this);
}

void MainScene::finishPurchaseFailed() {
    endPurchase(kMsgPurchaseFailed);
}

void MainScene::finishPurchaseFailedWithMessage() {
    // Taken out and cleared first, so one failure's text cannot appear on a later one. The local
    // must outlive the call below, which receives only a view of it.
    std::string message = std::move(failureMessage_);
    failureMessage_.clear();
    endPurchase(message.empty() ? std::string_view(kMsgPurchaseFailed) : std::string_view(message));
}

// Shared end of both failure paths: it undoes the lock and loading display of startPurchase and
// leaves queued receipts untouched.
void MainScene::endPurchase(std::string_view message) {
    AlertView::show(this, message);
    setLock(false);
    QV::finishLoading(this);
}
