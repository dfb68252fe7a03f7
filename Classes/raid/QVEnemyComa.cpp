#include "raid/QVEnemyComa.h"

#include <string>

#include "core/QV.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/FileUtils.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Plist.h"
#include "raid/ComaEffects.h"
#include "raid/QVEBH.h"
#include "raid/RaidActions.h"

namespace {

using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;
using eng::EaseKind;
using eng::Vec2;

eng::Ptr<eng::FiniteTimeAction> sound(const char* file) {
    return eng::CallFuncND::create(&SpriteComa::playEffect, const_cast<char*>(file));
}

std::string maskOf(std::string_view panel) {
    std::string mask(panel);
    const size_t dot = mask.rfind('.');
    mask.insert(dot == std::string::npos ? mask.size() : dot, "m");
    return mask;
}

// A burst: grows in, then blows up and leaves.
eng::Ptr<eng::Sprite> burst(std::string_view file, Vec2 point, float at) {
    eng::Ptr<eng::Sprite> b = pictureOrEmpty(file);
    b->setPosition(point);
    b->setOpacity(0);
    b->setScale(0.4f);
    b->runAction(eng::Sequence::create(
        {eng::DelayTime::create(at),
         eng::Spawn::create({eng::FadeIn::create(0.1f), RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 0.9f))}),
         eng::Spawn::create({eng::FadeOut::create(0.1f), RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 1.8f))}),
         eng::RemoveSelf::create()}));
    return b;
}

// The plain swoop of kind 1: in from the lower right, out at the upper left (mirrored by s).
QVEnemyComa::Motion swoop(const char* file) {
    return [file](float delay, float s) -> Steps {
        return {eng::DelayTime::create(delay + 0.7f),
                RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-450 * s, 200))), eng::DelayTime::create(0.5f),
                sound(file), RaidActions::eased(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(-450 * s, 200)))};
    };
}

// The knock-back of the plain hits.
QVEnemyComa::Motion knockBack(const char* file) {
    return [file](float delay, float s) -> Steps {
        return {eng::DelayTime::create(delay + 0.7f), sound(file),
                RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-20 * s, 20)))};
    };
}

QVEnemyComa::Shape plainAttack() {
    return {.panel = "bat/m00/100.png",
            .point = {110, 810},
            .window = {207, 238},
            .windowReversedX = 197,
            .actor = {500, -230},
            .actorReversedX = -500,
            .motion = swoop("SE056.caf")};
}

QVEnemyComa::Shape plainDamage(const char* hitSound, const char* strip, int frames, float windowY) {
    using P = QVEnemyComa::Piece;
    using E = QVEnemyComa::Effect;
    return {.panel = "bat/m00/101.png",
            .point = {-130, 850},
            .popIn = 0,
            .window = {205, windowY},
            .windowReversedX = 195,
            .actor = {-60, -20},
            .actorReversedX = 60,
            .motion = knockBack(hitSound),
            .pieces = {P{.kind = E::Strip, .file = strip, .point = {-50, -20}, .time = 0.6f, .depth = 5,
                         .frames = frames, .opacity = 180, .reversedX = 50},
                       P{.kind = E::Burst, .file = "bat/m00/002.png", .point = {-50, -20}, .time = 0.65f, .depth = 6,
                         .reversedX = 50}},
            .damageMark = true,
            .markPoint = {250, 60},
            .markTime = 0.7f,
            .markDepth = 100};
}

} // namespace

