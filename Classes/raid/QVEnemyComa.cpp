/*
 * Builds the animated picture panels of a raid battle. Each make function fills a Shape, a table
 * of pictures, places, times and motions, and hands it to build, which assembles one SpriteComa
 * with its actions already set going. The actors stand in a clipping window, while strips, texts,
 * captions and blasts lie in that window or on the panel. There is no common clock: each part
 * waits for itself, counted in seconds from the same delay, so a changed time in one place usually
 * calls for the matching one elsewhere.
 */
#include "raid/QVEnemyComa.h"

#include <algorithm>
#include <string>

#include "core/QV.h"
#include "core/SmokeObject.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/FileUtils.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelTTF.h"
#include "eng/ParticleSystem.h"
#include "eng/Plist.h"
#include "shared/ComaEffects.h"
#include "shared/QVEBH.h"
#include "shared/RaidActions.h"

namespace {

using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;
using eng::EaseKind;
using eng::Vec2;

// The name travels as a bare pointer, so pass a literal or another string that lasts until the
// sound plays. The callers in this file pass literals.
eng::Ptr<eng::FiniteTimeAction> sound(const char* file) {
    return eng::CallFuncND::create(&SpriteComa::playEffect, const_cast<char*>(file));
}

// Puts an "m" before the extension: "bat/m00/100.png" gives "bat/m00/100m.png". A name without a
// dot gets the "m" at its end.
std::string maskOf(std::string_view panel) {
    std::string mask(panel);
    const size_t dot = mask.rfind('.');
    mask.insert(dot == std::string::npos ? mask.size() : dot, "m");
    return mask;
}

// A time before zero becomes no wait at all, so a part placed ahead of its panel starts at once
// when the delay is too short to allow the lead.
eng::Ptr<eng::FiniteTimeAction> wait(float seconds) {
    return eng::DelayTime::create(std::max(0.0f, seconds));
}

eng::Ptr<eng::FiniteTimeAction> ease(EaseKind kind, eng::Ptr<eng::ActionInterval> action) {
    return RaidActions::eased(kind, std::move(action));
}

// Writes only the values that differ from the neutral ones (scale 1, opacity 255, rotation 0), so
// a plain Look leaves the node as it was. It can switch cascading on but not off.
void applyLook(eng::Node* node, const QVEnemyComa::Look& look) {
    if (look.scale != 1) node->setScale(look.scale);
    if (look.opacity != 255) node->setOpacity(look.opacity);
    if (look.rotation != 0) node->setRotation(look.rotation);
    if (look.tint) node->setColor(*look.tint);
    if (look.cascade) node->setCascadeOpacityEnabled(true);
}

// Calls the motion to get its steps and plays them in sequence. An empty motion or an empty step
// list starts no action, so parts that stand still need no special case in build.
template <class M> void run(eng::Node* node, const M& motion, float at, float s) {
    if (!motion) return;
    Steps steps = motion(at, s);
    if (!steps.empty()) node->runAction(eng::Sequence::create(std::move(steps)));
}

// A blast: additive, grows from nothing over the panel and leaves.
eng::Ptr<eng::Sprite> blast(std::string_view file, Vec2 point, float at) {
    eng::Ptr<eng::Sprite> b = pictureOrEmpty(file);
    b->setPosition(point);
    b->setBlendMode(eng::BlendMode::Additive);
    b->setScale(0);
    // The blast is at scale 0 until its time, reaches ten times its size 0.2 s later and removes
    // itself: one set for 2.6 is gone at 2.8.
    b->runAction(eng::Sequence::create(
        {wait(at), ease(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 10)), eng::RemoveSelf::create()}));
    return b;
}

// A burst: grows in, then blows up and leaves.
eng::Ptr<eng::Sprite> burst(std::string_view file, Vec2 point, float at) {
    eng::Ptr<eng::Sprite> b = pictureOrEmpty(file);
    b->setPosition(point);
    b->setOpacity(0);
    b->setScale(0.4f);
    // The whole burst lasts 0.2 s. Set for 0.65, it is opaque at scale 0.9 by 0.75, and faded out
    // at scale 1.8 by 0.85, when it leaves its parent.
    b->runAction(eng::Sequence::create(
        {eng::DelayTime::create(at),
         eng::Spawn::create({eng::FadeIn::create(0.1f),
                             RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 0.9f))}),
         eng::Spawn::create({eng::FadeOut::create(0.1f),
                             RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 1.8f))}),
         eng::RemoveSelf::create()}));
    return b;
}

// The plain swoop of kind 1: in from the lower right, out at the upper left (mirrored by s).
QVEnemyComa::Motion swoop(const char* file) {
    // The two moves add up to (-900, 400). From plainAttack's start at (500, -230) the actor
    // reaches (50, -30) at 0.9, rests until 1.4 with the sound, and ends at (-400, 170) at 1.7.
    // With s = -1 and a start at x = -500 the same path runs the other way.
    return [file](float delay, float s) -> Steps {
        return {eng::DelayTime::create(delay + 0.7f),
                RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-450 * s, 200))),
                eng::DelayTime::create(0.5f), sound(file),
                RaidActions::eased(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-450 * s, 200)))};
    };
}

// The knock-back of the plain hits.
QVEnemyComa::Motion knockBack(const char* file) {
    // The sound and the push both come at 0.7, the time of plainDamage's mark. The push is 20
    // sideways and 20 up, sideways in the other direction when s is -1.
    return [file](float delay, float s) -> Steps {
        return {eng::DelayTime::create(delay + 0.7f), sound(file),
                RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-20 * s, 20)))};
    };
}

// The pieces by kind, so that a builder's table reads like its layout.
using P = QVEnemyComa::Piece;
using E = QVEnemyComa::Effect;
P strip(const char* file, int frames, Vec2 at, float time, uint8_t opacity, int depth = 5) {
    return {.kind = E::Strip,
            .file = file,
            .point = at,
            .time = time,
            .depth = depth,
            .frames = frames,
            .opacity = opacity};
}
// Lies on the panel and not in the window, so the clipping mask does not cut the lettering.
P text(const char* file, Vec2 at, float time, int depth = 100) {
    return {.kind = E::Text, .file = file, .point = at, .time = time, .depth = depth, .inWindow = false};
}
// Also outside the window. `by` goes to createBounceIn together with the place, so the two have to
// be changed as a pair.
P caption(const char* file, Vec2 at, Vec2 by, float time, int depth = 10) {
    return {.kind = E::Caption,
            .file = file,
            .point = at,
            .time = time,
            .depth = depth,
            .inWindow = false,
            .offset = by};
}
P burstAt(const char* file, Vec2 at, float time, int depth) {
    return {.kind = E::Burst, .file = file, .point = at, .time = time, .depth = depth};
}
P blastAt(const char* file, Vec2 at, float time, int depth) {
    return {.kind = E::Blast, .file = file, .point = at, .time = time, .depth = depth};
}
// Without a file build uses the panel's mask picture, which gives a flash in the shape of the
// window.
P flashAt(float time, const char* file = nullptr) {
    return {.kind = E::Flash, .file = file, .time = time, .depth = 6};
}
// Makes no node: build turns it into an action on the panel, so place and depth do not matter.
P soundAt(const char* file, float time) {
    return {.kind = E::Sound, .file = file, .time = time};
}
// The mask tinted `colour` over the window, transparent, making `steps` from its time.
P shade(eng::Color3B colour, float time, int depth, QVEnemyComa::Motion steps) {
    // No file is named, which makes build take the mask picture. It starts at opacity 0, so
    // `steps` has to fade it in or the shade stays unseen.
    return {.kind = E::Picture,
            .time = time,
            .depth = depth,
            .motion = std::move(steps),
            .look = {.opacity = 0, .tint = colour}};
}

// The reversed x values are written out because the window and the actor are placed by their own
// numbers, apart from the flip of the panel's picture: the window shifts from 207 to 197 and the
// actor starts at -500 in place of 500.
QVEnemyComa::Shape plainAttack() {
    return {.panel = "bat/m00/100.png",
            .point = {110, 810},
            .window = {207, 238},
            .windowReversedX = 197,
            .actor = {500, -230},
            .actorReversedX = -500,
            .motion = swoop("SE056.caf")};
}

// The common layout of the two plain hits. The panel pops in at once and is full size at 0.3; the
// strip starts at 0.6, the burst at 0.65, and the hit sound, the knock-back and the damage mark
// share 0.7. Move these times together, or the number no longer lands with the blow.
QVEnemyComa::Shape plainDamage(const char* hitSound, const char* stripFile, int frames, float windowY) {
    return {.panel = "bat/m00/101.png",
            .point = {-130, 850},
            .popIn = 0,
            .window = {205, windowY},
            .windowReversedX = 195,
            .actor = {-60, -20},
            .actorReversedX = 60,
            .motion = knockBack(hitSound),
            .pieces = {P{.kind = E::Strip,
                         .file = stripFile,
                         .point = {-50, -20},
                         .time = 0.6f,
                         .depth = 5,
                         .frames = frames,
                         .opacity = 180,
                         .reversedX = 50},
                       P{.kind = E::Burst,
                         .file = "bat/m00/002.png",
                         .point = {-50, -20},
                         .time = 0.65f,
                         .depth = 6,
                         .reversedX = 50}},
            .damageMark = true,
            .markPoint = {250, 60},
            .markTime = 0.7f,
            .markDepth = 100};
}

} // namespace

