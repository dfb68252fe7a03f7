// The platform game's frame step on plain data, without sprites: walking, jumping, falling and
// landing, heads and walls, the screen's edges, falling blocks, and which bodies make contact.
// Then the reactions that change the rest of the same frame.
#include "minigames/AdventurePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using P = AdventurePhysics;
using E = P::Event;

// Body kinds that do not stop the hero in these tests. Where he overlaps a decoy or a switch, the
// step leaves him in place and adds a Touched note.
constexpr int kDecoy = 1, kDeadly = 3, kSwitch = 5;

// A 32-point tile of the stage grid, as the stage file places it.
P::Body tile(int kind, int x, int y) {
    // The position is the tile's centre. Tile (1, 0) has its centre at (48, 136) and spans x 32 to
    // 64 and y 120 to 152.
    return {kind, {static_cast<float>(x) * 32 + 16, static_cast<float>(y) * 32 + 136}, {32, 32}};
}
// The hero is 16 wide and 32 high around his centre, so at y 168 his feet are at 152, exactly on
// the floor of row 0.
P::Hero hero(float x, float y, float speed = 0, int jump = P::kStanding, bool left = false) {
    return {{x, y}, {16, 32}, speed, jump, 0, left};
}
// The floor of row 0 under columns 0 to 5 (its top at y 152), then `more`.
std::vector<P::Body> floorAnd(std::vector<P::Body> more = {}) {
    std::vector<P::Body> bodies;
    // The six floor tiles take indices 0 to 5, so the first body of `more` is index 6. Notes and
    // tests below rely on that number, which changes if the floor gets longer.
    for (int x = 0; x < 6; ++x) bodies.push_back(tile(P::kSolidKind, x, 0));
    bodies.insert(bodies.end(), more.begin(), more.end());
    return bodies;
}
// The speed after a frame that moved with `v`.
float decayed(float v) {
    // From 10 this gives about 8.42. From -14 it would give about -15.87, and the cap holds it at
    // -14.
    return std::max(v - std::sqrt(std::fabs(v)) / 2, P::kFallCap);
}

// What a frame should leave.
struct Out {
    eng::Vec2 at;
    float speed;
    // The jump input is compared as well, because a step can change it: the head bump case goes in
    // with the button held and expects 0.
    int jump, jumpInput;
    bool facesLeft;
    std::vector<P::Note> notes;
};
Out out(float x, float y, float speed, int jump, int jumpInput = 0, bool facesLeft = false,
        std::vector<P::Note> notes = {}) {
    return {{x, y}, speed, jump, jumpInput, facesLeft, std::move(notes)};
}
// Returns its argument unchanged. The parameter gives a nested braced list a definite type inside
// the case table, as in the two helpers after it.
std::vector<P::Note> said(std::vector<P::Note> notes) {
    return notes;
}
std::vector<P::Body> nothing() {
    return {};
}
std::vector<P::Body> only(std::vector<P::Body> bodies) {
    return bodies;
}
// Works on a copy, so it can wrap a tile() call inside a list, as the next two helpers do.
P::Body falling(P::Body b) {
    b.falling = true;
    return b;
}
// Such a body is still in the vector but must neither carry the hero nor touch him.
P::Body unlisted(P::Body b) {
    b.listed = false;
    return b;
}
// Marks a body that joined during the frame: it stops falling blocks, but the hero's scan passes
// it over.
P::Body unscanned(P::Body b) {
    b.scanned = false;
    return b;
}

struct Case {
    const char* name;
    P::Hero in;
    int move, jumpInput;
    std::vector<P::Body> bodies;
    Out out;
};

// The table passes kStand as the expected state even for a hero who starts to fall from standing:
// that frame changes his speed to -0.1 and leaves his state alone.
constexpr int kNone = P::kNoMove, kHeld = P::kJumpHeld, kStand = P::kStanding;

