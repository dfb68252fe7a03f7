/*
 * Builds one stage object from its JSON entry and runs the small script it carries. A switch looks
 * up its target ids through the manager and has each object it finds run one step, which may
 * change that object's id or type, add a spike or block to the stage, or take the object out. The
 * index `next` remembers how far a script has got, so each contact continues where the last one
 * stopped. The hit box follows the picture whenever there is one, so a running move action carries
 * it along.
 */
#include "minigames/AdventureGameObject.h"

#include <climits>
#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Log.h"
#include "minigames/AdventureGameObjectManager.h"

namespace {

// Action codes.
constexpr int kNextId = 1;
constexpr int kBecomeSwitch = 2;
constexpr int kSpike = 10;
constexpr int kBlock = 11;
constexpr int kVanish = 12;
constexpr int kStep = 13;
constexpr int kStopMusic = 14;

constexpr float kSpikeReach = 32;
constexpr float kSpikeSeconds = 0.08f;
constexpr float kEaseRate = 2;
constexpr const char* kPlaceSound = "XAPRX/SE903.caf";

// Anything but an array gives an empty list, so an object without a script or targets needs no
// special case.
std::vector<int> readInts(const eng::JsonValue& list) {
    std::vector<int> out;
    const size_t n = list.isArray() ? list.size() : 0;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) out.push_back(list[k].asInt(0));
    return out;
}

} // namespace

eng::Ptr<AdventureGame::Object> AdventureGame::Object::create() {
    return eng::Ptr<Object>(new Object());
}

bool AdventureGame::Object::read(const eng::JsonValue& entry) {
    if (!entry.isObject()) return false;
    type = entry.getInt("t", kInert);
    const int w = entry.getInt("sw", 32), h = entry.getInt("sh", 32);
    const int x = entry.getInt("x", 0), y = entry.getInt("y", 0);
    id = entry.getInt("g", 0);
    next = entry.getInt("f", 0);
    direction = entry.getInt("n", 0);
    pictureNumber = entry.getInt("i", 0);
    actions = readInts(entry["a"]);
    targets = readInts(entry["s"]);
    // In floating point: tile numbers from the file may be as large as an int holds.
    size = eng::Size(static_cast<float>(w), static_cast<float>(h));
    // File coordinates count tiles to the lower left corner, while `position` is the centre: with
    // x 0 and the default width 32 the centre lies at 16.
    position = eng::Vec2(static_cast<float>(x) * kTile + size.width / 2,
                         static_cast<float>(y) * kTile + size.height / 2 + kGridBottom);
    // Set after the position, so the hit box changes size around the centre worked out from the
    // file's size.
    if (type == kDeadly) size = eng::Size(kSpikeSide, kSpikeSide);
    return true;
}

eng::Vec2 AdventureGame::Object::place() const {
    if (eng::Sprite* p = picture.get()) return p->getPosition();
    return position;
}

eng::Rect AdventureGame::Object::rect() const {
    return AdventureGame::_makeRect(place(), size);
}

// Moves both places, because `position` takes over in place() once the picture is gone.
void AdventureGame::Object::moveDown(float dy) {
    position.y -= dy;
    if (eng::Sprite* p = picture.get()) p->setPositionY(p->getPositionY() - dy);
}

// Runs one code per call. With actions {10, 12} the first call shoots a spike, the second removes
// the object and the third returns false.
bool AdventureGame::Object::action() {
    // A negative index from the file runs nothing, like one past the end.
    if (next < 0 || static_cast<size_t>(next) >= actions.size()) return false;
    eng::Ptr<Object> keep(this); // code 12 takes it out of the list
    switch (actions[static_cast<size_t>(next)]) {
    case kNextId:
        // Stops at INT_MAX, as signed overflow is undefined; the script still advances.
        if (id < INT_MAX) ++id;
        break;
    case kBecomeSwitch:
        type = kSwitch;
        break;
    case kSpike:
        shootSpike();
        break;
    case kBlock:
        placeBlock();
        break;
    case kVanish:
        if (manager) manager->removeObject(this);
        if (eng::Sprite* p = picture.get())
            p->runAction(eng::Sequence::create({eng::Blink::create(0.1f, 3), eng::RemoveSelf::create()}));
        break;
    case kStep:
        break;
    case kStopMusic:
        QVSM::stopBackgroundMusic();
        break;
    default:
        // Leaves `next` alone, so the script stays stuck at an unknown code.
        return false;
    }
    ++next;
    return true;
}

void AdventureGame::Object::shootSpike() {
    eng::Ptr<Object> spike = create();
    spike->position = place();
    spike->size = eng::Size(kSpikeSide, kSpikeSide);
    spike->direction = direction;
    spike->type = kDeadly;
    if (manager) manager->addObject(spike.get());
    // Read only after addObject, since nothing here gives the new spike a picture.
    if (eng::Sprite* p = spike->picture.get()) {
        eng::Vec2 by;
        switch (direction) {
        case 0:
            by = eng::Vec2(0, kSpikeReach);
            break;
        case 1:
            p->setRotation(180);
            by = eng::Vec2(0, -kSpikeReach);
            break;
        case 2:
            p->setRotation(270);
            by = eng::Vec2(-kSpikeReach, 0);
            break;
        default:
            break;
        }
        if (by.x != 0 || by.y != 0)
            p->runAction(eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(kSpikeSeconds, by),
                                                 kEaseRate));
    }
    QVSM::playEffect(kPlaceSound);
}

void AdventureGame::Object::placeBlock() {
    eng::Ptr<Object> block = create();
    block->position = place();
    block->size = size;
    block->type = kSolid;
    if (manager) manager->addObject(block.get());
    if (eng::Sprite* p = block->picture.get()) {
        // Only the picture blinks; the type is solid from the start.
        p->runAction(eng::Blink::create(0.2f, 5));
        QVSM::playEffect(kPlaceSound);
    }
}

void AdventureGame::Object::swithOn() {
    // A switch whose targets all miss stays a switch and logs its ids again at every contact.
    eng::Ptr<Object> keep(this);
    for (size_t k = 0; k < targets.size(); ++k) {
        const int target = targets[k];
        eng::logLine("AdventureGame", QV::formatCd("OBJ_TYPE_SWITCH: %d", target));
        Object* found = manager ? manager->getObject(target) : nullptr;
        if (!found) continue;
        // Set before the action runs: a switch that targets itself with code 2 ends up a switch
        // again.
        type = kInert;
        found->action();
    }
}