// Reads one small position file for the picture. A downloaded copy is preferred to the one shipped
// under "png/". x and y are changed only by keys that are present, so with no file, or one that
// holds no dictionary, the caller's values stand.
void QVEnemyComa::setAdj(int id, bool isEnemy, float& x, float& y) {
    const std::string name = std::string(isEnemy ? "emp/" : "mbp/") + std::to_string(id) + ".plist";
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::optional<eng::PlistValue> adj;
    const std::string downloaded = files.getWritablePath() + name;
    // The test for an empty path keeps the bare relative name from being taken for a downloaded
    // file.
    if (!files.getWritablePath().empty() && files.isFileExist(downloaded))
        adj = eng::PlistValue::parseFile(downloaded);
    else if (files.isFileExist("png/" + name))
        adj = eng::PlistValue::parseFile("png/" + name);
    if (!adj || !adj->isDict()) return;
    if (adj->has("x")) x = (*adj)["x"].asFloat(x);
    if (adj->has("y")) y = (*adj)["y"].asFloat(y);
}

eng::Ptr<eng::Sprite> QVEnemyComa::actorPicture(int id, bool isEnemy) {
    return isEnemy ? QV::spriteEnemy(id) : QV::spriteMob(id);
}

// The offsets belong to the picture and are kept apart from the Shape's place; build adds the two,
// so one Shape serves pictures drawn around different centres.
QVEnemyComa::Actor QVEnemyComa::actor(int id, bool isEnemy) {
    Actor a;
    setAdj(id, isEnemy, a.dx, a.dy);
    a.picture = actorPicture(id, isEnemy);
    return a;
}

// For panels with a single actor: the empty attacker has no picture, so build passes over the
// second-actor step.
eng::Ptr<SpriteComa> QVEnemyComa::build(const Shape& shape, int id, bool isEnemy, int damage, float delay,
                                        bool reversed) {
    return build(shape, actor(id, isEnemy), {}, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::build(const Shape& shape, const Actor& target, const Actor& attacker,
                                        int damage, float delay, bool reversed) {
    // 1. the panel
    eng::Ptr<SpriteComa> panel = SpriteComa::create(shape.panel);
    // Without the panel picture nothing is built, and callers that go on working with the result
    // have to test for null.
    if (!panel) return nullptr;
    // Flipping the picture and mirroring the moves are separate choices. makeD003 turns both off,
    // so a reversed panel of that kind changes its place and nothing else.
    const bool flip = reversed && shape.flipWhenReversed;
    const float s = reversed && shape.mirrorMoves ? -1.0f : 1.0f;
    // Reversing changes the sign of x: a panel at 110 goes to -110, while y is kept.
    panel->setPosition(QV::cpTR(reversed ? -shape.point.x : shape.point.x, shape.point.y));
    panel->setFlipX(flip);
    applyLook(panel.get(), shape.panelLook);
    // A negative popIn means no pop. The scale is set to 0 after panelLook has been applied, so a
    // look with a scale of its own would be overridden here. The pop lasts 0.3 s: popIn 0.6 gives
    // a full-sized panel at delay + 0.9.
    if (shape.popIn >= 0) {
        panel->setScale(0);
        panel->runAction(
            eng::Sequence::create({wait(delay + shape.popIn),
                                   RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))}));
    }
    run(panel.get(), shape.panelMotion, delay, s);
    // 2. the panel's copies
    std::vector<eng::Sprite*> copies;
    for (const Copy& c : shape.copies) {
        eng::Ptr<eng::Sprite> copy = pictureOrEmpty(shape.panel);
        // In reversedX, 0 means "not given" and the normal x is used, here and for the window, the
        // actor and the pieces. A reversed x of 0 can therefore not be asked for; use a tiny value
        // instead.
        copy->setPosition(reversed && c.reversedX != 0 ? c.reversedX : c.point.x, c.point.y);
        copy->setFlipX(flip);
        applyLook(copy.get(), c.look);
        run(copy.get(), c.motion, delay, s);
        panel->addChild(copy, c.depth);
        // Plain pointers are enough: the panel holds the copies as children, and the list is used
        // only within this call to find the window's holder.
        copies.push_back(copy.get());
    }
    // 3. the window
    const std::string maskFile = shape.mask ? std::string(shape.mask) : maskOf(shape.panel);
    eng::Ptr<eng::ClippingNode> window;
    if (shape.hasWindow) {
        eng::Ptr<eng::Sprite> mask = pictureOrEmpty(maskFile);
        mask->setFlipX(flip);
        window = eng::ClippingNode::create();
        window->setStencil(mask);
        // With a threshold of 0, content shows wherever the mask has any opacity, its soft edges
        // included.
        window->setAlphaThreshold(0);
        const float wx = reversed && shape.windowReversedX != 0 ? shape.windowReversedX : shape.window.x;
        window->setPosition(wx, shape.window.y);
        // windowIn is an index into the copies. A window placed in a copy moves and scales with
        // it; a negative or too large index puts the window on the panel itself.
        const bool inCopy = shape.windowIn >= 0 && static_cast<size_t>(shape.windowIn) < copies.size();
        eng::Node* holder =
            inCopy ? static_cast<eng::Node*>(copies[static_cast<size_t>(shape.windowIn)]) : panel.get();
        holder->addChild(window, shape.windowDepth, shape.windowTag);
    }
    // 4. the actors and their motion
    if (window && target.picture) {
        // The place is the sum of the picture's own offset and the Shape's. An offset of (5, -10)
        // with an actor at (500, -230) gives (505, -240).
        eng::Sprite* a = target.picture.get();
        const float ax = reversed && shape.actorReversedX != 0 ? shape.actorReversedX : shape.actor.x;
        a->setPosition(target.dx + ax, target.dy + shape.actor.y);
        applyLook(a, shape.actorLook);
        run(a, shape.motion, delay, s);
        window->addChild(target.picture, shape.actorDepth);
    }
    // The second actor has no look and no reversed x, so its start and its motion have to be right
    // as written. Shapes that use it are built unreversed.
    if (window && shape.twoActors && attacker.picture) {
        eng::Sprite* a = attacker.picture.get();
        a->setPosition(attacker.dx + shape.attacker.x, attacker.dy + shape.attacker.y);
        run(a, shape.attackerMotion, delay, s);
        window->addChild(attacker.picture, shape.attackerDepth);
    }
    // 5. the pieces and the damage mark
    for (const Piece& p : shape.pieces) {
        const Vec2 at(reversed && p.reversedX != 0 ? p.reversedX : p.point.x, p.point.y);
        // Pieces receive this finished time, with delay already added and negatives cut to 0, so
        // their motions wait for `at` alone. The motions of panel, copies and actors receive the
        // bare delay and add their own offset. Mixing up the two would count the delay twice or
        // lose the offset.
        const float t = std::max(0.0f, delay + p.time);
        eng::Ptr<eng::Node> node;
        switch (p.kind) {
        case Effect::Strip:
            node = QVEBH::createAnimation(p.file, p.frames, at, t, p.opacity, p.stays);
            break;
        case Effect::Text:
            node = QVEBH::createText(p.file, at, t);
            break;
        case Effect::Caption:
            node = createBounceIn(p.file, at, p.offset, t);
            break;
        case Effect::Burst:
            node = burst(p.file, at, t);
            break;
        case Effect::Blast:
            node = blast(p.file, at, t);
            break;
        case Effect::Flash: {
            // With no file given the mask picture serves as the flash. It rises and falls within
            // 0.2 s and then stays on as a transparent child.
            eng::Ptr<eng::Sprite> flash = pictureOrEmpty(p.file ? std::string(p.file) : maskFile);
            flash->setPosition(at);
            flash->setOpacity(0);
            flash->runAction(
                eng::Sequence::create({wait(t), eng::FadeIn::create(0.1f), eng::FadeOut::create(0.1f)}));
            node = flash;
            break;
        }
        case Effect::Picture: {
            // A missing file name again means the mask, which is how shade() covers the window.
            eng::Ptr<eng::Sprite> picture = pictureOrEmpty(p.file ? std::string(p.file) : maskFile);
            picture->setPosition(at);
            // Set before the motion starts, since a turn swings about this point.
            picture->setAnchorPoint(p.anchor);
            applyLook(picture.get(), p.look);
            run(picture.get(), p.motion, t, s);
            node = picture;
            break;
        }
        case Effect::Sound:
            // The panel plays the sound, as there is no node of its own to run the action;
            // `continue` then skips the adding of a child below.
            panel->runAction(eng::Sequence::create({wait(t), sound(p.file)}));
            continue;
        }
        // A Shape without a window sends its pieces to the panel, even those marked for the
        // window.
        eng::Node* parent = p.inWindow && window ? static_cast<eng::Node*>(window.get()) : panel.get();
        parent->addChild(node, p.depth);
    }
    // The mark goes on the panel, clear of the window's clipping, and its time is cut to 0 in the
    // same way as a piece's.
    if (shape.damageMark)
        panel->addChild(createDamage(damage, shape.markPoint, std::max(0.0f, delay + shape.markTime)),
                        shape.markDepth);
    return panel;
}

