/*
 * Shows one armoury piece over a veil, with its level, rarity and skill pictures, and lets the
 * player take it out or go back. onFirstEnter lays the fixed parts and then calls setItemD, which
 * draws what depends on the piece. Taking out runs in steps: checkEquipOut tests how many pieces
 * the player holds and asks, the dialog's yes calls goEquipOut, and that hands the piece to the
 * armoury and removes the detail unless the armoury refuses. The armoury is held weakly and may be
 * gone by then, while the piece is held strongly.
 */
#include "guild/EquipDetail.h"

#include <cmath>

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "guild/GuildEquip.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};

eng::Ptr<eng::ActionInterval> growIn(float seconds) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, 1));
}

// A missing picture is skipped here, so callers can pass a lookup's result on unchecked. With a
// grow time above 0 the sprite starts at scale 0 and growIn swells it a little past full size
// before it settles at 1; with 0 it keeps the scale it came with.
void place(eng::Node* parent, const eng::Ptr<eng::Sprite>& sprite, eng::Vec2 at, int depth, float grow = 0) {
    if (!sprite) return;
    sprite->setPosition(at);
    if (grow > 0) {
        sprite->setScale(0);
        sprite->runAction(growIn(grow));
    }
    parent->addChild(sprite.get(), depth);
}

// The detail's skill picture: "skl/a.0.png" for an id below 1 whatever the type; none for an id
// above 0 of another type.
std::string skillPicture(int et, int id) {
    if (id < 1) return "skl/a.0.png";
    if (et != 1 && et != 2) return {};
    return QV::formatCd(et == 1 ? "skl/a.%d.png" : "skl/d.%d.png", id);
}

} // namespace

eng::Ptr<EquipDetail> EquipDetail::create(GuildEquip* armoury, QVItemD* piece) {
    eng::Ptr<EquipDetail> detail(new EquipDetail());
    if (!detail->init()) return nullptr;
    detail->armoury = eng::WeakPtr<GuildEquip>(armoury);
    detail->piece = eng::Ptr<QVItemD>(piece);
    return detail;
}

// Example: v 100, el 11, g 50 gives rate 0.5 + 0.2 + 0.1 = 0.8, then 100 * (11 * 0.8 + 1) = 980,
// less 0.09, rounded up to 980. The 0.09 keeps a small excess from costing a whole point: v 1, el
// 5, g 1 comes to 2.05 and shows 2, not 3.
int EquipDetail::displayValue(int kind, int v, int el, int g) {
    if (kind != 4) return 0;
    float rate = static_cast<float>(g) / 100.0f + 0.2f;
    if (el > 10) rate += 0.1f;
    return static_cast<int>(
        std::ceil(static_cast<float>(v) * (static_cast<float>(el) * rate + 1.0f) - 0.09f));
}

void EquipDetail::onEnter() {
    eng::Layer::onEnter();
    // onExit drops the registration, so a later entry has to take it again; the test avoids a
    // second one when it is still in place.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void EquipDetail::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    // setItemD dereferences the piece without a test, so this return has to stay ahead of it.
    if (!armoury.get() || !piece) return;
    if (auto veil = eng::LayerColor::create({240, 240, 240, 220})) addChild(veil.get(), 0);
    if (auto back = BackButton::create([this](eng::Node*) { goBack(); }, TouchOrder::kSheetButton)) {
        back->setPosition(QV::cp(-220, 360));
        addChild(back.get(), 100);
    }
    if (auto banner = QVGuildLayers::picture(QV::formatCd("itm.005.%d.png", piece->t))) {
        banner->setAnchorPoint({0, 0});
        banner->setPosition(QV::cpT(-200, 560));
        // The banner starts up and to the left and comes to rest 300 to the right of that point
        // and 300 below it.
        banner->runAction(
            eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(0.3f, {300, -300}), 3));
        addChild(banner.get(), 2);
    }
    place(this, QVGuildLayers::picture("sys.021.png"), QV::cp(110, 310), 40);
    setItemD();
}

