// Receiver of SpriteMenuD presses: the screens with many buttons tell them apart by tag.
#pragma once

class SpriteMenuD;

class SpriteMenuDelegate {
  public:
    virtual ~SpriteMenuDelegate() = default;
    // `tag` is the button's node tag at the moment of the release.
    virtual void menuSelected(SpriteMenuD* /*button*/, int /*tag*/) {}
};