// The damage of 0 is only a filler: plainAttack asks for no damage mark, so build does not use it.
eng::Ptr<SpriteComa> QVEnemyComa::makeA000(int id, bool isEnemy, float delay, bool reversed) {
    return build(plainAttack(), id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA001(int id, bool isEnemy, float delay, bool reversed) {
    // Takes a copy of the common layout and adds a caption at 0.9, the moment the actor's first
    // move ends and it comes to rest.
    Shape shape = plainAttack();
    shape.pieces.push_back({.kind = Effect::Caption,
                            .file = "bat/m01/200.png",
                            .point = {50, 50},
                            .time = 0.9f,
                            .depth = 10,
                            .inWindow = false,
                            .offset = {100, 10}});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA009(int id, bool isEnemy, std::string_view caption, float delay,
                                           bool reversed) {
    Shape shape = plainAttack();
    // A Piece carries a plain C string, while a string_view need not end in a zero, hence the
    // copy.
    const std::string file(caption); // lives until build returns
    shape.pieces.push_back({.kind = Effect::Caption,
                            .file = file.c_str(),
                            .point = {0, 50},
                            .time = 0.8f,
                            .depth = 10,
                            .inWindow = false,
                            .offset = {100, 10}});
    // Comes 0.1 s after the caption given by the caller and, at depth 9 against 10, lies behind it
    // where they overlap.
    shape.pieces.push_back({.kind = Effect::Caption,
                            .file = "bat/m09/200.png",
                            .point = {180, 90},
                            .time = 0.9f,
                            .depth = 9,
                            .inWindow = false,
                            .offset = {100, 10}});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA018(int id, bool isEnemy, float delay, bool reversed) {
    // The actor stands in the window from the start and leaves straight up: 400 in 0.3 s from 1.4.
    // Its motion ignores s, since a vertical move has no side to mirror.
    Shape shape{.panel = "bat/m18/100.png",
                .point = {110, 760},
                .popIn = 0.5f,
                .window = {288, 230},
                .windowReversedX = 279,
                .actor = {0, 30},
                .motion = [](float d, float) -> Steps {
                    return {eng::DelayTime::create(d + 1.4f),
                            RaidActions::eased(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(0, 400)))};
                }};
    // The sound follows the pop-in (0.3 s from +0.5).
    shape.pieces.push_back({.kind = Effect::Sound, .file = "SE013.caf", .time = 0.8f});
    // Sparks that flash up and rise away off the panel.
    const Vec2 sparks[] = {{320, 160}, {280, 120}, {400, 210}, {210, 240}, {190, 90}};
    // Five sparks start 0.1 s apart, from 0.8, when the pop-in ends, to 1.2. Each fades in for 0.1
    // s, then rises 170 while fading out over 0.3 s, so the last is gone at 1.6. The count has to
    // match the table of points above.
    for (int i = 0; i < 5; ++i)
        shape.pieces.push_back(
            {.kind = Effect::Picture,
             .file = "bat/m18/001.png",
             .point = sparks[i],
             .time = 0.8f + 0.1f * static_cast<float>(i),
             .depth = 100,
             .inWindow = false,
             .motion = [](float at, float) -> Steps {
                 return {
                     wait(at), eng::FadeIn::create(0.1f),
                     eng::Spawn::create({eng::FadeOut::create(0.3f),
                                         ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(0, 170)))})};
             },
             .look = {.opacity = 0}});
    shape.pieces.push_back({.kind = Effect::Caption,
                            .file = "bat/m18/200.png",
                            .point = {250, 0},
                            .time = 0.9f,
                            .depth = 10,
                            .inWindow = false,
                            .offset = {0, 60},
                            .reversedX = 300});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD000(int id, bool isEnemy, int damage, float delay, bool reversed) {
    // Three frames and a window at height 204; the text follows the strip by 0.05 s and appears
    // together with the burst, at 0.65.
    Shape shape = plainDamage("SE057.caf", "bat/m00/001.png", 3, 204);
    shape.pieces.push_back({.kind = Effect::Text,
                            .file = "bat/m00/003.png",
                            .point = {200, 370},
                            .time = 0.65f,
                            .depth = 100,
                            .inWindow = false});
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD001(int id, bool isEnemy, int damage, float delay, bool reversed) {
    // The same timing as makeD000 with another sound, a strip of four frames and a window one unit
    // higher.
    Shape shape = plainDamage("SE060.caf", "bat/m01/001.png", 4, 205);
    shape.pieces.push_back({.kind = Effect::Text,
                            .file = "bat/m01/002.png",
                            .point = {200, 380},
                            .time = 0.65f,
                            .depth = 100,
                            .inWindow = false});
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD003(int id, bool isEnemy, int damage, float delay, bool reversed) {
    // Three blows that climb: strips at 0.9, 1.0 and 1.1 at heights -50, 0 and 50, with texts at
    // 1.0, 1.1 and 1.2. The higher depths of the later ones put each over the one before.
    Shape shape{.panel = "bat/m03/101.png",
                .point = {-170, 840},
                .flipWhenReversed = false,
                .window = {217, 281},
                .actor = {40, 10},
                .motion = [](float d, float) -> Steps {
                    // The pushes match the blows: 10, 10 and a last 20 each way, taking the actor
                    // from (40, 10) to (0, -30). They end at 0.9 + 0.1 + 0.1 + 0.2 = 1.3, when the
                    // damage mark appears.
                    return {eng::DelayTime::create(d + 0.9f), sound("SE062.caf"),
                            eng::MoveBy::create(0.1f, Vec2(-10, -10)),
                            eng::MoveBy::create(0.1f, Vec2(-10, -10)),
                            RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-20, -20)))};
                },
                .mirrorMoves = false,
                .pieces = {P{.file = "bat/m03/001.png",
                             .point = {0, -50},
                             .time = 0.9f,
                             .depth = 5,
                             .frames = 4,
                             .opacity = 210},
                           P{.file = "bat/m03/001.png",
                             .point = {0, 0},
                             .time = 1.0f,
                             .depth = 6,
                             .frames = 4,
                             .opacity = 210},
                           P{.file = "bat/m03/001.png",
                             .point = {0, 50},
                             .time = 1.1f,
                             .depth = 7,
                             .frames = 4,
                             .opacity = 210},
                           P{.kind = Effect::Text,
                             .file = "bat/m03/002.png",
                             .point = {100, 370},
                             .time = 1.0f,
                             .depth = 100,
                             .inWindow = false},
                           P{.kind = Effect::Text,
                             .file = "bat/m03/002.png",
                             .point = {170, 430},
                             .time = 1.1f,
                             .depth = 101,
                             .inWindow = false},
                           P{.kind = Effect::Text,
                             .file = "bat/m03/003.png",
                             .point = {220, 490},
                             .time = 1.2f,
                             .depth = 102,
                             .inWindow = false}},
                .damageMark = true,
                .markPoint = {250, 100},
                .markTime = 1.3f,
                .markDepth = 105};
    return build(shape, id, isEnemy, damage, delay, reversed);
}

// --- the attack panels of the other kinds ---

eng::Ptr<SpriteComa> QVEnemyComa::makeA002(int id, bool isEnemy, float delay, bool reversed) {
    // The panel grows by its own motion because the pop-in of build is tied to BounceOut and 0.3
    // s, while this one overshoots and takes 0.2 s. For that the look has to start it at scale 0.
    Shape shape{.panel = "bat/m02/100.png",
                .point = {180, 780},
                .window = {192, 242},
                .actor = {30, -20},
                .motion = [](float d, float) -> Steps {
                    // A short pulse: down to 0.8 by 1.3 and back to full size by 1.5. The caption
                    // arrives in the middle of it, at 1.2.
                    return {wait(d + 1.1f), ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 0.8f)),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))};
                },
                .pieces = {caption("bat/m02/200.png", {50, 140}, {100, -50}, 1.2f)},
                .panelLook = {.scale = 0},
                .panelMotion = [](float d, float) -> Steps {
                    return {wait(d + 0.6f), ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1))};
                }};
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA003(int id, bool isEnemy, float delay, bool reversed) {
    // The panel and two copies over it slide in one after the other.
    const auto slideAt = [](float time) -> Motion {
        // Returns a motion that remembers its start time, so one description serves all three
        // layers, which slide at 0.8, 0.9 and 1.0.
        return [time](float d, float s) -> Steps {
            return {wait(d + time),
                    ease(EaseKind::BounceOut, eng::MoveBy::create(0.2f, Vec2(-430 * s, -150)))};
        };
    };
    // The copies are children of the panel, so its slide carries them along and their own slide is
    // added to it. Within the panel the second copy goes from (676, 448) to (246, 298). The window
    // sits in that copy, the topmost layer, and so travels with it.
    Shape shape{
        .panel = "bat/m03/100.png",
        .point = {550, 910},
        .window = {186, 238},
        .actor = {500, 250},
        .actorReversedX = -500,
        .motion = [](float d, float s) -> Steps {
            // Starts at 1.1, while the last layer is still sliding until 1.2, and brings the actor
            // from (500, 250) to (30, -30). The reversed start at -500 with s = -1 ends at -30.
            return {wait(d + 1.1f), ease(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-470 * s, -280)))};
        },
        .pieces = {caption("bat/m03/200.png", {280, 150}, {-100, -50}, 1.1f)},
        .panelLook = {.tint = eng::Color3B{79, 112, 148}},
        .panelMotion = slideAt(0.8f),
        .copies = {Copy{.point = {646, 418},
                        .reversedX = -276,
                        .depth = 1,
                        .look = {.tint = eng::Color3B{129, 166, 207}},
                        .motion = slideAt(0.9f)},
                   Copy{.point = {676, 448}, .reversedX = -306, .depth = 2, .motion = slideAt(1.0f)}},
        .windowIn = 1,
        .windowDepth = 0,
        .windowTag = -1};
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA004(int id, bool isEnemy, float delay, bool reversed) {
    Shape shape{.panel = "bat/m04/100.png",
                .point = {180, 750},
                .window = {237, 220},
                .motion = [](float d, float) -> Steps {
                    // The actor is at scale 0 until 0.7 and full size at 1.0. It holds for 0.3 s,
                    // then pulses to 0.8 and back between 1.3 and 1.7; the caption comes with the
                    // pulse.
                    return {wait(d + 0.7f), ease(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
                            wait(0.3f), ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 0.8f)),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))};
                },
                .pieces = {caption("bat/m04/200.png", {230, 20}, {0, 80}, 1.3f)},
                .panelLook = {.scale = 0},
                .panelMotion = [](float d, float) -> Steps {
                    return {wait(d + 0.6f), ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1))};
                },
                .actorLook = {.scale = 0}};
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA005(int id, bool isEnemy, float delay, bool reversed) {
    // The actor starts far below, at y = -550, so that the window hides it until its jump.
    Shape shape{.panel = "bat/m05/100.png",
                .point = {160, 825},
                .window = {188, 258},
                .actor = {0, -550},
                .motion = [](float d, float) -> Steps {
                    // Three vertical moves: up to -50 by 1.0, sinking to -100 by 1.4, and out at
                    // the top to 450 by 1.8. As x is untouched, the mirror factor is not needed.
                    return {wait(d + 0.7f), ease(EaseKind::BackOut, eng::MoveBy::create(0.3f, Vec2(0, 500))),
                            ease(EaseKind::BounceOut, eng::MoveBy::create(0.4f, Vec2(0, -50))),
                            ease(EaseKind::BackIn, eng::MoveBy::create(0.4f, Vec2(0, 550)))};
                },
                .pieces = {caption("bat/m05/200.png", {130, 60}, {100, 0}, 1.2f)}};
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA006(int id, bool isEnemy, float delay, bool reversed) {
    Shape shape{
        .panel = "bat/m06/100.png",
        .point = {590, 820},
        .window = {193, 272},
        .actor = {400, -300},
        .motion = [](float d, float s) -> Steps {
            // Seen unreversed, the actor flies from (400, -300) to (40, 50) while shrinking from
            // 1.3 to 1, rests from 1.0 to 1.3, then goes on to (-360, 400) at scale 0.3. Moving
            // and shrinking share a Spawn with equal times, so they end together and it seems to
            // fly into the distance.
            return {
                wait(d + 0.7f),
                eng::Spawn::create({ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-360 * s, 350))),
                                    ease(EaseKind::BackIn, eng::ScaleTo::create(0.3f, 1))}),
                wait(0.3f),
                eng::Spawn::create({ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-400 * s, 350))),
                                    ease(EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0.3f))})};
        },
        .pieces = {caption("bat/m06/200.png", {300, 160}, {-100, -50}, 0.9f)},
        .panelMotion = [](float d, float s) -> Steps {
            // Slides the panel 400 sideways between 0.6 and 0.9, from 590 to 190 when unreversed.
            // The actor's flight begins at 0.7, before the panel has come to rest.
            return {wait(d + 0.6f), ease(EaseKind::BounceOut, eng::MoveBy::create(0.3f, Vec2(-400 * s, 0)))};
        },
        .actorLook = {.scale = 1.3f}};
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA014(int id, bool isEnemy, float delay) {
    Shape shape{.panel = "bat/m14/100.png",
                .point = {0, 770},
                .window = {279, 190},
                .actor = {0, -40},
                .motion = [](float d, float) -> Steps {
                    // Grows in between 0.8 and 1.0, waits until 1.4, then pulses with the sound
                    // until 1.8. The strip set for 1.7 thus begins in the last part of the pulse.
                    return {wait(d + 0.8f),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)),
                            wait(0.4f),
                            sound("SE068.caf"),
                            ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 0.9f)),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))};
                },
                .pieces = {strip("bat/m14/001.png", 4, {0, -40}, 1.7f, 150, 10),
                           caption("bat/m14/200.png", {100, 40}, {50, 0}, 1.3f, 110)},
                .actorLook = {.scale = 0}};
    return build(shape, id, isEnemy, 0, delay, false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA015(int id, bool isEnemy, std::string_view panel,
                                           std::string_view caption, float delay) {
    // Shape and Piece carry plain C strings, so both views are copied into strings that end in a
    // zero.
    const std::string panelFile(panel), captionFile(caption); // live until build returns
    // Two flames blinking at their own pace.
    const auto blink = [](float in, float out, float rest) {
        // Each flame blinks five times. The cycles last 0.2 + 0.2 + 0.2 = 0.6 s and 0.3 + 0.1 +
        // 0.1 = 0.5 s, so from a common start at 0.6 they drift apart and end at 3.6 and 3.1.
        return [in, out, rest](float at, float) -> Steps {
            return {wait(at), eng::Repeat::create(
                                  eng::Sequence::create({eng::FadeIn::create(in), eng::FadeOut::create(out),
                                                         eng::DelayTime::create(rest)}),
                                  5)};
        };
    };
    // The panel picture is chosen by the caller, so the mask is named outright; otherwise build
    // would derive its name from whatever panel was passed.
    Shape shape{.panel = panelFile.c_str(),
                .point = {220, 740},
                .window = {320, 253},
                .actor = {0, 20},
                .motion = [](float d, float) -> Steps {
                    return {wait(d + 0.8f),
                            eng::FadeIn::create(0.2f),
                            wait(0.2f),
                            sound("SE069.caf"),
                            ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 0.9f)),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))};
                },
                .pieces = {P{.kind = E::Picture,
                             .file = "bat/m15/001.png",
                             .point = {-280, 200},
                             .time = 0.6f,
                             .depth = 6,
                             .motion = blink(0.2f, 0.2f, 0.2f),
                             .look = {.opacity = 0}},
                           P{.kind = E::Picture,
                             .file = "bat/m15/002.png",
                             .point = {-280, 200},
                             .time = 0.6f,
                             .depth = 7,
                             .motion = blink(0.3f, 0.1f, 0.1f),
                             .look = {.opacity = 0}},
                           P{.kind = E::Caption,
                             .file = captionFile.c_str(),
                             .point = {300, 130},
                             .time = 1.4f,
                             .depth = 110,
                             .inWindow = false}},
                .panelLook = {.opacity = 0, .rotation = 20},
                .panelMotion = [](float d, float) -> Steps {
                    // Starts tilted by 20 and transparent, and in 0.2 s turns upright, fades in
                    // and slides from (220, 740) to (20, 800). The actor's fade begins at 0.8,
                    // just as this ends.
                    return {wait(d + 0.6f),
                            eng::Spawn::create({eng::RotateBy::create(0.2f, -20), eng::FadeIn::create(0.2f),
                                                eng::MoveBy::create(0.2f, Vec2(-200, 60))})};
                },
                .mask = "bat/m15/100m.png",
                .actorLook = {.opacity = 0}};
    eng::Ptr<SpriteComa> built = build(shape, id, isEnemy, 0, delay, false);
    if (!built) return nullptr;
    // Particles are not among the kinds of piece, so they are added afterwards. The window is
    // found by tag 1, which this Shape's windowTag must therefore keep. Without the particle file
    // or the window the panel is returned as it is.
    if (eng::Ptr<eng::ParticleSystem> flames = eng::ParticleSystem::create("bat/m15/rame.plist"))
        if (eng::Node* window = built->getChildByTag(1)) {
            flames->setPosition(0, -50);
            window->addChild(flames, 10);
        }
    return built;
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA017(int id, bool isEnemy, float delay) {
    Shape shape{.panel = "bat/m17/100.png",
                .point = {480, 650},
                .window = {275, 242},
                .actor = {30, -20},
                .motion = [](float d, float) -> Steps {
                    return {wait(d + 0.8f), eng::FadeIn::create(0.2f)};
                },
                .pieces = {caption("bat/m17/200.png", {50, 180}, {100, -50}, 1.4f)},
                .panelLook = {.opacity = 0, .rotation = -90},
                .panelMotion = [](float d, float) -> Steps {
                    // A quarter turn from -90 to upright, a fade in and a slide from (480, 650) to
                    // (100, 710) run together. The sound follows at 0.8, when the panel has landed
                    // and the actor starts to fade in.
                    return {wait(d + 0.6f),
                            eng::Spawn::create({eng::RotateBy::create(0.2f, 90), eng::FadeIn::create(0.2f),
                                                eng::MoveBy::create(0.2f, Vec2(-380, 60))}),
                            sound("SE079.caf")};
                },
                .actorLook = {.opacity = 0}};
    return build(shape, id, isEnemy, 0, delay, false);
}

