/*
 * Turns touches on a raid room's boards into taps, drags and place swaps. A press moves phase_
 * from Idle to Pressed and, after the delay, to Lifted; a drop on another board sends the swap and
 * sets Swapping, while moving_ stays true from the lift until putDown or swap ends it. The answer
 * either exchanges the homes and tags of the two boards or sends the lifted one back. Room, hub
 * and target are held weakly, so they are fetched and tested before use.
 */
#include "raid/MobBoard.h"

#include <cmath>
#include <string>

#include "core/AlertView.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelTTF.h"
#include "eng/Touch.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/EnemyEntry.h"

namespace {

float distance(eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// A null `file` fails the initialiser before setTexture sees it, and room_ is set just for a board
// that came up.
eng::Ptr<MobBoard> MobBoard::create(const char* file, EnemyEntry* room) {
    eng::Ptr<MobBoard> board =
        eng::initialized(new MobBoard(), [&](MobBoard& b) { return b.init() && file && b.setTexture(file); });
    if (board) board->room_ = room;
    return board;
}

void MobBoard::setHub(MainScene* hub) {
    hub_ = hub;
}

// Before onEnter the number is merely stored, and onEnter registers with it; on a registered board
// the change must also reach Node at once.
void MobBoard::setTouchPriority(int priority) {
    priority_ = priority;
    if (registered_) Node::setTouchPriority(priority);
}

// The position is taken as the board's centre. Only the board's own scale enters the size: 100 x
// 80 at scale 0.85 gives 85 x 68, so a lifted board has a smaller touch area.
eng::Rect MobBoard::getRect() const {
    const eng::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    const eng::Size size = getContentSize();
    const float w = size.width * getScaleX(), h = size.height * getScaleY();
    return {world.x - w / 2, world.y - h / 2, w, h};
}

// May be called again on the same board: the old icon is removed by its tag and the level label is
// reused, so neither piles up.
void MobBoard::setInfo(int image, bool enemy, int level) {
    const eng::Size size = getContentSize();
    removeChildByTag(kIconTag);
    if (eng::Ptr<eng::Sprite> icon = enemy ? QV::spriteEnemyI(image) : QV::spriteMobI(image)) {
        icon->setPosition({size.width / 2, size.height / 2 + 29});
        addChild(icon, 10, kIconTag);
    }
    const std::string text = "Lv" + std::to_string(level);
    if (auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kLevelTag))) {
        label->setString(text);
    } else if (eng::Ptr<eng::LabelTTF> made =
                   QV::MakeLabel(text, 26, {size.width / 2, size.height / 2 - 55}, {255, 255, 255}, 1)) {
        addChild(made, 10, kLevelTag);
    }
}

void MobBoard::setAddImg() {
    const eng::Size size = getContentSize();
    if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("emy/103.png")) {
        mark->setPosition({size.width / 2, size.height / 2 + 29});
        mark->setScale(0.7f);
        addChild(mark, 100);
    }
}

void MobBoard::setEntryImg() {
    const eng::Size size = getContentSize();
    if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("emy/102.png")) {
        mark->setPosition({size.width / 2, size.height / 2 + 29});
        addChild(mark, 100);
    }
}

void MobBoard::setGuestMode() {
    setTexture("emy/101.png");
}

void MobBoard::onEnter() {
    Sprite::onEnter();
    registerTouch(priority_, true);
    registered_ = true;
}

void MobBoard::onExit() {
    unregisterTouch();
    registered_ = false;
    Sprite::onExit();
}

// --- lifting and dropping ---

void MobBoard::collectBoards() {
    // Cleared before the checks, so that a lost room or content leaves an empty list and not the
    // boards of an earlier lift.
    boards_.clear();
    EnemyEntry* room = room_.get();
    eng::Node* content = room ? room->content() : nullptr;
    const int places = room && room->room() ? room->room()->pm : 0;
    if (!content) return;
    // "pm" may name more places than there are boards: only the boards that exist.
    for (int k = 0; k < places; ++k)
        if (auto* board = dynamic_cast<MobBoard*>(content->getChildByTag(EnemyEntry::kFirstBoardTag + k)))
            boards_.emplace_back(board);
}

// Sets state only. switchMovingMode reads moving_ to choose its branch, so it has to be called
// after this.
void MobBoard::setEnableMoving() {
    moving_ = true;
    phase_ = Phase::Lifted;
}

