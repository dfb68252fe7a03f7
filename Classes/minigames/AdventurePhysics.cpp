/*
 * Advances the hero and the stage's bodies by one frame, working only on the Frame it is given.
 * step moves a copy of the hero's position by input and speed, scans the bodies in list order to
 * find the solid at each probe and to report contacts, then corrects the copy against those solids
 * and stores it. Reactions run in the middle of the scan and may change speed, state and bodies,
 * so bodies are read again by index after each call.
 */
#include "minigames/AdventurePhysics.h"

#include <algorithm>
#include <cmath>

namespace {

using P = AdventurePhysics;

constexpr size_t kNone = static_cast<size_t>(-1);
enum Probe { kBelow, kAbove, kLeftSide, kRightSide, kProbes };

bool tell(P::Frame& f, P::Reactor* reactor, P::Event event, size_t body = 0) {
    const P::Note note{event, body};
    f.notes.push_back(note);
    return !reactor || reactor->onNote(f, note);
}

// Left, right, and the walk counter that picks the picture.
void walk(P::Frame& f, eng::Vec2& p) {
    // Only the edge being walked toward is checked: a hero 16 wide stops with its centre at 8 on
    // the left and 632 on the right.
    P::Hero& hero = f.hero;
    const float w = hero.size.width;
    if (f.move == P::kLeft) {
        p.x -= P::kWalkStep;
        hero.facesLeft = true;
        p.x = std::max(p.x, w / 2);
    } else if (f.move == P::kRight) {
        p.x += P::kWalkStep;
        hero.facesLeft = false;
        p.x = std::min(p.x, P::kStageWidth - w / 2);
    }
    if (f.move != P::kNoMove) {
        const int before = hero.walk;
        hero.walk = (hero.walk + 1) % P::kWalkFrames;
        // True when the counter goes from 5 to 6 or from 11 back to 0, the two points where the
        // half of the cycle changes.
        f.walkPictureChanged = (before < P::kWalkFrames / 2) != (hero.walk < P::kWalkFrames / 2);
    }
}

// The jump, its boost while held, and the speed's decay toward the fall cap.
void rise(P::Frame& f, P::Reactor* reactor, eng::Vec2& p) {
    float& v = f.hero.speed;
    int& s = f.hero.jump;
    bool moving = v != 0;
    // After walking off a ledge the frames start with speeds of -0.1, -0.26, -0.51 and so on; the
    // eighth, about -3.4, still allows a jump, the ninth, about -4.3, does not.
    if (f.jumpInput == P::kJumpHeld && (s == P::kStanding || (s == P::kFalling && v > P::kLedgeJump))) {
        s = P::kBoosting;
        v = P::kJumpStart;
        moving = true;
        tell(f, reactor, P::Event::Jumped);
    } else if (f.jumpInput == P::kJumpHeld && s == P::kBoosting) {
        // Held without a contact, the speed used for each move runs 10, 11.4, 12.7, 13.9, 15.1,
        // 16.1, 17.1; the seventh frame passes the cap, which clears the input and ends the boost.
        v += P::kJumpBoost;
        if (v >= P::kJumpCap) {
            f.jumpInput = 0;
            s = P::kRising;
        }
        moving = true;
    }
    if (moving) {
        if (s != P::kBoosting && s != P::kRising && s != P::kDying) s = P::kFalling;
        p.y += v;
        v -= std::sqrt(std::fabs(v)) / 2;
        v = std::max(v, P::kFallCap);
    }
}

// A falling block lands when the strip under its bottom edge meets a solid block of the stage.
bool landsOnSolid(const P::Frame& f, const P::Body& block) {
    const eng::Rect r = P::box(block.at, block.size);
    // Two points are trimmed from each side, so solids in the neighbouring columns do not catch a
    // block falling between them.
    const eng::Rect foot(r.midX() - (r.size.width - 4) / 2, r.minY() - 1, r.size.width - 4, 2);
    for (const P::Body& other : f.bodies)
        if (other.listed && other.kind == P::kSolidKind && P::box(other.at, other.size).intersects(foot))
            return true;
    return false;
}

// Landing, the head bump and the walls, from the solids the probes found.
void resolve(P::Frame& f, P::Reactor* reactor, const size_t (&solid)[kProbes], eng::Vec2& p) {
    P::Hero& hero = f.hero;
    const float w = hero.size.width, h = hero.size.height;
    auto rectOf = [&f](size_t k) { return P::box(f.bodies[k].at, f.bodies[k].size); };
    // Speed 0 means resting. With nothing under the feet a small downward speed is set, which the
    // next frame's rise takes as motion.
    if (solid[kBelow] == kNone && hero.speed == 0) {
        hero.speed = P::kStartFalling;
    } else {
        if (solid[kBelow] != kNone && hero.speed < 0) {
            p.y = rectOf(solid[kBelow]).maxY() + h / 2;
            P::settle(hero.speed, hero.jump);
        }
        if (solid[kAbove] != kNone && hero.speed > 0) {
            if (hero.jump == P::kBoosting) {
                f.jumpInput = 0;
                hero.jump = P::kRising;
            }
            tell(f, reactor, P::Event::HeadBumped);
            p.y = rectOf(solid[kAbove]).minY() - h / 2;
            hero.speed = P::kStartFalling;
        }
    }
    if (solid[kLeftSide] != kNone) p.x = rectOf(solid[kLeftSide]).maxX() + w / 2;
    if (solid[kRightSide] != kNone) p.x = rectOf(solid[kRightSide]).minX() - w / 2;
}

} // namespace