namespace {

// A figure of the spring show running across the battle layer: one or two runs, each a move with
// a rocking of its own, visible for a while between a fade in and a fade out.
struct Run {
    Vec2 by;
    float seconds;
    int rocks;
    // One rock turns by angle1 and then by angle2. In the table the two cancel out, such as -10
    // and 10, so repeated rocks do not leave the figure leaning.
    float angle1, time1, angle2, time2;
};
struct Figure {
    const char* file;
    Vec2 point; // QV::cp
    int depth;
    float start; // after the show's start
    const char* sound;
    Run runs[2];
    // With 1, the second entry of runs is an empty filler and is not played.
    int runCount;
    float pause; // between the runs
    // The time between two fades of 0.2 s, chosen to fit the moves: 1.9 s of moving leaves 1.5,
    // and 2 + 0.5 + 0.5 s with the pause leaves 2.6. Change it together with the runs.
    float visible;
};
constexpr Figure kSpringFigures[] = {
    {"bat/m901/101.png",
     {960, 50},
     20,
     0.9f,
     "SE083.caf",
     {{{-1760, 0}, 1.9f, 4, -10, 0.2f, 10, 0.3f}, {}},
     1,
     0,
     1.5f},
    {"bat/m901/102.png",
     {480, -120},
     22,
     1.3f,
     nullptr,
     {{{-1600, 0}, 1.5f, 6, 15, 0.1f, -15, 0.15f}, {}},
     1,
     0,
     1.1f},
    {"bat/m901/103.png",
     {160, -180},
     21,
     0,
     nullptr,
     {{{-160, 0}, 2, 4, 5, 0.2f, -5, 0.3f}, {{-440, 0}, 0.5f, 5, -5, 0.1f, 5, 0.1f}},
     2,
     0.5f,
     2.6f},
};

eng::Ptr<eng::FiniteTimeAction> runOf(const Run& r) {
    eng::Ptr<eng::FiniteTimeAction> rock =
        eng::Sequence::create({eng::RotateBy::create(r.time1, r.angle1),
                               ease(EaseKind::BounceOut, eng::RotateBy::create(r.time2, r.angle2))});
    // A Spawn lasts as long as its longest part. The first figure rocks 4 x 0.5 = 2.0 s against a
    // move of 1.9 s, so its run counts as 2.0 s.
    return eng::Spawn::create(
        {eng::MoveBy::create(r.seconds, r.by), eng::Repeat::create(rock, static_cast<unsigned>(r.rocks))});
}

void addSpringFigures(eng::Node* layer, float start) {
    for (const Figure& f : kSpringFigures) {
        eng::Ptr<eng::Sprite> figure = pictureOrEmpty(f.file);
        figure->setPosition(QV::cp(f.point.x, f.point.y));
        figure->setOpacity(0);
        Steps moves;
        for (int k = 0; k < f.runCount; ++k) {
            // The pause goes before each run but the first, so a figure with one run has none.
            if (k) moves.push_back(eng::DelayTime::create(f.pause));
            moves.push_back(runOf(f.runs[k]));
        }
        Steps steps{wait(start + f.start)};
        if (f.sound) steps.push_back(sound(f.sound));
        // Moves and visibility run side by side, and the removal below waits for the longer. The
        // third figure has faded out after 3.0 s but rocks until 3.5, and only then leaves the
        // layer.
        steps.push_back(eng::Spawn::create(
            {eng::Sequence::create(std::move(moves)),
             eng::Sequence::create({eng::FadeIn::create(0.2f), eng::DelayTime::create(f.visible),
                                    eng::FadeOut::create(0.2f)})}));
        steps.push_back(eng::RemoveSelf::create());
        figure->runAction(eng::Sequence::create(std::move(steps)));
        layer->addChild(figure, f.depth);
    }
    // Starts one second after the show's start, between the first figure at 0.9 and the second at
    // 1.3, and at depth 23 lies over all three of them.
    if (eng::Ptr<SmokeObject> dust = SmokeObject::create(QV::cp(0, -150), 14, 0.08f, {500, 220})) {
        dust->imageFile = "sys/100.png";
        dust->startDelay = start + 1;
        layer->addChild(dust, 23);
    }
}

} // namespace

