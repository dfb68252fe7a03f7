/*
 * Builds a dungeon row once from its record; later only the background changes, through
 * setPressed. The record's gd, pr and ev fields choose the background pair, and the same fields
 * then decide which labels, bar, badge and shine are added. Pictures and labels are skipped when
 * they cannot be made, so a missing one leaves a gap and the rest of the row still appears.
 * Children are placed in the row's own 640 by 140 space.
 */
#include "dungeon/DungCell.h"

#include <algorithm>
#include <string>

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "widgets/EventBadge.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kOpenColor{155, 61, 77};

// Transparent, then fading in over 0.1 s after 0.05 s.
void fadeIn(eng::Node* node) {
    // Hidden at once, because the fade starts after a delay and the node would otherwise show
    // during it.
    node->setOpacity(0);
    node->runAction(eng::Sequence::create({eng::DelayTime::create(0.05f), eng::FadeIn::create(0.1f)}));
}

eng::Ptr<eng::Sprite> frameOrFile(const char* name, bool isFrame) {
    return isFrame ? eng::Sprite::createWithSpriteFrameName(name) : eng::Sprite::create(name);
}

} // namespace

eng::Ptr<DungCell> DungCell::create(const QVDung& dung) {
    eng::Ptr<DungCell> cell(new DungCell());
    // The cell has to be initialised before build() gives it a size and children.
    if (!cell->init()) return nullptr;
    cell->build(dung);
    return cell;
}

float DungCell::barScale(int count, int goal) {
    // Keeps the division from a zero goal. Otherwise 3 of 12 gives 0.25, and 15 of 12 is held at 1
    // so the bar cannot outgrow its back.
    if (goal <= 0) return 0;
    return std::clamp(static_cast<float>(count) / static_cast<float>(goal), 0.0f, 1.0f);
}

void DungCell::setPressed(bool pressed) {
    // Null when the background picture was missing at build time.
    if (!background_) return;
    const char* name = pressed ? pressed_ : normal_;
    // The names and isFrame_ are chosen together in build(): a sheet frame and a loose file need
    // different calls.
    if (isFrame_)
        background_->setSpriteFrame(name);
    else
        background_->setTexture(name);
}

