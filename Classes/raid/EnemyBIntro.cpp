/*
 * Plays the opening of a raid battle on a fixed timeline and then starts the battle. The first
 * enter runs setIntro, which lays out the shared pictures and passes on to setIntroS for at most
 * one participant or to setIntroM for more; both end in setFinish, whose timer calls setStart on
 * the battle. The pictures run separate sequences from the same moment, kept in step only by the
 * sums of their durations. setBattle has to come before the layer enters: without a battle no
 * timer is set.
 */
#include "raid/EnemyBIntro.h"

#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Random.h"
#include "eng/Sprite.h"
#include "raid/EnemyBattle.h"
#include "shared/RaidActions.h"
#include "widgets/BeastFlash.h"

namespace {

using eng::EaseKind;
using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

constexpr auto ease = &RaidActions::eased;
eng::Ptr<eng::FiniteTimeAction> wait(float s) {
    return eng::DelayTime::create(s);
}
eng::Ptr<eng::FiniteTimeAction> both(eng::Ptr<eng::FiniteTimeAction> a, eng::Ptr<eng::FiniteTimeAction> b) {
    return eng::Spawn::create({std::move(a), std::move(b)});
}

// Adds `node` at QV::cp(x, y), invisible when asked, running `steps`.
void show(eng::Node* parent, const eng::Ptr<eng::Node>& node, float x, float y, int depth, bool invisible,
          Steps steps) {
    // A picture that could not be made is left out together with its steps, so a sound among them
    // is not played either.
    if (!node) return;
    node->setPosition(QV::cp(x, y));
    if (invisible) node->setOpacity(0);
    node->runAction(eng::Sequence::create(std::move(steps)));
    parent->addChild(node, depth);
}

} // namespace

eng::Ptr<EnemyBIntro> EnemyBIntro::create() {
    return eng::initialized(new EnemyBIntro());
}

// Scales `random`, from 0 to 2^31 - 1, to a roll of 0 to 99: 21474836 still gives 0, 21474837
// gives 1. About one intro in a hundred thus gets the first set, in a guild war too, as the roll
// is tested first. The product needs 64 bits.
EnemyBIntro::Titles EnemyBIntro::titlesFor(long long random, bool guildWar) {
    const long long roll = random * 100 / 2147483648LL;
    if (roll == 0) return {{111, 112, 113, 114}};
    if (guildWar) return {{105, 106, 103, 104}};
    return {{101, 102, 103, 104}};
}

// One participant gets 5.0 s instead of the 4.7 of the formula; two also come to 5.0, four to 5.6.
// The 0.3 per head is the same as in `a` of setIntro, so the two change together.
float EnemyBIntro::finishDelay(int participants) {
    return participants <= 1 ? 5.0f : 4.4f + 0.3f * static_cast<float>(participants);
}

void EnemyBIntro::onFirstEnter() {
    if (!battle_.get()) return;
    setIntro();
}

// `name` is the untyped data pointer of the CallFuncND step. It is read only when the step runs,
// so it has to point to text that lives that long, such as a literal.
void EnemyBIntro::playEffect(eng::Node*, void* name) {
    if (name) QVSM::playEffect(static_cast<const char*>(name));
}