const std::vector<Case>& cases() {
    // Positions move with the speed before it decays. A boost from 8 first becomes 11 and lifts
    // the hero from 200 to 211. A landing at speed -8 goes from 172 to 164, with the feet at 148
    // below the floor's top at 152, and is put back to 168. A walk step is 4.5 points, so 100
    // becomes 104.5, unless a wall whose left side is at 96 puts the 16-wide hero at 88.
    static const std::vector<Case> all = {
        {"stands on the floor", hero(48, 168), kNone, 0, floorAnd(), out(48, 168, 0, kStand)},
        {"nothing below: starts to fall", hero(48, 168), kNone, 0, nothing(), out(48, 168, -0.1f, kStand)},
        {"falls", hero(48, 300, -0.1f, P::kFalling), kNone, 0, nothing(),
         out(48, 299.9f, decayed(-0.1f), P::kFalling)},
        {"falls no faster than the cap", hero(48, 300, -14, P::kFalling), kNone, 0, nothing(),
         out(48, 286, -14, P::kFalling)},
        {"lands on a block", hero(48, 172, -8, P::kFalling), kNone, 0, floorAnd(),
         out(48, 168, 0, P::kFalling)},
        {"a jump lands as standing", hero(48, 172, -8, P::kRising), kNone, 0, floorAnd(),
         out(48, 168, 0, kStand)},
        {"jumps from standing", hero(48, 168), kNone, kHeld, floorAnd(),
         out(48, 178, decayed(10), P::kBoosting, kHeld, false, said({{E::Jumped}}))},
        {"the held button boosts", hero(48, 200, 8, P::kBoosting), kNone, kHeld, nothing(),
         out(48, 211, decayed(11), P::kBoosting, kHeld)},
        {"the boost ends at its cap", hero(48, 200, 15, P::kBoosting), kNone, kHeld, nothing(),
         out(48, 218, decayed(18), P::kRising)},
        {"a slow fall can still jump", hero(48, 300, -3, P::kFalling), kNone, kHeld, nothing(),
         out(48, 310, decayed(10), P::kBoosting, kHeld, false, said({{E::Jumped}}))},
        {"a fast fall cannot", hero(48, 300, -5, P::kFalling), kNone, kHeld, nothing(),
         out(48, 295, decayed(-5), P::kFalling, kHeld)},
        {"the head hits a block", hero(48, 190, 10, P::kBoosting), kNone, kHeld,
         only({tile(P::kSolidKind, 1, 3)}),
         out(48, 200, -0.1f, P::kRising, 0, false, said({{E::HeadBumped}}))},
        {"a wall on the right", hero(100, 168), P::kRight, 0, floorAnd({tile(P::kSolidKind, 3, 1)}),
         out(88, 168, 0, kStand)},
        {"a wall on the left", hero(140, 168), P::kLeft, 0, floorAnd({tile(P::kSolidKind, 3, 1)}),
         out(136, 168, 0, kStand, 0, true)},
        {"the screen's left edge", hero(10, 168), P::kLeft, 0, floorAnd(), out(8, 168, 0, kStand, 0, true)},
        {"the screen's right edge", hero(630, 300, 0, kStand, true), P::kRight, 0, nothing(),
         out(632, 300, -0.1f, kStand)},
        {"a decoy block is walked through", hero(100, 168), P::kRight, 0, floorAnd({tile(kDecoy, 3, 1)}),
         out(104.5f, 168, 0, kStand, 0, false, said({{E::Touched, 6}}))},
        {"a switch is a contact", hero(48, 168), kNone, 0, floorAnd({tile(kSwitch, 1, 1)}),
         out(48, 168, 0, kStand, 0, false, said({{E::Touched, 6}}))},
        {"an inert body is none", hero(48, 168), kNone, 0, floorAnd({tile(P::kInertKind, 1, 1)}),
         out(48, 168, 0, kStand)},
        {"a body that has left the list is none", hero(48, 168), kNone, 0,
         only({unlisted(tile(P::kSolidKind, 1, 0)), unlisted(tile(kDeadly, 1, 1))}),
         out(48, 168, -0.1f, kStand)},
        {"the dying hero drifts past everything", hero(48, 168, 10, P::kDying, true), kNone, 0,
         floorAnd({tile(kDeadly, 1, 1)}), out(45.75f, 178, decayed(10), P::kDying, 0, true)},
        {"a falling block falls, and kills below", hero(48, 168), kNone, 0,
         floorAnd({falling(tile(P::kFallingKind, 1, 2))}),
         out(48, 168, 0, kStand, 0, false, said({{E::BlockFell, 6}, {E::Touched, 6}}))},
        {"a falling block lands on a solid", hero(300, 168), kNone, 0,
         floorAnd({falling(tile(P::kFallingKind, 2, 1))}),
         out(300, 168, -0.1f, kStand, 0, false, said({{E::BlockLanded, 6}}))},
        {"a block that joined in this frame: a floor for blocks, not for the hero", hero(48, 168), kNone, 0,
         only({falling(tile(P::kFallingKind, 5, 2)), unscanned(tile(P::kSolidKind, 5, 1)),
               unscanned(tile(P::kSolidKind, 1, 0))}),
         out(48, 168, -0.1f, kStand, 0, false, said({{E::BlockLanded, 0}}))},
    };
    return all;
}

