/*
 * Lets the player pick an entry from a list, has the server use it on the beast and plays the
 * change of form. When the entry transition ends, the beast and floor appear and the list is
 * requested; compRequest handles both the list reply and the use reply. A successful use starts a
 * presentation whose pictures and sounds run on separate timelines with a common start, and
 * setFinish then opens the screen to the closing tap. The flags requestOut_, finished_ and ending_
 * keep these stages from overlapping. The normal end, the popup's button and failed requests leave
 * through goFinish, which brings back the hub.
 */
#include "startup/FormChangeLayer.h"

#include <algorithm>

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Transition.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "widgets/BeastPedestal.h"
#include "widgets/ListTable.h"

namespace {

constexpr float kRingScale = 0.8f;
constexpr int kRareColours = 9;
const eng::Size kTableSize{520, 600};
const eng::Size kCellSize{500, 140};
constexpr float kPopupHeight = 600;

using Actions = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

eng::Ptr<eng::FiniteTimeAction> delay(float seconds) {
    return eng::DelayTime::create(seconds);
}

eng::Ptr<eng::Action> sequence(Actions actions) {
    return eng::Sequence::create(std::move(actions));
}

eng::Ptr<eng::Action> turning(float seconds, float degrees) {
    return eng::RepeatForever::create(eng::RotateBy::create(seconds, degrees));
}

// Gives null when the picture can't be loaded, so callers check before they scale or turn it.
eng::Ptr<eng::Sprite> ring(const char* file, eng::Color3B tint) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
    if (s) {
        s->setBlendMode(eng::BlendMode::Additive);
        s->setColor(tint);
    }
    return s;
}

} // namespace

bool FormChangeLayer::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    QVSM::preloadBackgroundMusic(kMusic);
    if (eng::Ptr<eng::Sprite> background = eng::Sprite::create(look_.background)) {
        background->setPosition(QV::cp(0, 0));
        addChild(background.get(), 1);
    }
    return true;
}

void FormChangeLayer::onEnter() {
    eng::Layer::onEnter();
    registerTouch(0, true);
    QVSM::playBackgroundMusic(kMusic, kMusicId);
}

void FormChangeLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // This can run again when the scene comes back to the front; the flag keeps a second beast,
    // floor and list request from being made.
    if (arrived_) return;
    arrived_ = true;
    QVSM::playEffect("SE027.caf");
    addBeastAndFloor();
    at(kListDelay, [this] { getList(); });
}

void FormChangeLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// The wait is an action of this layer, so it ends with the layer and callers may capture a bare
// this. Stopping all of the layer's actions would also drop steps still waiting here, such as the
// call of setFinish.
void FormChangeLayer::at(float seconds, std::function<void()> fn) {
    runAction(sequence({delay(seconds), eng::CallFunc::create(std::move(fn))}));
}

void FormChangeLayer::addBeastAndFloor() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    // Without a beast or its picture this stays null, and the screen works without it;
    // sendBeastAway checks for that.
    beast_ = mob ? QV::spriteMob(mob->i) : nullptr;
    if (beast_) {
        beast_->setPosition(QV::cp(0, -10));
        beast_->setOpacity(0);
        beast_->runAction(eng::FadeIn::create(1.0f));
        // Both jumps have no offset and return to their starting point, so the 9 s loop (7 s
        // dipping by 50, 2 s rising by 10) doesn't drift. It runs beside the fade-in, which
        // happens once.
        beast_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::JumpBy::create(7.0f, {0, 0}, -50, 1), eng::JumpBy::create(2.0f, {0, 0}, 10, 1)})));
        addChild(beast_.get(), 20);
    }
    // Seen from the default eye against this centre, the node lies flat like a floor.
    const BeastPedestal::Look floor{.back = look_.outerRing,
                                    .backY = 40,
                                    .backOpacity = 255,
                                    .front = look_.innerRing,
                                    .additive = true,
                                    .tilt = 0.0000005f};
    floor_ = BeastPedestal::create(floor);
    floor_->setPosition(QV::cp(0, -190));
    addChild(floor_.get(), kFloorDepth);
    // The rings are kept apart from the floor because the presentation moves each with its own
    // easing. The cast gives null when a ring is absent, which is checked there.
    outerRing_ = dynamic_cast<eng::Sprite*>(floor_->getChildByTag(floor.backTag));
    innerRing_ = dynamic_cast<eng::Sprite*>(floor_->getChildByTag(floor.frontTag));
}

