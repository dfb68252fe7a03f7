// One thing on a stage of the platform game: a block, a trap, a switch, a trigger, the goal or
// scenery, read from an entry of the stage file's "m". The game's frame step applies the contact
// rules by type; this class runs the object's own scripted actions and its switch.
#pragma once
#include <string_view>
#include <vector>

#include "eng/Json.h"
#include "eng/Sprite.h"
#include "minigames/AdventureGame.h"

class AdventureGame::Object : public eng::Ref {
  public:
    // Types; any other value has no behaviour, and 0 is inert.
    static constexpr int kInert = AdventurePhysics::kInertKind;
    static constexpr int kDecoy = 1;
    static constexpr int kSolid = AdventurePhysics::kSolidKind;
    static constexpr int kDeadly = 3;
    static constexpr int kPicture = 4;
    static constexpr int kSwitch = 5;
    static constexpr int kFalling = AdventurePhysics::kFallingKind;
    static constexpr int kScenery = 7;
    static constexpr int kTrigger = 8;
    static constexpr int kGoal = 9;
    static constexpr int kEndingTrigger = 10;
    static constexpr int kFake = 11;

    static constexpr float kTile = 32;
    static constexpr float kGridBottom = 120; // design y of the stage grid's origin
    static constexpr float kSpikeSide = 22.4f;

    // All numbers 0, empty lists, no picture.
    static eng::Ptr<Object> create();

    // Fills the fields from one entry of "m"; every key has its default and a value of the wrong
    // type reads as that default. False only when the entry is not an object.
    bool read(const eng::JsonValue& entry);

    // The size centred on the picture's current position, or on the stored one without a picture.
    eng::Rect rect() const;
    // Where the picture is, or the stored position without one.
    eng::Vec2 place() const;
    // Runs the next scripted action; true when one ran. An unknown code halts the list for good.
    bool action();
    // Each target id in order: the first object holding it runs its next action, and this switch
    // turns inert. The targets are logged on the first call only.
    void swithOn();
    // Moves the picture (and the stored position) by `dy` design points.
    void moveDown(float dy);

    eng::Vec2 position;
    eng::Size size;
    int type = kInert;
    std::vector<int> actions;
    int id = 0;
    std::vector<int> targets;
    int next = 0;      // index of the next action; for a falling block, above 0 while it falls
    int direction = 0; // of the spike that action 10 shoots: 0 up, 1 down, 2 left
    int pictureNumber = 0;
    eng::WeakPtr<eng::Sprite> picture;
    ObjectManager* manager = nullptr; // not owning; cleared when the manager goes
    bool listed = false;              // in its manager's list

  private:
    Object() = default;
    void shootSpike();
    void placeBlock();
};
