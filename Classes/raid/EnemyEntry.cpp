/*
 * Runs the waiting room of a raid or guild war: it draws the room and its participants and sends
 * joining, opening, starting and cancelling to the server. onEnter requests the room or draws the
 * one handed in, and compRequest stores replies in room_ and acts_ and redraws from them. The
 * room's lasting pictures hang on the layer itself, while boards, buttons and countdown hang on
 * content_, which is emptied and refilled. While the player waits in an open room, the countdown
 * asks for it again. A successful start replaces the scene with the battle built from the reply.
 */
#include "raid/EnemyEntry.h"

#include <algorithm>
#include <string>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "eng/Notification.h"
#include "eng/Scene.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/ElockView.h"
#include "raid/EmusicView.h"
#include "raid/EnemyBattle.h"
#include "raid/MobBoard.h"
#include "shared/EcoinView.h"
#include "shared/MlistView.h"
#include "shared/RaidActions.h"
#include "shared/RaidIris.h"
#include "widgets/BeastFlash.h"
#include "widgets/BeastPedestal.h"
#include "widgets/SlidingName.h"

namespace {

// Marks the ticking action, which runs on content_ itself and not on one of its children, so that
// it can be stopped by tag.
constexpr int kCountActionTag = 113;
constexpr const char* kMsgCheckNg = "\n\n部屋が見つかりません。\n既に開始されている可能性が\nあります。";
constexpr const char* kMsgJoinedWar = "\n\n戦闘の参加に成功しました！";
constexpr const char* kMsgJoinedRaid = "\n\n討伐の参加に成功しました！";
constexpr const char* kMsgJoinNg = "\n参加できませんでした。\n閉め切られた可能性があります。";
constexpr const char* kMsgJoinNg2 = "\n討伐に参加できませんでした。\nパスワードが間違っています。";
constexpr const char* kMsgJoinBkNg = "\n\n討伐に参加できませんでした。";
constexpr const char* kMsgCancelled = "\n\n参加を取り消しました。";
constexpr const char* kMsgCancelNg = "\n取り消しできませんでした。\n\n既に開始されている\n可能性があります。";
constexpr const char* kMsgStartAlone = "\n幻獣討伐\n「%s」\n\n討伐を開始しますか？";
// checkGo replaces the first %s together with its line break. The second is followed by a bracket,
// so that replacement does not match it and it is left for the name.
constexpr const char* kMsgStartWar = "%s\n「%s」\n\n現在の参加メンバーで\n攻撃を開始しますか？";
constexpr const char* kMsgStart = "幻獣討伐\n「%s」\n\n現在の参加メンバーで\n討伐を開始しますか？";
constexpr const char* kMsgOpen =
    "幻獣討伐\n「%s」\n\nこの討伐を公開しますか？\n公開することで参加者の\n募集を開始します。";
constexpr const char* kMsgCancelWar = "\nこの戦闘の参加を\n取り消しますか？\n\n討伐コインは返却されません。";
constexpr const char* kMsgCancelRaid =
    "\nこの幻獣討伐の参加を\n取り消しますか？\n\n討伐コインは返却されません。";
constexpr const char* kMsgNoLine =
    "\n\n討伐に友達を招待するためには\nアプリ「LINE」を\nインストールしてください。";

using eng::EaseKind;

constexpr auto ease = &RaidActions::eased;

// Adds `node` (when there is one) to `parent` at `position`.
template <class N> N* place(eng::Node* parent, const eng::Ptr<N>& node, eng::Vec2 position, int depth) {
    // A missing picture is left out without stopping the rest of the drawing. The returned pointer
    // stays usable because the parent now holds the node.
    if (!node) return nullptr;
    node->setPosition(position);
    parent->addChild(node, depth);
    return node.get();
}

// Characters of a UTF-8 text: the bytes that start one.
size_t characters(std::string_view text) {
    // The mask keeps the top two bits, and a byte starting with 10 continues a character. A kanji
    // of three bytes therefore counts once, and two kanji with one Latin letter give 3 from 7
    // bytes.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// Two coin checks share the screen: coinCheck_ serves the join button and boardCheck_ the slot
// boards. Their callbacks read boardSlot_ when they run, not when they are made here, so the slot
// has to be stored before boardCheck_ starts. The texts set here are raid texts; checkJoin and
// checkJoinFromBoard exchange them for a guild war.
EnemyEntry::EnemyEntry()
    : QVMainLayers(kEnemyId, kTitle), coinCheck_(this, {.text = kMsgJoinRaid,
                                                        .action = [this] { goJoin(); },
                                                        .soundOnConfirmOnly = true,
                                                        .confirmStep = [this] { return pinStep(0); },
                                                        .recheck = [this] { checkJoin(false); },
                                                        .onFailureOk = [] { MainScene::goTitle(); }}),
      // The slot board has played its own sound; its offer goes on this screen.
      boardCheck_(this, {.text = kMsgJoinRaid,
                         .action = [this] { joinFromBoard(boardSlot_); },
                         .refresh = false,
                         .startSound = nullptr,
                         .confirmStep = [this] { return pinStep(boardSlot_); },
                         .offerOnOwner = true,
                         .onFailureOk = [] { MainScene::goTitle(); }}) {}

eng::Ptr<EnemyEntry> EnemyEntry::create(int roomId) {
    eng::Ptr<EnemyEntry> layer = eng::initialized(new EnemyEntry());
    // This is an id without a room: onEnter sends it with the check request when the player's
    // beast is free.
    if (layer) layer->roomId_ = roomId;
    return layer;
}

// The reply already holds room and participants, so they are stored before the layer is shown, and
// onEnter can draw them without a request when the beast is in a room. A reply without a room
// leaves room_ null, and onEnter then asks the server.
eng::Ptr<EnemyEntry> EnemyEntry::createGuildWarRoom(const RaidRoomArgs& reply) {
    eng::Ptr<EnemyEntry> layer = create();
    if (!layer) return nullptr;
    layer->gvgLayer_ = true;
    layer->setLayerID(kGvgDefenseId);
    layer->setTitle(kGvgTitle);
    layer->setRoom(reply.reply["rom"]);
    layer->setActs(reply.reply["act"]);
    return layer;
}

void EnemyEntry::setGuildWarMark(std::optional<std::string> mark) {
    guildWarMark_ = std::move(mark);
    // Removing the mark leaves the guild war's id and title in place; setting one changes them at
    // once and lets onEnter choose them again.
    if (!guildWarMark_) return;
    setLayerID(kGvgDefenseId);
    setTitle(kGvgTitle);
}

// Without a hub this layer itself carries the dialogs and requests.
eng::Node* EnemyEntry::dialogHost() {
    if (MainScene* hub = getHub()) return hub;
    return this;
}

bool EnemyEntry::hubBusy() const {
    const MainScene* hub = getHub();
    // No hub counts as not busy, so that requests can still go out from this layer.
    return hub && hub->isBusy();
}

// The state steers the whole screen. 0, which also stands for no beast, lets the player look at a
// room and join; 2 and 5 mean the beast is in a room, and 5 selects the guild-war title, music and
// texts.
int EnemyEntry::beastState() const {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    return mob ? mob->s : 0;
}

bool EnemyEntry::isGuildWar() const {
    return room_ && room_->isGuildWar();
}

QVAct* EnemyEntry::actAt(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= acts_.size()) return nullptr;
    return acts_[static_cast<size_t>(index)].get();
}

void EnemyEntry::setRoom(const eng::JsonValue& room) {
    // A reply without a room keeps the one held: the boards and buttons read it on every touch.
    if (eng::Ptr<QVRoom> made = QVRoom::make(room)) {
        room_ = made;
        // roomId_ outlives room_, which onExit drops, so that a later entry can ask for the same
        // room.
        roomId_ = made->x;
    }
}

void EnemyEntry::setActs(const eng::JsonValue& acts) {
    std::vector<eng::Ptr<QVAct>> made = QVAct::makeAll(acts);
    // An empty list is treated as a missing one: the participants already held stay.
    if (made.empty()) return;
    acts_ = std::move(made);
    hasActs_ = true;
}

void EnemyEntry::setWaitFalse() {
    coinCheck_.setWaitFalse();
    boardCheck_.setWaitFalse();
}

void EnemyEntry::emptyContent() {
    if (!content_) return;
    // Removing the children would not stop the ticks, as they run on content_ itself; they would
    // go on counting without a label.
    content_->stopActionByTag(kCountActionTag);
    content_->removeAllChildren();
}

// --- showing and leaving ---

void EnemyEntry::onEnter() {
    QVMainLayers::onEnter();
    QVDM* dm = QVDM::sharedDM();
    const int state = beastState();
    // Any one of the three signs is enough, so the guild war's look also appears when the mark or
    // the layer flag is missing but the beast is in state 5.
    if (gvgLayer_ || guildWarMark_ || state == 5) {
        setLayerID(kGvgDefenseId);
        setTitle(kGvgTitle);
        // The test lets music that is already playing run on instead of starting it over.
        if (dm->bgmId != kGvgMusic) {
            QVSM::stopBackgroundMusic();
            QVSM::playBackgroundMusic("BG06.m4a", kGvgMusic);
        }
    }
    // Each entry begins with an empty content node. The replies rely on this to tell a first
    // drawing from a refresh.
    if (content_) content_->removeFromParent();
    content_ = eng::Node::create();
    addChild(content_, kContentDepth);
    coinCheck_.setHost(getHub());
    boardCheck_.setHost(getHub());
    // A visitor gets a way back and a check of the room by id; the pictures follow with CHECK_OK.
    // A beast already in a room shows what is held or asks for its entry. Other states draw
    // nothing.
    if (state == 0) {
        eng::Ptr<SpriteMenuAtlas> back =
            SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", this, &EnemyEntry::onBack);
        place(content_.get(), back, QV::pFromTL(100, 200), kButtonDepth);
        post("%s/enemy/check", "i=" + std::to_string(roomId_), false);
    } else if (state == 2 || state == 5) {
        if (room_) {
            setRoom();
            setActs();
            setStatus();
        } else {
            goEntry();
        }
    }
    eng::director().getNotificationCenter().addObserver(this, MainScene::kEventEntry,
                                                        [this](eng::Ref*) { setActsCall(); });
}

void EnemyEntry::onExit() {
    irisHold_.release();
    // The callback holds a bare pointer to this layer, so it must not stay registered once the
    // screen has left.
    eng::director().getNotificationCenter().removeObserver(this, MainScene::kEventEntry);
    room_ = nullptr;
    acts_.clear();
    hasActs_ = false;
    QVDM* dm = QVDM::sharedDM();
    const MainScene* hub = getHub();
    const int showing = hub ? hub->getLayerID() : -1;
    // The battle that replaces the hub plays its own music.
    const bool toBattle = dm->sceneKind == QVDM::kSceneBattle;
    // The hub's music comes back unless it is already playing, the next screen belongs to the
    // guild war, or a battle is taking over. EnemyBattle::scene sets the scene kind before the
    // scene is replaced, which is why it can be read here.
    if (!toBattle && dm->bgmId != 1 && showing != kGvgId && showing != kGvgDefenseId)
        QVSM::playBackgroundMusic(MainScene::hubMusic(), 1);
    QVMainLayers::onExit();
}

// --- drawing ---

void EnemyEntry::setRoom() {
    // These pictures go on the layer and survive emptyContent. Drawing twice during one visit
    // would therefore stack a second set over the first.
    if (!room_) return;
    const QVRoom& r = *room_;
    const bool war = r.isGuildWar();
    QVSM::playEffect("SE042.caf");

    eng::Ptr<eng::Sprite> enemy = war ? QV::spriteMob(r.ex) : QV::spriteEnemy(r.ex);
    if (enemy) {
        enemy->setPosition(QV::cpTR(0, 150));
        // The picture starts at nothing and springs to full size.
        enemy->setScale(0);
        enemy->runAction(ease(EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1)));
        addChild(enemy, 30);
        if (eng::Ptr<eng::Sprite> flash = BeastFlash::create(enemy.get(), enemy->getPosition()))
            addChild(flash, 31);
    }
    place(this, SmokeObject::create(QV::cpTR(0, 80), 5, 0.1f, {200, 200}), QV::cpTR(0, 80), 60);
    place(this, SmokeObject::create(QV::cpTR(0, 130), 7, 0.1f, {350, 350}), QV::cpTR(0, 130), 10);

