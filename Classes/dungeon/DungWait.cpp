/*
 * Runs the waiting screen around one kind of request. Each request goes through post(), which
 * refuses while the hub is busy, and its answer reaches compRequest(), which builds or refreshes
 * the screen through compWait() or ends the wait through compBack(). Between replies the
 * one-second checkTime() tick moves the countdown and decides when to ask again. built_ separates
 * the first answer from later ones, finished_ marks an exploration that is over, and sandFlag_
 * holds off a second hourglass while one is under way.
 */
#include "dungeon/DungWait.h"

#include "core/AlertView.h"
#include "core/PlacePicture.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVHub.h"
#include "core/QVItemNode.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TutorialLayer.h"
#include "dungeon/DungResult.h"
#include "dungeon/DungSettings.h"
#include "dungeon/QVDung.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/Plist.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kTextColor{80, 80, 80};
constexpr eng::Color3B kAgeColor{140, 140, 140};
// Marks the tutorial layer on the hub's node, so that setTutorial() can tell that it is already
// up.
constexpr int kTutorialTag = 295;
constexpr int kResultStep = 5;
// The premium-points shop has no entry of its own among the hub's screens yet.

bool inDungeonTutorial() {
    const int step = QVDM::sharedDM()->myTrial;
    return step == 3 || step == 4;
}

eng::Ptr<eng::Sprite> pictureOf(const QVDung::Picture& p) {
    return p.isFrame ? eng::Sprite::createWithSpriteFrameName(p.name) : eng::Sprite::create(p.name);
}

// A sheet-frame button placed at `at` with its hit rectangle in world coordinates.
eng::Ptr<SpriteMenuAtlas> addButton(eng::Node* panel, const char* normal, const char* pressed, eng::Vec2 at,
                                    SpriteMenuAtlas::Callback callback, int tag = -1) {
    eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(normal, pressed, std::move(callback));
    if (!button) return nullptr;
    button->setPosition(at);
    panel->addChild(button.get(), 100, tag);
    // Called once the button has its place under the panel, since world coordinates depend on
    // both.
    button->innerPosition();
    return button;
}

std::string countText(int count) {
    return "あと " + std::to_string(count) + "個";
}

} // namespace

eng::Ptr<DungWait> DungWait::create() {
    return eng::initialized(new DungWait());
}

DungWait::DungWait() : QVMainLayers(kDungWaitId, "ダンジョン") {}

// With a dungeon object in the reply the screen is built before it enters, so onEnter() sends no
// first request. The dungeon goes before the log because it loads the texts the log rows look up.
eng::Ptr<DungWait> DungWait::create(const DungWaitArgs& reply) {
    eng::Ptr<DungWait> wait = create();
    if (!wait) return nullptr;
    wait->setDung(reply.dung);
    wait->setDlog(reply.dlog);
    return wait;
}

void DungWait::onEnter() {
    QVMainLayers::onEnter();
    if (built_ || finished_) return;
    // Opened from the hub's button: ask at once, and again each second while another request is out.
    if (!goSend(0))
        schedule(
            kFirstAskKey,
            [this](float) {
                // The schedule ends itself when a reply has built the screen or a request has gone
                // out at last; goSend() is not tried once built_ is set.
                if (built_ || goSend(0)) unschedule(kFirstAskKey);
            },
            kTickInterval);
}

void DungWait::onExit() {
    // All three schedules lead to a request, so none may go on for a screen that has left.
    unschedule(kTickKey);
    unschedule(kFirstAskKey);
    unschedule(kTutorialAskKey);
    log_.clear();
    texts_.clear();
    hasTexts_ = false;
    QVMainLayers::onExit();
}

// --- building ---

