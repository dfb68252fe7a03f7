// The maintenance picture: three pieces of the sheet "mnt/001.plist" slide into place with a
// sound. No screen of the game shows it at present; it stands ready for a maintenance notice.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class MainteLayer : public eng::Layer {
  public:
    static constexpr const char* kSheet = "mnt/001.plist";
    static constexpr int kPieceCount = 3;
    static constexpr float kSlideSeconds = 0.3f;

    static eng::Ptr<MainteLayer> create();

    void onFirstEnter() override;
    // The frame name of piece 0 to 2 ("mnt.001.png" ...).
    static const char* pieceFrame(int piece);
    // Where piece 0 to 2 comes to rest (design points).
    static eng::Vec2 piecePlace(int piece);
    const char* kindName() const override { return "MainteLayer"; }

  private:
};