// There is no window and no actor here, just the panel with its caption. The running figures go on
// the battle layer, beyond the panel's bounds, from delay + 0.8, when the pop-in (0.5 + 0.3) is
// over. Without a layer the panel comes alone.
eng::Ptr<SpriteComa> QVEnemyComa::makeA901(eng::Node* layer, float delay, bool reversed) {
    Shape shape{.panel = "bat/m18/100.png",
                .point = {110, 760},
                .popIn = 0.5f,
                .pieces = {caption("bat/m18/200.png", {250, 0}, {0, 60}, 0.9f)},
                .hasWindow = false};
    eng::Ptr<SpriteComa> panel = build(shape, Actor{}, Actor{}, 0, delay, reversed);
    if (panel && layer) addSpringFigures(layer, delay + 0.8f);
    return panel;
}

// --- the damage panels of the other kinds ---

eng::Ptr<SpriteComa> QVEnemyComa::makeD002(int id, bool isEnemy, int damage, float delay, bool reversed) {
    // A transparent holder; the visible picture in it grows in and sinks back.
    Shape shape{.panel = "bat/m02/101.png",
                .point = {-120, 830},
                .window = {231, 242},
                .pieces = {P{.kind = E::Picture,
                             .file = "bat/m02/102.png",
                             .point = {231, 242},
                             .time = 0.6f,
                             .depth = 5,
                             .inWindow = false,
                             .motion = [](float at, float) -> Steps {
                                 // From 0.6 to 0.8 the picture grows from half to full size and
                                 // fades in to 210, not quite opaque, so the copy and its window
                                 // beneath still show through.
                                 return {wait(at), eng::Spawn::create({eng::FadeTo::create(0.2f, 210),
                                                                       ease(EaseKind::BounceOut,
                                                                            eng::ScaleTo::create(0.2f, 1))})};
                             },
                             .look = {.scale = 0.5f, .opacity = 0}},
                           strip("bat/m02/001.png", 5, {0, -10}, 0.5f, 190),
                           text("bat/m02/002.png", {200, 420}, 0.7f)},
                .damageMark = true,
                .markPoint = {250, 100},
                .markTime = 0.9f,
                .markDepth = 105,
                .panelLook = {.opacity = 0},
                .copies = {Copy{.point = {231, 242},
                                .depth = 1,
                                .look = {.scale = 0},
                                .motion = [](float d, float) -> Steps {
                                    // This copy holds the window, so the actor grows and shrinks
                                    // with it: full size at 0.3, the sound at 0.5, and down to 0.9
                                    // by 0.8.
                                    return {wait(d), ease(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
                                            wait(0.2f), sound("SE061.caf"),
                                            ease(EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0.9f))};
                                }}},
                .windowIn = 0};
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD004(int id, bool isEnemy, int damage, float delay, bool reversed) {
    Shape shape{.panel = "bat/m04/101.png",
                .point = {-120, 840},
                .popIn = 0,
                .window = {243, 222},
                .motion = [](float d, float) -> Steps {
                    Steps steps{wait(d + 0.5f), sound("SE063.caf")};
                    // Six steps of 0.05 s go 5 right and 5 left in turn. The number has to stay
                    // even for the actor to end where it began, at 0.8.
                    for (int k = 0; k < 6; ++k)
                        steps.push_back(eng::MoveBy::create(0.05f, Vec2(k % 2 ? -5.0f : 5.0f, 0)));
                    return steps;
                },
                .pieces = {strip("bat/m04/001.png", 4, {0, -20}, 0.5f, 190),
                           text("bat/m04/002.png", {340, 370}, 0.6f)},
                .damageMark = true,
                .markPoint = {250, 100},
                .markTime = 0.9f,
                .markDepth = 105};
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD005(int id, bool isEnemy, int damage, float delay, bool reversed) {
    Shape shape{.panel = "bat/m05/101.png",
                .point = {-100, 940},
                .popIn = 0,
                .window = {280, 303},
                .actor = {0, -100},
                .motion = [](float d, float) -> Steps {
                    // One easing curve wraps both the move and the shrinking, so they overshoot
                    // together. The actor rises from -100 to -50 in 0.3 s from 0.7, the time of
                    // flash, sound and damage mark.
                    return {
                        wait(d + 0.7f), sound("SE064.caf"),
                        ease(EaseKind::BackOut, eng::Spawn::create({eng::MoveBy::create(0.3f, Vec2(0, 50)),
                                                                    eng::ScaleTo::create(0.3f, 0.9f)}))};
                },
                .pieces = {flashAt(0.7f), strip("bat/m05/001.png", 4, {0, -40}, 0.6f, 180),
                           text("bat/m05/003.png", {200, 440}, 0.8f)},
                .damageMark = true,
                .markPoint = {290, 60},
                .markTime = 0.7f,
                .markDepth = 100};
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD006(int id, bool isEnemy, int damage, float delay, bool reversed) {
    // text() puts its picture on the panel; the override sends this one into the window, where the
    // mask cuts it, at depth 99 over strip and flash.
    P inWindowText = text("bat/m06/002.png", {0, 0}, 0.7f, 99);
    inWindowText.inWindow = true;
    Shape shape{
        .panel = "bat/m06/101.png",
        .point = {-100, 820},
        .window = {239, 267},
        .motion = [](float d, float) -> Steps {
            // The actor is pushed by (-20, 20) and stretched to 0.9 x 1.1, then brought back by
            // the opposite move to scale 1. It ends at 1.1, when the damage mark appears.
            return {wait(d + 0.6f), sound("SE065.caf"),
                    ease(EaseKind::BounceOut, eng::Spawn::create({eng::MoveBy::create(0.2f, Vec2(-20, 20)),
                                                                  eng::ScaleTo::create(0.2f, 0.9f, 1.1f)})),
                    ease(EaseKind::BackIn, eng::Spawn::create({eng::MoveBy::create(0.3f, Vec2(20, -20)),
                                                               eng::ScaleTo::create(0.3f, 1)}))};
        },
        .pieces = {flashAt(0.7f, "bat/m05/101m.png"), strip("bat/m06/001.png", 3, {30, -20}, 0.6f, 170),
                   inWindowText, text("bat/m06/003.png", {230, 460}, 0.8f)},
        .damageMark = true,
        .markPoint = {250, 100},
        .markTime = 1.1f,
        .markDepth = 105};
    return build(shape, id, isEnemy, damage, delay, reversed);
}

namespace {

// The all-member attack's effects by the least number of members that shows them.
struct ByMembers {
    int members;
    P piece;
};
// Built on the first call and then shared; makeD007 copies pieces out of it and leaves the table
// as it is. The rows add up: two members show the rows for 1 and for 2, eight in all, and four or
// more show all seventeen.
const std::vector<ByMembers>& allMemberEffects() {
    static const std::vector<ByMembers> kEffects = {
        {1, strip("bat/m00/001.png", 3, {230, 230}, 1.0f, 150)},
        {1, strip("bat/m03/001.png", 4, {-90, -100}, 1.3f, 150)},
        {1, text("bat/m01/002.png", {450, 570}, 1.2f)},
        {1, text("bat/m03/002.png", {250, 450}, 1.4f)},
        {2, strip("bat/m01/001.png", 4, {80, 150}, 1.5f, 150)},
        {2, strip("bat/m00/001.png", 3, {-120, -200}, 1.7f, 150)},
        {2, text("bat/m07/003.png", {570, 560}, 1.7f)},
        {2, text("bat/m03/002.png", {520, 470}, 1.9f)},
        {3, strip("bat/m00/001.png", 3, {-200, 190}, 1.9f, 150)},
        {3, strip("bat/m07/001.png", 4, {190, 140}, 2.1f, 150)},
        {3, text("bat/m07/003.png", {320, 510}, 2.2f)},
        {3, soundAt("SE062.caf", 1.9f)},
        {4, strip("bat/m01/001.png", 4, {-50, -50}, 2.3f, 150)},
        {4, strip("bat/m05/001.png", 4, {0, 0}, 2.5f, 150)},
        {4, blastAt("bat/m08/003.png", {0, 0}, 2.7f, 10)},
        {4, text("bat/m06/003.png", {390, 550}, 2.5f)},
        {4, soundAt("SE064.caf", 2.6f)},
    };
    return kEffects;
}

} // namespace

eng::Ptr<SpriteComa> QVEnemyComa::makeD007(int id, bool isEnemy, int members, int damage, float delay) {
    // At least one member is assumed, so that the repeats below play and the first rows of the
    // table are shown even for 0.
    const int n = std::max(1, members);
    Shape shape{.panel = "bat/m07/100.png",
                .point = {0, 800},
                .popIn = 0.6f,
                .window = {393, 348},
                .motion = [n](float d, float) -> Steps {
                    // One hit lasts 0.1 + 0.1 + 0.1 + 0.2 = 0.5 s and is played once per member.
                    // The damage mark's time, 0.8 + 0.5 n, relies on this: with three members the
                    // hits run from 1.0 to 2.5 and the mark shows at 2.3, during the last one.
                    eng::Ptr<eng::FiniteTimeAction> hit = eng::Sequence::create(
                        {sound("SE057.caf"), ease(EaseKind::BackIn, eng::ScaleTo::create(0.1f, 1.1f, 0.9f)),
                         ease(EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 1)), sound("SE060.caf"),
                         ease(EaseKind::BackIn, eng::ScaleTo::create(0.1f, 0.9f, 1.1f)),
                         ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))});
                    return {wait(d + 1.0f), eng::Repeat::create(hit, static_cast<unsigned>(n))};
                },
                .pieces = {P{.kind = E::Picture,
                             .time = 1.0f,
                             .depth = 6,
                             .motion = [n](float at, float) -> Steps {
                                 // Also 0.5 s long (0.1 + 0.2 + 0.2), so the flicker keeps step
                                 // with the hits. Change the two lengths together.
                                 eng::Ptr<eng::FiniteTimeAction> flicker = eng::Sequence::create(
                                     {eng::FadeTo::create(0.1f, 70), eng::FadeTo::create(0.2f, 10),
                                      eng::DelayTime::create(0.2f)});
                                 return {wait(at), eng::Repeat::create(flicker, static_cast<unsigned>(n)),
                                         eng::FadeTo::create(0.1f, 0)};
                             },
                             .look = {.opacity = 0}},
                           caption("bat/m07/200.png", {340, 160}, {-100, 0}, 0.7f, 110),
                           caption("bat/m07/201.png", {440, 160}, {100, 0}, 0.9f, 110)},
                .damageMark = true,
                .markPoint = {440, 300},
                .markTime = 0.8f + 0.5f * static_cast<float>(n),
                .markDepth = 105};
    for (const ByMembers& e : allMemberEffects())
        if (n >= e.members) shape.pieces.push_back(e.piece);
    eng::Ptr<SpriteComa> panel = build(shape, id, isEnemy, damage, delay, false);
    if (!panel) return nullptr;
    // The puffs belong in the clipped window, found by tag 1. Their number grows with the members,
    // three for each, and they start at 1.0 with the first hit.
    if (eng::Node* window = panel->getChildByTag(1))
        if (eng::Ptr<SmokeObject> puffs = SmokeObject::create({0, 0}, 3 * n, 0.08f, {500, 400})) {
            puffs->startDelay = delay + 1.0f;
            window->addChild(puffs, 10);
        }
    return panel;
}

