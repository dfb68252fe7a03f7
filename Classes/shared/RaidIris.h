// The iris that closes a raid screen before a battle, a re-order or the way back: a black
// screen with a round window ("sys/002.png") that shrinks from scale 10 to 0 in 1.2 s, then
// runs `then`. Optionally a loading animation turns inside the black.
#pragma once
#include <functional>

#include "eng/ClippingNode.h"
#include "eng/Node.h"

class RaidIris {
  public:
    RaidIris() = delete;
    static constexpr float kCloseSeconds = 1.2f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kLoaderTag = 285;
    // Adds the iris to `parent` at `depth`; `then` runs once the window has closed.
    static eng::Ptr<eng::ClippingNode> close(eng::Node* parent, int depth, bool withLoader,
                                             std::function<void()> then);
};
