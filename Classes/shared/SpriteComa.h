// One comic panel of a played-back fight: a picture whose children (actors, effects, captions,
// numbers) move with it as the strip drops.
#pragma once
#include <string_view>

#include "eng/Sprite.h"

class SpriteComa : public eng::Sprite {
  public:
    static constexpr float kDropSeconds = 0.6f;

    // Null when the picture cannot be loaded.
    static eng::Ptr<SpriteComa> create(std::string_view file);

    // Waits `delay`, then drops by `distance` with a bounce at the end.
    void moveDown(float delay, float distance);

    // Action step: plays the sound named by `data` (a C string); nothing for null.
    static void playEffect(eng::Node* node, void* data);

    const char* kindName() const override { return "SpriteComa"; }

  private:
    SpriteComa() = default;
};