namespace {

// The clash of kind 8 (and the spring show's): the target's part, the shade, blasts, texts.
QVEnemyComa::Shape clash(float flashTime) {
    // Shared by makeD008 and makeD902, which differ in when the flash comes and in whether an
    // attacker is added. Its times are the ones an attacker's motion has to meet.
    return {.panel = "bat/m08/100.png",
            .point = {0, 910},
            .popIn = 0.6f,
            .window = {356, 357},
            .actor = {600, 0},
            .motion = [](float d, float) -> Steps {
                // The target goes from 600 to 200 by 1.1, creeps to 150 by 1.9, rushes to 0 by 2.2
                // and drifts to -60 by 2.6. There the sound, the squeeze and both blasts fall
                // together; the blasts are placed at -60 for that reason.
                return {wait(d + 0.8f),
                        ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-400, 0))),
                        eng::MoveBy::create(0.8f, Vec2(-50, 0)),
                        ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-150, 0))),
                        eng::MoveBy::create(0.4f, Vec2(-60, 0)),
                        sound("SE067.caf"),
                        ease(EaseKind::BackIn, eng::ScaleTo::create(0.1f, 1.1f, 0.9f)),
                        ease(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))};
            },
            .pieces = {shade(eng::colors::kBlack, 1.2f, 2,
                             [](float at, float) -> Steps {
                                 // Black grows to full from 1.2 to 2.2, then thins to 100 by 2.9,
                                 // when the damage mark appears. At depth 2 it lies under the
                                 // blasts.
                                 return {wait(at), eng::FadeIn::create(1), eng::FadeTo::create(0.7f, 100)};
                             }),
                       flashAt(flashTime), blastAt("bat/m08/002.png", {-60, 0}, 2.6f, 9),
                       blastAt("bat/m08/003.png", {-60, 0}, 2.6f, 10),
                       text("bat/m08/004.png", {130, 570}, 2.7f), text("bat/m08/005.png", {460, 570}, 2.8f),
                       caption("bat/m08/200.png", {356, 80}, {0, 50}, 2.3f, 110)},
            .damageMark = true,
            .markPoint = {356, 300},
            .markTime = 2.9f,
            .markDepth = 105};
}

} // namespace

