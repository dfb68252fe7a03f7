/*
 * Shows one dungeon as an animated sheet and carries a departure from the button press to the
 * server's answer. The hub and the dungeon are handed over in create, and the content is built
 * once, on the first enter. The departure button leads to the question in setCheck, then to setGo,
 * which posts, and on to compRequest, which opens the wait screen or reports that the dungeon has
 * ended. The hub is held weakly and can go away between these steps, so they fetch it again and
 * test it.
 */
#include "dungeon/DungDetail.h"

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/DungWaitArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "dungeon/DungLayer.h"
#include "dungeon/DungSettings.h"
#include "dungeon/DungWait.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};

// A picture is named either by sprite frame or by image file, and the flag picks the loader that
// can resolve it. The result can be null, so the caller tests it.
eng::Ptr<eng::Sprite> pictureOf(const QVDung::Picture& p) {
    return p.isFrame ? eng::Sprite::createWithSpriteFrameName(p.name) : eng::Sprite::create(p.name);
}

} // namespace

eng::Ptr<DungDetail> DungDetail::create(MainScene* hub, QVDung* dung) {
    eng::Ptr<DungDetail> detail(new DungDetail());
    if (!detail->init()) return nullptr;
    // Set after init, so init must not rely on them. With a null dungeon the sheet still opens,
    // but holds just the veil and the back button.
    detail->hub_ = hub;
    detail->dung_ = dung;
    return detail;
}

void DungDetail::onEnter() {
    eng::Layer::onEnter();
    // The guard avoids a second registration when onFirstEnter has already made one. On later
    // entries this line restores what onExit dropped.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void DungDetail::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void DungDetail::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    const eng::Size size = eng::director().getVisibleSize();
    if (eng::Ptr<eng::LayerColor> veil =
            eng::LayerColor::create({255, 255, 255, 190}, size.width, size.height))
        addChild(veil.get(), 0);
    if (eng::Ptr<SpriteMenuAtlas> back =
            BackButton::create(this, &DungDetail::setBack, TouchOrder::kSheetButton)) {
        back->setPosition(QV::cp(-220, 360));
        addChild(back.get(), 100);
    }
    if (dung_) {
        const QVDung& d = *dung_;
        if (eng::Ptr<eng::Sprite> bg = pictureOf(d.largeBackground())) {
            bg->setPosition(QV::cp(0, 180));
            bg->setOpacity(0);
            // The position set above is the start of the move, not the resting place: the picture
            // drifts by -20 in y while it fades in.
            bg->runAction(
                eng::Spawn::create({eng::FadeIn::create(0.4f), eng::MoveBy::create(0.4f, {0, -20})}));
            addChild(bg.get(), 5);
        }
        if (eng::Ptr<eng::Sprite> picture = d.createPicture()) {
            picture->setPosition(QV::cp(4, 247));
            picture->setOpacity(0);
            // Both actions start together but differ in length: the picture is fully opaque after
            // 0.3 s, while the bouncing drop of 80 goes on until 0.7 s.
            picture->runAction(eng::Spawn::create(
                {eng::FadeIn::create(0.3f),
                 eng::EaseAction::create(eng::EaseKind::BounceOut, eng::MoveBy::create(0.7f, {0, -80}))}));
            addChild(picture.get(), 10);
        }
        if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(d.n, 40, QV::cp(480, 330), d.nameColor(), 2)) {
            name->runAction(eng::MoveBy::create(0.1f, {-200, 0}));
            addChild(name.get(), 10);
        }
        if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.021.png")) {
            frame->setPosition(QV::cp(120, 290));
            addChild(frame.get(), 20);
        }
        if (eng::Ptr<eng::Sprite> panel = eng::Sprite::createWithSpriteFrameName("dun.012.png")) {
            panel->setPosition(QV::cp(0, -30));
            panel->setScale(0);
            // The panel waits 0.1 s, opens to a flat strip at a fifth of its height, then bounces
            // to full size, which ends at 0.5 s. The labels are its children, so they scale with
            // it and use its own coordinates rather than QV::cp.
            panel->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.1f, 1, 0.2f),
                 eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))}));
            if (eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(d.i, 30, {290, 120}, kGrey, 1)) {
                text->setDimensions({550, 160});
                panel->addChild(text.get());
            }
            if (eng::Ptr<eng::LabelTTF> time =
                    QV::MakeLabelD("探索時間 " + std::to_string(d.m) + "分", 30, {550, 40}, kGrey, 2))
                panel->addChild(time.get());
            addChild(panel.get(), 12);
        }
        if (eng::Ptr<SpriteMenuAtlas> go = SpriteMenuAtlas::create(
                "dun.004.png", "dun.004_o.png", this, &DungDetail::setCheck, TouchOrder::kSheetButton)) {
            go->setPosition(QV::cp(0, -280));
            addChild(go.get(), 100);
        }
    }
    // The icon belongs to the hub, not to this layer, so removing the detail does not take it
    // away: setBack, setGo and compRequest hide it themselves.
    if (QVDM::sharedDM()->myTrial == kGuideStep)
        if (MainScene* hub = hub_.get()) hub->showTutorialIcon(QV::cp(110, -140));
}