void DungWait::setDung(const eng::JsonValue& dun) {
    if (!dun.isObject()) return;
    eng::Ptr<QVDung> d = QVDung::create(dun);
    // built_ is never cleared, so the children below are added once in the screen's life; a second
    // pass would stack another set over the first.
    if (built_) {
        countdown_.setRemaining(d->wait);
        return;
    }
    built_ = true;

    if (eng::Ptr<eng::Sprite> bg = pictureOf(d->largeBackground())) {
        bg->setPosition(QV::cpT(0, 100));
        addChild(bg.get(), 5);
    }
    if (eng::Ptr<eng::Sprite> picture = d->createPicture()) {
        picture->setPosition(QV::cpT(4, 107));
        addChild(picture.get(), 10);
    }
    eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("dun.013.png");
    // With the plate present the name becomes its child, placed in the plate's coordinates, and
    // unfolds and hops with it. Without the plate it sits on the screen itself.
    eng::Node* nameParent = this;
    eng::Vec2 nameAt = QV::cpT(100, 200);
    if (plate) {
        plate->setAnchorPoint({1, 0.5f});
        plate->setPosition(QV::cpT(280, 200));
        // Starts flat, unfolds in 0.4 seconds, then keeps resting a second and hopping on the
        // spot.
        plate->setScaleY(0);
        plate->runAction(eng::Sequence::create(
            {eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.4f, 1, 1)),
             eng::Repeat::create(
                 eng::Sequence::create({eng::DelayTime::create(1), eng::JumpBy::create(7, {0, 0}, 10, 1)}),
                 eng::Node::kRepeatForever)}));
        addChild(plate.get(), 15);
        nameParent = plate.get();
        nameAt = {180, 60};
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(d->n, 32, nameAt, d->nameColor(), 1))
        nameParent->addChild(name.get(), 1);

    countdown_.setRemaining(d->wait);
    countdownLabel_ = QV::MakeLabel(countdown_.text(d->wait), 54, QV::cpT(0, 320), kTextColor, 1);
    if (countdownLabel_) addChild(countdownLabel_.get(), 15);

    eng::Ptr<eng::Node> sand = eng::Node::create();
    // The hourglass panel waits 640 points to the left, out of view; showSandT() and showDlog()
    // trade places between it and the log panel.
    sand->setPosition(-640, 0);
    addChild(sand.get(), 50, kSandPanelTag);
    addButton(sand.get(), "dun.017.png", "dun.017_o.png", QV::cpT(-200, 190),
              PictureButton::bind(this, &DungWait::showDlog));
    placePicture(sand.get(), "dun.018.png", QV::cpT(153, 22), 50);
    // Index k also picks the count label, so this order must match the items array in
    // refreshCounts(): T1 first, then T2.
    const struct {
        int tag;
        const char *normal, *pressed;
        float y;
        void (DungWait::*check)(eng::Node*);
    } sands[] = {{kSandT1Tag, "dun.014.png", "dun.014_o.png", -60, &DungWait::checkSandT1},
                 {kSandT2Tag, "dun.015.png", "dun.015_o.png", -240, &DungWait::checkSandT2}};
    for (size_t k = 0; k < 2; ++k) {
        // Disabled while the panel is out of view; showSandT() enables the buttons and showDlog()
        // disables them again.
        if (eng::Ptr<SpriteMenuAtlas> b =
                addButton(sand.get(), sands[k].normal, sands[k].pressed, QV::cp(0, sands[k].y),
                          PictureButton::bind(this, sands[k].check), sands[k].tag))
            b->setEnable(false);
        countLabels_[k] = QV::MakeLabelD("", 28, QV::cp(100, sands[k].y + 20), kTextColor, 0);
        if (countLabels_[k]) sand->addChild(countLabels_[k].get(), 110);
    }
    refreshCounts();

    loadLogTexts(d->lg);
    // The label already shows d->wait, so the counter starts one second lower. With a wait of 90
    // the screen opens on 90 and the first tick writes 89.
    countdown_.setRemaining(d->wait - 1);
    startTick();
}

// Tries the dungeon's own set first, then the set numbered by the current mob's prT when the
// number is not positive or its file gives no array. If both fail, hasTexts_ stays false and the
// log rows have no text.
void DungWait::loadLogTexts(int set) {
    texts_.clear();
    hasTexts_ = false;
    auto load = [this](int n) {
        std::optional<eng::PlistValue> plist =
            eng::PlistValue::parseFile("plist/dung." + std::to_string(n) + ".plist");
        if (!plist || !plist->isArray()) return false;
        for (const eng::PlistValue& row : plist->items()) texts_.emplace_back(row.asString());
        // An empty array counts as loaded too and stops the fallback.
        hasTexts_ = true;
        return true;
    };
    if (set > 0 && load(set)) return;
    if (const QVMob* mob = QVDM::sharedDM()->mob.get()) load(mob->prT);
}