void DungCell::build(const QVDung& d) {
    setContentSize({kWidth, kHeight});
    // The order sets the precedence: gd wins over pr, and pr over ev. A record with both gd and ev
    // set gets the 900 pair. The first two pairs are loose files and leave isFrame_ false.
    if (d.gd != 0) {
        normal_ = "dun/900.png", pressed_ = "dun/900_o.png";
    } else if (d.pr != 0) {
        normal_ = "dun/910.png", pressed_ = "dun/910_o.png";
    } else if (d.ev != 0) {
        normal_ = "dun.002.png", pressed_ = "dun.002_o.png", isFrame_ = true;
    } else {
        normal_ = "dun.001.png", pressed_ = "dun.001_o.png", isFrame_ = true;
    }
    background_ = frameOrFile(normal_, isFrame_);
    if (background_) {
        background_->setPosition(320, 70);
        fadeIn(background_.get());
        addChild(background_.get(), 0, kBackgroundTag);
    }

    const bool inProgress = d.pr == QVDung::kInProgress;
    // Types 1 to 4 show the item picture numbered x; other types use the record's own picture.
    eng::Ptr<eng::Sprite> icon = d.ty >= 1 && d.ty <= 4 ? QV::spriteItem(d.ty, d.x) : d.createPicture();
    if (icon) {
        // Starts 50 points above its place and drops: in progress from 120 to 70, the centre of
        // the ring, otherwise from 108 to 58. A 10 point hop follows.
        icon->setPosition(89, inProgress ? 120 : 108);
        icon->setOpacity(0);
        icon->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.05f),
             eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.1f, {0, -50})}),
             eng::JumpBy::create(0.2f, {0, 0}, 10, 1)}));
        addChild(icon.get(), 5);
    }

    // In progress the name is smaller and 10 points higher, above the bar at height 35.
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(
            d.n, inProgress ? 30 : 36, {160, inProgress ? 90.0f : 80.0f}, d.listNameColor(), 0)) {
        fadeIn(name.get());
        addChild(name.get(), 5);
    }
    if (!inProgress) {
        if (eng::Ptr<eng::LabelTTF> minutes =
                QV::MakeLabelD(std::to_string(d.m) + "分", 22, {572, 45}, kGrey, 1)) {
            fadeIn(minutes.get());
            addChild(minutes.get());
        }
    }
    const bool opens = d.gd == 1 || d.pr == QVDung::kWaitingToOpen;
    if (opens) {
        if (eng::Ptr<eng::LabelTTF> open =
                QV::MakeLabelD("開放残り " + QV::toTimeString(d.t), 24, {165, 40}, kOpenColor, 0)) {
            fadeIn(open.get());
            addChild(open.get());
        }
        // A record with gd 1 and pr at kNoProgress shows the time to open but no lock.
        if (d.pr != QVDung::kNoProgress) {
            if (eng::Ptr<eng::Sprite> lock = eng::Sprite::create("dun/911.png")) {
                lock->setAnchorPoint({1, 0});
                lock->setPosition(618, 19);
                addChild(lock.get(), 1);
            }
        }
    }
    if (inProgress) {
        if (eng::Ptr<eng::Sprite> ring = eng::Sprite::create("dun/912.png")) {
            ring->setPosition(89, 70);
            ring->setScale(0.8f);
            fadeIn(ring.get());
            // One full turn every 14 s, running beside the fade because it never ends.
            ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
            addChild(ring.get(), 4);
        }
        // Stays 0 when the back's picture is missing; the count is then placed at the bar's left
        // end, 165, instead of its middle.
        float barWidth = 0;
        if (eng::Ptr<eng::Sprite> back = eng::Sprite::create("dun/050.png")) {
            back->setAnchorPoint({0, 0.5f});
            back->setPosition(165, 35);
            back->setColor({170, 170, 170});
            fadeIn(back.get());
            barWidth = back->getContentSize().width;
            addChild(back.get(), 4);
        }
        if (eng::Ptr<eng::Sprite> bar = eng::Sprite::create("dun/050.png")) {
            bar->setAnchorPoint({0, 0.5f});
            bar->setPosition(165, 35);
            bar->setColor({166, 222, 53});
            // Anchored at its left edge, the bar grows to the right. It uses the same picture as
            // the back, so a scale of 1 covers the back exactly.
            bar->setScaleX(barScale(d.c, d.g));
            fadeIn(bar.get());
            addChild(bar.get(), 5, kBarTag);
        }
        if (eng::Ptr<eng::LabelTTF> count =
                QV::MakeLabelD("(" + std::to_string(d.c) + "/" + std::to_string(d.g) + ")", 24,
                               {165 + barWidth / 2, 36}, kGrey, 1)) {
            fadeIn(count.get());
            addChild(count.get(), 6);
        }
    }
    // The badge needs ev to be exactly 1, while the shine below takes any value but 0.
    if (d.ev == 1) {
        if (eng::Ptr<eng::Sprite> badge = EventBadge::create("shp.090.png", {530, 105})) addChild(badge, 11);
    }
    if (d.gd != 0 || d.ev != 0 || d.pr == QVDung::kWaitingToOpen) {
        if (eng::Ptr<eng::Sprite> shine = eng::Sprite::createWithSpriteFrameName("dun.003.png")) {
            shine->setPosition(-100, 70);
            // A 3.9 s cycle: wait, sweep from -100 to 500 while fading out, jump back unseen, fade
            // in again. Without the jump each sweep would start 600 points further right.
            shine->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::DelayTime::create(0.9f),
                 eng::Spawn::create(
                     {eng::FadeOut::create(0.5f),
                      eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(0.5f, {600, 0}), 2)}),
                 eng::Place::create({-100, 70}), eng::FadeIn::create(2.5f)})));
            addChild(shine.get(), 10);
        }
    }
}