void QVEnemyComa::setAdj(int id, bool isEnemy, float& x, float& y) {
    const std::string name = std::string(isEnemy ? "emp/" : "mbp/") + std::to_string(id) + ".plist";
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::optional<eng::PlistValue> adj;
    const std::string downloaded = files.getWritablePath() + name;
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

eng::Ptr<SpriteComa> QVEnemyComa::build(const Shape& shape, int id, bool isEnemy, int damage, float delay,
                                        bool reversed) {
    // 1. the actor's offsets and picture
    float dx = 0, dy = 0;
    setAdj(id, isEnemy, dx, dy);
    eng::Ptr<eng::Sprite> actor = actorPicture(id, isEnemy);
    // 2. the panel
    eng::Ptr<SpriteComa> panel = SpriteComa::create(shape.panel);
    if (!panel) return nullptr;
    const bool flip = reversed && shape.flipWhenReversed;
    panel->setPosition(QV::cpTR(reversed ? -shape.point.x : shape.point.x, shape.point.y));
    panel->setFlipX(flip);
    if (shape.popIn >= 0) {
        panel->setScale(0);
        panel->runAction(eng::Sequence::create({eng::DelayTime::create(delay + shape.popIn),
                                                RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))}));
    }
    // 3. the window
    const std::string maskFile = maskOf(shape.panel);
    eng::Ptr<eng::Sprite> mask = pictureOrEmpty(maskFile);
    mask->setFlipX(flip);
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create();
    window->setStencil(mask);
    window->setAlphaThreshold(0);
    const float wx = reversed && shape.windowReversedX != 0 ? shape.windowReversedX : shape.window.x;
    window->setPosition(wx, shape.window.y);
    panel->addChild(window, 1, 1);
    // 4. the actor and its motion
    if (actor) {
        const float ax = reversed && shape.actorReversedX != 0 ? shape.actorReversedX : shape.actor.x;
        actor->setPosition(dx + ax, dy + shape.actor.y);
        if (shape.motion) {
            const float s = reversed && shape.mirrorMoves ? -1.0f : 1.0f;
            actor->runAction(eng::Sequence::create(shape.motion(delay, s)));
        }
        window->addChild(actor, 5);
    }
    // 5. the pieces and the damage mark
    for (const Piece& p : shape.pieces) {
        const Vec2 at(reversed && p.reversedX != 0 ? p.reversedX : p.point.x, p.point.y);
        eng::Ptr<eng::Node> node;
        switch (p.kind) {
        case Effect::Strip: node = QVEBH::createAnimation(p.file, p.frames, at, delay + p.time, p.opacity); break;
        case Effect::Text: node = QVEBH::createText(p.file, at, delay + p.time); break;
        case Effect::Caption: node = createBounceIn(p.file, at, p.offset, delay + p.time); break;
        case Effect::Burst: node = burst(p.file, at, delay + p.time); break;
        case Effect::Flash: {
            eng::Ptr<eng::Sprite> flash = pictureOrEmpty(p.file ? std::string(p.file) : maskFile);
            flash->setOpacity(0);
            flash->runAction(eng::Sequence::create({eng::DelayTime::create(delay + p.time), eng::FadeIn::create(0.1f),
                                                    eng::FadeOut::create(0.1f)}));
            node = flash;
            break;
        }
        }
        (p.inWindow ? static_cast<eng::Node*>(window.get()) : panel.get())->addChild(node, p.depth);
    }
    if (shape.damageMark)
        panel->addChild(createDamage(damage, shape.markPoint, delay + shape.markTime), shape.markDepth);
    return panel;
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA000(int id, bool isEnemy, float delay, bool reversed) {
    return build(plainAttack(), id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA001(int id, bool isEnemy, float delay, bool reversed) {
    Shape shape = plainAttack();
    shape.pieces.push_back({.kind = Effect::Caption, .file = "bat/m01/200.png", .point = {50, 50}, .time = 0.9f,
                            .depth = 10, .inWindow = false, .offset = {100, 10}});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA009(int id, bool isEnemy, std::string_view caption, float delay,
                                           bool reversed) {
    Shape shape = plainAttack();
    const std::string file(caption); // lives until build returns
    shape.pieces.push_back({.kind = Effect::Caption, .file = file.c_str(), .point = {0, 50}, .time = 0.8f,
                            .depth = 10, .inWindow = false, .offset = {100, 10}});
    shape.pieces.push_back({.kind = Effect::Caption, .file = "bat/m09/200.png", .point = {180, 90}, .time = 0.9f,
                            .depth = 9, .inWindow = false, .offset = {100, 10}});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeA018(int id, bool isEnemy, float delay, bool reversed) {
    Shape shape{.panel = "bat/m18/100.png",
                .point = {110, 760},
                .popIn = 0.5f,
                .window = {288, 230},
                .windowReversedX = 279,
                .actor = {0, 30},
                .motion = [](float d, float) -> Steps {
                    return {eng::DelayTime::create(d + 0.5f), sound("SE013.caf"), eng::DelayTime::create(0.9f),
                            RaidActions::eased(EaseKind::BackIn, eng::MoveBy::create(0.3f, Vec2(0, 400)))};
                }};
    const Vec2 sparks[] = {{320, 160}, {280, 120}, {400, 210}, {210, 240}, {190, 90}};
    for (int i = 0; i < 5; ++i)
        shape.pieces.push_back({.kind = Effect::Text, .file = "bat/m18/001.png", .point = sparks[i],
                                .time = 0.8f + 0.1f * static_cast<float>(i), .depth = 100, .inWindow = false});
    shape.pieces.push_back({.kind = Effect::Caption, .file = "bat/m18/200.png", .point = {250, 0}, .time = 0.9f,
                            .depth = 10, .inWindow = false, .offset = {0, 60}, .reversedX = 300});
    return build(shape, id, isEnemy, 0, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD000(int id, bool isEnemy, int damage, float delay, bool reversed) {
    Shape shape = plainDamage("SE057.caf", "bat/m00/001.png", 3, 204);
    shape.pieces.push_back({.kind = Effect::Text, .file = "bat/m00/003.png", .point = {200, 370}, .time = 0.65f,
                            .depth = 100, .inWindow = false});
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD001(int id, bool isEnemy, int damage, float delay, bool reversed) {
    Shape shape = plainDamage("SE060.caf", "bat/m01/001.png", 4, 205);
    shape.pieces.push_back({.kind = Effect::Text, .file = "bat/m01/002.png", .point = {200, 380}, .time = 0.65f,
                            .depth = 100, .inWindow = false});
    return build(shape, id, isEnemy, damage, delay, reversed);
}

eng::Ptr<SpriteComa> QVEnemyComa::makeD003(int id, bool isEnemy, int damage, float delay, bool reversed) {
    using P = Piece;
    Shape shape{.panel = "bat/m03/101.png",
                .point = {-170, 840},
                .flipWhenReversed = false,
                .window = {217, 281},
                .actor = {40, 10},
                .motion = [](float d, float) -> Steps {
                    return {eng::DelayTime::create(d + 0.9f), sound("SE062.caf"),
                            eng::MoveBy::create(0.1f, Vec2(-10, -10)), eng::MoveBy::create(0.1f, Vec2(-10, -10)),
                            RaidActions::eased(EaseKind::BackOut, eng::MoveBy::create(0.2f, Vec2(-20, -20)))};
                },
                .mirrorMoves = false,
                .pieces = {P{.file = "bat/m03/001.png", .point = {0, -50}, .time = 0.9f, .depth = 5, .frames = 4,
                             .opacity = 210},
                           P{.file = "bat/m03/001.png", .point = {0, 0}, .time = 1.0f, .depth = 6, .frames = 4,
                             .opacity = 210},
                           P{.file = "bat/m03/001.png", .point = {0, 50}, .time = 1.1f, .depth = 7, .frames = 4,
                             .opacity = 210},
                           P{.kind = Effect::Text, .file = "bat/m03/002.png", .point = {100, 370}, .time = 1.0f,
                             .depth = 100, .inWindow = false},
                           P{.kind = Effect::Text, .file = "bat/m03/002.png", .point = {170, 430}, .time = 1.1f,
                             .depth = 101, .inWindow = false},
                           P{.kind = Effect::Text, .file = "bat/m03/003.png", .point = {220, 490}, .time = 1.2f,
                             .depth = 102, .inWindow = false}},
                .damageMark = true,
                .markPoint = {250, 100},
                .markTime = 1.3f,
                .markDepth = 105};
    return build(shape, id, isEnemy, damage, delay, reversed);
}