    // Both rings at one depth: the front one, added last, over the back one.
    place(this,
          BeastPedestal::create({.back = QV::getMobTypeColor(war ? r.a : r.et),
                                 .backDepth = 0,
                                 .backTag = eng::kInvalidTag,
                                 .frontDepth = 0,
                                 .frontTag = eng::kInvalidTag}),
          QV::cpTR(0, 0), 10);

    const std::string name = war ? QV::formatCs("%sの陣", r.gn) : r.en;
    // The length is taken from the name alone, without the suffix added above: ten characters keep
    // size 32, eleven drop to 28.
    const float size = war && characters(r.gn) > 10 ? 28.0f : 32.0f;
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(name, size, QV::cpT(350, 315), {80, 80, 80}, 2)) {
        addChild(label, 40);
        SlidingName::run(label.get());
    }
    if (eng::Ptr<eng::Sprite> plate =
            eng::Sprite::createWithSpriteFrameName(war ? "sys.047.png" : "sys.046.png")) {
        plate->setAnchorPoint({1, 0.5f});
        place(this, plate, QV::cpT(320, 315), 39);
    }

    // Both branches leave their mark here, so it is placed once at the end. It stays null when the
    // picture is missing.
    eng::Node* last = nullptr;
    if (war) {
        place(this, eng::Sprite::create("gvg/181.png"), QV::cpT(250, 205), 50);
        // A position the art does not have is left out.
        place(this, eng::Sprite::create("gvg/16" + std::to_string(r.gc) + ".png"), QV::cpT(250, 205), 60);
        eng::Ptr<eng::Sprite> mark = eng::Sprite::create("gvg/182.png");
        if (mark) addChild(mark, 40);
        last = mark.get();
    } else {
        if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("hom.001.png")) {
            plate->setAnchorPoint({0, 1});
            plate->setScale(0.8f);
            const eng::Size s = plate->getContentSize();
            if (eng::Ptr<eng::LabelTTF> level = QV::MakeLabel(
                    std::to_string(r.el), 38, {s.width / 2, s.height / 2 - 10}, {255, 255, 255}, 1))
                plate->addChild(level);
            place(this, plate, QV::cpB(210, 430), 40);
        }
        // The values 1 and 2 select items 501 and 502; other values show no item.
        if (r.c == 1 || r.c == 2)
            if (eng::Ptr<eng::Sprite> item = QV::spriteItem(2, 500 + r.c)) {
                item->setScale(0.8f);
                place(this, item, QV::cpT(-75, 315), 40);
            }
        place(this, eng::Sprite::createWithSpriteFrameName("emy.010.png"), QV::cpB(-200, 15), 40);
        // For these two enemies the rewards are announced as question marks instead of numbers.
        const bool hidden = r.ex == 900 || r.ex == 901;
        const std::string money = hidden ? "???qv" : QV::toMoney(r.er) + "qv";
        const std::string exp = hidden ? "???Exp" : QV::toMoney(r.ep) + "Exp";
        int row = 0;
        for (const std::string& text : {money, exp}) {
            eng::Ptr<eng::LabelBMFont> label =
                QV::MakeLabelBM(text, "tantalumOutline.fnt", QV::cpB(-340, -50 - 45.0f * row), 0, 0);
            // The row advances before the label is tested, so a missing first label does not pull
            // the second from -95 up to -50.
            ++row;
            if (!label) continue;
            label->setAnchorPoint({0, 0});
            label->setScale(0.375f * eng::director().getContentScaleFactor());
            addChild(label, 40);
            SlidingName::run(label.get(), {.dx = 50});
        }
        eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("emy.012.png");
        if (mark) addChild(mark, 40);
        last = mark.get();
    }
    if (last) last->setPosition(QV::cpB(-130, -130));
}

