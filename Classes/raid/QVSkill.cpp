/*
 * Turns one battle action into a row of comic panels: a constant table gives a Plan for the
 * action's kind, the plan functions adjust it for season, member count and side, and play builds
 * its two panels and drops the strip. Each turn starts with reset, which fetches the current act
 * and clears the last row. The cut-in runs before the panels are built, because the number it
 * counts can stretch the delays. Without an act or an enemy a turn shows nothing and returns the
 * default wait.
 */
#include "raid/QVSkill.h"

#include <array>

#include "core/QV.h"
#include "core/QVDM.h"
#include "raid/EnemyBattle.h"
#include "raid/QVAct.h"
#include "raid/QVBact.h"
#include "raid/QVEnemy.h"
#include "raid/QVEnemyComa.h"
#include "shared/ComicManager.h"

namespace {

using Cutin = QVSkill::Cutin;
using Panel = QVSkill::Panel;
using Call = QVSkill::Call;
using Plan = QVSkill::Plan;

// One table line. find stops at the first match on kind, so a second line with the same kind in
// one table would never be reached.
struct Row {
    int kind;
    Plan plan;
};

// Kinds 9 to 13 share panel A009 and differ only in this caption; kind 28 names its file in its
// own row.
constexpr const char* kCaptions09[] = {"bat/m09/201.png", "bat/m09/202.png", "bat/m09/203.png",
                                       "bat/m09/204.png", "bat/m09/205.png"};

// The plain hit: the fallback of every kind without a row.
constexpr Plan kPlainHit{.attack = {Panel::Plain, 0}, .damage = {Panel::D000, 1.1f}};

// A cut-in adds its time to the delay, the duration is 2 + the delay + the builder's last motion.
constexpr std::array kMemberRows{
    Row{1, {.attack = {Panel::A001, 0}, .damage = {Panel::D001, 1.1f}}},
    Row{2, {.attack = {Panel::A002, 0}, .damage = {Panel::D002, 1.1f}, .duration = 2.4f}},
    Row{3, {Cutin::Member, {Panel::A003, 1.3f}, {Panel::D003, 1.3f}, 1.3f, 520, 3.4f}},
    Row{4, {Cutin::Member, {Panel::A004, 1.3f}, {Panel::D004, 2.4f}, 1.3f, 520, 3.9f}},
    Row{5, {Cutin::Member, {Panel::A005, 1.3f}, {Panel::D005, 2.4f}, 1.3f, 670, 3.9f}},
    Row{6, {Cutin::Member, {Panel::A006, 1.3f}, {Panel::D006, 2.4f}, 1.3f, 520, 3.9f}},
    Row{7, {Cutin::All, {}, {Panel::D007, 0}, 0, 590, 2}}, // delay and duration by members
    Row{8, {Cutin::Member, {}, {Panel::D008, 1.3f}, 1.3f, 670, 4.8f}},
    Row{9, {.attack = {Panel::A009, 0, kCaptions09[0]}, .damage = {Panel::D001, 1.1f}}},
    Row{10, {.attack = {Panel::A009, 0, kCaptions09[1]}, .damage = {Panel::D001, 1.1f}}},
    Row{11, {.attack = {Panel::A009, 0, kCaptions09[2]}, .damage = {Panel::D001, 1.1f}}},
    Row{12, {.attack = {Panel::A009, 0, kCaptions09[3]}, .damage = {Panel::D001, 1.1f}}},
    Row{13, {.attack = {Panel::A009, 0, kCaptions09[4]}, .damage = {Panel::D001, 1.1f}}},
    Row{14, {.attack = {Panel::A014, 0}, .drop = 460}},
    Row{15, {.attack = {Panel::A015, 0, "bat/m15/100.png", "bat/m15/200.png"}, .drop = 540}},
    Row{16, {.attack = {Panel::A015, 0, "bat/m16/100.png", "bat/m16/200.png"}, .drop = 540}},
    Row{17, {.attack = {Panel::A017, 0}, .damage = {Panel::D017, 1.1f}, .duration = 2.4f}},
    Row{18, {.attack = {Panel::A018, 0}, .damage = {Panel::D001, 1.1f}}},
    Row{19, {Cutin::Member, {}, {Panel::D019, 1.3f}, 1.3f, 670, 4.8f}},
    Row{20, {Cutin::Member, {}, {Panel::D020, 1}, 1, 770, 4.2f}},
    Row{21, {.damage = {Panel::D021, 0}, .duration = 1}},
    Row{22, {Cutin::All2, {}, {Panel::D022, 1.35f}, 1.35f, 680, 4.65f}},
    Row{28, {.attack = {Panel::A009, 0, "bat/m09/206.png"}, .damage = {Panel::D001, 1.1f}}},
};

// During the spring event two kinds play another show.
constexpr std::array kSpringRows{
    Row{8, {Cutin::Spring, {}, {Panel::D902, 1.3f}, 1.3f, 670, 4.8f}},
    Row{18, {.attack = {Panel::A901, 0}, .damage = {Panel::D001, 1.6f}, .duration = 3.5f}},
};

// Keyed by the counterattack's es, not by the participant's kind. An es without a line here, such
// as 2, becomes the plain hit.
constexpr std::array kEnemyRows{
    Row{3, {Cutin::Enemy, {Panel::A003, 1.3f}, {Panel::D003, 1.3f}, 1.3f, 520, 3.3f}},
    Row{18, {.attack = {Panel::A018, 0}, .damage = {Panel::D001, 1.1f}}},
    Row{1, {.attack = {Panel::A001, 0}, .damage = {Panel::D001, 1.1f}}},
};

// Returns a pointer into the table, or null for an unknown kind. The tables are constant, so
// callers copy the plan before they change it.
template <size_t N> const Plan* find(const std::array<Row, N>& rows, int kind) {
    for (const Row& r : rows)
        if (r.kind == kind) return &r.plan;
    return nullptr;
}

// Stretches kind 7 by the number of members and leaves other kinds alone. For 3 members the delay
// is 1.2 + 1.35 = 2.55 and the duration 2 + 2.55 + 1.2 = 5.75; a count below 1 is taken as 1,
// which gives 1.65 and 3.65.
void applyMembers(Plan& p, int kind, int members) {
    if (kind != QVSkill::kAllMembersKind) return;
    const int n = members < 1 ? 1 : members;
    const float t = 1.2f + 0.45f * static_cast<float>(n);
    // The strip's wait and the damage panel's own delay are separate values, so both need the new
    // time; the row itself holds 0 for each.
    p.delay = t;
    p.damage.delay = t;
    p.duration = 2 + t + 0.6f * static_cast<float>(n - 1);
}

} // namespace