// The view points into texts_, so it must not be kept past loadLogTexts() or onExit(), which clear
// it. The -1 of QVDlog::textRow() also ends in the empty text here.
std::string_view DungWait::getLogtext(int row) const {
    if (!hasTexts_ || row < 0 || static_cast<size_t>(row) >= texts_.size()) return {};
    return texts_[static_cast<size_t>(row)];
}

void DungWait::setDlog(const eng::JsonValue& dog) {
    if (!dog.isArray()) return;
    log_.clear();
    for (size_t k = 0; k < dog.size(); ++k) log_.push_back(QVDlog::create(dog[k]));
    if (log_.empty()) return;

    eng::Node* panel = getChildByTag(kLogPanelTag);
    // A panel that exists is emptied and reused, so a refresh leaves it where the player's last
    // switch put it.
    if (panel) {
        panel->removeAllChildren();
    } else {
        eng::Ptr<eng::Node> created = eng::Node::create();
        addChild(created.get(), 50, kLogPanelTag);
        panel = created.get();
    }
    addButton(panel, "dun.016.png", "dun.016.png", QV::cpT(-200, 190),
              PictureButton::bind(this, &DungWait::showSandT));
    placePicture(panel, "dun.019.png", QV::cpT(153, 22), 50);
    // With rows 140 high, 570 shows about four of them and 394 just under three.
    const float height = QVDM::sharedDM()->isTall ? 570 : 394;
    ListTable::Rows rows =
        ListTable::over(log_, {640, 140}, [this](eng::TableViewCell* cell, const auto& line, int) {
            buildLogRow(cell, *line);
        });
    ListTable::show(panel, std::move(rows), {.viewSize = {640, height}, .position = {0, 100}, .depth = 60});
}

void DungWait::buildLogRow(eng::TableViewCell* cell, const QVDlog& line) const {

    placePicture(cell, "dun.020.png", {320, 70}, 0);
    eng::Ptr<eng::Sprite> icon;
    // Kinds 3 and 4 share an icon. A kind not listed gets none, and as textRow() has no row for
    // it, its text is empty as well.
    switch (line.k) {
    case 0:
        icon = QV::spriteMyMobI();
        break;
    case 1:
        icon = eng::Sprite::createWithSpriteFrameName("dun.030.png");
        break;
    case 2:
        icon = eng::Sprite::createWithSpriteFrameName("dun.032.png");
        break;
    case 3:
    case 4:
        icon = eng::Sprite::createWithSpriteFrameName("dun.031.png");
        break;
    case 9:
        icon = eng::Sprite::createWithSpriteFrameName("dun.033.png");
        break;
    default:
        break;
    }
    if (icon) {
        icon->setPosition(87, 70);
        cell->addChild(icon.get(), 5);
    }
    if (eng::Ptr<eng::LabelTTF> text =
            QV::MakeLabel(getLogtext(QVDlog::textRow(line.k, line.v)), 22, {195, 55}, kTextColor, 0)) {
        text->setDimensions({400, 100});
        cell->addChild(text.get(), 5);
    }
    // The age is the one the reply gave and does not run on by itself; the next log that arrives
    // renews it.
    if (eng::Ptr<eng::LabelTTF> age =
            QV::MakeLabelD(QV::toTimeString(line.t) + "前", 22, {590, 40}, kAgeColor, 2))
        cell->addChild(age.get(), 6);
}

void DungWait::refreshCounts() {
    const int items[] = {kSandT1Item, kSandT2Item};
    for (size_t k = 0; k < 2; ++k)
        if (countLabels_[k])
            countLabels_[k]->setString(
                countText(QVDM::sharedDM()->getItemCount(QVItemNode::kSpecial, items[k])));
}

