/*
 * Plays an exploration result on a timeline whose start times are all computed while the layer is
 * built, then offers the ways out. setDung_v2 drives it: the dungeon part has fixed delays,
 * addItems returns the time at which its items are done, and the experience header, beast panel
 * and buttons are placed after that. The data manager is updated during the build, not as the
 * animations play. Later the buttons lead to goBack or, through the question in goCheck, to
 * goAgain, whose answer arrives in compRequest.
 */
#include "dungeon/DungResult.h"

#include <algorithm>
#include <string>

#include "core/AlertView.h"
#include "core/BeastExpPanel.h"
#include "core/DungWaitArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu_v3.h"
#include "core/TouchOrder.h"
#include "dungeon/DungLayer.h"
#include "dungeon/DungSettings.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr eng::Color3B kButtonColor{161, 66, 87};
constexpr eng::Color3B kBackAloneColor{125, 56, 74};
constexpr eng::Size kButtonFallback{300, 90}; // the buttons' hit size when their picture is missing
// Also the start of the experience header when the reply brings no items, since nothing has to be
// waited for then.
constexpr float kItemsHeaderDelay = 1.85f;    // seconds
constexpr float kFirstItemDelay = 2.1f;
constexpr float kItemStep = 0.1f;

// One picture of the title, with its place, start time and rotation in degrees. The turn ends near
// a full circle, so the rest is the final tilt: 350 leaves it at -10 and 380 at 20.
struct Title {
    const char* frame;
    float x, y, delay, turn;
};
constexpr Title kTitles[] = {{"dun.102.png", -190, 360, 0.65f, 350},
                             {"dun.103.png", -50, 380, 0.8f, 355},
                             {"dun.104.png", 90, 380, 0.95f, 365},
                             {"dun.105.png", 210, 360, 1.1f, 380}};

eng::Ptr<eng::FiniteTimeAction> delay(float seconds) {
    return eng::DelayTime::create(seconds);
}
eng::Ptr<eng::FiniteTimeAction> backOut(eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, std::move(a));
}
// The callback keeps just the pointer, so the name must outlive the action; string literals do.
eng::Ptr<eng::FiniteTimeAction> sound(const char* name) {
    return eng::CallFunc::create([name] { QVSM::playEffect(name); });
}

} // namespace

eng::Ptr<DungResult> DungResult::create() {
    return eng::initialized(new DungResult());
}

void DungResult::onEnter() {
    eng::Layer::onEnter();
    registerTouch(TouchOrder::kSheet, true);
    QVDM::sharedDM()->lvupSound = false;
    const eng::Size size = eng::director().getVisibleSize();
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0}, size.width, size.height)) {
        addChild(dim.get(), 1);
        dim->runAction(eng::FadeTo::create(0.5f, 224));
    }
    // The hub is found as the direct parent, so the layer must be added straight to it. Under
    // another parent hub_ stays empty: goBack then merely closes the layer and goCheck does
    // nothing. setDung_v2 does not use hub_, so it does not depend on this having run.
    hub_ = dynamic_cast<MainScene*>(getParent());
}

void DungResult::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// A missing picture skips the header without disturbing the timeline, because later start times do
// not depend on it.
void DungResult::setHeader(const char* picture, eng::Vec2 point, float after) {
    eng::Ptr<eng::Sprite> header = eng::Sprite::create(picture);
    if (!header) return;
    header->setPosition(point);
    header->setOpacity(0);
    header->runAction(eng::Sequence::create({delay(after), eng::FadeIn::create(0.2f)}));
    addChild(header.get(), 15);
}

