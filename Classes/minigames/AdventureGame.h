// The adventure event's platform mini-game. For now only its entry exists: the loading sequence
// opens it during the event, through the factory the launch glue hands to LoadScene.
#pragma once
#include "eng/Scene.h"

class AdventureGame : public eng::Layer {
  public:
    // A new scene whose only child is a new game layer; callers show it without a transition.
    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<AdventureGame> create();

    const char* kindName() const override { return "AdventureGame"; }

  private:
    // The game counts among the other full-screen scenes from its creation on.
    bool init() override;
};