void EquipDetail::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void EquipDetail::setItemD() {
    const QVItemD& p = *piece;
    if (auto rays = QVGuildLayers::picture("ite.004.png")) {
        // The endless turn, one round in 14 seconds, runs beside the growth that place adds; one
        // changes the rotation and the other the scale, so they do not disturb each other.
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        place(this, rays, QV::cp(-170, 150), 2, 0.1f);
    }
    if (p.el > 0)
        if (auto plate = QVGuildLayers::picture("ite.005.png")) {
            plate->setColor(QV::getEquipLvColor(p.el));
            if (auto l = QV::MakeLabel(QV::formatCd("+%d", p.el), 44, {135, 36}, kWhite, 1))
                plate->addChild(l.get());
            place(this, plate, QV::cp(-40, 100), 20, 0.3f);
        }
    if (auto plate = QVGuildLayers::picture("ite.006.png")) {
        if (auto l = QV::MakeLabel(QV::toS(p.growth), 46, {36, 37}, kWhite, 1)) plate->addChild(l.get());
        place(this, plate, QV::cp(-80, 220), 22, 0.2f);
    }
    place(this, QV::spriteItem(&p), QV::cp(-170, 150), 13, 0.3f);
    if (auto name = SlidingName::create(p.n, 42, QV::cp(350, 350), QVGuildLayers::kGrey)) addChild(name, 10);
    if (auto note = QV::MakeLabel(p.f, 28, QV::cp(260, 400), {42, 122, 151}, 2)) addChild(note.get(), 11);
    RarityStars::add(this, p.r, QV::cp(285, 275), 8, false);
    if (p.et == 1 || p.et == 2) {
        if (auto badge = QVGuildLayers::picture(p.et == 1 ? "ite.007.png" : "ite.008.png")) {
            if (auto l =
                    QV::MakeLabel(QV::toS(displayValue(p.t, p.v, p.el, p.growth)), 54, {165, 120}, kWhite, 1))
                badge->addChild(l.get());
            // No grow time goes to place here, so the badge keeps its full scale and this slide is
            // its whole entrance.
            badge->runAction(eng::MoveBy::create(0.1f, {-320, -100}));
            place(this, badge, QV::cp(505, 250), 5);
        }
        if (auto plate = QVGuildLayers::picture("ite.009.png")) {
            plate->runAction(eng::MoveBy::create(0.15f, {-280, -100}));
            place(this, plate, QV::cp(505, 245), 4);
        }
    }
    const std::pair<int, float> skills[] = {{p.a1, 10}, {p.a2, -140}};
    float fade = 0.2f;
    for (const auto& [id, y] : skills) {
        if (const std::string name = skillPicture(p.et, id); !name.empty())
            if (auto skill = QVGuildLayers::picture(name)) {
                skill->setOpacity(0);
                skill->runAction(
                    eng::Spawn::create({eng::MoveBy::create(fade, {0, -50}), eng::FadeIn::create(fade)}));
                place(this, skill, QV::cp(0, y), 3);
            }
        // Set outside the test, so the second skill fades in over 0.4 seconds even when the first
        // has no picture.
        fade = 0.4f;
    }
    if (auto out = SpriteMenuAtlas::create(
            "gldx.102.png", "gldx.102_o.png", [this](eng::Node*) { checkEquipOut(); },
            TouchOrder::kSheetButton)) {
        out->setPosition(QV::cp(0, -370));
        addChild(out.get(), 20);
    }
}

void EquipDetail::checkEquipOut() {
    if (!piece) return;
    const eng::Ptr<QVItemEArray>& held = QVDM::sharedDM()->itemE;
    // Refuses from kMaxHeld pieces upward: with a limit of 120, a player holding 119 may take one
    // more and one holding 120 may not. If the list is absent the limit is not tested.
    if (held && held->size() > static_cast<size_t>(kMaxHeld - 1)) {
        AlertView::show(this, QV::formatCd(kMsgTooMany, kMaxHeld));
        return;
    }
    // The weak pointer lets the answer come after the detail has gone; the yes then does nothing.
    AlertView::ask(this, QV::formatCs(kMsgAskOut, piece->n), [self = eng::WeakPtr<EquipDetail>(this)] {
        if (EquipDetail* me = self.get()) me->goEquipOut();
    });
}

void EquipDetail::goEquipOut() {
    // Refused while the hub is busy: the detail stays, its button ready for another try.
    GuildEquip* owner = armoury.get();
    if (owner && !owner->goEquipOUT(piece.get())) return;
    // Reached when the armoury accepted or no longer exists. It stays the last statement because
    // leaving the parent may release the last reference to this layer.
    removeFromParent();
}

void EquipDetail::goBack() {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}
