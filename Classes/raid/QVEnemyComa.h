// The attack and damage panels of a played-back battle. Every builder shares one shape: the panel
// picture above the top edge, its window (a clipping node with the panel's mask), the actor in the
// window with its motion, then strips, text pictures, captions, bursts and the damage mark, every
// time counted from the builder's delay. A builder gives only what differs; reversed mirrors the
// panel for the enemy's turn. Builders return null when the panel picture is missing.
#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "eng/Action.h"
#include "eng/Sprite.h"
#include "shared/SpriteComa.h"

class QVEnemyComa {
  public:
    // Offsets that centre a picture in its panels: a downloaded file first, then the built-in one.
    // x and y stay as given when neither file exists or holds the key.
    static void setAdj(int id, bool isEnemy, float& x, float& y);

    // The shared shape, as data.
    // Picture: a picture (the mask when no file) in its look, running its motion; Blast: additive,
    // grows from 0 to 10 and leaves; Sound: a sound step on the panel at its time.
    enum class Effect : uint8_t { Strip, Text, Caption, Burst, Flash, Picture, Blast, Sound };
    // A picture's state before its motion.
    struct Look {
        float scale = 1;
        uint8_t opacity = 255;
        float rotation = 0;
        std::optional<eng::Color3B> tint = {};
        bool cascade = false; // its opacity passed on to its children
    };
    struct Piece {
        Effect kind = Effect::Strip;
        const char* file = nullptr;
        eng::Vec2 point = {};
        float time = 0; // after the delay
        int depth = 5;
        bool inWindow = true;
        int frames = 1;        // strips
        uint8_t opacity = 255; // strips
        eng::Vec2 offset = {}; // captions
        float reversedX = 0;   // x when reversed; 0: the same x
        bool stays = false;    // strips: left on the last frame instead of removed
        std::function<std::vector<eng::Ptr<eng::FiniteTimeAction>>(float at, float s)> motion =
            {};                          // pictures
        Look look = {};                  // pictures
        eng::Vec2 anchor = {0.5f, 0.5f}; // pictures
    };
    // The actor's steps after the delay; `s` is 1, or -1 when reversed with mirrored moves.
    using Motion = std::function<std::vector<eng::Ptr<eng::FiniteTimeAction>>(float delay, float s)>;
    // Another picture of the panel on the panel (a tinted copy, the visible picture of a
    // transparent holder), flipped with it, making its own motion.
    struct Copy {
        eng::Vec2 point = {};
        float reversedX = 0;
        int depth = 1;
        Look look = {};
        Motion motion = {};
    };
    struct Shape {
        const char* panel = nullptr;
        eng::Vec2 point = {}; // QV::cpTR; x negated when reversed
        bool flipWhenReversed = true;
        float popIn = -1; // pop-in time; negative: no entrance
        eng::Vec2 window = {};
        float windowReversedX = 0; // 0: the same x
        eng::Vec2 actor = {};      // added to the picture's offsets
        float actorReversedX = 0;  // 0: the same x
        Motion motion = {};
        bool mirrorMoves = true;
        std::vector<Piece> pieces = {};
        bool damageMark = false;
        eng::Vec2 markPoint = {};
        float markTime = 0;
        int markDepth = 100;
        // The panel's own look and motion (an entrance other than the pop-in).
        Look panelLook = {};
        Motion panelMotion = {};
        std::vector<Copy> copies = {};
        int windowIn = -1; // the copy that holds the window; -1: the panel
        int windowDepth = 1;
        int windowTag = 1;
        bool hasWindow = true;      // false: no window and no actor
        const char* mask = nullptr; // the window's mask; none: the panel's name with "m"
        Look actorLook = {};
        int actorDepth = 5;
        // A second actor (the attacker of a clash) in the window with its own offsets.
        bool twoActors = false;
        eng::Vec2 attacker = {};
        Motion attackerMotion = {};
        int attackerDepth = 10;
    };
    static eng::Ptr<SpriteComa> build(const Shape& shape, int id, bool isEnemy, int damage, float delay,
                                      bool reversed);
    // Who stands in a panel: a picture with the offsets that centre it.
    struct Actor {
        eng::Ptr<eng::Sprite> picture;
        float dx = 0, dy = 0;
    };
    static Actor actor(int id, bool isEnemy);
    // The shared shape with the actors given (the target, and the attacker when the shape has two).
    static eng::Ptr<SpriteComa> build(const Shape& shape, const Actor& target, const Actor& attacker,
                                      int damage, float delay, bool reversed);

    // The plain attack of the default kind (and mirrored on the enemy's turn).
    static eng::Ptr<SpriteComa> makeA000(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA001(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA009(int id, bool isEnemy, std::string_view caption, float delay,
                                         bool reversed);
    static eng::Ptr<SpriteComa> makeA002(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA003(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA004(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA005(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA006(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA014(int id, bool isEnemy, float delay);
    static eng::Ptr<SpriteComa> makeA015(int id, bool isEnemy, std::string_view panel,
                                         std::string_view caption, float delay);
    static eng::Ptr<SpriteComa> makeA017(int id, bool isEnemy, float delay);
    static eng::Ptr<SpriteComa> makeA018(int id, bool isEnemy, float delay, bool reversed);
    // The spring event's kind 18: the panel, and three figures running across `layer`.
    static eng::Ptr<SpriteComa> makeA901(eng::Node* layer, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD000(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD001(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD002(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD003(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD004(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD005(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD006(int id, bool isEnemy, int damage, float delay, bool reversed);
    // The all-member attack: `members` (at least 1) hits, its effects growing with them.
    static eng::Ptr<SpriteComa> makeD007(int id, bool isEnemy, int members, int damage, float delay);
    static eng::Ptr<SpriteComa> makeD008(int attackerId, bool attackerIsEnemy, int targetId,
                                         bool targetIsEnemy, int damage, float delay);
    // The spring event's kind 8: `target` alone in the clash, a made-up damage, pictures on `layer`.
    static eng::Ptr<SpriteComa> makeD902(eng::Node* layer, eng::Sprite* target, float delay);
    static eng::Ptr<SpriteComa> makeD017(int id, bool isEnemy, int damage, float delay);
    static eng::Ptr<SpriteComa> makeD019(int attackerId, bool attackerIsEnemy, int targetId,
                                         bool targetIsEnemy, int damage, float delay);
    static eng::Ptr<SpriteComa> makeD020(int attackerId, bool attackerIsEnemy, int targetId,
                                         bool targetIsEnemy, int damage, float delay);
    // The acting beast's own panel; no damage number.
    static eng::Ptr<SpriteComa> makeD021(int id, bool isEnemy, float delay);
    static eng::Ptr<SpriteComa> makeD022(int id, bool isEnemy, int damage, float delay);
    static eng::Ptr<SpriteComa> makeD023(int id, bool isEnemy, int damage, float delay);

    static constexpr int kSpringDamage = 999999999;
    static constexpr const char* kSpringNotice = "※このダメージはフィクションです。";

    // The picture of an actor: a raid enemy or a beast.
    static eng::Ptr<eng::Sprite> actorPicture(int id, bool isEnemy);
};