void DungResult::setDung_v2(const eng::JsonValue& reply) {
    const eng::JsonValue dun = reply["dun"];
    // A filled layer ignores further calls. Otherwise the items would be applied twice and the
    // sprites and buttons added again.
    if (!dun.isObject() || dung_) return;
    dung_ = QVDung::create(dun);
    const QVDung& d = *dung_;
    const eng::Vec2 top = QV::cpT(-190, 220);

    if (eng::Ptr<eng::Sprite> rays = eng::Sprite::createWithSpriteFrameName("dun.106.png")) {
        rays->setPosition(top);
        rays->setScale(0);
        rays->runAction(eng::Sequence::create({delay(0.4f), backOut(eng::ScaleTo::create(0.3f, 0.8f))}));
        // Run beside the scaling instead of inside its sequence, because an endless action has no
        // end for a sequence to wait for. One turn takes 20 s.
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(20, 360)));
        addChild(rays.get(), 10);
    }
    if (eng::Ptr<eng::Sprite> picture = d.createPicture()) {
        picture->setPosition(top);
        picture->setScale(0);
        picture->runAction(eng::Sequence::create({delay(0.4f), backOut(eng::ScaleTo::create(0.3f, 1))}));
        addChild(picture.get(), 11);
    }
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::create("dun/010.png")) {
        // The anchor on the left edge makes the plate unroll to the right as its x scale grows
        // from 0 to 1, starting 0.15 s after the picture.
        plate->setAnchorPoint({0, 0.5f});
        plate->setPosition(QV::cpT(-110, 220));
        plate->setScaleX(0);
        plate->runAction(eng::Sequence::create({delay(0.55f), backOut(eng::ScaleTo::create(0.3f, 1, 1))}));
        const eng::Size s = plate->getContentSize();
        if (eng::Ptr<eng::LabelTTF> name =
                QV::MakeLabel(d.n, 32, {s.width / 2, s.height / 2}, d.nameColor(), 1))
            plate->addChild(name.get());
        addChild(plate.get(), 9);
    }
    for (const Title& t : kTitles) {
        eng::Ptr<eng::Sprite> title = eng::Sprite::createWithSpriteFrameName(t.frame);
        if (!title) continue;
        title->setPosition(QV::cpT(t.x, t.y));
        title->setOpacity(0);
        title->setScale(3);
        // Each title drops from triple size to 0.4 in 0.3 s, then settles at 0.7 in another 0.2 s.
        // The last one starts at 1.1 s and is done at 1.6 s, ahead of the items header at 1.85 s.
        title->runAction(eng::Sequence::create(
            {delay(t.delay), sound("mozi.caf"),
             eng::Spawn::create({eng::FadeIn::create(0.3f), eng::RotateBy::create(0.3f, t.turn),
                                 eng::ScaleTo::create(0.3f, 0.4f)}),
             eng::EaseAction::create(eng::EaseKind::BounceIn, eng::ScaleTo::create(0.2f, 0.7f))}));
        addChild(title.get(), 50);
    }

    // Running start time in seconds for what follows. Four items move it to 2.1 + 0.4 + 0.25 =
    // 2.75, and without items it stays at 1.85.
    float a = kItemsHeaderDelay;
    const eng::JsonValue get = reply["get"];
    if (get.isArray() && get.size() >= 1) {
        setHeader("res/001.png", QV::cp(0, 205), kItemsHeaderDelay);
        a = addItems(get);
    }
    setHeader("res/002.png", QV::cp(0, -130), a);
    a += 0.25f;
    addBeastPanel(reply["mob"], a);
    // Must follow addBeastPanel, which reads the old level and experience from the party record
    // that this call overwrites.
    QVDM::sharedDM()->setMob(reply["mob"]);

    // Leaves time for the panel to play. Without items a is 2.1 here, so the panel appears at 2.2
    // s and the buttons at 4.85 s.
    buttonsDelay_ = a + 2.75f;
    const bool outsideTutorial = QVDM::sharedDM()->myTrial == 0;
    // In the tutorial this is the sole button, so it takes its x from the screen's centre and
    // keeps the usual height.
    addButton("戻る",
              outsideTutorial ? QV::cpB(-140, -400) : eng::Vec2(QV::cpB(0, 0).x, QV::cpB(-140, -400).y),
              &DungResult::goBack, kBackTag, buttonsDelay_);
    if (outsideTutorial) {
        addButton("再探索", QV::cpB(140, -400), &DungResult::goCheck, kAgainTag, buttonsDelay_);
        // Replaces the colour that addButton has just set. The cast also covers a button that
        // could not be created.
        if (auto* back = dynamic_cast<SpriteMenu_v3*>(getChildByTag(kBackTag)))
            back->setBaseColor(kBackAloneColor);
    }
}

