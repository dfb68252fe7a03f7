#include "startup/FormChangeLayer.h"

#include <algorithm>

#include "core/ListCell.h"
#include "core/AlertView.h"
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
#include "eng/SpriteFrameCache.h"
#include "eng/Transition.h"
#include "hub/MainScene.h"
#include "eng/Weak.h"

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
    if (!eng::Layer::init())
        return false;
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
    if (arrived_)
        return;
    arrived_ = true;
    QVSM::playEffect("SE027.caf");
    addBeastAndFloor();
    at(kListDelay, [this] { getList(); });
}

void FormChangeLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void FormChangeLayer::at(float seconds, std::function<void()> fn) {
    runAction(sequence({delay(seconds), eng::CallFunc::create(std::move(fn))}));
}

void FormChangeLayer::addBeastAndFloor() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    beast_ = mob ? QV::spriteMob(mob->i) : nullptr;
    if (beast_) {
        beast_->setPosition(QV::cp(0, -10));
        beast_->setOpacity(0);
        beast_->runAction(eng::FadeIn::create(1.0f));
        beast_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::JumpBy::create(7.0f, {0, 0}, -50, 1), eng::JumpBy::create(2.0f, {0, 0}, 10, 1)})));
        addChild(beast_.get(), 20);
    }
    // Seen from the default eye against this centre, the node lies flat like a floor.
    floor_ = eng::Node::create();
    floor_->getCamera().centerY = 0.0000005f;
    floor_->setPosition(QV::cp(0, -190));
    addChild(floor_.get(), kFloorDepth);
    outerRing_ = ring("sys/020.png", look_.outerRing);
    if (outerRing_) {
        outerRing_->setPosition(0, 40);
        outerRing_->setScale(0);
        outerRing_->runAction(eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1)));
        outerRing_->runAction(turning(17, 360));
        floor_->addChild(outerRing_.get(), 10);
    }
    innerRing_ = ring("sys/021.png", look_.innerRing);
    if (innerRing_) {
        innerRing_->setScale(0);
        innerRing_->runAction(eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.5f, 1)));
        innerRing_->runAction(turning(22, -360));
        floor_->addChild(innerRing_.get(), 5);
    }
}

// --- list ---

void FormChangeLayer::openPopup() {
    eng::Ptr<PopupView> popup = PopupView::create();
    if (!popup)
        return;
    popup->delegate = this;
    popup->title = look_.title;
    popup->popupHeight = kPopupHeight;
    addChild(popup.get(), kPopupTag, kPopupTag);
    popup_ = popup.get();
}

void FormChangeLayer::getList() {
    openPopup();
    requestOut_ = true;
    eng::Ptr<FormChangeLayer> self(this);
    QVHttp::request(this, request(look_.listPath), [self](QVReply& reply) { return self->compRequest(reply); });
}

void FormChangeLayer::showList() {
    PopupView* p = popup();
    if (!p)
        return;
    p->removeChildByTag(PopupView::kContentTag);
    if (entryCount() == 0) {
        if (auto label = QV::MakeLabel(look_.emptyText, 32, QV::cp(0, 50), {80, 80, 80}, 1))
            p->addChild(label.get(), PopupView::kContentDepth, PopupView::kContentTag);
        return;
    }
    eng::Ptr<eng::TableView> table = eng::TableView::create(this, kTableSize);
    table->setDelegate(this);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    table->setPosition(QV::cp(-260, -300));
    table->setTouchPriority(-130);
    p->addChild(table.get(), PopupView::kContentDepth, PopupView::kContentTag);
    table->reloadData();
}

void FormChangeLayer::removeList() {
    if (PopupView* p = popup())
        p->removeChildByTag(PopupView::kContentTag);
}

int FormChangeLayer::numberOfCellsInTableView(eng::TableView*) {
    return entryCount();
}

eng::Size FormChangeLayer::tableCellSizeForIndex(eng::TableView*, int) {
    return kCellSize;
}

eng::Ptr<eng::TableViewCell> FormChangeLayer::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(table);
    if (idx < 0 || idx >= entryCount())
        return cell;
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName(look_.cellFrame)) {
        frame->setPosition(260, 70);
        cell->addChild(frame.get(), 0, kCellFrameTag);
    }
    fillCell(cell.get(), idx);
    return cell;
}

