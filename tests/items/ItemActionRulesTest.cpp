// The item detail's rules: which buttons each kind shows, each action's guard per kind, and the
// value a piece of equipment shows.
#include "items/ItemActionRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/ItemValue.h"

namespace {

using A = ItemActionRules::Action;
using V = ItemActionRules::Verdict;
using Context = ItemActionRules::Context;

// A player who may do everything with a held item of `kind`.
Context allowed(int kind) {
    // The values pass every guard tested below, so a case that changes one field meets only the
    // guard for that field.
    Context c;
    c.kind = kind;
    c.grade = 5;
    // The name is quoted in the refusal for use type 0, so that expected text depends on it.
    c.userName = "たろう";
    // One hammer is enough for the auction; with 0 it is refused.
    c.hammers = 1;
    c.price = 30;
    // Follows the kind, so kind 2 passes as a special item. A case sets it to 1 to have the use
    // ignored.
    c.detailKind = kind;
    c.held = 4;
    c.useType = 1;
    c.needLevel = 10;
    c.hasBeast = true;
    // Equal to needLevel, the lowest level that may put the piece on: 10 passes and 9 is refused.
    c.beastLevel = 10;
    return c;
}

// One row of a guard table. The change is a plain function pointer, so its lambdas cannot capture;
// null keeps the context from allowed() as it is.
struct GuardCase {
    const char* name;
    int kind;
    A action;
    void (*change)(Context&);
    V verdict;
    const char* message; // expected refusal (null: none)
};

// Each case starts from a fresh context, so no change carries over to the next one. A null message
// leaves the text unchecked, and the case name is printed on failure because all rows share these
// lines.
void expectGuard(const GuardCase& g) {
    Context c = allowed(g.kind);
    if (g.change) g.change(c);
    const ItemActionRules::Result r = ItemActionRules::check(g.action, c);
    EXPECT_EQ(r.verdict, g.verdict) << g.name;
    if (g.message) {
        EXPECT_EQ(r.message, g.message) << g.name;
    }
}

// Refuse comes with a message for the player, while Ignore drops the tap without one, as when the
// hub is busy. Giving needs grade 3, and grade 1 is too low for the market or the auction. Being a
// favourite does not hold back a counted item, unlike equipment.
TEST(ItemActionRulesTest, CountedItemGuards) {
    const GuardCase cases[] = {
        {"a grade-3 player gives", 1, A::Send, [](Context& c) { c.grade = 3; }, V::Go, nullptr},
        {"grade 2 cannot give", 1, A::Send, [](Context& c) { c.grade = 2; }, V::Refuse,
         ItemActionRules::kMsgSendGrade},
        {"giving waits for the hub", 3, A::Send, [](Context& c) { c.hubBusy = true; }, V::Ignore, nullptr},
        {"a favourite can be listed", 1, A::Market, [](Context& c) { c.favorite = 1; }, V::Go, nullptr},
        {"grade 1 cannot list", 1, A::Market, [](Context& c) { c.grade = 1; }, V::Refuse,
         ItemActionRules::kMsgMarketGrade},
        {"the auction needs grade 2", 3, A::Auction, [](Context& c) { c.grade = 1; }, V::Refuse,
         ItemActionRules::kMsgAuctionGrade},
        {"the auction needs a hammer", 1, A::Auction, [](Context& c) { c.hammers = 0; }, V::Refuse,
         ItemActionRules::kMsgNoHammer},
        {"the auction waits for the hub", 1, A::Auction, [](Context& c) { c.hubBusy = true; }, V::Ignore,
         nullptr},
        {"a favourite can be sold", 1, A::Sell, [](Context& c) { c.favorite = 1; }, V::Go, nullptr},
        {"no price, no sale", 1, A::Sell, [](Context& c) { c.price = 0; }, V::Refuse,
         ItemActionRules::kMsgNotForSale},
    };
    for (const GuardCase& g : cases) expectGuard(g);
}

// Using an item is ignored when the record, the stock, the kind or a free hub is missing. Only use
// type 0 answers with a text, which has the player's name from allowed() built in.
TEST(ItemActionRulesTest, SpecialItemUseGuards) {
    const GuardCase cases[] = {
        {"a held box is used", 2, A::Use, nullptr, V::Go, nullptr},
        {"nothing without a record", 2, A::Use, [](Context& c) { c.hasRecord = false; }, V::Ignore, nullptr},
        {"nothing while busy", 2, A::Use, [](Context& c) { c.hubBusy = true; }, V::Ignore, nullptr},
        {"nothing when none is held", 2, A::Use, [](Context& c) { c.held = 0; }, V::Ignore, nullptr},
        {"only special items", 2, A::Use, [](Context& c) { c.detailKind = 1; }, V::Ignore, nullptr},
        {"use type 0 has its time", 2, A::Use, [](Context& c) { c.useType = 0; }, V::Refuse,
         "\n創造神のことば\n\n「たろう よ！\nこういうものには\nつかいどきが あるのじゃ！」"},
    };
    for (const GuardCase& g : cases) expectGuard(g);
}

// Rows that change two fields fix the order of the guards: both would refuse, and the message
// tells which was asked first.
TEST(ItemActionRulesTest, EquipmentGuards) {
    const GuardCase cases[] = {
        {"worn pieces stay off the market", 4, A::Market, [](Context& c) { c.worn = 3; }, V::Refuse,
         ItemActionRules::kMsgWorn},
        {"favourites stay off the auction", 4, A::Auction, [](Context& c) { c.favorite = 1; }, V::Refuse,
         ItemActionRules::kMsgFavorite},
        {"worn is told before the grade", 4, A::Market,
         [](Context& c) {
             // Worn and grade 0 together: the worn message must win, so the player is not told
             // about a grade that would not help with this piece.
             c.worn = 3;
             c.grade = 0;
         },
         V::Refuse, ItemActionRules::kMsgWorn},
        {"worn pieces are not sold", 4, A::Sell, [](Context& c) { c.worn = 4; }, V::Refuse,
         ItemActionRules::kMsgWorn},
        {"a sale of price 0 still asks", 4, A::Sell, [](Context& c) { c.price = 0; }, V::Go, nullptr},
        {"a low beast cannot put it on", 4, A::Equip, [](Context& c) { c.beastLevel = 9; }, V::Refuse,
         ItemActionRules::kMsgLevel},
        {"taking off needs no level", 4, A::Equip,
         [](Context& c) {
             // A worn piece turns Equip into taking it off, so beast level 1 passes although 10 is
             // needed to put it on.
             c.worn = 3;
             c.beastLevel = 1;
         },
         V::Go, nullptr},
        {"the away test comes after the level", 4, A::Equip, [](Context& c) { c.beastState = 1; }, V::Refuse,
         ItemActionRules::kMsgAway},
        {"a low beast away hears of its level", 4, A::Equip,
         [](Context& c) {
             // Level 1 is below 10 and the beast is away too; the level is the message expected.
             c.beastState = 1;
             c.beastLevel = 1;
         },
         V::Refuse, ItemActionRules::kMsgLevel},
        {"no beast, nothing worn", 4, A::Equip,
         [](Context& c) {
             // Without a beast even taking off is refused, with the same message as for a beast
             // that is away.
             c.worn = 3;
             c.hasBeast = false;
         },
         V::Refuse, ItemActionRules::kMsgAway},
        {"the wardrobe takes a piece", 4, A::Costume, [](Context& c) { c.equipmentHeld = 120; }, V::Go,
         nullptr},
        {"a full box refuses it back", 4, A::Costume,
         [](Context& c) {
             // At place 5 the same action brings the piece back into the box, so the limit of 120
             // applies: 120 held is refused, 119 goes through. In the row above, place is left
             // alone and 120 held does not matter, since the piece is leaving the box.
             c.place = 5;
             c.equipmentHeld = 120;
         },
         V::Refuse, ItemActionRules::kMsgStoreFull},
        {"with room it comes back", 4, A::Costume,
         [](Context& c) {
             c.place = 5;
             c.equipmentHeld = 119;
         },
         V::Go, nullptr},
        {"favourite waits for the hub", 4, A::Favorite, [](Context& c) { c.hubBusy = true; }, V::Ignore,
         nullptr},
    };
    for (const GuardCase& g : cases) expectGuard(g);
    // Repeats the full box case because GuardCase has no column for the silent flag.
    Context full = allowed(4);
    full.place = 5;
    full.equipmentHeld = 120;
    EXPECT_TRUE(ItemActionRules::check(A::Costume, full).silent);
}

TEST(ItemActionRulesTest, MenuOfEachKind) {
    // The x values follow the number of buttons left: three stand at -210, 0 and 210, two at -130
    // and 130, one at 0. For kinds 1 to 3, exm 3 removes itm.011.png and the rest move together;
    // for kind 2, nom does the same.
    struct Case {
        int kind, exm;
        bool nom;
        std::vector<std::pair<std::string, float>> buttons;
    } cases[] = {
        {1, 0, false, {{"itm.010.png", -210}, {"itm.011.png", 0}, {"itm.012.png", 210}}},
        {1, 3, false, {{"itm.010.png", -130}, {"itm.012.png", 130}}},
        {2, 0, false, {{"itm.011.png", -130}, {"itm.013.png", 130}}},
        {2, 0, true, {{"itm.013.png", 0}}},
        {2, 3, false, {{"itm.013.png", 0}}},
        {3, 1, false, {{"itm.010.png", -130}, {"itm.011.png", 130}}},
        {3, 3, false, {{"itm.010.png", 0}}},
        {4, 0, false, {}},
    };
    for (const Case& c : cases) {
        // Frames are copied into strings so that the comparison is by text and covers order and
        // position as well. Kind 4 must give an empty list.
        std::vector<std::pair<std::string, float>> got;
        for (const auto& b : ItemActionRules::menuButtons(c.kind, c.exm, c.nom))
            got.emplace_back(b.frame, b.x);
        EXPECT_EQ(got, c.buttons) << "kind " << c.kind << " exm " << c.exm;
    }
}

// The rows fit base plus base times rate times level, less 0.09, rounded up. For 250 at level 12
// the rate is 0.35, so 250 + 250 * 0.35 * 12 = 1300, less 0.09 is 1299.91, shown as 1300.
TEST(ItemActionRulesTest, EquipmentValue) {
    struct {
        int v, g, l, value;
    } cases[] = {
        {100, 0, 0, 100},   // 99.91 rounds up
        {100, 50, 0, 100},  // the growth counts only with a level
        {250, 5, 12, 1300}, // 0.35 a level above 10: 1299.91
        {250, 5, 10, 875},  // 0.25 a level: 874.91
        {0, 0, 0, 0},       // -0.09 rounds up to 0
        {10, 100, 5, 70},   // 1.2 a level: 69.91
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemValue::value(c.v, c.g, c.l), c.value) << c.v << " " << c.g << " " << c.l;
    // The product is far beyond the range of int, so the result must stop at the largest int and
    // not wrap round.
    EXPECT_EQ(ItemValue::value(2000000000, 1000, 1000), std::numeric_limits<int>::max());
}

} // namespace