float DungResult::addItems(const eng::JsonValue& get) {
    // The elements that name both a kind and an id are shown and applied; the rest are skipped.
    std::vector<eng::JsonValue> shown;
    for (size_t k = 0; k < get.size(); ++k) {
        const eng::JsonValue e = get[k];
        if (e.getInt("t", -1) != -1 && e.getInt("i", -1) != -1) shown.push_back(e);
    }
    // Measured once before the loop, because the row layout and the icon positions need the size.
    // If the picture is missing the size is zero and the steps shrink to 30.
    eng::Ptr<eng::Sprite> probe = eng::Sprite::create("itm/002.png");
    const eng::Size frame = probe ? probe->getContentSize() : eng::Size{};
    const float stepX = frame.width + 30, stepY = frame.height + 30;
    const int n = static_cast<int>(shown.size());
    for (int j = 0; j < n; ++j) {
        const eng::JsonValue& e = shown[static_cast<size_t>(j)];
        const int t = e.getInt("t", -1), id = e.getInt("i", -1);
        if (eng::Ptr<eng::Sprite> box = eng::Sprite::create("itm/002.png")) {
            // Centres each row by the number of boxes it really holds. With 5 items the rows hold
            // 3 and 2; for a box 100 wide the step is 130, so the shifts are 130 and 65 and the
            // boxes sit at -130, 0, 130 and then at -65, 65.
            const int inRow = std::min(3, n - (j / 3) * 3);
            const int rowWidth = static_cast<int>(stepX * static_cast<float>(inRow - 1));
            const int shift = rowWidth / 2;
            eng::Vec2 at =
                QV::cpB(stepX * static_cast<float>(j % 3), 195 - stepY * static_cast<float>(j / 3));
            at.x -= static_cast<float>(shift);
            box->setPosition(at);
            box->setScale(0);
            // The items pop up one after another, 0.1 s apart: the third, with j = 2, starts at
            // 2.3 s and is at its final size 0.15 s later.
            box->runAction(eng::Sequence::create({delay(kFirstItemDelay + kItemStep * static_cast<float>(j)),
                                                  sound("SE022.caf"), eng::ScaleTo::create(0.1f, 1.15f),
                                                  eng::ScaleTo::create(0.05f, 1)}));
            if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(t, id)) {
                icon->setPosition(frame.width / 2, frame.height / 2);
                box->addChild(icon.get(), 5);
                if (eng::Ptr<eng::Sprite> badge =
                        eng::Sprite::create("res/010." + std::to_string(t) + ".png")) {
                    badge->setPosition(10, 100);
                    box->addChild(badge.get(), 10);
                }
            }
            addChild(box.get(), 100);
        }
        // Outside the picture test, so an item is counted even when its box could not be drawn.
        QVDM::sharedDM()->setItemCount(e);
    }
    shownItems_ = n;
    // Falls 0.2 s after the last pop has ended: with three items that one finishes at 2.45 s and
    // the result is 2.65. If no element was usable the result is 2.35.
    return kFirstItemDelay + kItemStep * static_cast<float>(n) + 0.25f;
}

// Needs dung_ to be set, because the gained experience comes from it. The new state comes from the
// reply and the old one from the party record with the same slot, so the bar can run from one to
// the other. The delay is stored first and is therefore valid even when the panel is left out.
void DungResult::addBeastPanel(const eng::JsonValue& mob, float a) {
    panelDelay_ = a + 0.1f;
    eng::Ptr<QVMob> after = QVMob::make(mob);
    eng::Ptr<QVMob> before = after ? QVDM::sharedDM()->getMobWithPrio(after->x) : nullptr;
    eng::Ptr<eng::Sprite> panel = eng::Sprite::createWithSpriteFrameName("emy.026.png");
    if (!after || !before || !panel) return;
    // The party record changes in place when "mob" is applied: keep what the bar starts from.
    const int oldLevel = before->l, oldRebirth = before->r, oldXp = before->xp;
    const eng::Size s = panel->getContentSize();
    const float x = s.width / 2 - 1;
    panel->setPosition(QV::cpB(0, -230));
    // Hidden until its delay has passed, because the turn that reveals it does not start before
    // then.
    panel->setVisible(false);
    panel->runAction(eng::Sequence::create(
        {delay(panelDelay_), eng::Show::create(), eng::OrbitTurn::create(0.1f, -90, 90)}));
    addChild(panel.get(), 100, kPanelTag);

    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(after->i)) {
        icon->setPosition(x, 126);
        panel->addChild(icon.get(), 5);
    }
    BeastExpPanel::Parts parts = BeastExpPanel::fill(panel.get(), {.level = oldLevel,
                                                                   .rebirth = oldRebirth,
                                                                   .xp = oldXp,
                                                                   .fromLevel = oldLevel,
                                                                   .toLevel = after->l,
                                                                   .gained = dung_->e,
                                                                   .gainFontSize = 28,
                                                                   .delay = a});
    experience_ = std::move(parts.gain);
    level_ = std::move(parts.level);
    bar_ = std::move(parts.bar);
}

