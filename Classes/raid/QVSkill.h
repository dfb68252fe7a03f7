// Which panels a battle action shows: per skill kind of a participant (raid and guild war) and per
// counterattack kind of the enemy, the cut-in first, the attack and damage builders with their own
// delays, how long the row waits before it drops, how far it drops and how long the step machine
// waits. The rows are data; building them is the battle's.
#pragma once
#include <cstdint>

#include "eng/Ref.h"
#include "eng/Weak.h"

class EnemyBattle;
class QVAct;
class QVBact;
class QVEnemy;
class SpriteComa;

class QVSkill : public eng::Ref {
  public:
    enum class Cutin : uint8_t { None, Member, Enemy, Spring, All, AllSpring, All2 };
    // The builders of QVEnemyComa; Plain is the plain hit panel (mirrored on the enemy's turn).
    enum class Panel : uint8_t {
        None,
        Plain,
        A001,
        A002,
        A003,
        A004,
        A005,
        A006,
        A009,
        A014,
        A015,
        A017,
        A018,
        A901,
        D000,
        D001,
        D002,
        D003,
        D004,
        D005,
        D006,
        D007,
        D008,
        D017,
        D019,
        D020,
        D021,
        D022,
        D023,
        D902,
    };
    struct Call {
        Panel panel = Panel::None;
        float delay = 0;             // the builder's own delay argument
        const char* file = nullptr;  // caption (A009) or first picture (A015)
        const char* file2 = nullptr; // second picture (A015)
    };
    struct Plan {
        Cutin cutin = Cutin::None;
        Call attack = {};
        Call damage = {};
        float delay = 0;
        float drop = kDefaultDrop;
        float duration = kDefaultDuration;
        bool targetIsEnemy = true; // the damage panel's target is a raid enemy (false: a beast)
    };
    static constexpr float kDefaultDrop = 520;
    static constexpr float kDefaultDuration = 2;
    static constexpr int kAllMembersKind = 7;

    // The participant's row in a raid. `members` is what an all-member cut-in counted (1 when
    // nobody was left); it only changes kind 7.
    static Plan memberPlan(int kind, bool spring, int members = 1);
    // The participant's row in a guild-war room: the opponent is another player's beast.
    static Plan guildWarPlan(int kind, int members = 1);
    // The enemy's counterattack; `memberKind` is the participant's own kind, 23 changes it in a raid.
    static Plan enemyPlan(int es, int memberKind, bool guildWar);

    static eng::Ptr<QVSkill> create(EnemyBattle* battle, QVEnemy* enemy);

    // Build and drop one row; each returns how long the step machine waits.
    float action(const QVBact& action);   // the participant's turn in a raid
    float guildWar(const QVBact& action); // the participant's turn in a guild-war room
    float enemy(const QVBact& action);    // the enemy's counterattack

    float delay() const { return delay_; }
    float duration() const { return duration_; }
    float drop() const { return drop_; }

    // Whether a row's cut-in counts members (the count then feeds the plan).
    static bool countsMembers(Cutin c) {
        return c == Cutin::All || c == Cutin::AllSpring || c == Cutin::All2;
    }

  private:
    QVSkill() = default;
    void reset();
    int showCutin(Cutin c);
    // Builds, adds and drops the row; `actor` acts in the attack panel, `target` is hit.
    float play(const Plan& plan, int actor, bool actorIsEnemy, int target, int damage, bool reversed);
    eng::Ptr<SpriteComa> buildPanel(const Call& call, int actor, bool actorIsEnemy, int target,
                                    bool targetIsEnemy, int damage, bool reversed) const;

    eng::WeakPtr<EnemyBattle> battle_;
    eng::Ptr<QVEnemy> enemy_;
    eng::Ptr<QVAct> act_;
    eng::Ptr<SpriteComa> attack_;
    eng::Ptr<SpriteComa> damage_;
    float delay_ = 0;
    float duration_ = kDefaultDuration;
    float drop_ = kDefaultDrop;
    int members_ = 1; // what the last all-member cut-in counted
};