// --- list ---

void FormChangeLayer::openPopup() {
    eng::Ptr<PopupView> popup = PopupView::create();
    if (!popup) return;
    popup->delegate = this;
    popup->title = look_.title;
    popup->popupHeight = kPopupHeight;
    addChild(popup.get(), kPopupTag, kPopupTag);
    popup_ = popup.get();
}

void FormChangeLayer::getList() {
    openPopup();
    // Set before the request goes out, so the popup's button is refused from the start.
    requestOut_ = true;
    // The reply handler holds a strong reference, so the layer is still alive for compRequest even
    // if the scene has been left in the meantime.
    eng::Ptr<FormChangeLayer> self(this);
    QVHttp::request(this, request(look_.listPath),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

void FormChangeLayer::showList() {
    PopupView* p = popup();
    if (!p) return;
    // Whatever was shown before goes first; otherwise a second list would be stacked on the old
    // one under the same tag.
    p->removeChildByTag(PopupView::kContentTag);
    if (entryCount() == 0) {
        // The text for an empty list carries the same tag as the table, so removeList clears
        // either one.
        if (auto label = QV::MakeLabel(look_.emptyText, 32, QV::cp(0, 50), {80, 80, 80}, 1))
            p->addChild(label.get(), PopupView::kContentDepth, PopupView::kContentTag);
        return;
    }
    ListTable::Rows rows;
    rows.count = [this] { return entryCount(); };
    rows.cellSize = kCellSize;
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { choose(idx); };
    rows.press = [this](eng::TableViewCell* cell, bool pressed) { pressRow(cell, pressed); };
    // The position is minus half the table's size, x -260 for 520 and y -300 for 600, which
    // centres it on the popup's middle.
    ListTable::show(p, std::move(rows),
                    {.viewSize = kTableSize,
                     .position = QV::cp(-260, -300),
                     .depth = PopupView::kContentDepth,
                     .tag = PopupView::kContentTag,
                     .touchPriority = -130});
}

void FormChangeLayer::removeList() {
    if (PopupView* p = popup()) p->removeChildByTag(PopupView::kContentTag);
}

void FormChangeLayer::buildRow(eng::TableViewCell* cell, int idx) {
    if (idx < 0 || idx >= entryCount()) return;
    // The frame's x 260 is half the table's width of 520, and its y 70 is half the cell's height
    // of 140.
    ListCell::addFrame(cell, look_.cellFrame, {260, 70});
    fillCell(cell, idx);
}

void FormChangeLayer::pressRow(eng::TableViewCell* cell, bool pressed) {
    ListCell::highlight(cell, look_.cellFrame, pressed);
    pressCell(cell, pressed);
}

void FormChangeLayer::choose(int idx) {
    // A tap is refused while a request is out, because its reply may change the entries, and after
    // the presentation, when the use is already done.
    if (requestOut_ || finished_ || idx < 0 || idx >= entryCount()) return;
    QVSM::playEffect("SE009.caf");
    // Kept as an index until the presentation has ended: sendUse and goStart both read the entry
    // through it.
    chosen_ = idx;
    confirm();
}

// --- use ---

void FormChangeLayer::sendUse() {
    // Checked again here because confirm lies between the tap and this call. The requestOut_ test
    // keeps a second confirmation from using another item.
    if (chosen_ < 0 || chosen_ >= entryCount() || requestOut_) return;
    requestOut_ = true;
    eng::Ptr<FormChangeLayer> self(this);
    QVHttp::request(this, request(look_.usePath, "i=" + QV::toS(entryItem(chosen_))),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

// No body returns to the title; an unreadable reply closes the screen.
QVRequest FormChangeLayer::request(std::string path, std::string fields) {
    eng::WeakPtr<FormChangeLayer> weak(this);
    QVRequest out(std::move(path), std::move(fields));
    out.withoutHubBusy()
        .onNoBody(QVRequest::Failure::ToTitle)
        .onUnreadable(QVRequest::Failure::Close)
        .closeWith(eng::weakCall(this, &FormChangeLayer::goFinish))
        .onFailed([weak] {
            // A failed request doesn't reach compRequest, which normally clears the flag; left
            // set, it would block the rows and the button for good.
            if (FormChangeLayer* s = weak.get()) s->requestOut_ = false;
        });
    return out;
}

bool FormChangeLayer::compRequest(QVReply& reply) {
    // Cleared before the reply is looked at, so each path below leaves the screen usable.
    requestOut_ = false;
    auto finish = eng::weakCall(this, &FormChangeLayer::goFinish);
    QVDM* dm = QVDM::sharedDM();
    // Both requests end here, and the code in the reply, not the request that was sent, tells them
    // apart.
    if (reply.is(look_.listCode)) {
        fillList(reply["lst"]);
        showList();
        return true;
    }
    // A code that is neither the list's nor the use's is reported as a mismatch, and the screen
    // closes after the message.
    if (!reply.is(look_.useCode)) {
        QVHttp::error(this, QVHttp::kMsgMismatch, finish);
        return true;
    }
    // The tutorial moves on only here, after the server has confirmed the use.
    if (dm->myTrial == kTutorialUseStep) dm->setMyTrial(kTutorialDoneStep);
    // The beast's data must be replaced before goStart, which reads the new form from it. The
    // sprite in beast_ still shows the old form and is the one that flies off.
    if (eng::Ptr<QVMob> mob = dm->setMob(reply["mob"])) {
        const eng::JsonValue form = reply["mpr"];
        if (form.isObject()) mob->setForm(form);
    }
    dm->setItemCounts(reply["item"]);
    removeList();
    if (PopupView* p = popup()) p->onClose();
    // The start waits so that the list and popup are out of the way first. The entries stay as
    // they are, since goStart still needs the chosen one.
    at(kStartDelay, [this] { goStart(); });
    return true;
}

bool FormChangeLayer::tapPopupButton() {
    // Leaving now would let the reply spend the item on a scene that no longer shows it.
    if (requestOut_ || QVDM::sharedDM()->myTrial == kTutorialUseStep) return false;
    removeList();
    at(0.3f, [this] { goFinish(); });
    return true;
}

// --- presentation ---

namespace {

// One step of a picture's part in the presentation, on its timeline from the presentation's start.
struct Beat {
    // Each kind becomes one action in actionOf; Remove is the one without a duration or easing.
    enum Kind : uint8_t {
        Wait,
        FadeIn,
        FadeOut,
        FadeTo,
        MoveBy,
        MoveTo,
        Scale,
        ScaleXY,
        RotateBy,
        Blacken,
        Remove
    };
    Kind kind;
    float seconds = 0;
    // MoveBy: the offset; MoveTo: the QV::cp point; Scale(XY), FadeTo, RotateBy: in x (and y).
    eng::Vec2 v = {};
    eng::EaseKind ease = eng::EaseKind::Linear; // Linear: not eased
    bool with = false;                          // runs together with the step before it
};

constexpr Beat hold(float s) {
    return {Beat::Wait, s};
}
constexpr Beat fadeIn(float s) {
    return {Beat::FadeIn, s};
}
constexpr Beat fadeOut(float s) {
    return {Beat::FadeOut, s};
}
constexpr Beat fadeTo(float s, float opacity) {
    return {Beat::FadeTo, s, {opacity, 0}};
}
constexpr Beat moveBy(float s, float x, float y) {
    return {Beat::MoveBy, s, {x, y}};
}
constexpr Beat moveTo(float s, float x, float y) {
    return {Beat::MoveTo, s, {x, y}};
}
constexpr Beat scale(float s, float to) {
    return {Beat::Scale, s, {to, 0}};
}
constexpr Beat scaleXY(float s, float x, float y) {
    return {Beat::ScaleXY, s, {x, y}};
}
constexpr Beat rotateBy(float s, float degrees) {
    return {Beat::RotateBy, s, {degrees, 0}};
}
constexpr Beat blacken(float s) {
    return {Beat::Blacken, s};
}
constexpr Beat removed() {
    return {Beat::Remove};
}
// Marks a beat to start with the one before it; the next unmarked beat waits for the longest of
// the group. Marking and easing set different fields, so with and eased can be nested either way
// round.
constexpr Beat with(Beat b) {
    b.with = true;
    return b;
}
constexpr Beat eased(eng::EaseKind kind, Beat b) {
    b.ease = kind;
    return b;
}
using eng::EaseKind;

// The sounds, from the presentation's start.
constexpr struct {
    float at;
    const char* file;
} kSounds[] = {
    {0, "SE042.caf"}, {2.0f, "SE028.caf"}, {2.9f, "SE029.caf"}, {4.3f, "SE030.caf"}, {5.3f, "SE031.caf"}};

// The floating beast leaves, comes in again from the left and turns black in the window.
constexpr Beat kBeast[] = {
    moveBy(0.2f, 0, 100), with(fadeOut(0.2f)),
    hold(0.5f),           moveTo(0.1f, -320, 80),
    fadeIn(0.3f),         with(moveBy(0.3f, 150, 0)),
    hold(0.7f),           eased(EaseKind::BackIn, moveBy(0.2f, 170, 0)),
    with(blacken(0.2f)),  hold(0.9f),
    fadeOut(0.1f),
};
// The floor's rings shrink away and come back when the new form arrives.
constexpr Beat kRingsAway[] = {scale(0.1f, 0)};
// The rings grow back from 4.7 to 5.0 s, while the silhouette is settling on the floor.
constexpr Beat kOuterRingBack[] = {hold(4.7f), eased(EaseKind::BounceOut, scale(0.3f, 1))};
constexpr Beat kInnerRingBack[] = {hold(4.7f), eased(EaseKind::BackOut, scale(0.3f, 1))};
// The black screen, and its window opening, closing to a slit, flickering and opening wide.
constexpr Beat kBlack[] = {hold(0.3f), fadeIn(0.3f)};
// Opens by 0.9 s, shuts from 2.9 to 3.1 s, flickers as a tall slit until 4.4 s and opens wide from
// 5.3 to 5.8 s. The starts at 2.9 and 5.3 s match entries in kSounds, so a changed hold here needs
// the same change there.
constexpr Beat kWindow[] = {hold(0.6f),
                            eased(EaseKind::BackInOut, scaleXY(0.3f, 1.8f, 1.8f)),
                            hold(2.0f),
                            eased(EaseKind::BackIn, scaleXY(0.2f, 1.8f, 0)),
                            eased(EaseKind::BounceInOut, scaleXY(0.4f, 0, 7)),
                            eased(EaseKind::BounceInOut, scaleXY(0.5f, 0.4f, 7)),
                            eased(EaseKind::BackIn, scaleXY(0.4f, 0, 7)),
                            hold(0.9f),
                            eased(EaseKind::BackIn, scaleXY(0.5f, 1, 7))};
// The white flashes behind the black screen.
constexpr Beat kWhite[] = {hold(2.0f),    fadeIn(0.1f), fadeOut(0.2f), hold(0.25f),
                           fadeIn(0.35f), hold(2.4f),   fadeOut(0.2f), removed()};
// The item and its ring come from the right, the beast's ring from the left, and they rush in.
constexpr Beat kItem[] = {hold(0.8f),
                          fadeIn(0.3f),
                          with(moveBy(0.3f, -150, 0)),
                          hold(0.7f),
                          eased(EaseKind::BackIn, moveBy(0.2f, -170, 0)),
                          with(fadeOut(0.2f)),
                          removed()};
// Both moves together cover 320 points, so the ring reaches the centre at 0.8 + 0.3 + 0.7 + 0.2 =
// 2.0 s, together with the item and with the first flash. After 0.7 s it doubles in size, spins
// and is gone at 2.9 s.
constexpr Beat kItemRing[] = {hold(0.8f),
                              fadeIn(0.3f),
                              with(moveBy(0.3f, -150, 0)),
                              hold(0.7f),
                              eased(EaseKind::BackIn, moveBy(0.2f, -170, 0)),
                              hold(0.7f),
                              scale(0.2f, 2),
                              with(rotateBy(0.2f, 180)),
                              with(fadeOut(0.2f)),
                              removed()};
// Mirrors the item's path from the other side: -320 + 150 + 170 = 0. It fades from 2.9 to 3.0 s,
// exactly when the beast does.
constexpr Beat kBeastRing[] = {hold(0.8f),
                               fadeIn(0.3f),
                               with(moveBy(0.3f, 150, 0)),
                               hold(0.7f),
                               eased(EaseKind::BackIn, moveBy(0.2f, 170, 0)),
                               hold(0.9f),
                               fadeOut(0.1f),
                               removed()};
// The silhouette of the new form comes down from above; the new form and its glow appear.
constexpr Beat kSilhouette[] = {hold(3.9f),
                                scaleXY(0.4f, 1, 1),
                                with(fadeIn(0.4f)),
                                with(moveBy(0.4f, 0, -50)),
                                eased(EaseKind::BackOut, moveTo(0.6f, 0, -20)),
                                hold(0.9f),
                                fadeOut(0.2f),
                                removed()};
// Fades in from 5.7 to 6.0 s and overlaps the silhouette, which fades out from 5.8 to 6.0 s, so
// the place is never empty between the two.
constexpr Beat kNewForm[] = {hold(5.7f), fadeIn(0.3f)};
constexpr Beat kGlow[] = {hold(5.7f), fadeTo(0.2f, 170)};

eng::Ptr<eng::FiniteTimeAction> actionOf(const Beat& b) {
    eng::Ptr<eng::ActionInterval> step;
    switch (b.kind) {
    case Beat::Wait:
        step = eng::DelayTime::create(b.seconds);
        break;
    case Beat::FadeIn:
        step = eng::FadeIn::create(b.seconds);
        break;
    case Beat::FadeOut:
        step = eng::FadeOut::create(b.seconds);
        break;
    case Beat::FadeTo:
        // The opacity travels in a float, so the beat has to give a value from 0 to 255.
        step = eng::FadeTo::create(b.seconds, static_cast<uint8_t>(b.v.x));
        break;
    case Beat::MoveBy:
        step = eng::MoveBy::create(b.seconds, b.v);
        break;
    case Beat::MoveTo:
        // A target is given relative to QV::cp and has to be converted; the offset of MoveBy is
        // used as it is.
        step = eng::MoveTo::create(b.seconds, QV::cp(b.v.x, b.v.y));
        break;
    case Beat::Scale:
        step = eng::ScaleTo::create(b.seconds, b.v.x);
        break;
    case Beat::ScaleXY:
        step = eng::ScaleTo::create(b.seconds, b.v.x, b.v.y);
        break;
    case Beat::RotateBy:
        step = eng::RotateBy::create(b.seconds, b.v.x);
        break;
    case Beat::Blacken:
        step = eng::TintTo::create(b.seconds, eng::colors::kBlack);
        break;
    case Beat::Remove:
        // Returned at once, since removal takes no time and there is nothing to ease.
        return eng::RemoveSelf::create();
    }
    if (b.ease == EaseKind::Linear) return step;
    return eng::EaseAction::create(b.ease, std::move(step));
}

// The beats as one action, `last` after them; the steps joined by `with` run as one spawn.
template <size_t N>
eng::Ptr<eng::Action> timeline(const Beat (&beats)[N], eng::Ptr<eng::FiniteTimeAction> last = {}) {
    // The list together gathers the current group, and an unmarked beat closes it into steps.
    // kItem's seven beats become five steps: a wait, fade with move, a wait, move with fade, and
    // the removal.
    Actions steps, together;
    auto close = [&] {
        if (together.size() == 1)
            steps.push_back(together[0]);
        else if (!together.empty())
            steps.push_back(eng::Spawn::create(std::move(together)));
        // After the move the vector's content is unspecified, so it is emptied explicitly before
        // the next group.
        together.clear();
    };
    for (const Beat& b : beats) {
        // For the first beat this closes an empty group, which adds nothing.
        if (!b.with) close();
        together.push_back(actionOf(b));
    }
    // The last group has no following beat to close it, so without this call the timeline would
    // lose its end.
    close();
    if (last) steps.push_back(std::move(last));
    // A single step, as in kRingsAway, needs no sequence around it.
    if (steps.size() == 1) return steps[0];
    return sequence(std::move(steps));
}

} // namespace

// All parts are started in the same call because their beats count from one common zero. Delaying
// one of them would break its match with the sounds and with the other pictures.
void FormChangeLayer::goStart() {
    const int item = chosen_ >= 0 && chosen_ < entryCount() ? entryItem(chosen_) : 0;
    startSounds();
    sendBeastAway();
    addWindow();
    addFlashes();
    addRushIn(item);
    if (const QVMob* mob = QVDM::sharedDM()->mob.get()) addNewForm(*mob);
}

void FormChangeLayer::startSounds() {
    for (const auto& sound : kSounds) {
        const char* file = sound.file;
        if (sound.at == 0)
            QVSM::playEffect(file);
        else
            at(sound.at, [file] { QVSM::playEffect(file); });
    }
    // Must not come before the longest timelines are over, as it opens the screen to the closing
    // tap.
    at(kPresentation, [this] { setFinish(); });
}

void FormChangeLayer::sendBeastAway() {
    if (beast_) {
        // The endless floating also writes the position and would fight the beats. Since the beast
        // later jumps to the fixed point (-320, 80), it doesn't matter where the floating was cut
        // off.
        beast_->stopAllActions();
        beast_->runAction(timeline(kBeast));
    }
    if (floor_) {
        // Lifts the floor above the black screen at depth 80, so the returning rings show in front
        // of it, yet keeps it behind the new form at 110.
        reorderChild(floor_.get(), 90);
        for (eng::Sprite* r : {outerRing_.get(), innerRing_.get()})
            if (r) r->runAction(timeline(kRingsAway));
        // Runs beside the shrinking started above. The two don't clash: shrinking ends at 0.1 s,
        // and this one waits until 4.7 s.
        if (outerRing_) outerRing_->runAction(timeline(kOuterRingBack));
        if (innerRing_) innerRing_->runAction(timeline(kInnerRingBack));
    }
}

void FormChangeLayer::addWindow() {
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create("sys/004.png");
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create(stencil.get());
    // Inverted, the black is drawn everywhere except where the stencil is, so scaling the stencil
    // opens and closes a hole in it.
    window->setInverted(true);
    window->setAlphaThreshold(0);
    eng::Ptr<eng::LayerColor> black = eng::LayerColor::create({0, 0, 0, 255});
    black->setOpacity(0);
    black->runAction(timeline(kBlack));
    window->addChild(black.get(), 0);
    addChild(window.get(), 80);
    if (stencil) {
        // The window holds the stencil and the stencil holds this action, so a strong pointer
        // would keep all three alive. The callback runs at 5.8 s, when the hole has opened wide,
        // and takes the black away with the window.
        eng::WeakPtr<eng::ClippingNode> weakWindow(window.get());
        stencil->setPosition(QV::cp(0, 80));
        // With no height the stencil cuts no hole, so the window starts shut.
        stencil->setScale(1, 0);
        stencil->runAction(timeline(kWindow, eng::CallFunc::create([weakWindow] {
                                        if (eng::ClippingNode* w = weakWindow.get()) w->removeFromParent();
                                    })));
    }
}

void FormChangeLayer::addFlashes() {
    eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 255});
    white->setOpacity(0);
    white->runAction(timeline(kWhite));
    // Depth 50 lies over the beast at 20 and the item at 40 but under the black at 80, so the
    // flashes hide the old pictures and show through the window.
    addChild(white.get(), 50);
}

void FormChangeLayer::addRushIn(int item) {
    // Places a picture at its starting side, invisible, and hands it its timeline. A missing
    // picture is skipped, and the rest of the presentation keeps its timing.
    auto enter = [this](eng::Ptr<eng::Node> node, float fromX, int depth, eng::Ptr<eng::Action> motion) {
        if (!node) return;
        node->setPosition(QV::cp(fromX, 80));
        node->setOpacity(0);
        node->runAction(std::move(motion));
        addChild(node.get(), depth);
    };
    enter(QV::spriteItem(3, item), 320, 40, timeline(kItem));
    eng::Ptr<eng::Sprite> right = ring("sys/020.png", look_.outerRing);
    if (right) {
        right->setScale(kRingScale);
        // A separate endless turn, one round in 17 s, that runs beside the timeline and ends when
        // the timeline removes the ring. The other ring turns the opposite way.
        right->runAction(turning(17, 360));
    }
    enter(right, 320, 30, timeline(kItemRing));
    eng::Ptr<eng::Sprite> left = ring("sys/021.png", look_.innerRing);
    if (left) {
        left->setScale(kRingScale);
        left->runAction(turning(17, -360));
    }
    enter(left, -320, 10, timeline(kBeastRing));
}

void FormChangeLayer::addNewForm(const QVMob& mob) {
    if (eng::Ptr<eng::Sprite> shape = QV::spriteMob(mob.i)) {
        const eng::Size size = shape->getContentSize();
        // The beast's picture serves as the stencil and a plain coloured rectangle is drawn
        // through it, which gives the outline in one colour.
        eng::Ptr<eng::ClippingNode> silhouette = eng::ClippingNode::create(shape.get());
        silhouette->setAlphaThreshold(0.05f);
        // The node draws nothing itself, so the fades have to be passed down to the coloured
        // rectangle to be seen.
        silhouette->setCascadeOpacityEnabled(true);
        eng::Ptr<eng::LayerColor> fill = eng::LayerColor::create(
            {look_.silhouette.r, look_.silhouette.g, look_.silhouette.b, 255}, size.width, size.height);
        // The rectangle is placed from its corner and the picture from its middle. For a 400 by
        // 300 picture the offset is (-200, -150), which makes the two cover each other.
        fill->setPosition(-size.width / 2, -size.height / 2);
        silhouette->addChild(fill.get(), 0);
        // Starts at y 350, sinks by 50 to 300 while it widens from zero, and then drops to -20,
        // where the new form is waiting.
        silhouette->setPosition(QV::cp(0, 350));
        silhouette->setScale(0, 1);
        silhouette->setOpacity(0);
        silhouette->runAction(timeline(kSilhouette));
        addChild(silhouette.get(), 90);
    }
    if (eng::Ptr<eng::Sprite> shown = QV::spriteMob(mob.i)) {
        shown->setPosition(QV::cp(0, -20));
        shown->setOpacity(0);
        shown->runAction(timeline(kNewForm));
        addChild(shown.get(), 110);
    }
    if (mob.r < 1) return;
    if (eng::Ptr<eng::Sprite> glow = QV::spriteMob(mob.i)) {
        glow->setPosition(QV::cp(0, -20));
        glow->setBlendMode(eng::BlendMode::Additive);
        // Ranks above 9 share the last colour; a rank of 12 is drawn with colour 9.
        glow->setColor(QV::getRareColor(std::min(mob.r, kRareColours)));
        glow->setOpacity(0);
        // A plain pointer is enough, as the callback belongs to the glow's own action and runs
        // only while the glow exists. A strong one would make the glow keep itself alive.
        eng::Sprite* g = glow.get();
        // The pulse is started as a new action when the fade ends at 5.9 s, because an endless
        // repeat can't finish as a step of the timeline. One pulse takes 1.8 s.
        glow->runAction(timeline(kGlow, eng::CallFunc::create([g] {
                                     g->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                         {eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.8f, 1.15f)),
                                          eased(eng::EaseKind::BackOut, eng::ScaleTo::create(1.0f, 1))})));
                                 })));
        // Directly behind the new form, so the glow shows as a rim when it swells to 1.15.
        addChild(glow.get(), 109);
    }
}