void DungResult::addButton(const char* text, eng::Vec2 at, void (DungResult::*go)(eng::Node*), int tag,
                           float after) {
    // The fallback size keeps the button usable when its picture cannot be loaded.
    eng::Ptr<SpriteMenu_v3> button = SpriteMenu_v3::createOrBlank("sys/300.png", kButtonFallback, this, go);
    if (!button) return;
    const eng::Size s = button->getContentSize();
    if (eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(text, 32, {s.width / 2, s.height / 2}, eng::colors::kWhite, 1))
        button->addChild(label.get());
    button->setBaseColor(kButtonColor);
    // Lets the label fade together with the button instead of standing there alone before it
    // appears.
    button->setCascadeOpacityEnabled(true);
    // Stays off until the fade has finished, so a tap on the still invisible button cannot end the
    // result early.
    button->setEnable(false);
    button->setTouchPriority(kButtonPriority);
    button->setOpacity(0);
    button->setPosition(at);
    // The button owns its action and the action owns the callback; a strong pointer in it would
    // close a cycle for as long as the action exists.
    eng::WeakPtr<SpriteMenu_v3> weak(button.get());
    button->runAction(
        eng::Sequence::create({delay(after), eng::FadeIn::create(0.1f), eng::CallFunc::create([weak] {
                                   if (SpriteMenu_v3* b = weak.get()) b->setEnable(true);
                               })}));
    addChild(button.get(), 100, tag);
}

void DungResult::goBack(eng::Node*) {
    QVSM::playEffect("SE009.caf");
    // Keeps the layer alive to the end of the method, since the navigation or the removal may drop
    // the last other reference.
    eng::Ptr<DungResult> keep(this);
    // The way out works also while the re-exploration is out: the list asks once the hub is free.
    if (hub_.get())
        Navigator::open(ScreenId::DungLayer, {}, {.direction = -1, .whileBusy = true, .sound = nullptr});
    removeFromParent();
}

void DungResult::goCheck(eng::Node*) {
    MainScene* hub = hub_.get();
    if (!dung_ || !hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // When the reply's dungeon reports hasNonTextEn, the name saved at departure is shown in its
    // place.
    const std::string name =
        dung_->hasNonTextEn() ? DungSettings::name(DungSettings::currentSlot()) : dung_->n;
    AlertView::ask(this, QV::formatCs(kMsgDepart, name), eng::weakCall(this, &DungResult::goAgain));
}

void DungResult::goAgain() {
    MainScene* hub = hub_.get();
    // Needed although the button is missing in the tutorial, because the method is public: with no
    // dungeon, or during the tutorial, it acts as the way back.
    if (!dung_ || QVDM::sharedDM()->myTrial != 0) {
        goBack();
        return;
    }
    if (!hub || hub->isBusy()) return;
    const int slot = DungSettings::currentSlot();
    // The ids are those saved at the slot's last departure, not those of the result; dung_ just
    // decides whether the third field is added.
    std::string fields = "i=" + std::to_string(DungSettings::dungeonId(slot)) +
                         "&pi=" + std::to_string(DungSettings::departureId(slot));
    if (dung_->gd != 0) {
        const QVUser* user = QVDM::sharedDM()->user.get();
        fields += "&g=" + std::to_string(user ? user->gx : 0);
    }
    // Owned by the callback, so the answer is still handled after goBack has removed the layer.
    eng::Ptr<DungResult> self(this);
    QVHttp::request(hub, QVRequest("%s/dung/go", std::move(fields)),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

bool DungResult::compRequest(QVReply& reply) {
    if (reply.is("GO_OK")) {
        QVDM::sharedDM()->setMob(reply["mob"]);
        MainScene* hub = hub_.get();
        // The beast is exploring again: its wait shows as long as the hub runs, also when the
        // player has backed out of this result meanwhile.
        if (!hub) return true;
        eng::Ptr<DungResult> keep(this);
        removeFromParent();
        Navigator::open(ScreenId::DungWait, DungWaitArgs{reply["dun"], reply["dog"]},
                        {.whileBusy = true, .sound = nullptr});
        return true;
    }
    if (reply.is("GO_NG")) {
        // The layer stays until the message calls goBack. The null argument is spelled out because
        // default arguments do not apply through a member pointer.
        AlertView::show(hub_.get(), kMsgEnded, eng::weakCall(this, &DungResult::goBack, nullptr));
        return true;
    }
    return false;
}