void FormChangeLayer::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* frame = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kCellFrameTag)))
        if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance().getSpriteFrame(look_.cellFramePressed))
            frame->setSpriteFrame(f);
    pressCell(cell, true);
}

void FormChangeLayer::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* frame = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kCellFrameTag)))
        if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance().getSpriteFrame(look_.cellFrame))
            frame->setSpriteFrame(f);
    pressCell(cell, false);
}

void FormChangeLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell->getIdx();
    if (requestOut_ || finished_ || idx < 0 || idx >= entryCount())
        return;
    QVSM::playEffect("SE009.caf");
    chosen_ = idx;
    confirm();
}

// --- use ---

void FormChangeLayer::sendUse() {
    if (chosen_ < 0 || chosen_ >= entryCount() || requestOut_)
        return;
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
            if (FormChangeLayer* s = weak.get())
                s->requestOut_ = false;
        });
    return out;
}

bool FormChangeLayer::compRequest(QVReply& reply) {
    requestOut_ = false;
    auto finish = eng::weakCall(this, &FormChangeLayer::goFinish);
    QVDM* dm = QVDM::sharedDM();
    if (reply.is(look_.listCode)) {
        fillList(reply["lst"]);
        showList();
        return true;
    }
    if (!reply.is(look_.useCode)) {
        QVHttp::error(this, QVHttp::kMsgMismatch, finish);
        return true;
    }
    if (dm->myTrial == kTutorialUseStep)
        dm->setMyTrial(kTutorialDoneStep);
    if (eng::Ptr<QVMob> mob = dm->setMob(reply["mob"])) {
        const eng::JsonValue form = reply["mpr"];
        if (form.isObject())
            mob->setForm(form);
    }
    dm->setItemCounts(reply["item"]);
    removeList();
    if (PopupView* p = popup())
        p->onClose();
    at(kStartDelay, [this] { goStart(); });
    return true;
}

bool FormChangeLayer::tapPopupButton() {
    // Leaving now would let the reply spend the item on a scene that no longer shows it.
    if (requestOut_ || QVDM::sharedDM()->myTrial == kTutorialUseStep)
        return false;
    removeList();
    at(0.3f, [this] { goFinish(); });
    return true;
}

// --- presentation ---

