// The badge of a row or a button that has something on: it fades in, then beats for ever (up to
// 1.2 over 0.4 s easing back-out, down to 1 over 0.3 s easing bounce-out, a rest of 1 s).
#pragma once
#include <string_view>

#include "eng/Sprite.h"

class EventBadge {
  public:
    static constexpr float kFadeSeconds = 0.5f;

    // The beat alone, on a node already shown.
    static void beat(eng::Node* node);
    // From opacity 0: the fade over `fadeSeconds`, and the beat from the start.
    static void pulse(eng::Node* node, float fadeSeconds = kFadeSeconds);
    // The sheet frame `frame` at `at`, pulsing; null when the frame is missing.
    static eng::Ptr<eng::Sprite> create(std::string_view frame, eng::Vec2 at);
};