eng::Ptr<SpriteComa> QVEnemyComa::makeD008(int attackerId, bool attackerIsEnemy, int targetId,
                                           bool targetIsEnemy, int damage, float delay) {
    // The flash at 2.2 falls on the moment the two actors meet.
    Shape shape = clash(2.2f);
    shape.twoActors = true;
    shape.attacker = {-600, 0};
    shape.attackerMotion = [](float d, float) -> Steps {
        // Mirrors the target's approach: from -600 to -200 by 1.3, to -150 by 1.9 and to 0 by 2.2,
        // where the target arrives at the same time. The attacker then pushes on to 180 by 2.6 and
        // to 380 as it fades out.
        return {wait(d + 1.0f),
                ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(400, 0))),
                eng::MoveBy::create(0.6f, Vec2(50, 0)),
                ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(150, 0))),
                ease(EaseKind::BackIn, eng::MoveBy::create(0.4f, Vec2(180, 0))),
                sound("SE052.caf"),
                eng::Spawn::create({ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(200, 0))),
                                    eng::FadeOut::create(0.4f)})};
    };
    // build takes the target first and the attacker second, the reverse of this method's own
    // parameters.
    return build(shape, actor(targetId, targetIsEnemy), actor(attackerId, attackerIsEnemy), damage, delay,
                 false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD902(eng::Node* layer, eng::Sprite* target, float delay) {
    // The given picture stands without offsets.
    eng::Ptr<SpriteComa> panel =
        build(clash(2.65f), Actor{.picture = target ? eng::Ptr<eng::Sprite>(target) : nullptr}, Actor{},
              kSpringDamage, delay, false);
    if (!panel) return nullptr;
    // Fades in from 2.9, together with the damage mark, and at depth 100 lies under it, as the
    // mark has 105.
    if (eng::Ptr<eng::LabelTTF> notice = QV::MakeLabel(kSpringNotice, 40, {390, 420}, {230, 96, 60}, 1)) {
        notice->setRotation(-20);
        notice->setOpacity(0);
        notice->runAction(eng::Sequence::create({wait(delay + 2.9f), eng::FadeIn::create(1)}));
        panel->addChild(notice, 100);
    }
    // The pictures below lie on the battle layer and not on the panel, so without a layer the
    // panel is already complete.
    if (!layer) return panel;
    const float c = delay + 0.95f;
    struct Shown {
        const char* file;
        Vec2 point; // QV::cp
        int depth;
        float at; // after c
        float stay;
        bool fadeOut;
        bool flip;
        const char* sound;
    };
    // The three "esc" pictures replace one another: each stays until the next, which starts 0.8 s
    // later, has finished its 0.2 s fade in. The first is opaque from 0.2 to 1.0 and the second
    // from 1.0. The last ends at 1.6 + 0.2 + 0.6 + 0.2 = 2.6, together with the two "bat"
    // pictures.
    constexpr Shown kShown[] = {
        {"bat/002.png", {9, 271}, 23, 0, 2.2f, true, false, nullptr},
        {"bat/002.png", {-9, -171}, 23, 0, 2.2f, true, true, nullptr},
        {"esc/091.png", {0, 50}, 20, 0, 0.8f, false, false, "SE063.caf"},
        {"esc/092.png", {0, 50}, 21, 0.8f, 0.8f, false, false, nullptr},
        {"esc/093.png", {0, 50}, 22, 1.6f, 0.6f, true, false, nullptr},
    };
    for (const Shown& k : kShown) {
        eng::Ptr<eng::Sprite> picture = pictureOrEmpty(k.file);
        picture->setPosition(QV::cp(k.point.x, k.point.y));
        picture->setFlipX(k.flip);
        picture->setOpacity(0);
        Steps steps{wait(c + k.at)};
        if (k.sound) steps.push_back(sound(k.sound));
        steps.push_back(eng::FadeIn::create(0.2f));
        steps.push_back(eng::DelayTime::create(k.stay));
        // The first two "esc" pictures skip the fade and go at once, since by then the next one
        // covers them.
        if (k.fadeOut) steps.push_back(eng::FadeOut::create(0.2f));
        steps.push_back(eng::RemoveSelf::create());
        picture->runAction(eng::Sequence::create(std::move(steps)));
        layer->addChild(picture, k.depth);
    }
    return panel;
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD017(int id, bool isEnemy, int damage, float delay) {
    // Placed at x = 480, to the right of the window's centre at 252, and so put on the panel,
    // where the mask does not cut it off.
    P onHolder = strip("bat/m17/001.png", 5, {480, -10}, 1.0f, 230);
    onHolder.inWindow = false;
    Shape shape{.panel = "bat/m17/101.png",
                .point = {-70, 880},
                .window = {252, 209},
                .motion = [](float d, float) -> Steps {
                    // The actor stands still; its motion serves only to time the sound with the
                    // strip at 1.0.
                    return {wait(d + 1.0f), sound("SE080.caf")};
                },
                .pieces = {P{.kind = E::Picture,
                             .file = "bat/m17/102.png",
                             .point = {252, 209},
                             .time = 0.5f,
                             .depth = 5,
                             .inWindow = false,
                             .motion = [](float at, float) -> Steps {
                                 // Fades in to 210 between 0.5 and 0.8 over the copy that holds
                                 // the window, so the actor stays faintly visible behind it. The
                                 // panel itself is transparent and acts as a holder.
                                 return {wait(at), eng::FadeTo::create(0.3f, 210)};
                             },
                             .look = {.opacity = 0}},
                           onHolder,
                           // The first text comes before the panel's own time.
                           text("bat/m17/002.png", {500, 200}, -0.3f),
                           text("bat/m17/003.png", {490, 300}, 0.7f, 101)},
                .damageMark = true,
                .markPoint = {250, 100},
                .markTime = 0.9f,
                .markDepth = 105,
                .panelLook = {.opacity = 0},
                .copies = {Copy{.point = {252, 209}, .depth = 1}},
                .windowIn = 0};
    return build(shape, id, isEnemy, damage, delay, false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD019(int attackerId, bool attackerIsEnemy, int targetId,
                                           bool targetIsEnemy, int damage, float delay) {
    Shape shape{
        .panel = "bat/m19/100.png",
        .point = {0, 910},
        .popIn = 0.6f,
        .window = {382, 338},
        .actor = {200, 0},
        .motion = [](float d, float) -> Steps {
            // Slides to the middle by 1.6, waits until 1.9, then is squeezed three times until 2.5
            // while the four strips, started from 1.9 to 2.2, play over it. At 2.6 it moves off,
            // reaching -150 at 3.1.
            return {wait(d + 0.9f),
                    eng::Spawn::create(
                        {eng::MoveBy::create(0.7f, Vec2(-200, 0)), eng::ScaleTo::create(0.7f, 0.95f)}),
                    wait(0.3f),
                    ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1.1f, 0.9f)),
                    ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 0.9f, 1.1f)),
                    ease(EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1)),
                    wait(0.1f),
                    eng::MoveBy::create(0.5f, Vec2(-150, 0))};
        },
        .pieces =
            {shade(
                 eng::colors::kBlack, 1.6f, 2,
                 [](float at, float) -> Steps {
                     // Darkest from 2.2 to 2.5, around the flash at 2.2, then thinned to 150 by
                     // 3.1. Depth 2 keeps it under the strips at 50.
                     return {wait(at), eng::FadeIn::create(0.6f), wait(0.3f), eng::FadeTo::create(0.6f, 150)};
                 }),
             flashAt(2.2f), strip("bat/m19/001.png", 4, {-60, 60}, 1.9f, 230, 50),
             strip("bat/m19/001.png", 4, {60, -60}, 2.0f, 230, 50),
             strip("bat/m19/001.png", 4, {40, 100}, 2.1f, 230, 50),
             strip("bat/m19/001.png", 4, {-30, -30}, 2.2f, 230, 50),
             caption("bat/m19/201.png", {396, 180}, {-150, -100}, 2.2f, 110),
             caption("bat/m19/202.png", {396, 180}, {150, -100}, 2.8f, 110)},
        .damageMark = true,
        .markPoint = {250, 230},
        .markTime = 3.0f,
        .markDepth = 105,
        .twoActors = true,
        .attacker = {-600, 0},
        .attackerMotion = [](float d, float) -> Steps {
            // Walks from -600 to -300 by 1.6, then darts to 100 while fading out by 1.9, when the
            // strips begin. It drifts on unseen for 0.9 s, so that it fades back in past the
            // target, going from 150 to 250 between 2.8 and 3.1.
            return {wait(d + 1.0f),
                    eng::MoveBy::create(0.6f, Vec2(300, 0)),
                    eng::Spawn::create({ease(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(400, 0))),
                                        eng::ScaleTo::create(0.3f, 0.95f), eng::FadeOut::create(0.3f)}),
                    sound("SE081.caf"),
                    eng::MoveBy::create(0.9f, Vec2(50, 0)),
                    sound("SE082.caf"),
                    eng::Spawn::create({ease(EaseKind::BackOut, eng::MoveBy::create(0.3f, Vec2(100, 0))),
                                        eng::FadeIn::create(0.3f)})};
        }};
    return build(shape, actor(targetId, targetIsEnemy), actor(attackerId, attackerIsEnemy), damage, delay,
                 false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD020(int attackerId, bool attackerIsEnemy, int targetId,
                                           bool targetIsEnemy, int damage, float delay) {
    Shape shape{
        .panel = "bat/m20/100.png",
        .point = {0, 910},
        .popIn = 0.6f,
        .window = {320, 425},
        .motion = [](float d, float) -> Steps {
            // The target only shrinks a little; all sideways movement here belongs to the
            // attacker.
            return {wait(d + 0.9f), eng::ScaleTo::create(0.7f, 0.95f)};
        },
        .pieces = {shade(eng::colors::kWhite, 1.0f, 15,
                         [](float at, float) -> Steps {
                             // A white veil that rises to 200 by 1.3 and is gone by 1.8. At depth
                             // 15 it lies under the strip and the sparks at 50, which stay clear
                             // of it.
                             return {wait(at), eng::FadeTo::create(0.3f, 200), eng::FadeOut::create(0.5f)};
                         }),
                   strip("bat/m20/001.png", 4, {-150, 0}, 1.0f, 255, 50),
                   caption("bat/m20/201.png", {815, -250}, {-650, 450}, 1.0f, 110),
                   caption("bat/m20/202.png", {-175, -250}, {650, 450}, 1.7f, 110)},
        .damageMark = true,
        .markPoint = {450, 330},
        .markTime = 2.0f,
        .markDepth = 105,
        .twoActors = true,
        .attacker = {-600, 0},
        .attackerMotion = [](float d, float) -> Steps {
            // Enters to -300 by 1.4, pauses for 0.2 s and crosses the window to 300 by 1.8, with a
            // sound before each stage.
            return {wait(d + 1.0f),
                    sound("SE063.caf"),
                    eng::MoveBy::create(0.4f, Vec2(300, 0)),
                    sound("SE073.caf"),
                    wait(0.2f),
                    sound("SE067.caf"),
                    eng::MoveBy::create(0.2f, Vec2(600, 0))};
        }};
    static constexpr const char* kSparks[] = {"bat/m20/002.png", "bat/m20/003.png", "bat/m20/004.png",
                                              "bat/m20/005.png", "bat/m20/006.png"};
    // Five sparks in a row, 30 apart, from x = -120 to 0, starting 0.1 s apart from 1.24 to 1.64.
    // Each lives 0.2 s, so one fades out while the next fades in and the light seems to travel
    // with the attacker's dash.
    for (int i = 0; i < 5; ++i)
        shape.pieces.push_back({.kind = E::Picture,
                                .file = kSparks[i],
                                .point = {30.0f * static_cast<float>(i) - 120, 0},
                                .time = 1.24f + 0.1f * static_cast<float>(i),
                                .depth = 50,
                                .motion = [](float at, float) -> Steps {
                                    return {wait(at), eng::FadeIn::create(0.1f), eng::FadeOut::create(0.1f)};
                                },
                                .look = {.opacity = 0}});
    return build(shape, actor(targetId, targetIsEnemy), actor(attackerId, attackerIsEnemy), damage, delay,
                 false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD021(int id, bool isEnemy, float delay) {
    Shape shape{
        .panel = "bat/m21/100.png",
        .point = {191, 830},
        .window = {411, 223},
        .actor = {-65, 20},
        .motion = [](float d, float) -> Steps {
            // The actor has a fade of its own besides the panel's, both from 0.6 to 0.7, and the
            // sound follows at once.
            return {wait(d + 0.6f), eng::FadeIn::create(0.1f), sound("SE084.caf")};
        },
        .pieces = {strip("bat/m21/001.png", 4, {0, -80}, 0.9f, 255, 11),
                   strip("bat/m21/002.png", 4, {0, -80}, 1.14f, 255, 11),
                   P{.kind = E::Picture,
                     .file = "bat/m21/003.png",
                     .point = {0, -120},
                     .time = 0.6f,
                     .depth = 12,
                     .motion = [](float at, float) -> Steps {
                         // Appears tilted by 70, holds until 0.9, then turns by -90 to -20 about
                         // its shifted anchor while sliding 160 to the left. The fade out starts
                         // 0.2 s into the swing and outlasts it, ending at 1.4. The first strip
                         // starts with the swing, at 0.9.
                         return {wait(at), eng::FadeIn::create(0.1f), wait(0.2f),
                                 eng::Spawn::create({eng::RotateBy::create(0.3f, -90),
                                                     eng::MoveBy::create(0.3f, Vec2(-160, 0)),
                                                     eng::Sequence::create({eng::DelayTime::create(0.2f),
                                                                            eng::FadeOut::create(0.3f)})})};
                     },
                     .look = {.opacity = 0, .rotation = 70},
                     .anchor = {0.24f, 0}},
                   P{.kind = E::Picture,
                     .file = "bat/m21/201.png",
                     .point = {330, 50},
                     .time = 0.6f,
                     .depth = 10,
                     .inWindow = false,
                     .motion = [](float at, float) -> Steps {
                         return {wait(at), eng::FadeIn::create(0.1f)};
                     },
                     .look = {.opacity = 0}}},
        .panelLook = {.opacity = 0, .cascade = true},
        .panelMotion = [](float d, float) -> Steps {
            // With cascading on, this fade brings in the panel and its children as one. The slide
            // takes it from 191 to 91 and lasts 0.2 s longer than the fade.
            return {wait(d + 0.6f), eng::Spawn::create({eng::FadeIn::create(0.1f),
                                                        eng::MoveBy::create(0.3f, Vec2(-100, 0))})};
        },
        .actorLook = {.opacity = 0},
        .actorDepth = 10};
    // No damage mark is asked for in this Shape, so the damage passed is 0.
    return build(shape, id, isEnemy, 0, delay, false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD022(int id, bool isEnemy, int damage, float delay) {
    Shape shape{.panel = "bat/m22/100.png",
                .point = {0, 900},
                .window = {320, 340},
                .motion = [](float d, float) -> Steps {
                    // Grows in between 0.7 and 1.0 and stands while the strips play. The shake of
                    // 30 right and back at 1.9 falls on the first burst, its return on the second
                    // at 2.0.
                    return {wait(d + 0.7f),
                            sound("SE086.caf"),
                            ease(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
                            wait(0.9f),
                            eng::MoveBy::create(0.1f, Vec2(30, 0)),
                            eng::MoveBy::create(0.1f, Vec2(-30, 0))};
                },
                .pieces = {strip("bat/m22/001.png", 4, {0, 0}, 1.2f, 255, 6),
                           strip("bat/m22/002.png", 4, {0, 0}, 1.44f, 255, 6),
                           strip("bat/m22/003.png", 4, {0, 0}, 1.68f, 255, 6),
                           burstAt("bat/m22/004.png", {-100, -70}, 1.9f, 7),
                           burstAt("bat/m22/005.png", {100, 70}, 2.0f, 7),
                           caption("bat/m22/201.png", {640, 200}, {-485, -100}, 1.7f, 110),
                           caption("bat/m22/202.png", {0, 200}, {475, -100}, 2.0f, 110)},
                .damageMark = true,
                .markPoint = {490, 280},
                .markTime = 2.3f,
                .markDepth = 105,
                .panelLook = {.opacity = 0},
                .panelMotion = [](float d, float) -> Steps {
                    // A plain fade in 0.1 s in place of a pop-in, over before the actor starts to
                    // grow at 0.7.
                    return {wait(d + 0.6f), eng::FadeIn::create(0.1f)};
                },
                .actorLook = {.scale = 0}};
    return build(shape, id, isEnemy, damage, delay, false);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD023(int id, bool isEnemy, int damage, float delay) {
    // Stays on the panel after playing, outside the window, so the mask does not cut it and the
    // last picture remains on view.
    P lasting = strip("bat/m23/201.png", 6, {220, 510}, 0.7f, 255, 10);
    lasting.inWindow = false;
    lasting.stays = true;
    Shape shape{.panel = "bat/m23/100.png",
                .point = {133, 910},
                .popIn = 0,
                .window = {186, 312},
                .motion = [](float d, float) -> Steps {
                    // No movement, just the sound, at 0.7 with the first strip, the lasting one
                    // and the damage mark.
                    return {wait(d + 0.7f), sound("SE087.caf")};
                },
                .pieces = {strip("bat/m23/001.png", 3, {0, 0}, 0.7f, 255, 11),
                           strip("bat/m23/002.png", 3, {0, 0}, 0.88f, 255, 11), lasting},
                .damageMark = true,
                .markPoint = {250, 130},
                .markTime = 0.7f,
                .markDepth = 100,
                .actorDepth = 10};
    return build(shape, id, isEnemy, damage, delay, false);
}