// The spring table is searched first, then the usual one, so a kind with no spring line, such as
// 3, plays the same with or without the event. A kind in neither, such as 23, becomes the plain
// hit.
QVSkill::Plan QVSkill::memberPlan(int kind, bool spring, int members) {
    const Plan* row = spring ? find(kSpringRows, kind) : nullptr;
    if (!row) row = find(kMemberRows, kind);
    Plan p = row ? *row : kPlainHit;
    // Kind 7 keeps its usual row in spring and changes only its cut-in; the spring table has no
    // line for it.
    if (kind == kAllMembersKind && spring) p.cutin = Cutin::AllSpring;
    applyMembers(p, kind, members);
    return p;
}

QVSkill::Plan QVSkill::guildWarPlan(int kind, int members) {
    // Kinds 20, 21, 22 and 28 have rows, but outside 1 to 19 a guild war shows the plain hit.
    // Spring is passed as false, so 8 and 18 keep their usual panels here.
    Plan p = kind >= 1 && kind <= 19 ? memberPlan(kind, false, members) : kPlainHit;
    p.targetIsEnemy = false;
    return p;
}

QVSkill::Plan QVSkill::enemyPlan(int es, int memberKind, bool guildWar) {
    const Plan* row = find(kEnemyRows, es);
    Plan p = row ? *row : kPlainHit;
    // Swaps the damage panel and lengthens the drop, while the duration stays that of the enemy's
    // row. With es 3 the drop is 520 + 130 = 650 and D023 starts at 1.3 + 1.1 = 2.4; with a row
    // whose delay is 0 it starts at 1.1.
    if (!guildWar && memberKind == 23) {
        p.drop += 130;
        p.damage = {Panel::D023, p.delay + 1.1f};
    }
    p.targetIsEnemy = false; // the enemy hits a participant's beast
    return p;
}

