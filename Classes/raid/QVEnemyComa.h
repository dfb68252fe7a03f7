// The attack and damage panels of a played-back battle. Every builder shares one shape: the panel
// picture above the top edge, its window (a clipping node with the panel's mask), the actor in the
// window with its motion, then strips, text pictures, captions, bursts and the damage mark, every
// time counted from the builder's delay. A builder gives only what differs; reversed mirrors the
// panel for the enemy's turn. Builders return null when the panel picture is missing.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "eng/Action.h"
#include "eng/Sprite.h"
#include "raid/SpriteComa.h"

class QVEnemyComa {
  public:
    // Offsets that centre a picture in its panels: a downloaded file first, then the built-in one.
    // x and y stay as given when neither file exists or holds the key.
    static void setAdj(int id, bool isEnemy, float& x, float& y);

    // The shared shape, as data.
    enum class Effect : uint8_t { Strip, Text, Caption, Burst, Flash };
    struct Piece {
        Effect kind = Effect::Strip;
        const char* file = nullptr;
        eng::Vec2 point = {};
        float time = 0; // after the delay
        int depth = 5;
        bool inWindow = true;
        int frames = 1;          // strips
        uint8_t opacity = 255;   // strips
        eng::Vec2 offset = {};   // captions
        float reversedX = 0;     // x when reversed; 0: the same x
    };
    // The actor's steps after the delay; `s` is 1, or -1 when reversed with mirrored moves.
    using Motion = std::function<std::vector<eng::Ptr<eng::FiniteTimeAction>>(float delay, float s)>;
    struct Shape {
        const char* panel = nullptr;
        eng::Vec2 point = {};        // QV::cpTR; x negated when reversed
        bool flipWhenReversed = true;
        float popIn = -1;            // pop-in time; negative: no entrance
        eng::Vec2 window = {};
        float windowReversedX = 0;   // 0: the same x
        eng::Vec2 actor = {};        // added to the picture's offsets
        float actorReversedX = 0;    // 0: the same x
        Motion motion = {};
        bool mirrorMoves = true;
        std::vector<Piece> pieces = {};
        bool damageMark = false;
        eng::Vec2 markPoint = {};
        float markTime = 0;
        int markDepth = 100;
    };
    static eng::Ptr<SpriteComa> build(const Shape& shape, int id, bool isEnemy, int damage, float delay,
                                      bool reversed);

    // The plain attack of the default kind (and mirrored on the enemy's turn).
    static eng::Ptr<SpriteComa> makeA000(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA001(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA009(int id, bool isEnemy, std::string_view caption, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeA018(int id, bool isEnemy, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD000(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD001(int id, bool isEnemy, int damage, float delay, bool reversed);
    static eng::Ptr<SpriteComa> makeD003(int id, bool isEnemy, int damage, float delay, bool reversed);

    // The picture of an actor: a raid enemy or a beast.
    static eng::Ptr<eng::Sprite> actorPicture(int id, bool isEnemy);
};