void FormChangeLayer::goStart() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    const int item = chosen_ >= 0 && chosen_ < entryCount() ? entryItem(chosen_) : 0;
    QVSM::playEffect("SE042.caf");
    at(2.0f, [] { QVSM::playEffect("SE028.caf"); });
    at(2.9f, [] { QVSM::playEffect("SE029.caf"); });
    at(4.3f, [] { QVSM::playEffect("SE030.caf"); });
    at(5.3f, [] { QVSM::playEffect("SE031.caf"); });
    at(kPresentation, [this] { setFinish(); });

    // The floating beast leaves, comes in again from the left and turns black in the window.
    if (beast_) {
        beast_->stopAllActions();
        beast_->runAction(sequence(
            {eng::Spawn::create({eng::MoveBy::create(0.2f, {0, 100}), eng::FadeOut::create(0.2f)}), delay(0.5f),
             eng::MoveTo::create(0.1f, QV::cp(-320, 80)),
             eng::Spawn::create({eng::FadeIn::create(0.3f), eng::MoveBy::create(0.3f, {150, 0})}), delay(0.7f),
             eng::Spawn::create({eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.2f, {170, 0})),
                                 eng::TintTo::create(0.2f, eng::colors::kBlack)}),
             delay(0.9f), eng::FadeOut::create(0.1f)}));
    }
    if (floor_) {
        reorderChild(floor_.get(), 90);
        for (eng::Sprite* r : {outerRing_.get(), innerRing_.get()})
            if (r)
                r->runAction(eng::ScaleTo::create(0.1f, 0));
        if (outerRing_)
            outerRing_->runAction(
                sequence({delay(4.7f), eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))}));
        if (innerRing_)
            innerRing_->runAction(
                sequence({delay(4.7f), eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))}));
    }

    // The black screen with its window.
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create("sys/004.png");
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create(stencil.get());
    window->setInverted(true);
    window->setAlphaThreshold(0);
    eng::Ptr<eng::LayerColor> black = eng::LayerColor::create({0, 0, 0, 255});
    black->setOpacity(0);
    black->runAction(sequence({delay(0.3f), eng::FadeIn::create(0.3f)}));
    window->addChild(black.get(), 0);
    addChild(window.get(), 80);
    if (stencil) {
        eng::WeakPtr<eng::ClippingNode> weakWindow(window.get());
        stencil->setPosition(QV::cp(0, 80));
        stencil->setScale(1, 0);
        const auto scale = [](eng::EaseKind kind, float seconds, float sx, float sy) {
            return eased(kind, eng::ScaleTo::create(seconds, sx, sy));
        };
        stencil->runAction(sequence({delay(0.6f), scale(eng::EaseKind::BackInOut, 0.3f, 1.8f, 1.8f), delay(2.0f),
                                     scale(eng::EaseKind::BackIn, 0.2f, 1.8f, 0),
                                     scale(eng::EaseKind::BounceInOut, 0.4f, 0, 7),
                                     scale(eng::EaseKind::BounceInOut, 0.5f, 0.4f, 7),
                                     scale(eng::EaseKind::BackIn, 0.4f, 0, 7), delay(0.9f),
                                     scale(eng::EaseKind::BackIn, 0.5f, 1, 7), eng::CallFunc::create([weakWindow] {
                                         if (eng::ClippingNode* w = weakWindow.get())
                                             w->removeFromParent();
                                     })}));
    }

    // The white flashes behind the black screen.
    eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 255});
    white->setOpacity(0);
    white->runAction(sequence({delay(2.0f), eng::FadeIn::create(0.1f), eng::FadeOut::create(0.2f), delay(0.25f),
                               eng::FadeIn::create(0.35f), delay(2.4f), eng::FadeOut::create(0.2f),
                               eng::RemoveSelf::create()}));
    addChild(white.get(), 50);

    // The item and its ring from the right, the beast's ring from the left.
    auto pair = [this](eng::Ptr<eng::Node> node, float fromX, int depth, float inward, Actions tail) {
        if (!node)
            return;
        node->setPosition(QV::cp(fromX, 80));
        node->setOpacity(0);
        Actions steps{delay(0.8f), eng::Spawn::create({eng::FadeIn::create(0.3f), eng::MoveBy::create(0.3f, {inward * 150, 0})}),
                      delay(0.7f)};
        for (auto& step : tail)
            steps.push_back(step);
        node->runAction(sequence(std::move(steps)));
        addChild(node.get(), depth);
    };
    const auto rush = [](float inward) { return eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.2f, {inward * 170, 0})); };
    pair(QV::spriteItem(3, item), 320, 40, -1,
         {eng::Spawn::create({rush(-1), eng::FadeOut::create(0.2f)}), eng::RemoveSelf::create()});
    eng::Ptr<eng::Sprite> right = ring("sys/020.png", look_.outerRing);
    if (right) {
        right->setScale(kRingScale);
        right->runAction(turning(17, 360));
    }
    pair(right, 320, 30, -1,
         {rush(-1), delay(0.7f),
          eng::Spawn::create({eng::ScaleTo::create(0.2f, 2), eng::RotateBy::create(0.2f, 180), eng::FadeOut::create(0.2f)}),
          eng::RemoveSelf::create()});
    eng::Ptr<eng::Sprite> left = ring("sys/021.png", look_.innerRing);
    if (left) {
        left->setScale(kRingScale);
        left->runAction(turning(17, -360));
    }
    pair(left, -320, 10, 1, {rush(1), delay(0.9f), eng::FadeOut::create(0.1f), eng::RemoveSelf::create()});

    // The silhouette of the new form comes down from above.
    if (eng::Ptr<eng::Sprite> shape = mob ? QV::spriteMob(mob->i) : nullptr) {
        const eng::Size size = shape->getContentSize();
        eng::Ptr<eng::ClippingNode> silhouette = eng::ClippingNode::create(shape.get());
        silhouette->setAlphaThreshold(0.05f);
        silhouette->setCascadeOpacityEnabled(true);
        eng::Ptr<eng::LayerColor> fill =
            eng::LayerColor::create({look_.silhouette.r, look_.silhouette.g, look_.silhouette.b, 255}, size.width, size.height);
        fill->setPosition(-size.width / 2, -size.height / 2);
        silhouette->addChild(fill.get(), 0);
        silhouette->setPosition(QV::cp(0, 350));
        silhouette->setScale(0, 1);
        silhouette->setOpacity(0);
        silhouette->runAction(sequence(
            {delay(3.9f),
             eng::Spawn::create({eng::ScaleTo::create(0.4f, 1, 1), eng::FadeIn::create(0.4f), eng::MoveBy::create(0.4f, {0, -50})}),
             eased(eng::EaseKind::BackOut, eng::MoveTo::create(0.6f, QV::cp(0, -20))), delay(0.9f),
             eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
        addChild(silhouette.get(), 90);
    }

    // The new form itself, with the glow of its rebirths.
    if (eng::Ptr<eng::Sprite> shown = mob ? QV::spriteMob(mob->i) : nullptr) {
        shown->setPosition(QV::cp(0, -20));
        shown->setOpacity(0);
        shown->runAction(sequence({delay(5.7f), eng::FadeIn::create(0.3f)}));
        addChild(shown.get(), 110);
    }
    if (mob && mob->r >= 1) {
        if (eng::Ptr<eng::Sprite> glow = QV::spriteMob(mob->i)) {
            glow->setPosition(QV::cp(0, -20));
            glow->setBlendMode(eng::BlendMode::Additive);
            glow->setColor(QV::getRareColor(std::min(mob->r, kRareColours)));
            glow->setOpacity(0);
            eng::Sprite* g = glow.get();
            glow->runAction(sequence({delay(5.7f), eng::FadeTo::create(0.2f, 170), eng::CallFunc::create([g] {
                                          g->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                              {eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.8f, 1.15f)),
                                               eased(eng::EaseKind::BackOut, eng::ScaleTo::create(1.0f, 1))})));
                                      })}));
            addChild(glow.get(), 109);
        }
    }
}

