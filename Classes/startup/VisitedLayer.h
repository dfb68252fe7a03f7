// The away screen: shown instead of a destination that the current beast cannot reach because it
// is elsewhere (the dungeon and raid buttons, a chat link). A small looping animation with no
// buttons and no requests; the player leaves it with the bottom bar. Its layer id follows the
// beast's state so that the button that opened it does nothing while it shows; its title is empty.
#pragma once
#include "eng/Sprite.h"
#include "hub/QVMainLayers.h"

class VisitedLayer : public QVMainLayers {
  public:
    // The three animated scenes, one picked at random when the screen is shown.
    static constexpr int kSceneCount = 3;

    // The id from the current beast's state (no current beast: as an unknown state).
    static eng::Ptr<VisitedLayer> create();
    // 1 -> 29, 2 and 3 -> 20, 6 -> 100, any other -> 91.
    static int layerIdForState(int state);

    void onEnter() override;
    // The scene picked (0 to 2); -1 before the screen was shown.
    int sceneShown() const { return scene_; }
    const char* kindName() const override { return "VisitedLayer"; }

  private:
    bool init() override;
    void addScene0();
    void addScene1();
    void addScene2();
    // The picture at `point` and `depth`, or null when its file is missing.
    eng::Sprite* addPicture(const char* file, eng::Vec2 point, int depth = 0);

    int scene_ = -1;
};