void MobBoard::switchMovingMode() {
    QVSM::stopAllEffects();
    if (moving_) {
        collectBoards();
        if (EnemyEntry* room = room_.get())
            if (eng::Node* content = room->content()) content->removeChildByTag(EnemyEntry::kHintTag);
        runAction(eng::ScaleTo::create(kMoveTime, kLiftedScale));
        setZOrder(kLiftedZ);
        QVSM::playEffect("SE018.caf");
    } else {
        runAction(eng::ScaleTo::create(kMoveTime, 1));
        setZOrder(kDownZ);
        QVSM::playEffect("SE019.caf");
    }
}

void MobBoard::resetPosition() {
    runAction(eng::MoveTo::create(kMoveTime, home_));
}

// moving_ must be false before switchMovingMode runs, or the board would take the lifting branch
// again.
void MobBoard::putDown() {
    moving_ = false;
    phase_ = Phase::Idle;
    resetPosition();
    switchMovingMode();
}

// Returns false just for a first finger outside the board. Other fingers are accepted here, then
// ignored by onTouchMoved and onTouchEnded.
bool MobBoard::onTouchBegan(eng::Touch& touch) {
    if (touch.getID() != 0) return true;
    if (!getRect().contains(touch.getLocation())) return false;
    EnemyEntry* room = room_.get();
    const QVRoom* record = room ? room->room() : nullptr;
    if (!record || record->s != 0) return true;
    if (phase_ == Phase::Swapping) return true; // the swap is out: a tap waits for its answer
    if (phase_ != Phase::Lifted) {
        // A board left lifted by a refused drop keeps its home.
        target_ = this;
        home_ = getPosition();
    }
    if (!record->ow) return true;
    // Already up after a refused or failed swap: the drag goes on without a second lift being
    // scheduled.
    if (phase_ == Phase::Lifted) return true;
    phase_ = Phase::Pressed;
    // The lift waits 0.35 s under a tag, so that leaving the board or raising the finger earlier
    // can stop it and the press remains a tap.
    eng::Ptr<eng::Action> lift =
        eng::Sequence::create({eng::DelayTime::create(kLiftDelay), eng::CallFunc::create([this] {
                                   setEnableMoving();
                                   switchMovingMode();
                               })});
    lift->setTag(kLiftActionTag);
    runAction(lift);
    return true;
}

void MobBoard::onTouchMoved(eng::Touch& touch) {
    if (touch.getID() != 0) return;
    if (!moving_) {
        if (!getRect().contains(touch.getLocation())) {
            stopActionByTag(kLiftActionTag);
            if (phase_ == Phase::Pressed) phase_ = Phase::Idle;
        }
        return;
    }
    if (phase_ == Phase::Swapping) return;
    const eng::Vec2 local =
        getParent() ? getParent()->convertToNodeSpace(touch.getLocation()) : touch.getLocation();
    // Only x follows the finger; y stays on the row.
    setPositionX(local.x);
    MobBoard* nearest = nullptr;
    float best = 0;
    for (const auto& weak : boards_) {
        MobBoard* board = weak.get();
        if (!board) continue;
        // The dragged board is measured from its home, since its distance to itself would be 0 and
        // win every time. Dragged 60 along a row with a neighbour at 100, it is 60 from home and
        // 40 from the neighbour, which becomes the target.
        const float d =
            board == this ? distance(home_, getPosition()) : distance(getPosition(), board->getPosition());
        if (!nearest || d < best) {
            nearest = board;
            best = d;
        }
    }
    if (!nearest) nearest = this;
    for (const auto& weak : boards_)
        if (MobBoard* board = weak.get())
            board->setColor(board == nearest && nearest != this ? kTargetTint : eng::Color3B{255, 255, 255});
    // Acts on a change of target only, so the sound does not restart with each small move.
    if (nearest != target_.get()) {
        target_ = nearest;
        QVSM::stopAllEffects();
        QVSM::playEffect("SE009.caf");
    }
}

void MobBoard::onTouchEnded(eng::Touch& touch) {
    if (touch.getID() != 0) return;
    if (moving_) {
        if (phase_ == Phase::Swapping) return;
        for (const auto& weak : boards_)
            if (MobBoard* board = weak.get()) board->setColor({255, 255, 255});
        MobBoard* target = target_.get();
        // No target, or the board itself, means there is nothing to swap: it goes home without a
        // request.
        if (!target || target == this) {
            putDown();
            return;
        }
        swapPost(place(), target->place());
        return;
    }
    stopActionByTag(kLiftActionTag);
    if (phase_ == Phase::Pressed) phase_ = Phase::Idle;
    tap();
}