void FormChangeLayer::setFinish() {
    finished_ = true;
    chosen_ = -1;
    showClosingPictures();
}

bool FormChangeLayer::onTouchBegan(eng::Touch& touch) {
    if (finished_ && !ending_ && !getChildByTag(kCongratulationTag) &&
        QV::MakeRect(QV::cp(-320, -350), 640, 1000).contains(touch.getLocation()))
        congratulate();
    return true;
}

void FormChangeLayer::addCongratulation(const std::string& message) {
    if (eng::Ptr<AlertView> alert = AlertView::create(message, eng::weakCall(this, &FormChangeLayer::goFinish)))
        addChild(alert.get(), kDialogDepth, kCongratulationTag);
}

void FormChangeLayer::alert(const std::string& message) {
    if (eng::Ptr<AlertView> a = AlertView::create(message))
        addChild(a.get(), kDialogDepth);
}

void FormChangeLayer::ask(const std::string& message, void (FormChangeLayer::*onYes)()) {
    eng::WeakPtr<FormChangeLayer> weak(this);
    if (eng::Ptr<AlertView> a = AlertView::createYN(message, [weak, onYes] {
            if (FormChangeLayer* s = weak.get())
                (s->*onYes)();
        }))
        addChild(a.get(), kDialogDepth);
}

// --- the way back ---

void FormChangeLayer::goFinish() {
    if (ending_)
        return;
    ending_ = true;
    if (floor_) {
        floor_->removeFromParent();
        floor_.reset();
    }
    removeChildByTag(kCongratulationTag);
    at(0.1f, [this] { goEnd(); });
}

void FormChangeLayer::goEnd() {
    QVSM::stopBackgroundMusic();
    eng::Ptr<eng::Scene> hub = MainScene::scene();
    if (hub)
        eng::director().replaceScene(eng::TransitionCrossFade::create(kEndFadeSeconds, hub));
}