eng::Ptr<QVSkill> QVSkill::create(EnemyBattle* battle, QVEnemy* enemy) {
    eng::Ptr<QVSkill> skill(new QVSkill());
    skill->battle_ = battle;
    skill->enemy_ = enemy;
    return skill;
}

// The battle is held weakly, so once it is gone act_ becomes null and the turn methods stop early.
// Clearing attack_ and damage_ takes no panel off the screen, since the comic strip holds its own
// references.
void QVSkill::reset() {
    EnemyBattle* battle = battle_.get();
    act_ = battle ? battle->currentAct() : nullptr;
    attack_ = nullptr;
    damage_ = nullptr;
    delay_ = 0;
    duration_ = kDefaultDuration;
    drop_ = kDefaultDrop;
    members_ = 1;
}

// Returns the member count for the all-member cut-ins and 1 for the others. Callers raise a count
// below 1 to 1 before using it.
int QVSkill::showCutin(Cutin c) {
    EnemyBattle* battle = battle_.get();
    if (!battle) return 1;
    switch (c) {
    case Cutin::None:
        return 1;
    case Cutin::Member:
        battle->setCutinP();
        return 1;
    case Cutin::Enemy:
        battle->setCutinE();
        return 1;
    case Cutin::Spring:
        battle->setCutinAPR();
        return 1;
    case Cutin::All:
        return battle->setCutinAll();
    case Cutin::AllSpring:
        return battle->setCutinAllAPR();
    case Cutin::All2:
        return battle->setCutinAll2();
    }
    return 1;
}