void EnemyBIntro::setIntro() {
    EnemyBattle* battle = battle_.get();
    if (!battle) return;
    const bool war = battle->room() && battle->room()->isGuildWar();
    // Stretches the holds below by 0.3 s per participant. Band and bars are gone at a + 4.3, which
    // for two or more participants is 0.1 s before the finish.
    const float a = 0.3f * static_cast<float>(battle->acts().size());

    if (eng::Ptr<eng::Sprite> band = eng::Sprite::create("bat/003.png")) {
        band->setScaleY(0);
        show(this, band, 0, 0, 1, false,
             {ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1, 1)), wait(a + 3.9f),
              ease(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1, 0))});
    }
    for (int side : {1, -1}) {
        eng::Ptr<eng::Sprite> bar = eng::Sprite::create("bat/002.png");
        if (bar && side < 0) bar->setFlipX(true);
        show(this, bar, side > 0 ? 10.0f : -20.0f, 0, 50, false,
             {ease(EaseKind::BackOut, eng::MoveBy::create(0.2f, {0, 225.0f * side})), wait(a + 3.9f),
              ease(EaseKind::BackIn, eng::MoveBy::create(0.2f, {0, -225.0f * side}))});
    }
    eng::Ptr<eng::Sprite> enemy = war ? QV::spriteMob(battle->enemyId()) : QV::spriteEnemy(battle->enemyId());
    if (enemy) {
        enemy->setScale(0);
        show(this, enemy, -220, -10, 70, false,
             {wait(0.4f), ease(EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1)),
              eng::MoveBy::create(a + 3.1f, {20, 0}),
              both(ease(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0.6f, 1.4f)),
                   eng::FadeOut::create(0.2f))});
        // The flash is a node of its own, not a child of the enemy, so its place and its 0.4 s
        // delay repeat the enemy's and have to change with them.
        if (auto flash = BeastFlash::create(enemy.get(), QV::cp(-220, -10), {.delay = 0.4f, .rise = 0.1f}))
            addChild(flash, 71);
    }
    // Scaling to 2 while still transparent serves as the 0.5 s wait and also sets the size from
    // which the picture drops to 1. The title pictures below start the same way.
    show(this, eng::Sprite::create("bat/100.png"), -20, -100, 90, true,
         {eng::ScaleTo::create(0.5f, 2),
          both(ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)), eng::FadeIn::create(0.2f)),
          wait(a + 3.2f), ease(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0))});
    const std::string title = "Lv." + std::to_string(battle->enemyLevel()) + " " + battle->enemyName();
    show(this, QV::MakeLabel(title, 34, {0, 0}, {255, 255, 255}, 0), -480, 280, 60, true,
         {both(eng::FadeIn::create(0.4f), eng::MoveBy::create(0.4f, {160, 0})),
          eng::MoveBy::create(a + 3.3f, {50, 0}),
          both(eng::FadeOut::create(0.2f), eng::MoveBy::create(0.2f, {160, 0}))});

    const Titles titles = titlesFor(static_cast<long long>(eng::Random::get().next01() * 2147483648.0), war);
    // Picture k appears 0.1 s after the one before and holds 0.1 s less, so all four start to
    // shrink together at a + 3.1: for k = 3 that is 2.6 + 0.2 + 0.3. They stand at heights 300,
    // 100, -100 and -300.
    for (int k = 0; k < 4; ++k) {
        eng::Ptr<eng::Sprite> picture = eng::Sprite::create("bat/" + std::to_string(titles.ids[k]) + ".png");
        const float first = a + 2.3f + 0.1f * static_cast<float>(k);
        Steps steps{eng::ScaleTo::create(first, 2)};
        if (k == 0)
            steps.push_back(
                eng::CallFuncND::create(&EnemyBIntro::playEffect, const_cast<char*>("SE051.caf")));
        steps.push_back(
            both(ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)), eng::FadeIn::create(0.2f)));
        steps.push_back(wait(0.6f - 0.1f * static_cast<float>(k)));
        steps.push_back(ease(EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0)));
        show(this, picture, 0, 300.0f - 200.0f * static_cast<float>(k), 100, true, std::move(steps));
    }
    if (battle->acts().size() <= 1)
        setIntroS();
    else
        setIntroM();
}

