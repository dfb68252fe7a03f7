// One frame of the platform game on plain data: the hero's walk, jump and fall, the falling blocks,
// the four probes that solid blocks stop, and the contacts with everything else. It knows no
// sprite and no node: the game copies the hero and the stage's objects in, reacts to each contact
// by the object's kind, and copies the new state out.
#pragma once
#include <cstddef>
#include <vector>

#include "eng/Types.h"

class AdventurePhysics {
  public:
    AdventurePhysics() = delete;

    // Jump states of the hero.
    static constexpr int kStanding = 0;
    static constexpr int kBoosting = 3; // rising with the jump button held
    static constexpr int kRising = 4;   // after the release or the boost cap
    static constexpr int kFalling = 5;  // without having jumped; like standing once landed
    static constexpr int kDying = 7;
    // Horizontal input and the held jump.
    static constexpr int kNoMove = 0;
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;
    static constexpr int kJumpHeld = 3;
    // The object kinds the physics itself knows; every other kind is only a contact.
    static constexpr int kInertKind = 0;
    static constexpr int kSolidKind = 2;
    static constexpr int kFallingKind = 6;

    static constexpr float kStageWidth = 640;
    static constexpr float kWalkStep = 4.5f; // design points a frame
    static constexpr float kFallStep = 7;    // a falling block, design points a frame
    static constexpr float kJumpStart = 10;
    static constexpr float kJumpBoost = 3;
    static constexpr float kJumpCap = 17;
    static constexpr float kFallCap = -14;
    static constexpr float kLedgeJump = -4; // a fall this slow can still turn into a jump
    static constexpr float kStartFalling = -0.1f;
    static constexpr float kDyingDrift = 2.25f;
    static constexpr int kWalkFrames = 12;

    struct Hero {
        eng::Vec2 at; // centre
        eng::Size size{16, 32};
        float speed = 0; // upward positive
        int jump = kStanding;
        int walk = 0; // 0 to kWalkFrames - 1
        bool facesLeft = false;
    };
    struct Body {
        int kind = kInertKind; // the object's type now
        eng::Vec2 at;          // centre
        eng::Size size;
        bool falling = false; // a falling block on its way down
        bool listed = true;   // false once it has left the stage's list
        bool scanned = true;  // false: joined the stage during this frame, a floor for falling blocks only
    };
    enum class Event { Jumped, BlockFell, BlockLanded, Touched, HeadBumped };
    struct Note {
        Event event;
        size_t body = 0; // the body of BlockFell, BlockLanded and Touched
    };
    struct Frame;
    // The game's side of a frame, told of each note as it happens: a reaction changes the bodies
    // after it in the list and the hero within the same frame (a switch sets a later block falling,
    // a trap kills the hero before the landing), so it runs where the scan reaches its object.
    class Reactor {
      public:
        // May change the frame: the bodies' kinds, listings and falls, bodies appended unscanned,
        // the hero's speed, jump state and facing, the inputs. False ends the frame at once with
        // the hero where it was.
        virtual bool onNote(Frame& frame, const Note& note) = 0;

      protected:
        ~Reactor() = default;
    };
    struct Frame {
        Hero hero;
        int move = kNoMove;
        int jumpInput = 0;
        std::vector<Body> bodies;
        // Out: what happened, in order; whether the walk crossed into its other picture; whether a
        // reaction ended the frame.
        std::vector<Note> notes;
        bool walkPictureChanged = false;
        bool stopped = false;
    };

    // The rectangle of `size` centred on `centre`.
    static eng::Rect box(eng::Vec2 centre, eng::Size size);
    // A landing: speed 0, and a jump (boosting or rising) back to standing.
    static void settle(float& speed, int& jump);
    static void step(Frame& frame, Reactor* reactor = nullptr);
};