void EnemyEntry::setActs() {
    if (!hasActs_ || !content_) return;
    QVDM* dm = QVDM::sharedDM();
    // Without a party the size is 0, and without a room the status is -1. Neither -1 nor a missing
    // room matches the tests for 0 and 1 below, so such slots offer neither adding nor entry.
    const int partySize = dm->party ? static_cast<int>(dm->party->size()) : 0;
    const int status = room_ ? room_->s : -1;
    const int own =
        static_cast<int>(std::count_if(acts_.begin(), acts_.end(), [](const auto& a) { return a->ow; }));
    // Boards of a longer earlier list go too.
    for (int tag = kFirstBoardTag; tag < kFirstBoardTag + 100; ++tag)
        if (eng::Node* old = content_->getChildByTag(tag)) content_->removeChild(old);
    // Turned off after the first filled slot, whether or not the hint was shown there, so later
    // boards cannot get it.
    bool firstFilled = true;
    for (size_t j = 0; j < acts_.size(); ++j) {
        const QVAct& act = *acts_[j];
        eng::Ptr<MobBoard> board = MobBoard::create("emy/100.png", this);
        if (!board) continue;
        const int i = static_cast<int>(j);
        // The boards stand 149 apart: slots 0 to 3 lie at -224, -75, 74 and 223.
        board->setPosition(QV::cpB(-224 + 149.0f * i, -250));
        content_->addChild(board, kButtonDepth, kFirstBoardTag + i);
        board->setTouchPriority(MobBoard::kRoomPriority);
        board->setHub(getHub());
        if (act.isFilled()) {
            board->setInfo(act.mi, false, act.ml);
            // The hint appears once in the life of this screen, in a room not yet opened, and not
            // while pm is 1. hintShown_ keeps the refreshes from bringing it back.
            if (firstFilled && !hintShown_ && room_ && room_->pm != 1 && status == 0) {
                hintShown_ = true;
                if (eng::Ptr<eng::Sprite> hint = eng::Sprite::create("emy/104.png")) {
                    hint->setPosition(board->getPosition() + eng::Vec2(0, -30));
                    // The moves of -10, 20 and -10 add up to zero, so the hint can sway twice
                    // without drifting. A function makes new actions for each round, as one action
                    // object should not stand twice in a sequence.
                    auto sway = [] {
                        return std::vector<eng::Ptr<eng::FiniteTimeAction>>{
                            eng::MoveBy::create(0.2f, {-10, 0}), eng::MoveBy::create(0.4f, {20, 0}),
                            eng::MoveBy::create(0.2f, {-10, 0})};
                    };
                    std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{eng::DelayTime::create(0.8f)};
                    for (auto& a : sway()) steps.push_back(a);
                    steps.push_back(eng::DelayTime::create(0.4f));
                    for (auto& a : sway()) steps.push_back(a);
                    steps.push_back(eng::DelayTime::create(0.7f));
                    steps.push_back(eng::FadeOut::create(0.3f));
                    steps.push_back(eng::RemoveSelf::create());
                    hint->runAction(eng::Sequence::create(std::move(steps)));
                    content_->addChild(hint, 10000, kHintTag);
                }
            }
            firstFilled = false;
            continue;
        }
        // Before opening, an empty slot takes another own beast while the party has one left. With
        // a party of 3 and one own participant it shows the add picture; with all 3 inside it is
        // in guest mode.
        if (own < partySize && status == 0) board->setAddImg();
        if (beastState() == 0 && status == 1) board->setEntryImg();
        if (own == partySize || status == 1) board->setGuestMode();
    }
}