void DungDetail::setBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    if (QVDM::sharedDM()->myTrial == kGuideStep)
        if (MainScene* hub = hub_.get()) hub->hideTutorialIcon();
    removeFromParent();
}

void DungDetail::setCheck(eng::Node*) {
    MainScene* hub = hub_.get();
    // Tested here so that no question is asked in vain, and again in setGo because the hub may
    // have become busy or gone while the question was open.
    if (!dung_ || !hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    AlertView::ask(hub, QV::formatCs(kMsgDepart, dung_->n), eng::weakCall(this, &DungDetail::setGo));
}

void DungDetail::setGo() {
    MainScene* hub = hub_.get();
    const int slot = DungSettings::currentSlot();
    // Without a current beast there is no one to send and no slot to keep the ids for.
    if (!dung_ || !hub || hub->isBusy() || slot < 0) return;
    if (QVDM::sharedDM()->myTrial == kGuideStep) hub->hideTutorialIcon();
    const QVDung& d = *dung_;
    // Stored before the answer is known. DungResult reads these values back for a new exploration
    // from the same slot.
    DungSettings::store(slot, d.x, d.n, d.px);
    // With a dungeon id of 12 and a departure id of 3 the body is "i=12&pi=3". A non-zero gd
    // appends a third field, which is 0 when no user is loaded.
    std::string fields = "i=" + std::to_string(d.x) + "&pi=" + std::to_string(d.px);
    if (d.gd != 0) {
        const QVUser* user = QVDM::sharedDM()->user.get();
        fields += "&g=" + std::to_string(user ? user->gx : 0);
    }
    // The callback owns the detail, so the reply can still be handled after the player has closed
    // the sheet.
    eng::Ptr<DungDetail> self(this);
    QVHttp::request(hub, QVRequest("%s/dung/go", std::move(fields)),
                    [self](QVReply& reply) { return self->compRequest(reply); });
}

// Returns true for the two answers handled here and false for any other reply.
bool DungDetail::compRequest(QVReply& reply) {
    MainScene* hub = hub_.get();
    if (reply.is("GO_OK")) {
        // Comes before the hub test, so the beast's record is updated even when there is no screen
        // left to switch.
        QVDM::sharedDM()->setMob(reply["mob"]);
        // The beast has left: its wait shows as long as the hub runs, also when this detail has
        // been closed meanwhile (the frame drops the reply once the hub has gone).
        if (!hub) return true;
        eng::Ptr<DungDetail> keep(this);
        const eng::Ptr<eng::Node> shown =
            Navigator::open(ScreenId::DungWait, DungWaitArgs{reply["dun"], reply["dog"]},
                            {.whileBusy = true, .sound = nullptr});
        // The cast gives null both when nothing was opened and when the node is of another type,
        // so the tutorial step is skipped in either case.
        if (auto* wait = dynamic_cast<DungWait*>(shown.get());
            wait && QVDM::sharedDM()->myTrial == kGuideStep) {
            wait->setTutorial();
            hub->hideTutorialIcon();
        }
        removeFromParent();
        return true;
    }
    if (reply.is("GO_NG")) {
        // Said also when the detail has been closed meanwhile; the list is rebuilt when it is
        // still what the hub shows, and no other screen is switched away.
        if (!hub) return true;
        eng::Ptr<DungDetail> keep(this);
        AlertView::show(hub, kMsgEnded);
        if (isRunning() || dynamic_cast<DungLayer*>(hub->getLayer()))
            Navigator::open(ScreenId::DungLayer, {}, {.whileBusy = true, .sound = nullptr});
        if (isRunning()) removeFromParent();
        return true;
    }
    return false;
}