void DungWait::setTutorial() {
    MainScene* main = getHub();
    QVHub* hub = main ? static_cast<QVHub*>(main) : QVHub::running();
    if (!hub || !inDungeonTutorial()) return;
    eng::Node* node = hub->hubNode();
    if (node->getChildByTag(kTutorialTag)) return;
    // Step 4 still counts as the dungeon tutorial, so a later call can show the guide again once
    // its layer is gone.
    QVDM::sharedDM()->setMyTrial(4);
    if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create()) {
        tutorial->hubScene = hub;
        node->addChild(tutorial.get(), TutorialLayer::kDepth, kTutorialTag);
    }
}

// --- the tick ---

void DungWait::startTick() {
    schedule(
        kTickKey, [this](float) { checkTime(); }, kTickInterval);
}

void DungWait::checkTime() {
    // Written before tick() is called, which is why setDung() starts the counter one second low.
    if (countdownLabel_) countdownLabel_->setString(countdown_.text(countdown_.remaining()));
    switch (countdown_.tick(hubBusy())) {
    case DungCountdown::Tick::AskResult:
        // The tick rests while the result is asked for; if the server answers RES_WAIT, compWait()
        // starts it again.
        unschedule(kTickKey);
        goSend(0);
        break;
    case DungCountdown::Tick::AskMinute:
        goSend(0);
        break;
    case DungCountdown::Tick::Counted:
    case DungCountdown::Tick::Waiting:
        break;
    }
}

// --- requests ---

eng::Node* DungWait::hubNode() const {
    if (MainScene* hub = getHub()) return hub;
    if (QVHub* hub = QVHub::running()) return hub->hubNode();
    return const_cast<DungWait*>(this);
}

bool DungWait::hubBusy() const {
    if (MainScene* hub = getHub()) return hub->isBusy();
    QVHub* hub = QVHub::running();
    // Without a hub nothing counts as busy, so requests may go out.
    return hub && hub->isBusy();
}

bool DungWait::goSend(int is) {
    if (hubBusy()) return false;
    // For departure id 7, goSend(0) sends "pi=7" and goSend(2) sends "pi=7&is=2".
    std::string fields = "pi=" + std::to_string(DungSettings::departureId(DungSettings::currentSlot()));
    if (is != 0) fields += "&is=" + std::to_string(is);
    return post(std::move(fields));
}

void DungWait::goSandT1tuto() {
    // The guide fires this once: while the hub is busy it waits, frame by frame, for the flag.
    unschedule(kTutorialAskKey);
    if (post("is=1&tuto=true")) return;
    schedule(
        kTutorialAskKey,
        [this](float) {
            if (post("is=1&tuto=true")) unschedule(kTutorialAskKey);
        },
        0);
}

bool DungWait::post(std::string fields) {
    QVRequest request("%s/dung/result", std::move(fields));
    request.system(QVRequest::SystemCheck::GoOnAtPackage);
    // An hourglass whose request failed can be used again.
    eng::WeakPtr<DungWait> weak(this);
    request.onFailed([weak] {
        if (DungWait* w = weak.get()) w->sandFlag_ = false;
    });
    // The reply handler holds the screen strongly, so a reply still finds it after the player has
    // moved on, and compRequest() then checks isRunning(). The failure handler needs only a weak
    // hold, as a screen that is gone has no flag to reset.
    eng::Ptr<DungWait> self(this);
    return QVHttp::request(hubNode(), std::move(request),
                           [self](QVReply& reply) { return self->compRequest(reply); });
}

bool DungWait::compRequest(QVReply& reply) {
    // The reply is in, whatever it says: the hourglasses are free again.
    sandFlag_ = false;
    if (reply.is("RES_WAIT")) {
        // The screen that has left keeps nothing to update; a later visit asks again.
        if (isRunning()) {
            // A first answer without a dungeon object cannot build the screen and is turned down.
            // Once built, the screen accepts such an answer and keeps its countdown.
            if (!built_ && !reply["dun"].isObject()) return false;
            compWait(reply);
        }
        return true;
    }
    // Taken even when the screen has left, because the items and the returning mob must still be
    // stored.
    if (reply.is("RES_BACK")) {
        compBack(reply);
        return true;
    }
    return false;
}

