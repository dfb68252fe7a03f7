/*
 * Shows one picture book species above the hub in two stages: the first entry builds the controls
 * and requests the species by picture id, and setMob adds the rest when the answer arrives.
 * Children are grouped by tag, and toggleView fades or moves each group according to view_, so a
 * new child's tag decides how it reacts. The toggle and the arrows do nothing while the hub is
 * busy, a state holdBusy claims for the length of an animation. Stepping to another species puts a
 * new layer on the hub and removes this one.
 */
#include "community/BinfoLayer.h"

#include "community/UserOnReply.h"
#include "core/BackButton.h"
#include "core/IconTable.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "widgets/BeastFlash.h"
#include "widgets/BeastPedestal.h"
#include "widgets/SlidingName.h"

namespace {

// One lower than the layer's own -140, so the controls get a touch before the layer, which accepts
// every touch.
constexpr int kControlPriority = -141;
constexpr eng::Color3B kText{80, 80, 80};

eng::Ptr<eng::FiniteTimeAction> ease(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

eng::Ptr<eng::ActionInterval> moveY(float seconds, float dy) {
    return eng::MoveBy::create(seconds, {0, dy});
}

} // namespace

eng::Ptr<BinfoLayer> BinfoLayer::create(MainScene* hub, IconTable* grid,
                                        const std::vector<eng::Ptr<QVBook>>& books, int index) {
    eng::Ptr<BinfoLayer> layer(new BinfoLayer());
    if (!layer->init()) return nullptr;
    layer->hub_ = hub;
    layer->grid_ = grid;
    layer->books_ = books;
    layer->index_ = index;
    // An index outside the list leaves picture_ at 0, which onFirstEnter takes as nothing to show
    // and removes the layer.
    if (index >= 0 && static_cast<size_t>(index) < books.size())
        layer->picture_ = books[static_cast<size_t>(index)]->i;
    return layer;
}

bool BinfoLayer::hubBusy() const {
    MainScene* hub = hub_.get();
    // A hub that has gone counts as busy, so callers stop before they use it.
    return !hub || hub->isBusy();
}

int BinfoLayer::stepFound(const std::vector<eng::Ptr<QVBook>>& books, int from, int step) {
    const int count = static_cast<int>(books.size());
    if (count == 0 || step == 0) return from;
    int k = from;
    // At most one full round is tried. With a step of 1 or -1 the last try lands on the starting
    // entry itself, so a book with nothing found still ends the loop.
    for (int tries = 0; tries < count; ++tries) {
        // The remainder keeps the sign of a negative number, hence the second one: from 0 with
        // step -1 and 5 books, -1 becomes 4.
        k = ((k + step) % count + count) % count;
        if (books[static_cast<size_t>(k)]->isFound()) return k;
    }
    return from;
}

float BinfoLayer::gridOffsetFor(float viewHeight, float contentHeight, float gridWidth, int columns,
                                int index) {
    if (columns <= 0) return 0;
    // Integer division gives the row. With a view of 800, content of 3000, width 600 and 4
    // columns, index 9 is in row 2, so the offset is -2200 + 2 * 150 = -1900. Index 70 would give
    // 350 and is cut to 0, the end of the scroll range.
    const float y =
        static_cast<float>(static_cast<int>(viewHeight - contentHeight)) +
        static_cast<float>((index / columns) * static_cast<int>(gridWidth / static_cast<float>(columns)));
    return y <= 0 ? y : 0;
}

void BinfoLayer::onEnter() {
    eng::Layer::onEnter();
    // onExit drops the registration, so a later entry renews it here; the test avoids a second one
    // when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void BinfoLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    if (auto white = eng::LayerColor::create({255, 255, 255, 230})) addChild(white.get(), 0);
    if (auto back = BackButton::create([this](eng::Node*) { goBack(); }, kControlPriority)) {
        back->setPosition(QV::cpT(-230, 360));
        addChild(back.get(), 50);
    }
    if (auto toggle = SpriteMenuAtlas::create(
            "prf.008.png", "prf.008_o.png", [this](eng::Node*) { toggleView(); }, kControlPriority)) {
        toggle->setPosition(QV::cp(0, -500));
        if (auto label = QV::MakeLabel("表示切り替え", 30, {200, 40}, eng::colors::kWhite, 1))
            toggle->addChild(label.get());
        addChild(toggle.get(), 50);
    }
    for (auto [file, x, tag] :
         {std::tuple{"hom/902.png", -260.0f, kPreviousTag}, {"hom/903.png", 260.0f, kNextTag}}) {
        if (auto arrow = SpriteMenu::create(
                file, file, [this](eng::Node* n) { changeInfo(n); }, kControlPriority)) {
            arrow->setPosition(QV::cp(x, -500));
            addChild(arrow.get(), 50, tag);
        }
    }
    if (picture_ == 0 || hubBusy()) {
        // Removal is left to an action, so the layer is not taken from its parent while it is
        // still being entered.
        runAction(eng::RemoveSelf::create());
        return;
    }
    if (auto plate = eng::Sprite::createWithSpriteFrameName("sys.047.png")) {
        plate->setPosition(QV::cpT(155 + 50, 390));
        SlidingName::run(plate.get(), {.seconds = 0.2f});
        addChild(plate.get(), 50, kDetailsTag);
    }
    if (auto panel = eng::Sprite::createWithSpriteFrameName("bok.003.png")) {
        panel->setPosition(QV::cp(0, -250));
        panel->setOpacity(0);
        panel->runAction(eng::FadeIn::create(0.2f));
        addChild(panel.get(), 50, kDetailsTag);
    }
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVRequest request("%s/media/binfo", "i=" + QV::toS(picture_));
    request.overlayOn(hub).applies(takeUserOn("BINFO_OK"));
    QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

void BinfoLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

bool BinfoLayer::onTouchBegan(eng::Touch&) {
    // Accepting every touch keeps it from reaching the hub underneath.
    return true;
}

bool BinfoLayer::compRequest(QVReply& reply) {
    if (!reply.is("BINFO_OK")) return false;
    setMob(reply["prm"]);
    return true;
}

void BinfoLayer::holdBusy(float seconds) {
    MainScene* hub = hub_.get();
    if (!hub) return;
    if (!hold_ || !hold_->held()) {
        // A new claim object is made because an earlier delayed action may still hold the old one;
        // its late release then cannot end this hold. If the claim cannot be taken, no release is
        // scheduled.
        hold_ = std::make_shared<QVRequestClaim>();
        if (!hold_->take(hub, nullptr)) return;
    }
    // The action shares ownership of the claim, which keeps it alive until the release even if the
    // layer is destroyed first.
    std::shared_ptr<QVRequestClaim> hold = hold_;
    hub->runAction(eng::Sequence::create(
        {eng::DelayTime::create(seconds), eng::CallFunc::create([hold] { hold->release(); })}));
}

void BinfoLayer::endAnimation() {
    if (hold_) hold_->release();
}

void BinfoLayer::setMob(const eng::JsonValue& prm) {
    info_ = QVMobInfo::make(prm);
    // Without usable data the layer stays open with its controls and does not hold the hub.
    if (!info_) return;
    holdBusy(kPresentationSeconds);
    const QVMobInfo& m = *info_;
    if (auto name = SlidingName::create(m.n, 30, QV::cpT(350 + 50, 390), kText, {.seconds = 0.2f}))
        addChild(name, 50, kDetailsTag);
    if (auto badge = eng::Sprite::createWithSpriteFrameName("hom.004.png")) {
        badge->setPosition(QV::cpT(250, 280));
        if (auto letter = QV::MakeLabel(getMclass(m.c), 42, {41, 52}, eng::colors::kWhite, 1))
            badge->addChild(letter.get());
        addChild(badge.get(), 50, kDetailsTag);
    }
    if (auto picture = QV::spriteMob(m.i)) {
        picture->setPosition(QV::cp(0, 130));
        picture->setScale(0);
        picture->runAction(ease(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1.0f)));
        // The flash shares the picture's tag, so toggleView moves both together; depth 31 puts it
        // just above the picture.
        if (auto flash = BeastFlash::create(picture.get(), QV::cp(0, 140))) addChild(flash, 31, kPictureTag);
        addChild(picture.get(), 30, kPictureTag);
    }
    // The picture lies at depth 30, between the two clouds: the smaller at 35 covers it and the
    // wider at 25 spreads behind it.
    for (auto [puffs, box, at, depth] :
         {std::tuple{5, 200.0f, eng::Vec2{0, 100}, 35}, {7, 350.0f, {0, 150}, 25}})
        if (auto smoke = SmokeObject::create(QV::cp(at.x, at.y), puffs, 0.1f, {box, box}))
            addChild(smoke.get(), depth);

    eng::Ptr<eng::Node> halo = BeastPedestal::create({.back = QV::getMobTypeColor(m.t), .tilt = 3e-7f});
    halo->setPosition(QV::cp(0, 0));
    addChild(halo, 10, kHaloTag);

    const int rates[] = {m.s, m.a, m.d};
    const float xs[] = {-187, 0, 187};
    for (int k = 0; k < 3; ++k)
        if (auto gauge = eng::Sprite::createWithSpriteFrameName(getMstatus(rates[k]))) {
            gauge->setPosition(QV::cp(xs[k], -210));
            addChild(gauge.get(), 50, kDetailsTag);
        }
    if (!m.f.empty())
        if (auto text = QV::MakeLabel(m.f, 30, QV::cp(-270, -365), kText, 0)) {
            // Anchored at its top left corner, the text hangs down from the given point, and its
            // width of 540 runs from -270 to 270, centred on the screen.
            text->setAnchorPoint({0, 1});
            text->setDimensions({540, 160});
            addChild(text.get(), 50, kDetailsTag);
        }
}

void BinfoLayer::toggleView() {
    if (hubBusy()) return;
    // The longest motion below, the picture's return, takes 0.84 seconds. The 0.9-second hold
    // outlasts it, so a second tap does not start relative moves on top of unfinished ones.
    holdBusy(kToggleSeconds);
    QVSM::playEffect("SE011.caf");
    const bool hide = view_ == 1;
    for (eng::Node* child : getChildren()) {
        switch (child->getTag()) {
        case kDetailsTag:
            child->runAction(hide ? ease(eng::EaseKind::ExponentialOut, eng::FadeTo::create(0.4f, 0))
                                  : ease(eng::EaseKind::ExponentialIn, eng::FadeTo::create(0.7f, 255)));
            break;
        case kPictureTag:
            // Both sequences must cancel out, since the moves are relative. Hiding adds up to -120
            // + 60 - 60 = -120 and showing to 180 - 60 + 60 - 60 = 120, so the picture returns to
            // its place after each pair of toggles. The halo's -120 and 120 follow the same rule.
            child->runAction(
                hide ? eng::Sequence::create({ease(eng::EaseKind::SineIn, moveY(0.25f, -120)),
                                              ease(eng::EaseKind::QuinticOut, moveY(0.2f, 60)),
                                              eng::DelayTime::create(0.03f),
                                              ease(eng::EaseKind::QuinticIn, moveY(0.15f, -60))})
                     : eng::Sequence::create(
                           {ease(eng::EaseKind::SineOut, moveY(0.25f, 180)), eng::DelayTime::create(0.03f),
                            ease(eng::EaseKind::QuinticIn, moveY(0.15f, -60)), eng::DelayTime::create(0.03f),
                            ease(eng::EaseKind::QuinticOut, moveY(0.2f, 60)), eng::DelayTime::create(0.03f),
                            ease(eng::EaseKind::QuinticIn, moveY(0.15f, -60))}));
            break;
        case kHaloTag:
            child->runAction(hide ? ease(eng::EaseKind::CircleOut, moveY(0.1f, -120))
                                  : ease(eng::EaseKind::SineOut, moveY(0.25f, 120)));
            break;
        default:
            break;
        }
    }
    view_ = hide ? 0 : 1;
}

void BinfoLayer::changeInfo(eng::Node* arrow) {
    if (hubBusy() || !arrow || arrow->getTag() == kDetailsTag) return;
    QVSM::playEffect("SE009.caf");
    // The arrow tags 999 and 1001 lie on either side of kDetailsTag, 1000, so the difference is
    // the step, -1 or 1. If no other species is found, the same one opens again.
    const int next = stepFound(books_, index_, arrow->getTag() - kDetailsTag);
    MainScene* hub = hub_.get();
    IconTable* grid = grid_.get();
    if (auto detail = BinfoLayer::create(hub, grid, books_, next))
        hub->addChild(detail.get(), MainScene::kDetailDepth);
    if (grid) {
        // Scrolls the grid behind the layer to the row of the new species, so that it is in view
        // when the details close.
        const float y =
            gridOffsetFor(grid->getViewSize().height, grid->getContentSize().height, 600, 4, next);
        grid->setContentOffset({0, y});
    }
    // Comes last because it may destroy this layer, after which no member can be used.
    removeFromParent();
}

// There is no busy test, so closing works during an animation too; the hub's own action still
// releases the claim afterwards.
void BinfoLayer::goBack() {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}
