// The first scene after launch: the maker's logo and name on white, for under three seconds,
// then a cross-fade to the title. It takes no touches.
#pragma once
#include "eng/Scene.h"

class SplashScene : public eng::Layer {
  public:
    // Seconds after the entering transition before the logo builds.
    static constexpr float kBuildDelay = 0.2f;
    // Seconds from the build to the replacement by the title.
    static constexpr float kShowSeconds = 2.6f;
    static constexpr float kCrossFadeSeconds = 0.3f;

    // A new scene whose only child is a new splash layer.
    static eng::Ptr<eng::Scene> scene();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    const char* kindName() const override { return "SplashScene"; }

  private:
    void buildLogo();
    void goTitle();
    bool built_ = false;
};