void DungWait::compWait(QVReply& reply) {
    if (!built_) {
        setDung(reply["dun"]);
        setDlog(reply["dog"]);
    } else {
        const eng::JsonValue dun = reply["dun"];
        if (dun.isObject()) countdown_.setRemaining(dun.getInt("wait", 0));
        setDlog(reply["dog"]);
        // The new counts are stored before refreshCounts() reads them, so the labels show what is
        // left after an hourglass was used.
        if (!reply["item"].isMissing()) {
            QVSM::playEffect("SE013.caf");
            QVDM::sharedDM()->setItemCounts(reply["item"]);
        }
        refreshCounts();
        // The tick is stopped if this answers a request made when the time ran out, but still
        // running after a minute's request or an hourglass.
        if (!isTicking()) startTick();
    }
    sandFlag_ = false;
    if (inDungeonTutorial()) setTutorial();
}

void DungWait::compBack(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (!reply["item"].isMissing()) {
        QVSM::playEffect("SE013.caf");
        dm->setItemCounts(reply["item"]);
    }
    unschedule(kTickKey);
    // Matters when the very first answer is RES_BACK: built_ is still false then, and without this
    // flag the next onEnter() would ask again.
    finished_ = true;
    if (inDungeonTutorial()) dm->setMyTrial(kResultStep);
    MainScene* hub = getHub();
    // A result needs a running screen and a hub to hang on; lacking either, it stays null and the
    // branch below ends the wait.
    eng::Ptr<DungResult> result = isRunning() && hub ? DungResult::create() : nullptr;
    if (!result) {
        // No result screen can show: the beast's return still reaches the data manager.
        dm->setMob(reply["mob"]);
        return;
    }
    hub->addChild(result.get(), MainScene::kDetailDepth);
    // On this path the mob is not stored here; the result receives the whole reply instead.
    result->setDung_v2(reply.root());
}

// --- hourglasses ---

void DungWait::checkSandT(int item) {
    // sandFlag_ is set from the confirmed use until the reply or the failure, so a second tap in
    // between opens no further question.
    if (hubBusy() || sandFlag_) return;
    QVSM::playEffect("SE008.caf");
    const bool first = item == kSandT1Item;
    if (QVDM::sharedDM()->getItemCount(QVItemNode::kSpecial, item) > 0) {
        // The question may outlive this screen; its answer then does nothing.
        eng::WeakPtr<DungWait> weak(this);
        AlertView::ask(hubNode(), first ? kMsgUseSandT1 : kMsgUseSandT2, [weak, first] {
            if (DungWait* w = weak.get()) first ? w->goSandT1() : w->goSandT2();
        });
    } else {
        AlertView::ask(hubNode(), first ? kMsgNoSandT1 : kMsgNoSandT2,
                       eng::weakCall(this, &DungWait::goZptShop));
    }
}

void DungWait::goSandT(int is) {
    // Tested again, since the hub may have become busy while the question was open. The flag is
    // set only afterwards, or it would stay set with no request to clear it.
    if (hubBusy()) return;
    sandFlag_ = true;
    goSend(is);
}

void DungWait::goZptShop() {
    Navigator::open(ScreenId::ZptLayer, {}, {.sound = nullptr});
}

void DungWait::showSandT(eng::Node*) {
    QVSM::playEffect("SE009.caf");
    // The log panel is missing until a log with at least one line has arrived.
    if (eng::Node* log = getChildByTag(kLogPanelTag)) log->setPosition(-640, 0);
    eng::Node* sand = getChildByTag(kSandPanelTag);
    if (!sand) return;
    sand->setPosition(0, 0);
    for (int tag : {kSandT1Tag, kSandT2Tag})
        if (auto* b = dynamic_cast<SpriteMenuAtlas*>(sand->getChildByTag(tag))) b->setEnable(true);
}

void DungWait::showDlog(eng::Node*) {
    QVSM::playEffect("SE009.caf");
    if (eng::Node* log = getChildByTag(kLogPanelTag)) log->setPosition(0, 0);
    eng::Node* sand = getChildByTag(kSandPanelTag);
    if (!sand) return;
    sand->setPosition(-640, 0);
    for (int tag : {kSandT1Tag, kSandT2Tag})
        if (auto* b = dynamic_cast<SpriteMenuAtlas*>(sand->getChildByTag(tag))) b->setEnable(false);
}