eng::Rect AdventurePhysics::box(eng::Vec2 centre, eng::Size size) {
    return eng::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

void AdventurePhysics::settle(float& speed, int& jump) {
    speed = 0;
    // kFalling may stay, since at speed 0 it allows a jump just as kStanding does. kDying stays
    // too, so a hero killed during the scan is not revived by landing.
    if (jump == kBoosting || jump == kRising) jump = kStanding;
}

void AdventurePhysics::step(Frame& f, Reactor* reactor) {
    f.notes.clear();
    f.walkPictureChanged = false;
    f.stopped = false;
    // Overlaps use the hero where the frame found it; the probes use where it moves to.
    const eng::Rect me = box(f.hero.at, f.hero.size);
    eng::Vec2 p = f.hero.at;
    walk(f, p);
    rise(f, reactor, p);
    // A dying hero drifts through everything; no scan runs, so falling blocks stay where they are
    // as well.
    if (f.hero.jump == kDying) {
        p.x += f.hero.facesLeft ? -kDyingDrift : kDyingDrift;
        f.hero.at = p;
        return;
    }

    const float w = f.hero.size.width, h = f.hero.size.height;
    const eng::Vec2 probes[kProbes] = {
        {p.x, p.y - h / 2}, {p.x, p.y + h / 2}, {p.x - w / 2, p.y}, {p.x + w / 2, p.y}};
    size_t solid[kProbes] = {kNone, kNone, kNone, kNone};
    // By index: a reaction may append bodies, which moves the list.
    for (size_t i = 0; i < f.bodies.size(); ++i) {
        if (!f.bodies[i].scanned || !f.bodies[i].listed) continue;
        if (f.bodies[i].kind == kSolidKind) {
            const eng::Rect r = box(f.bodies[i].at, f.bodies[i].size);
            for (int k = 0; k < kProbes; ++k)
                if (solid[k] == kNone && r.contains(probes[k])) solid[k] = i;
            continue;
        }
        if (f.bodies[i].kind == kFallingKind && f.bodies[i].falling) {
            if (landsOnSolid(f, f.bodies[i])) {
                f.bodies[i].falling = false;
                tell(f, reactor, Event::BlockLanded, i);
            } else {
                f.bodies[i].at.y -= kFallStep;
                tell(f, reactor, Event::BlockFell, i);
            }
        }
        if (f.bodies[i].kind != kInertKind && box(f.bodies[i].at, f.bodies[i].size).intersects(me) &&
            !tell(f, reactor, Event::Touched, i)) {
            // The position is not stored, but the speed, jump state and walk counter have already
            // moved on.
            f.stopped = true;
            return;
        }
    }
    resolve(f, reactor, solid, p);
    f.hero.at = p;
}
