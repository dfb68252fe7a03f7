/*
 * Fills a bar with gained experience and carries it over level-ups. create() stores the state;
 * start() works out the step and schedules fillFrame(), which adds experience, calls levelUp() at
 * most once a frame and stops itself when the gain is used up and no level is due. levelUp() steps
 * the linked label, shows the text and sees to the sound.
 */
#include "core/ExpBar.h"

#include <cmath>

#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"

namespace {
constexpr const char* kLevelUpFont = "tantalumOutline.fnt";
constexpr float kPopRise = 40;
} // namespace

int ExpBar::needFor(int level, int rebirth) {
    // Level 1 with no rebirth needs 1 * 11 - 3 = 8; level 10 at rebirth 2 needs 127.
    const int need = level * (rebirth + 11) - 3;
    // A level of 0 or less from a bad record would level up every frame for ever.
    return need > 0 ? need : 1;
}

eng::Ptr<ExpBar> ExpBar::create(eng::Sprite* sprite, int barType, eng::Color3B colour, int level, int rebirth,
                                float experience, float gained, float duration) {
    eng::Ptr<ExpBar> bar(new ExpBar());
    if (!bar->init()) return nullptr;
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setSprite(sprite);
    bar->setType(barType == 1 ? Type::Bar : Type::Radial);
    bar->setColor(colour);
    bar->setCascadeColorEnabled(true);
    bar->level_ = level;
    bar->rebirth_ = rebirth;
    bar->experience_ = experience;
    bar->gained_ = gained;
    bar->duration_ = duration;
    bar->need_ = needFor(level, rebirth);
    return bar;
}

void ExpBar::start() {
    total_ = 0;
    need_ = needFor(level_, rebirth_);
    const float interval = static_cast<float>(eng::director().getAnimationInterval());
    const float frames = interval > 0 ? duration_ / interval : 0;
    // Rounded up to whole experience: 100 over 60 frames gives 2 a frame, done in 50 frames. With
    // less than one frame the whole gain goes in at once.
    step_ = frames >= 1 ? std::ceil(gained_ / frames) : gained_;
    schedule(kFillKey, [this](float) { fillFrame(); });
}

void ExpBar::fillFrame() {
    if (total_ < gained_) {
        float step = step_;
        total_ += step;
        // A gain of 5 in steps of 2 runs 2, 4, 6; the third step is cut to 1.
        if (gained_ <= total_) {
            // The last step is cut so that exactly the gained amount goes in.
            step -= total_ - gained_;
            total_ = gained_;
        }
        experience_ += step;
    }
    if (experience_ >= need_) levelUp();
    setPercentage(experience_ / need_ * 100);
    // A big gain over a short time goes on levelling up, one level a frame, after the last step.
    if (total_ >= gained_ && experience_ < need_) unschedule(kFillKey);
}

void ExpBar::levelUp() {
    ++level_;
    // Subtracts the old need before it is replaced, so the surplus carries over: at level 1, 10 of
    // 8 leaves 2 toward the next 19.
    experience_ -= need_;
    need_ = needFor(level_, rebirth_);
    if (CountUpLabelTTF* label = levelLabel.get()) label->countUpByExtCall();
    popLevelUp();
    QVDM* dm = QVDM::sharedDM();
    // The flag is shared through QVDM, so several bars levelling up play one sound.
    if (!dm->lvupSound) {
        // Once per result screen, which clears the flag again.
        dm->lvupSound = true;
        QVSM::stopAllEffects();
        QVSM::playEffect("SE015.caf");
    }
}

void ExpBar::popLevelUp() {
    eng::Ptr<eng::LabelBMFont> pop = eng::LabelBMFont::create("LEVEL UP!", kLevelUpFont);
    if (!pop) return;
    const float scale = eng::director().getContentScaleFactor();
    const eng::Size size = getContentSize();
    pop->setAnchorPoint({0.5f, 0.5f});
    pop->setPosition(size.width / 2, size.height / 2 + kPopRise);
    pop->setOpacity(0);
    pop->setScale(scale / 3);
    addChild(pop.get(), 1, kLevelUpTag);
    // Shrinks to half its size in 0.2 seconds, then rises 30 points in a second, fading during the
    // second half, and removes itself.
    pop->runAction(eng::Sequence::create(
        {eng::Spawn::create(
             {eng::FadeIn::create(0.1f),
              eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.2f, scale / 6))}),
         eng::Spawn::create(
             {eng::MoveBy::create(1.0f, {0, 30}),
              eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeOut::create(0.5f)})}),
         eng::RemoveSelf::create()}));
}

void ExpBar::onExit() {
    unschedule(kFillKey);
    eng::ProgressTimer::onExit();
}