// The action buttons share one position, so setStatus adds at most one of them. The pressed
// picture is derived from the name: emy.034.png gives emy.034_o.png.
void EnemyEntry::addActionButton(const char* frame, void (EnemyEntry::*action)(eng::Node*)) {
    const std::string pressed = QV::Replace(frame, ".png", "_o.png");
    eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(frame, pressed, this, action);
    if (!place(content_.get(), button, QV::cp(220, -85), kButtonDepth)) return;
    // The button grows from nothing once and then pulses between 0.9 and 1 for as long as it is
    // shown, one round taking 0.9 + 1 + 0.3 = 2.2 seconds.
    button->setScale(0);
    RaidActions::thenForever(button.get(), ease(EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
                             eng::Sequence::create({eng::DelayTime::create(0.9f),
                                                    ease(EaseKind::BackOut, eng::ScaleTo::create(1, 0.9f)),
                                                    ease(EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))}));
}

void EnemyEntry::setStatus() {
    // Buttons are added without removing earlier ones, so content_ must be new or emptied before a
    // call.
    if (!room_ || !content_) return;
    const QVRoom& r = *room_;
    const int state = beastState();
    const int partySize = QVDM::sharedDM()->party ? static_cast<int>(QVDM::sharedDM()->party->size()) : 0;
    const bool inRoom = state == 2 || state == 5;
    if (r.s == 0) {
        place(content_.get(), SpriteMenu::create("emy/004.png", "emy/004_o.png", this, &EnemyEntry::onMusic),
              QV::cpT(-245, 230), kButtonDepth);
        // Before opening, pm equal to the size of the party offers the start; any other value
        // offers to open the room for more participants.
        if (r.pm == partySize)
            addActionButton("emy.034.png", &EnemyEntry::onGo);
        else
            addActionButton("emy.031.png", &EnemyEntry::onOpen);
    } else if (r.s == 1) {
        // The owner may start, and invite friends to a raid; others in the room may cancel. Both
        // get the countdown, because the list of participants can change while they wait.
        if (r.ow) {
            if (!r.isGuildWar())
                place(content_.get(),
                      SpriteMenuAtlas::create("emy.039.png", "emy.039_o.png", this, &EnemyEntry::onInvite),
                      QV::cpB(-220, 90), kButtonDepth);
            addActionButton("emy.034.png", &EnemyEntry::onGo);
            startCountdown();
        } else if (inRoom) {
            addActionButton("emy.033.png", &EnemyEntry::onCancel);
            startCountdown();
        } else {
            if (state == 0) addActionButton("emy.032.png", &EnemyEntry::onJoin);
            if (countdown_ > 0) tick();
        }
    } else if (r.s >= 2 && r.s <= 4) {
        // In these states no countdown is started. A free beast may still join, and one already in
        // the room gets the start button.
        if (state == 0)
            addActionButton("emy.032.png", &EnemyEntry::onJoin);
        else if (inRoom)
            addActionButton("emy.034.png", &EnemyEntry::onGo);
    }
}