void FormChangeLayer::setFinish() {
    finished_ = true;
    // With no entry chosen, sendUse turns back at its first check, so a late confirmation can't
    // use a second item.
    chosen_ = -1;
    showClosingPictures();
}

bool FormChangeLayer::onTouchBegan(eng::Touch& touch) {
    // The tag test keeps further taps from stacking dialogs, and ending_ keeps one from opening
    // while the screen is on its way out. The area runs from -320 to 320 across and from -350 to
    // 650 upwards, relative to QV::cp.
    if (finished_ && !ending_ && !getChildByTag(kCongratulationTag) &&
        QV::MakeRect(QV::cp(-320, -350), 640, 1000).contains(touch.getLocation()))
        congratulate();
    return true;
}

void FormChangeLayer::addCongratulation(const std::string& message) {
    // The tag is how onTouchBegan notices an open dialog and how goFinish removes it.
    if (eng::Ptr<AlertView> alert =
            AlertView::show(this, message, eng::weakCall(this, &FormChangeLayer::goFinish)))
        alert->setTag(kCongratulationTag);
}

// --- the way back ---

void FormChangeLayer::goFinish() {
    // Several paths can arrive here, such as the dialog's OK, the popup's button and a failed
    // request. Only the first may go on, or the scene would be replaced twice.
    if (ending_) return;
    ending_ = true;
    if (floor_) {
        floor_->removeFromParent();
        floor_.reset();
    }
    removeChildByTag(kCongratulationTag);
    at(0.1f, [this] { goEnd(); });
}

void FormChangeLayer::goEnd() {
    // The music ends before the cross-fade begins, so it doesn't run on into the hub's entry.
    QVSM::stopBackgroundMusic();
    eng::Ptr<eng::Scene> hub = MainScene::scene();
    if (hub) eng::director().replaceScene(eng::TransitionCrossFade::create(kEndFadeSeconds, hub));
}