void MobBoard::tap() {
    EnemyEntry* room = room_.get();
    const QVRoom* record = room ? room->room() : nullptr;
    if (!room || !record) return;
    // The list may have been replaced by a swap's answer before the boards are redrawn.
    if (const QVAct* act = room->actAt(getTag() - EnemyEntry::kFirstBoardTag)) {
        // A filled place opens its participant's profile whatever the room's state; the branches
        // below concern empty places.
        if (act->isFilled()) {
            Navigator::open(
                ScreenId::OtherLayer,
                OtherLayerArgs{.otherId = static_cast<int>(act->x), .searchId = {}, .ownProfile = false});
            return;
        }
    } else {
        return;
    }
    QVDM* dm = QVDM::sharedDM();
    // A player without a mob record counts as state 0 and may join.
    const int state = dm->mob ? dm->mob->s : 0;
    if (record->s == 1) {
        if (state != 0) return;
        QVSM::playEffect("SE008.caf");
        room->checkJoinFromBoard(place());
        return;
    }
    if (record->s == 0) {
        if (dm->coin < 1)
            room->offerCoinItems();
        else
            room->openPicker(place());
    }
}

void MobBoard::joinPost() {
    if (EnemyEntry* room = room_.get()) room->joinFromBoard(place());
}

void MobBoard::swapPost(int from, int to) {
    EnemyEntry* room = room_.get();
    MainScene* hub = hub_.get();
    // While the hub is busy nothing is sent: the board stays lifted where it was dropped.
    if (!room || !room->room() || (hub && hub->isBusy())) return;
    QVRequest request("%s/enemy/swap", "rx=" + std::to_string(room->room()->x) +
                                           "&f=" + std::to_string(from) + "&t=" + std::to_string(to));
    request.overlay(QVRequest::Overlay::Mini).screen(this);
    if (hub) request.overlayOn(hub);
    // Set before the request goes out, so that the failure handler and the refusal below have a
    // Swapping phase to turn back into Lifted.
    phase_ = Phase::Swapping;
    // A failure leaves the board lifted, to be dragged again.
    request.onFailed([weak = eng::WeakPtr<MobBoard>(this)] {
        if (MobBoard* b = weak.get()) b->phase_ = Phase::Lifted;
    });
    if (!QVHttp::request(room, std::move(request), [this](QVReply& reply) { return compRequest(reply); }))
        phase_ = Phase::Lifted;
}

// Returns true for the answers dealt with here and false for any other. The phase leaves Swapping
// first, whichever answer came.
bool MobBoard::compRequest(QVReply& reply) {
    EnemyEntry* room = room_.get();
    if (phase_ == Phase::Swapping) phase_ = Phase::Lifted;
    if (!room) return true;
    if (reply.is("SWAP_OK")) {
        room->setActs(reply["act"]);
        swap();
        eng::WeakPtr<EnemyEntry> weakRoom(room);
        // The redraw waits 0.05 + 0.05 = 0.1 s, so the 0.05 s moves started by swap() can end
        // before the boards are replaced.
        room->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kMoveTime + 0.05f), eng::CallFunc::create([weakRoom] {
                 if (EnemyEntry* r = weakRoom.get()) r->setActsCall();
             })}));
        return true;
    }
    if (reply.is("SWAP_NG")) {
        putDown();
        return true;
    }
    return false;
}

// Uses home_ for this board, as its position is wherever the finger left it, but the target's real
// position, as its home_ may not have been set. The tags change hands too, because place() comes
// from the tag: 501 and 503 exchanged turn places 2 and 4 round.
void MobBoard::swap() {
    MobBoard* target = target_.get();
    if (!target) {
        putDown();
        return;
    }
    const eng::Vec2 mine = home_;
    home_ = target->getPosition();
    target->home_ = mine;
    const int tag = getTag();
    setTag(target->getTag());
    target->setTag(tag);
    moving_ = false;
    phase_ = Phase::Idle;
    resetPosition();
    switchMovingMode();
    target->resetPosition();
}