// --- the countdown ---

void EnemyEntry::setTitmer() {
    startCountdown();
}

void EnemyEntry::startCountdown() {
    if (!content_) return;
    // The old ticks and pictures go first, so a restart in the middle of a count leaves one label
    // and one running action.
    content_->stopActionByTag(kCountActionTag);
    for (int tag : {kCountLabelTag, kCountBackTag, kCountHandTag}) content_->removeChildByTag(tag);
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::createWithSpriteFrameName("emy.037.png")) {
        back->setPosition(QV::cpT(-220, 280));
        content_->addChild(back, 50, kCountBackTag);
    }
    if (eng::Ptr<eng::Sprite> hand = eng::Sprite::createWithSpriteFrameName("emy.038.png")) {
        hand->setPosition(QV::cpT(-220, 280));
        // Each round lasts one second, 0.9 of waiting and 0.1 of turning, and moves the hand by a
        // tenth of a circle, in step with the ticks.
        hand->runAction(eng::Repeat::create(
            eng::Sequence::create(
                {eng::DelayTime::create(0.9f), ease(EaseKind::BackOut, eng::RotateBy::create(0.1f, 36))}),
            11));
        content_->addChild(hand, 51, kCountHandTag);
    }
    if (eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(std::to_string(kCountStart), 46, QV::cpT(-220, 278), {255, 255, 255}, 1))
        content_->addChild(label, 110, kCountLabelTag);
    // The ticks run on the content layer, so that a missing picture cannot stop the refresh.
    eng::Ptr<eng::Action> ticks = eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { tick(); })}), 11);
    ticks->setTag(kCountActionTag);
    content_->runAction(ticks);
    // The label already shows the starting number, so the first tick has to write the one below
    // it.
    countdown_ = kCountStart - 1;
}

void EnemyEntry::tick() {
    if (countdown_ < 0 || !content_) return; // the refresh is out: its reply restarts the count
    if (auto* label = dynamic_cast<eng::LabelTTF*>(content_->getChildByTag(kCountLabelTag)))
        label->setString(std::to_string(countdown_));
    // At zero the refresh goes out and the count moves on to -1, where later ticks do nothing. If
    // goEntry has restarted the count, the return leaves its new value whole instead of taking one
    // off.
    if (countdown_ == 0) {
        goEntry();
        if (countdown_ == kCountStart - 1) return; // restarted: the hub was busy
    }
    --countdown_;
}

void EnemyEntry::goEntry() {
    // post would drop the request while the hub is busy, and the count would rest at -1 with no
    // reply to restart it. Counting once more tries again later.
    if (hubBusy()) {
        startCountdown();
        return;
    }
    post("%s/enemy/entry", "", false);
}