void EnemyBIntro::setIntroS() {
    EnemyBattle* battle = battle_.get();
    // Without participants the timer is still set, as nothing else here would start the battle.
    if (!battle || battle->acts().empty()) {
        setFinish(finishDelay(1));
        return;
    }
    const QVAct& act = *battle->acts().front();
    // Runs 0.7 + 0.2 + 3.3 + 0.2 = 4.4 s, inside the 5.0 s of the finish. The name below uses the
    // same times, so beast and name come and go together.
    show(this, QV::spriteMob(act.mi), 300, 0, 60, true,
         {wait(0.7f), both(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-140, 0})),
          eng::MoveBy::create(3.3f, {-40, 0}),
          both(ease(EaseKind::BackIn, eng::MoveBy::create(0.2f, {-200, 0})), eng::FadeOut::create(0.2f))});
    show(this, QV::MakeLabel("Lv." + std::to_string(act.ml) + " " + act.mn, 34, {0, 0}, {255, 255, 255}, 2),
         480, -280, 60, true,
         {wait(0.7f), both(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-160, 0})),
          eng::MoveBy::create(3.3f, {-40, 0}),
          both(eng::FadeOut::create(0.2f), eng::MoveBy::create(0.2f, {-160, 0}))});
    setFinish(finishDelay(1));
}

void EnemyBIntro::setIntroM() {
    EnemyBattle* battle = battle_.get();
    if (!battle) return;
    const auto& acts = battle->acts();
    const float n = static_cast<float>(acts.size());
    for (size_t k = 0; k < acts.size(); ++k) {
        const QVAct* act = acts[k].get();
        // An empty entry is passed over but keeps its turn and its place in the line-up, since k
        // and n both count it.
        if (!act) continue;
        const float i = static_cast<float>(k), x = 0.7f + 0.5f * i;
        // Shows each beast twice: alone for 0.7 s, with the next one coming in after 0.5 s, then
        // in a line-up. The middle wait makes the second entry fall at 0.9 + 0.5 * n + 0.2 * i;
        // with four participants that is 2.9, 3.1, 3.3 and 3.5 s. The entry offsets then give x =
        // 60, 110, 160, 210 and y = 120, 25, -70, -165.
        show(
            this, QV::spriteMob(act->mi), 300, 0, 60, true,
            {wait(x), both(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-140, 0})),
             eng::MoveBy::create(0.3f, {-20, 0}),
             both(ease(EaseKind::BackIn, eng::MoveBy::create(0.2f, {320, 0})), eng::FadeOut::create(0.2f)),
             wait(0.2f * i + 0.5f * (n - 1 - i)),
             both(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {50 * i - 400, 30 * n - 95 * i})),
             eng::MoveBy::create(1.2f, {20, 0}),
             both(ease(EaseKind::BackIn, eng::MoveBy::create(0.2f, {-200, 0})), eng::FadeOut::create(0.2f))});
        // The name goes with the solo turn only: its 0.2 + 0.3 + 0.2 s match the beast's first
        // pass, and it does not return for the line-up.
        show(this,
             QV::MakeLabel("Lv." + std::to_string(act->ml) + " " + act->mn, 34, {0, 0}, {255, 255, 255}, 2),
             480, -280, 60, true,
             {wait(x), both(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-160, 0})),
              eng::MoveBy::create(0.3f, {-40, 0}),
              both(eng::FadeOut::create(0.2f), eng::MoveBy::create(0.2f, {-160, 0}))});
    }
    setFinish(finishDelay(static_cast<int>(acts.size())));
}

void EnemyBIntro::setFinish(float delay) {
    scheduleOnce(
        "intro-finish",
        [this](float) {
            // Clears the pictures first, cutting off what still runs, so that the battle starts
            // without them.
            removeAllChildren();
            // Holds a reference until the callback ends, since setStart or removeFromParent may
            // drop the last other one while `this` is still in use.
            eng::Ptr<EnemyBIntro> keep(this);
            if (EnemyBattle* battle = battle_.get()) battle->setStart();
            removeFromParent();
        },
        delay);
}

void EnemyBIntro::setBattle(EnemyBattle* battle) {
    battle_ = battle;
}