// Picks the builder for a panel value. D008, D019 and D020 take both actor and target, and D021
// takes the actor although it fills the damage slot. A null result is allowed: addComa skips it.
eng::Ptr<SpriteComa> QVSkill::buildPanel(const Call& call, int actor, bool actorIsEnemy, int target,
                                         bool targetIsEnemy, int damage, bool reversed) const {
    using C = QVEnemyComa;
    switch (call.panel) {
    case Panel::None:
        return nullptr;
    case Panel::A001:
        return C::makeA001(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A009:
        return C::makeA009(actor, actorIsEnemy, call.file ? call.file : "", call.delay, reversed);
    case Panel::A018:
        return C::makeA018(actor, actorIsEnemy, call.delay, reversed);
    case Panel::D001:
        return C::makeD001(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D003:
        return C::makeD003(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D000:
        return C::makeD000(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::Plain:
        return C::makeA000(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A002:
        return C::makeA002(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A003:
        return C::makeA003(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A004:
        return C::makeA004(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A005:
        return C::makeA005(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A006:
        return C::makeA006(actor, actorIsEnemy, call.delay, reversed);
    case Panel::A014:
        return C::makeA014(actor, actorIsEnemy, call.delay);
    case Panel::A015:
        return C::makeA015(actor, actorIsEnemy, call.file ? call.file : "", call.file2 ? call.file2 : "",
                           call.delay);
    case Panel::A017:
        return C::makeA017(actor, actorIsEnemy, call.delay);
    case Panel::A901:
        return C::makeA901(battle_.get(), call.delay, reversed);
    case Panel::D002:
        return C::makeD002(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D004:
        return C::makeD004(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D005:
        return C::makeD005(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D006:
        return C::makeD006(target, targetIsEnemy, damage, call.delay, reversed);
    case Panel::D007:
        // The count comes from members_, not from the arguments, so a turn must store it before it
        // calls play.
        return C::makeD007(target, targetIsEnemy, members_, damage, call.delay);
    case Panel::D008:
        return C::makeD008(actor, actorIsEnemy, target, targetIsEnemy, damage, call.delay);
    case Panel::D017:
        return C::makeD017(target, targetIsEnemy, damage, call.delay);
    case Panel::D019:
        return C::makeD019(actor, actorIsEnemy, target, targetIsEnemy, damage, call.delay);
    case Panel::D020:
        return C::makeD020(actor, actorIsEnemy, target, targetIsEnemy, damage, call.delay);
    // The acting beast's own panel.
    case Panel::D021:
        return C::makeD021(actor, actorIsEnemy, call.delay);
    case Panel::D022:
        return C::makeD022(target, targetIsEnemy, damage, call.delay);
    case Panel::D023:
        return C::makeD023(target, targetIsEnemy, damage, call.delay);
    case Panel::D902: {
        // The local pointer keeps the picture alive until makeD902 has returned.
        eng::Ptr<eng::Sprite> picture = QV::spriteEnemy(target);
        return C::makeD902(battle_.get(), picture.get(), call.delay);
    }
    }
    return nullptr;
}

// Stores the plan's times, builds both panels and drops the strip. Without a battle or its comics
// nothing is shown, but the duration is still returned so that the caller's wait does not change.
float QVSkill::play(const Plan& plan, int actor, bool actorIsEnemy, int target, int damage, bool reversed) {
    delay_ = plan.delay;
    drop_ = plan.drop;
    duration_ = plan.duration;
    attack_ = buildPanel(plan.attack, actor, actorIsEnemy, target, plan.targetIsEnemy, damage, reversed);
    damage_ = buildPanel(plan.damage, actor, actorIsEnemy, target, plan.targetIsEnemy, damage, reversed);
    if (EnemyBattle* battle = battle_.get(); battle && battle->comics()) {
        ComicManager* comics = battle->comics();
        comics->addComa(attack_, ComicManager::kAttackDepth);
        comics->addComa(damage_, ComicManager::kDamageDepth);
        // Both panels must be in the strip by now, as allDown moves just the panels it already
        // holds.
        comics->allDown(delay_, drop_);
    }
    return duration_;
}

float QVSkill::action(const QVBact& a) {
    reset();
    if (!act_ || !enemy_) return duration_;
    const bool spring = QVDM::sharedDM()->eventApril();
    // The plan is made twice: first for its cut-in, which does not depend on the count, then again
    // with the count that the cut-in returned.
    const int members = showCutin(memberPlan(a.s, spring).cutin);
    members_ = members < 1 ? 1 : members;
    return play(memberPlan(a.s, spring, members), act_->mi, false, enemy_->id, a.v, false);
}

float QVSkill::guildWar(const QVBact& a) {
    reset();
    if (!act_ || !enemy_) return duration_;
    // The same two passes as in action, but with the guild-war plan, whose target is a beast.
    const int members = showCutin(guildWarPlan(a.s).cutin);
    members_ = members < 1 ? 1 : members;
    return play(guildWarPlan(a.s, members), act_->mi, false, enemy_->id, a.v, false);
}

float QVSkill::enemy(const QVBact& a) {
    reset();
    EnemyBattle* battle = battle_.get();
    if (!act_ || !enemy_ || !battle) return duration_;
    // In a guild war the opponent is a player's beast, so the actor is marked as an enemy only in
    // a raid.
    const bool war = battle->isGuildWar();
    const Plan plan = enemyPlan(a.es, a.s, war);
    // The result can be ignored: enemy rows use either no cut-in or Cutin::Enemy, and both return
    // 1, the value reset gave members_.
    showCutin(plan.cutin);
    return play(plan, enemy_->id, !war, act_->mi, a.d, true);
}