// --- requests ---

bool EnemyEntry::post(const char* path, std::string fields, bool large) {
    // A false return means that nothing was sent; there is no queue. Refreshes use the small
    // overlay, while the player's own joining, opening and cancelling use the large one.
    if (hubBusy()) return false;
    QVRequest request(path, std::move(fields));
    request.overlay(large ? QVRequest::Overlay::Large : QVRequest::Overlay::Mini)
        .onFailures(QVRequest::Failure::ToTitle)
        .screen(this);
    return QVHttp::request(dialogHost(), std::move(request),
                           [this](QVReply& reply) { return compRequest(reply); });
}

bool EnemyEntry::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* hub = getHub();
    // With a hub the coins go through its icon; without one they go straight to the shared data.
    auto coins = [&] {
        if (hub)
            hub->setCoinIcon(reply.root());
        else
            dm->setCoins(reply.root());
    };
    // A reply that should redraw the room but brings none falls through to the mismatch error and
    // the title, so the old room is not shown as the new answer.
    const bool hasRoom = reply["rom"].isObject();
    if (reply.is("GO_OK")) {
        // scene() gives null when the room, the participants or the actions are missing. The iris
        // must then be removed, or the hub would stay covered.
        if (eng::Ptr<eng::Scene> battle = EnemyBattle::scene(reply.root())) {
            eng::director().replaceScene(battle);
            return true;
        }
        // No battle can be built from it: the hub stays usable.
        if (eng::Node* iris = iris_.get()) iris->removeFromParent();
        QVHttp::error(dialogHost(), QVHttp::kMsgMismatch);
        return true;
    }
    if (reply.is("CHECK_NG")) {
        AlertView::show(dialogHost(), kMsgCheckNg);
        goBack();
        return true;
    }
    if (reply.is("CXL_OK")) {
        coins();
        // The beast is updated before the dialog opens, so the screen that goBack leads to finds
        // its new state.
        dm->setMob(reply["mob"]);
        AlertView::show(dialogHost(), kMsgCancelled, eng::weakCall(this, &EnemyEntry::goBack));
        return true;
    }
    if (reply.is("JOIN_OK") || reply.is("JOIN_NG") || reply.is("JOIN_NG2") || reply.is("JOIN_BK_NG")) {
        // compJoin turns down a JOIN_OK without a room, and the mismatch error at the end then
        // takes over.
        if (compJoin(reply)) return true;
    } else if (hasRoom && reply.is("CHECK_OK")) {
        dm->setUser(reply["usr"]);
        coins();
        // The overload with an argument stores, the one without draws. Storing comes first in each
        // pair, and setStatus follows because it reads the stored room.
        setRoom(reply["rom"]);
        setRoom();
        setActs(reply["act"]);
        setActs();
        setStatus();
        return true;
    } else if (hasRoom && (reply.is("ENTRY_OK") || reply.is("CXL_NG"))) {
        // A refused cancel brings the room and participants just as a refresh does, but user and
        // coins are read from ENTRY_OK alone.
        const bool entry = reply.is("ENTRY_OK");
        if (entry) {
            dm->setUser(reply["usr"]);
            coins();
        }
        setRoom(reply["rom"]);
        setActs(reply["act"]);
        // Children in content_ show that the room has been drawn in this visit, so just the
        // changing part is cleared. With an empty content_ this is the first answer, and the
        // room's pictures are still needed.
        if (content_ && !content_->getChildren().empty())
            emptyContent();
        else
            setRoom();
        setActs();
        setStatus();
        if (!entry) {
            QVSM::playEffect("SE010.caf");
            AlertView::show(dialogHost(), kMsgCancelNg);
        }
        return true;
    } else if (hasRoom && reply.is("OPEN_OK")) {
        coins();
        setRoom(reply["rom"]);
        // This reply's participants are not read. The boards are rebuilt from the list already
        // held, since emptying removed them and the room's new status changes the empty slots.
        emptyContent();
        setActs();
        setStatus();
        QVSM::playEffect("SE040.caf");
        return true;
    }
    QVHttp::error(dialogHost(), QVHttp::kMsgMismatch, [] { MainScene::goTitle(); });
    return true;
}

// Serves both the join button and the slot boards. False means the reply was not handled; a
// JOIN_OK without a room is turned down before anything is stored.
bool EnemyEntry::compJoin(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("JOIN_OK")) {
        if (!reply["rom"].isObject()) return false;
        dm->setUser(reply["usr"]);
        if (MainScene* hub = getHub())
            hub->setCoinIcon(reply.root());
        else
            dm->setCoins(reply.root());
        // The beast has to be stored before the redraw and the dialog: beastState then chooses the
        // cancel button over the join button, and the guild-war text for state 5.
        dm->setMob(reply["mob"]);
        emptyContent();
        setRoom(reply["rom"]);
        setActs(reply["act"]);
        setActs();
        setStatus();
        QVSM::playEffect("SE040.caf");
        AlertView::show(dialogHost(), beastState() == 5 ? kMsgJoinedWar : kMsgJoinedRaid);
        return true;
    }
    const char* text = reply.is("JOIN_NG")      ? kMsgJoinNg
                       : reply.is("JOIN_NG2")   ? kMsgJoinNg2
                       : reply.is("JOIN_BK_NG") ? kMsgJoinBkNg
                                                : nullptr;
    if (!text) return false;
    QVSM::playEffect("SE010.caf");
    // Here the room can no longer be joined, so confirming the dialog leaves the screen. After the
    // other refusals the player stays in the room.
    if (reply.is("JOIN_NG"))
        AlertView::show(dialogHost(), text, eng::weakCall(this, &EnemyEntry::goBack));
    else
        AlertView::show(dialogHost(), text);
    return true;
}

