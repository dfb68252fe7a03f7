// Small shared makers of the battle playback: the caption filter and two effects of the panels.
#pragma once
#include <string>
#include <string_view>

#include "eng/Node.h"
#include "eng/Sprite.h"

class QVEBH {
  public:
    static constexpr float kFrameSeconds = 0.06f;

    // "$m" becomes the member's name (left alone without a member), "$e" the enemy's name (left
    // alone without one). Inserted names are not searched again.
    static std::string parseCustomText(std::string_view text, const std::string* memberName,
                                       const std::string* enemyName);

    // `frames` equal cells side by side, hidden until `delay`, then shown at `opacity`, played once
    // and removed (or, with `stays`, left on its last frame). An empty sprite (removed at once after
    // the delay) when the picture is missing.
    static eng::Ptr<eng::Sprite> createAnimation(std::string_view file, int frames, eng::Vec2 position,
                                                 float delay, uint8_t opacity, bool stays = false);
    // A text picture that drops in at `delay`: from scale 1.6, transparent, to 1 and opaque.
    static eng::Ptr<eng::Sprite> createText(std::string_view file, eng::Vec2 position, float delay);
};
