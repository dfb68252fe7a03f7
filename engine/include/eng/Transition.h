// Scene transitions. While one runs, neither scene takes touches.
#pragma once
#include <algorithm>

#include "eng/Scene.h"

namespace eng {

class TransitionScene : public Scene {
  public:
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    // 0 at the start, 1 at the end.
    float progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r) override;
    const char* kindName() const override { return "Transition"; }

    // Called by the director when the transition replaces `out`.
    void setOutScene(Scene* out) { out_ = out; }

  protected:
    bool initWith(float duration, Scene* in);
    void tick(float dt);
    void finish();
    Ptr<Scene> in_, out_;
    float duration_ = 0, elapsed_ = 0;
    bool finished_ = false;
};

// The new scene fades in over the old one.
class TransitionCrossFade : public TransitionScene {
  public:
    static Ptr<TransitionCrossFade> create(float duration, const Ptr<Scene>& in);
    void visit(Renderer& r) override;
};

// The old scene fades out to a colour, then the new one fades in from it.
class TransitionFade : public TransitionScene {
  public:
    static Ptr<TransitionFade> create(float duration, const Ptr<Scene>& in, Color3B color = colors::kBlack);
    void visit(Renderer& r) override;
    Color3B fadeColor() const { return color_; }
    // Opacity of the colour over the scenes at this moment.
    uint8_t coverOpacity() const;

  private:
    Color3B color_;
};

} // namespace eng