TEST(AdventurePhysicsTest, OneFrame) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so no notes, speed or walk state carry over from the previous
        // one.
        P::Frame f;
        f.hero = c.in;
        f.move = c.move;
        f.jumpInput = c.jumpInput;
        f.bodies = c.bodies;
        // Without a reactor the step just collects its notes, so these cases show the physics
        // alone.
        P::step(f);
        // Expected values such as 299.9 and 104.5 - 0.1 steps are float results, so positions and
        // speeds are compared with a tolerance and the states exactly.
        EXPECT_NEAR(f.hero.at.x, c.out.at.x, 1e-4f);
        EXPECT_NEAR(f.hero.at.y, c.out.at.y, 1e-4f);
        EXPECT_NEAR(f.hero.speed, c.out.speed, 1e-5f);
        EXPECT_EQ(f.hero.jump, c.out.jump);
        EXPECT_EQ(f.jumpInput, c.out.jumpInput);
        EXPECT_EQ(f.hero.facesLeft, c.out.facesLeft);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(f.notes.size(), c.out.notes.size());
        // The order counts too: a block that falls onto the hero reports BlockFell before Touched.
        for (size_t k = 0; k < c.out.notes.size(); ++k) {
            EXPECT_EQ(f.notes[k].event, c.out.notes[k].event) << k;
            EXPECT_EQ(f.notes[k].body, c.out.notes[k].body) << k;
        }
    }
}

TEST(AdventurePhysicsTest, AFallingBlockMovesSevenAFrameUntilItLands) {
    P::Frame f;
    // At x 600 the hero is far from the floor, which ends at x 192, and from the block, so he
    // cannot take part in its fall.
    f.hero = hero(600, 168);
    f.bodies = floorAnd({falling(tile(P::kFallingKind, 2, 3))});
    int frames = 0;
    // The limit of 100 ends the loop if the block never lands, and the frame count below then
    // fails.
    while (f.bodies[6].falling && frames < 100) {
        P::step(f);
        ++frames;
    }
    // From a bottom edge at 216 to the floor's top at 152: nine moves of 7 bring it to 153, where
    // the 2-point strip from 1 below its edge meets the floor, and the tenth frame lands it.
    EXPECT_EQ(frames, 10);
    // Landing does not align the block with the floor: its bottom edge stays at 153, one point
    // above the floor's top.
    EXPECT_FLOAT_EQ(f.bodies[6].at.y - 16, 153);
}

// Twelve walk frames, the second six on the step picture.
TEST(AdventurePhysicsTest, TheWalkCounterChangesThePictureEverySixFrames) {
    P::Frame f;
    f.hero = hero(48, 168);
    f.bodies = floorAnd();
    f.move = P::kRight;
    std::vector<int> changedAt;
    for (int frame = 1; frame <= 24; ++frame) {
        // Puts back the position but not the rest of the hero, so the walk counter keeps running
        // while each frame starts from the same place on the floor.
        f.hero.at = {48, 168};
        P::step(f);
        if (f.walkPictureChanged) changedAt.push_back(frame);
    }
    EXPECT_EQ(changedAt, (std::vector<int>{6, 12, 18, 24}));
}

