/*
 * Checks the panels, times and captions of the plans that QVSkill builds for a member's attack, a
 * guild war and the enemy's counterattack. Each table row calls memberPlan, guildWarPlan or
 * enemyPlan and sets the result beside literal values, and expectPlan compares the two field by
 * field. The caption files are not part of those rows, so a second test reads them straight from
 * the plans. The tests share no state and can run in either order.
 */
#include <gtest/gtest.h>

#include <string>

#include "raid/QVSkill.h"

namespace {

using C = QVSkill::Cutin;
using P = QVSkill::Panel;

// Rows fill this struct by position, so the field order here is the column order of the table.
// Swapping two neighbouring floats would still compile and silently shift the expected values.
struct Case {
    const char* name;
    QVSkill::Plan plan;
    C cutin;
    P attack;
    // Equals delay in the rows that have an attack panel and is 0 where the panel is None.
    float attackDelay;
    P damage;
    float damageDelay;
    // In the table, delay is 0 in the rows without a cut-in. With one, the earliest panel starts
    // at exactly that time: kind 4 has delay 1.3, its attack panel at 1.3 and its damage panel at
    // 2.4.
    float delay, drop, duration;
    bool targetIsEnemy;
};

void expectPlan(const Case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.plan.cutin, c.cutin);
    EXPECT_EQ(c.plan.attack.panel, c.attack);
    EXPECT_FLOAT_EQ(c.plan.attack.delay, c.attackDelay);
    EXPECT_EQ(c.plan.damage.panel, c.damage);
    EXPECT_FLOAT_EQ(c.plan.damage.delay, c.damageDelay);
    EXPECT_FLOAT_EQ(c.plan.delay, c.delay);
    EXPECT_FLOAT_EQ(c.plan.drop, c.drop);
    // Near 6.8 the four float steps that EXPECT_FLOAT_EQ allows come to about 0.000002, so 1e-5
    // leaves the duration more room for rounding.
    EXPECT_NEAR(c.plan.duration, c.duration, 1e-5);
    EXPECT_EQ(c.plan.targetIsEnemy, c.targetIsEnemy);
}

