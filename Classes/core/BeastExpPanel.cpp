/*
 * Puts a beast's experience display on a result panel and times it. fill() creates the gain label,
 * the level label and the bar, returns them in Parts, and gives the gain label and the bar a
 * delayed action that starts them. The level label has no timer: the bar steps it through
 * levelLabel at each level-up.
 */
#include "core/BeastExpPanel.h"

#include <algorithm>

#include "core/CountUpValue.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

constexpr eng::Color3B kGroundColour{110, 110, 110};
constexpr eng::Color3B kBarColour{190, 250, 100};
constexpr float kGainShows = 0.75f;
constexpr float kBarFills = 1.5f;
constexpr float kBarY = 28;
constexpr float kLevelY = 50;

} // namespace

float BeastExpPanel::startPercent(int level, int rebirth, int xp) {
    // needFor() never returns less than 1, so the division holds even for level 0. Level 10,
    // rebirth 2 and 50 experience give 50 / 127, about 39.4 percent.
    const float percent = static_cast<float>(xp) / static_cast<float>(ExpBar::needFor(level, rebirth)) * 100;
    return std::clamp(percent, 0.0f, 100.0f);
}

BeastExpPanel::Parts BeastExpPanel::fill(eng::Node* panel, const Gain& g) {
    Parts parts;
    if (!panel) return parts;
    const eng::Size s = panel->getContentSize();
    const float x = s.width / 2 - 1;
    const float gained = static_cast<float>(g.gained);

    // Counts from 0 for half a second once the 0.1 second fade has ended: with a delay of 0 it
    // runs from about 0.85 to 1.35, before the bar starts at 1.5.
    parts.gain = CountUpLabelTTF::create("+%s", CountUpValue::kMoney, g.gainFontSize, 0, gained, 0.5f,
                                         {x, s.height + 30}, eng::colors::kWhite);
    if (parts.gain) {
        parts.gain->setAnchorPoint({0.5f, 0.5f});
        parts.gain->setOpacity(0);
        // A weak pointer, because the label runs the action that holds this callback; a strong one
        // would make the label keep itself alive.
        eng::WeakPtr<CountUpLabelTTF> label(parts.gain.get());
        parts.gain->runAction(
            eng::Sequence::create({eng::DelayTime::create(g.delay + kGainShows), eng::FadeIn::create(0.1f),
                                   eng::CallFunc::create([label] {
                                       if (CountUpLabelTTF* l = label.get()) l->start();
                                   })}));
        panel->addChild(parts.gain, 5);
    }
    parts.level =
        CountUpLabelTTF::create("Lv%d", CountUpValue::kPlain, 22, static_cast<float>(g.fromLevel),
                                static_cast<float>(g.toLevel), 1, {x, kLevelY}, eng::colors::kWhite);
    if (parts.level) {
        parts.level->setAnchorPoint({0.5f, 0.5f});
        // Without this the step stays 0 and the bar's level-ups leave the label unchanged.
        parts.level->externalStep = 1;
        panel->addChild(parts.level, 5);
    }
    if (eng::Ptr<eng::Sprite> ground = eng::Sprite::create("res/060b.png")) {
        ground->setColor(kGroundColour);
        ground->setPosition(x, kBarY);
        panel->addChild(ground, 0);
    }
    eng::Ptr<eng::Sprite> fillPicture = eng::Sprite::create("res/060.png");
    parts.bar = fillPicture ? ExpBar::create(fillPicture.get(), 1, kBarColour, g.level, g.rebirth,
                                             static_cast<float>(g.xp), gained, 1.0f)
                            : nullptr;
    if (parts.bar) {
        parts.bar->setMidpoint({0, 0.5f});
        parts.bar->setBarChangeRate({1, 0});
        // Shows the old experience while the delay runs.
        parts.bar->setPercentage(startPercent(g.level, g.rebirth, g.xp));
        parts.bar->levelLabel = parts.level.get();
        parts.bar->setPosition(x, kBarY);
        eng::WeakPtr<ExpBar> bar(parts.bar.get());
        parts.bar->runAction(
            eng::Sequence::create({eng::DelayTime::create(g.delay + kBarFills), eng::CallFunc::create([bar] {
                                       if (ExpBar* b = bar.get()) b->start();
                                   })}));
        panel->addChild(parts.bar, 5);
    }
    return parts;
}