// A reactor that does, on the first contact with body `on`, what the test gives it.
struct Reactions : P::Reactor {
    // Index into the frame's bodies, as a note carries it.
    size_t on = 0;
    std::function<bool(P::Frame&)> react;
    // The result steers the step: true lets the frame go on, false stops it.
    bool onNote(P::Frame& f, const P::Note& n) override {
        if (n.event != E::Touched || n.body != on || !react) return true;
        // The function is taken out and cleared before it runs, so it can run just once. The
        // explicit nullptr is needed because a moved-from std::function is not guaranteed to be
        // empty.
        auto once = std::move(react);
        react = nullptr;
        return once(f);
    }
};

TEST(AdventurePhysicsTest, AReactionChangesTheRestOfItsFrame) {
    {
        SCOPED_TRACE("a contact that ends the frame: the hero stays, nothing after it is visited");
        P::Frame f;
        f.hero = hero(100, 168);
        f.move = P::kRight;
        // Bodies 6 and 7 share one cell, so both would be touched if the frame went on after the
        // first.
        f.bodies = floorAnd({tile(9, 3, 1), tile(kDeadly, 3, 1)});
        Reactions r;
        r.on = 6;
        r.react = [](P::Frame&) { return false; };
        P::step(f, &r);
        EXPECT_TRUE(f.stopped);
        // Walking right would have brought him to 104.5, but a stopped frame does not apply the
        // move.
        EXPECT_FLOAT_EQ(f.hero.at.x, 100);
        ASSERT_EQ(f.notes.size(), 1u);
        EXPECT_EQ(f.notes[0].body, 6u);
    }
    {
        SCOPED_TRACE("a death during the scan: no landing after it");
        P::Frame f;
        f.hero = hero(48, 172, -8, P::kFalling);
        // The floor comes before body 6 in the list, so the floor has already been scanned when
        // the reaction sets the dying state. The landing must therefore depend on the state after
        // the scan.
        f.bodies = floorAnd({tile(kDeadly, 1, 1)});
        Reactions r;
        r.on = 6;
        r.react = [](P::Frame& fr) {
            fr.hero.speed = 10;
            fr.hero.jump = P::kDying;
            return true;
        };
        P::step(f, &r);
        EXPECT_FLOAT_EQ(f.hero.at.y, 164) << "not put back on the floor";
        // The speed is the one the reaction set, without this frame's decay, which would have made
        // it about 8.42.
        EXPECT_FLOAT_EQ(f.hero.speed, 10);
    }
    {
        SCOPED_TRACE("a switch sets a block later in the list falling in the same frame, one before it not");
        P::Frame f;
        f.hero = hero(48, 168);
        // The order is the point here: block 6, switch 7, block 8.
        f.bodies = floorAnd({tile(P::kFallingKind, 4, 4), tile(kSwitch, 1, 1), tile(P::kFallingKind, 3, 4)});
        Reactions r;
        r.on = 7;
        r.react = [](P::Frame& fr) {
            fr.bodies[6].falling = fr.bodies[8].falling = true;
            return true;
        };
        P::step(f, &r);
        // Body 6 had its turn before the switch was reached, so it keeps its height of 264. The
        // tile built here just supplies that height.
        EXPECT_FLOAT_EQ(f.bodies[6].at.y, tile(0, 4, 4).at.y);
        // Body 8 comes after the switch and makes its first move at once, from 264 to 257.
        EXPECT_FLOAT_EQ(f.bodies[8].at.y, tile(0, 3, 4).at.y - P::kFallStep);
    }
    {
        SCOPED_TRACE("a body placed during the scan is not visited in it");
        P::Frame f;
        f.hero = hero(48, 168);
        f.bodies = floorAnd({tile(8, 1, 1)});
        Reactions r;
        r.on = 6;
        r.react = [](P::Frame& fr) {
            // Growing the vector can move its storage, so references to bodies taken before a
            // reaction may be invalid after it.
            fr.bodies.push_back(unscanned(tile(kDeadly, 1, 1)));
            return true;
        };
        P::step(f, &r);
        // The new body lies on the hero and would give a second note if the scan went on to the
        // grown end of the list.
        ASSERT_EQ(f.notes.size(), 1u);
        EXPECT_EQ(f.notes[0].body, 6u);
    }
}

} // namespace