// --- joining ---

void EnemyEntry::checkJoinC() {
    // The join button names no slot; goJoin leaves the field out for 0.
    chosenSlot_ = 0;
    checkJoin(true);
}

void EnemyEntry::checkJoin(bool refresh) {
    // One check at a time: while the other one waits, this one does not start, so two answers
    // cannot both lead to a join.
    if (boardCheck_.isWaiting()) return;
    coinCheck_.setText(isGuildWar() ? kMsgJoinWar : kMsgJoinRaid);
    coinCheck_.check(refresh);
}

void EnemyEntry::checkJoinFromBoard(int slot) {
    if (coinCheck_.isWaiting()) return;
    // Stored before the check starts, because its PIN step and its final action read the slot from
    // here.
    boardSlot_ = slot;
    boardCheck_.setText(isGuildWar() ? kMsgJoinWar : kMsgJoinRaid);
    boardCheck_.check(false);
}

// A present value replaces the check's own confirmation, while nullopt, for a room without a PIN,
// lets it go on. The slot is copied to chosenSlot_ because a join after the PIN runs through
// goJoin even when it began on a board. An earlier PIN is cleared so that it cannot be sent again.
std::optional<eng::Ptr<eng::Node>> EnemyEntry::pinStep(int slot) {
    if (!room_ || room_->p < 1) return std::nullopt;
    // A locked room asks for its PIN first; the confirmation follows the PIN (setLockPass).
    pin_.clear();
    chosenSlot_ = slot;
    return eng::Ptr<eng::Node>(ElockView::create(this));
}

void EnemyEntry::offerCoinItems() {
    // With a coin in hand there is nothing to offer; otherwise the board's check is run for slot
    // 0.
    if (QVDM::sharedDM()->coin >= 1) return;
    checkJoinFromBoard(0);
}

void EnemyEntry::setLockPass(const char* pin) {
    // A null PIN becomes an empty one, and goJoin then leaves the field out.
    pin_ = pin ? pin : "";
    eng::Node* host = dialogHost();
    // After a PIN the confirmation reads as a raid's, also in a guild-war room.
    if (eng::Ptr<EcoinView> confirm = EcoinView::create(kMsgJoinRaid, this, &EnemyEntry::goJoin))
        host->addChild(confirm, AlertView::kDialogDepth);
}

void EnemyEntry::goJoin() {
    // The id held by the screen comes first, then the room's own. Room 12 with slot 2 and no PIN
    // sends i=12&s=2. The PIN stays text, so leading zeros are kept.
    const int id = roomId_ != 0 ? roomId_ : (room_ ? room_->x : 0);
    std::string fields = "i=" + std::to_string(id);
    if (!pin_.empty()) fields += "&p=" + pin_;
    if (chosenSlot_ != 0) fields += "&s=" + std::to_string(chosenSlot_);
    post("%s/enemy/join", std::move(fields), true);
}

// Unlike goJoin this sends the slot even when it is 0, and it carries no PIN: a locked room has
// already been led to goJoin by pinStep.
void EnemyEntry::joinFromBoard(int slot) {
    if (hubBusy() || !room_) return;
    QVRequest request("%s/enemy/join", "i=" + std::to_string(room_->x) + "&s=" + std::to_string(slot));
    MainScene* hub = getHub();
    if (hub) request.overlayOn(hub);
    // Its failures are plain dialogs on the room.
    QVHttp::request(this, std::move(request), [this](QVReply& reply) { return compJoin(reply); });
}

void EnemyEntry::goUseEnemyCoin() {
    goUseCoinID(RaidCoinCheck::kCoinItem);
}

void EnemyEntry::goUseEnemyCoinM() {
    goUseCoinID(RaidCoinCheck::kCoinItemM);
}

void EnemyEntry::goUseCoinID(int id) {
    coinCheck_.useCoinItem(id);
}

void EnemyEntry::openPicker(int slot) {
    MainScene* hub = getHub();
    // Adding a beast is for the room's owner with at least one coin; otherwise the call ends
    // without a message.
    if (!hub || !room_ || !room_->ow || QVDM::sharedDM()->coin < 1) return;
    eng::Ptr<MlistView> picker = MlistView::create();
    if (!picker) return;
    picker->owner = this;
    picker->receiver = this;
    picker->titleText = kPickerTitle;
    // The slot travels with the picker and is read back in onViewAction, so it need not be kept on
    // this screen.
    picker->callerTag = slot;
    picker_ = picker.get();
    hub->addChild(picker, MlistView::kDepth, MlistView::kTag);
}