TEST(QVSkillTest, RowsOfTheThreeTables) {
    // Kind 7 grows with its member count: the wait is 1.2 plus 0.45 a member, the duration 2.6
    // plus 1.05 a member. Four members give 3.0 and 6.8; a count of 0 is taken as 1 and gives 1.65
    // and 3.65. A second argument of 23 to enemyPlan changes the damage side: for kind 3 it turns
    // D003 at 1.3 into D023 at 2.4 and the drop from 520 into 650. With the third argument true,
    // the row for kind 5 gets the plain plan instead.
    const Case cases[] = {
        {"1", QVSkill::memberPlan(1, false), C::None, P::A001, 0, P::D001, 1.1f, 0, 520, 2, true},
        {"2", QVSkill::memberPlan(2, false), C::None, P::A002, 0, P::D002, 1.1f, 0, 520, 2.4f, true},
        {"3", QVSkill::memberPlan(3, false), C::Member, P::A003, 1.3f, P::D003, 1.3f, 1.3f, 520, 3.4f, true},
        {"4", QVSkill::memberPlan(4, false), C::Member, P::A004, 1.3f, P::D004, 2.4f, 1.3f, 520, 3.9f, true},
        {"5", QVSkill::memberPlan(5, false), C::Member, P::A005, 1.3f, P::D005, 2.4f, 1.3f, 670, 3.9f, true},
        {"6", QVSkill::memberPlan(6, false), C::Member, P::A006, 1.3f, P::D006, 2.4f, 1.3f, 520, 3.9f, true},
        {"7 four members", QVSkill::memberPlan(7, false, 4), C::All, P::None, 0, P::D007, 3.0f, 3.0f, 590,
         6.8f, true},
        {"7 one member", QVSkill::memberPlan(7, false, 1), C::All, P::None, 0, P::D007, 1.65f, 1.65f, 590,
         3.65f, true},
        {"7 nobody left counts one", QVSkill::memberPlan(7, false, 0), C::All, P::None, 0, P::D007, 1.65f,
         1.65f, 590, 3.65f, true},
        {"7 spring", QVSkill::memberPlan(7, true, 2), C::AllSpring, P::None, 0, P::D007, 2.1f, 2.1f, 590,
         4.7f, true},
        {"8", QVSkill::memberPlan(8, false), C::Member, P::None, 0, P::D008, 1.3f, 1.3f, 670, 4.8f, true},
        {"8 spring", QVSkill::memberPlan(8, true), C::Spring, P::None, 0, P::D902, 1.3f, 1.3f, 670, 4.8f,
         true},
        {"13", QVSkill::memberPlan(13, false), C::None, P::A009, 0, P::D001, 1.1f, 0, 520, 2, true},
        {"14 no damage panel", QVSkill::memberPlan(14, false), C::None, P::A014, 0, P::None, 0, 0, 460, 2,
         true},
        {"16", QVSkill::memberPlan(16, false), C::None, P::A015, 0, P::None, 0, 0, 540, 2, true},
        {"17", QVSkill::memberPlan(17, false), C::None, P::A017, 0, P::D017, 1.1f, 0, 520, 2.4f, true},
        {"18", QVSkill::memberPlan(18, false), C::None, P::A018, 0, P::D001, 1.1f, 0, 520, 2, true},
        {"18 spring", QVSkill::memberPlan(18, true), C::None, P::A901, 0, P::D001, 1.6f, 0, 520, 3.5f, true},
        {"19", QVSkill::memberPlan(19, false), C::Member, P::None, 0, P::D019, 1.3f, 1.3f, 670, 4.8f, true},
        {"20", QVSkill::memberPlan(20, false), C::Member, P::None, 0, P::D020, 1, 1, 770, 4.2f, true},
        {"21 the shortest wait", QVSkill::memberPlan(21, false), C::None, P::None, 0, P::D021, 0, 0, 520, 1,
         true},
        {"22", QVSkill::memberPlan(22, false), C::All2, P::None, 0, P::D022, 1.35f, 1.35f, 680, 4.65f, true},
        {"28", QVSkill::memberPlan(28, false), C::None, P::A009, 0, P::D001, 1.1f, 0, 520, 2, true},
        {"23 plain", QVSkill::memberPlan(23, false), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, true},
        {"24 plain", QVSkill::memberPlan(24, true), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, true},
        {"0 plain", QVSkill::memberPlan(0, false), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, true},
        {"99 plain", QVSkill::memberPlan(99, false), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, true},
        // guild war: a beast as target, no spring, kinds past 19 plain
        {"gw 3", QVSkill::guildWarPlan(3), C::Member, P::A003, 1.3f, P::D003, 1.3f, 1.3f, 520, 3.4f, false},
        {"gw 7", QVSkill::guildWarPlan(7, 3), C::All, P::None, 0, P::D007, 2.55f, 2.55f, 590, 5.75f, false},
        {"gw 8", QVSkill::guildWarPlan(8), C::Member, P::None, 0, P::D008, 1.3f, 1.3f, 670, 4.8f, false},
        {"gw 18", QVSkill::guildWarPlan(18), C::None, P::A018, 0, P::D001, 1.1f, 0, 520, 2, false},
        {"gw 20 plain", QVSkill::guildWarPlan(20), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, false},
        {"gw 21 plain", QVSkill::guildWarPlan(21), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, false},
        {"gw 22 plain", QVSkill::guildWarPlan(22), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, false},
        {"gw 28 plain", QVSkill::guildWarPlan(28), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2, false},
        // the enemy's counterattack hits a beast
        {"es 3", QVSkill::enemyPlan(3, 1, false), C::Enemy, P::A003, 1.3f, P::D003, 1.3f, 1.3f, 520, 3.3f,
         false},
        {"es 18", QVSkill::enemyPlan(18, 1, false), C::None, P::A018, 0, P::D001, 1.1f, 0, 520, 2, false},
        {"es 1", QVSkill::enemyPlan(1, 1, false), C::None, P::A001, 0, P::D001, 1.1f, 0, 520, 2, false},
        {"es 7 plain", QVSkill::enemyPlan(7, 1, false), C::None, P::Plain, 0, P::D000, 1.1f, 0, 520, 2,
         false},
        {"es after 23", QVSkill::enemyPlan(5, 23, false), C::None, P::Plain, 0, P::D023, 1.1f, 0, 650, 2,
         false},
        {"es 3 after 23", QVSkill::enemyPlan(3, 23, false), C::Enemy, P::A003, 1.3f, P::D023, 2.4f, 1.3f, 650,
         3.3f, false},
        {"es after 23 in guild war", QVSkill::enemyPlan(5, 23, true), C::None, P::Plain, 0, P::D000, 1.1f, 0,
         520, 2, false},
    };
    for (const Case& c : cases) expectPlan(c);
}

TEST(QVSkillTest, CaptionsOfTheCaptionKinds) {
    // Kinds 13 and 28 expect the same panel and times in the table above, so the file is what
    // tells them apart here. The file numbers run on from 205 to 206 although the kinds jump from
    // 13 to 28.
    const std::pair<int, std::string> captions[] = {{9, "bat/m09/201.png"},  {10, "bat/m09/202.png"},
                                                    {11, "bat/m09/203.png"}, {12, "bat/m09/204.png"},
                                                    {13, "bat/m09/205.png"}, {28, "bat/m09/206.png"}};
    // The expected name is a std::string, so EXPECT_EQ compares characters; against a literal, the
    // checks below need EXPECT_STREQ to avoid comparing addresses.
    for (const auto& [kind, file] : captions)
        EXPECT_EQ(QVSkill::memberPlan(kind, false).attack.file, file) << kind;
    // Kinds 15 and 16 carry a second caption file, so both names are checked.
    const QVSkill::Plan p15 = QVSkill::memberPlan(15, false);
    EXPECT_STREQ(p15.attack.file, "bat/m15/100.png");
    EXPECT_STREQ(p15.attack.file2, "bat/m15/200.png");
    const QVSkill::Plan p16 = QVSkill::memberPlan(16, false);
    EXPECT_STREQ(p16.attack.file, "bat/m16/100.png");
    EXPECT_STREQ(p16.attack.file2, "bat/m16/200.png");
}

} // namespace