void EnemyEntry::onViewAction() {
    MlistView* picker = picker_.get();
    // The picker may be gone or may have nothing selected; both end the call quietly.
    const QVMob* mob = picker ? picker->selectedMob() : nullptr;
    if (!mob || !room_) return;
    if (mob->s != 0) {
        AlertView::show(this, kMsgBusyBeast);
        return;
    }
    std::string fields = "i=" + std::to_string(room_->x) + "&mp=" + std::to_string(mob->x);
    // Here -1 stands for no slot, so slot 0 is sent, while goJoin would leave it out.
    if (picker->callerTag != -1) fields += "&s=" + std::to_string(picker->callerTag);
    post("%s/enemy/join", std::move(fields), true);
}

// --- starting, opening, cancelling ---

void EnemyEntry::checkGo() {
    if (hubBusy() || !room_) return;
    QVSM::playEffect("SE008.caf");
    const QVRoom& r = *room_;
    // In states 3 and 4 the start needs no confirmation and is open to participants other than the
    // owner. In the remaining states the owner alone is asked.
    if (r.s == 3 || r.s == 4) {
        waitGo();
        return;
    }
    if (!r.ow) return;
    std::string text;
    if (r.pm == 1)
        text = QV::formatCs(kMsgStartAlone, r.en);
    else if (r.isGuildWar())
        text =
            QV::Replace(QV::Replace(kMsgStartWar, "%s\n", std::string(r.positionText()) + "\n"), "%s", r.en);
    else
        text = QV::formatCs(kMsgStart, r.en);
    AlertView::ask(dialogHost(), text, eng::weakCall(this, &EnemyEntry::waitGo));
}

void EnemyEntry::waitGo() {
    MainScene* hub = getHub();
    // Without a hub, or when the hold is refused, no iris closes and no request goes out.
    // Otherwise goGo runs once the iris has closed.
    if (!hub || !irisHold_.take(hub, nullptr)) return;
    iris_ = RaidIris::close(hub, kIrisDepth, true, eng::weakCall(this, &EnemyEntry::goGo)).get();
}

void EnemyEntry::goGo() {
    // The sound is shut down before the request; EnemyBattle::init resumes the music when the
    // battle is made.
    QVSM::stopBackgroundMusic();
    QVSM::end();
    irisHold_.release(); // taken again by the request, which gives it back on its reply
    QVRequest request("%s/enemy/go");
    // No overlay is laid over the hub, as the closed iris already covers it.
    request.overlay(QVRequest::Overlay::None).onFailures(QVRequest::Failure::ToTitle).screen(this);
    QVHttp::request(dialogHost(), std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

void EnemyEntry::checkOpen() {
    if (hubBusy() || !room_) return;
    QVSM::playEffect("SE008.caf");
    AlertView::ask(dialogHost(), QV::formatCs(kMsgOpen, room_->en), eng::weakCall(this, &EnemyEntry::goOpen));
}

void EnemyEntry::goOpen() {
    // Tested again because the dialog may be answered after onExit has dropped the room.
    if (!room_) return;
    post("%s/enemy/open", "i=" + std::to_string(room_->x), true);
}

void EnemyEntry::checkCancel() {
    if (hubBusy()) return;
    QVSM::playEffect("SE008.caf");
    AlertView::ask(dialogHost(), beastState() == 5 ? kMsgCancelWar : kMsgCancelRaid,
                   eng::weakCall(this, &EnemyEntry::goCancel));
}

void EnemyEntry::goCancel() {
    post("%s/enemy/cxl", "", true);
}

void EnemyEntry::goinvite() {
    if (hubBusy() || !room_) return;
    QVSM::playEffect("SE008.caf");
    const QVUser* user = QVDM::sharedDM()->user.get();
    std::string text = "☆蒼角紀行２☆\n";
    text += "一緒に強敵を討伐しよう！\n下のリンクをタップで討伐に参加できるぞ！\n\n";
    text += "Lv." + std::to_string(room_->el) + " " + room_->en + "\n";
    text += std::string(BuildConfig::kInviteUrl) + "/tp/tavrisk2/?room=" + std::to_string(room_->x) + "\n\n";
    text += "by " + (user ? user->n : std::string());
    // A false result is taken to mean that the app is absent, and the dialog asks the player to
    // install it.
    if (!QVGC::openLine(text)) AlertView::show(dialogHost(), kMsgNoLine);
}

void EnemyEntry::goMusic() {
    MainScene* hub = getHub();
    // The item view is added to the hub, so unlike the dialogs it cannot fall back on this layer.
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<EmusicView> items = EmusicView::create(hub, roomId_))
        hub->addChild(items, MainScene::kDetailDepth);
}

void EnemyEntry::goBack() {
    if (hubBusy()) return;
    QVSM::playEffect("SE010.caf");
    // The sound has been played above, so the navigator is given none and it is not heard twice.
    Navigator::open(ScreenId::EnemyLayer, {}, {.direction = -1, .sound = nullptr});
}
